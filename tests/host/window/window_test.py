#!/usr/bin/env python3
"""The window host on a virtual X server (ctest's host_window).

usage: window_test.py --qmark PATH --qmred PATH [--xvfb] [--keep]

With --xvfb it starts an Xvfb of its own, on a display number the server picks
itself (so that runs side by side never meet); without it, it uses $DISPLAY (say,
under xvfb-run -a).

Each case runs qmark (or qmred) with --display=window in a fresh directory. Screenshots
(--screenshot, {SHOT}) show the colours the attributes and colour registers give;
xwd's dumps of the window itself show that the window draws that picture, scaled
with sharp pixels; xdotool types into the window and moves its mouse. Every wait
polls until a deadline. Needs xdotool and xwd (Debian's xdotool and x11-apps).
The last line is "N passed, N failed".
"""
import argparse
import ctypes
import ctypes.util
import os
import secrets
import select
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import pictures  # noqa: E402
from resource_entries import resource_entries  # noqa: E402

DEADLINE_S = 30
RUN_TIMEOUT_S = 60
HERE = Path(__file__).resolve().parent

YELLOW, WHITE, BLACK, BLUE = (255, 255, 85), (255, 255, 255), (0, 0, 0), (0, 0, 170)
GREY = (170, 170, 170)
VGA_RED = (170, 0, 0)  # colour register 4 of the default palette, 2Ah 00h 00h


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def until(what, probe, seconds=DEADLINE_S):
    """Calls `probe` until it returns something true, and returns that."""
    end = time.monotonic() + seconds
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= end:
            raise Failure(f"gave up waiting for {what}")
        time.sleep(0.05)


def child_env():
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)  # the virtual X server's display, not the desktop's
    env["SDL_VIDEODRIVER"] = "x11"
    env["SDL_AUDIODRIVER"] = "dummy"
    # In a sanitizer build: SDL never closes its D-Bus connection.
    leaks = env.get("LSAN_OPTIONS", "")
    if "suppressions=" not in leaks:
        env["LSAN_OPTIONS"] = (leaks + ":" if leaks else "") + f"suppressions={HERE / 'lsan.supp'}"
    return env


def run_scripted(qmark, workdir, args):
    """A run whose input is a keys script; it must end by itself with status 0."""
    result = subprocess.run([qmark, "--display=window", *args], cwd=workdir, env=child_env(),
                            capture_output=True, timeout=RUN_TIMEOUT_S)
    check(result.returncode == 0,
          f"qmark {' '.join(args)} ended with {result.returncode}: {result.stderr.decode()}")
    check(b"using the" not in result.stderr, f"no window: {result.stderr.decode()}")


def readable_png(path):
    try:
        return pictures.read_png(path)
    except (OSError, ValueError, EOFError, TypeError, IndexError):
        return None  # not there, or still being written


def picture_cells_differing(a, b):
    cells = set()
    for y in range(pictures.RENDER_H):
        if a[2][y] != b[2][y]:
            for x in range(pictures.RENDER_W):
                if pictures.pixel(a, x, y) != pictures.pixel(b, x, y):
                    cells.add((x // 8, y // 16))
    return cells


def check_text_colours(shot, lines, text, fg, bg):
    """Every cell of `text` on the screen has only its attribute's two colours, and
    the glyph's own pixels are there."""
    check(text in lines, f"'{text}' is not a line of the screen dump")
    row = lines.index(text)
    for column, ch in enumerate(text):
        colours = {pictures.pixel(shot, column * 8 + dx, row * 16 + dy)
                   for dx in range(8) for dy in range(16)}
        want = {fg, bg} if ch != " " else {bg}
        check(colours == want, f"'{ch}' of '{text}' shows {colours}, not {want}")


class ClientMessage(ctypes.Structure):
    """Xlib's XClientMessageEvent, padded to the size of an XEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]


class Live:
    """A qmark whose input is the window itself."""

    def __init__(self, qmark, workdir, args):
        self.proc = subprocess.Popen([qmark, "--display=window", "--timeout=120", *args],
                                     cwd=workdir, env=child_env(), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)
        self.window = until("the window", self._find_window)

    def _find_window(self):
        if self.proc.poll() is not None:
            raise Failure(f"qmark ended ({self.proc.returncode}) before its window showed: "
                          f"{self.proc.stderr.read().decode()}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def grab(self):
        dump = subprocess.run(["xwd", "-id", self.window, "-silent"], capture_output=True)
        if dump.returncode != 0 or len(dump.stdout) < 100:
            return None
        return pictures.read_xwd(dump.stdout)

    def wait_for_picture(self, expected, cells_allowed, size=None):
        """Until the window shows `expected` (a 640 x 400 picture) at its size, black
        around it, differing in at most `cells_allowed` text cells (the cursor's
        blinking). Returns the last grab."""
        last = {}

        def shows():
            window = self.grab()
            if not window or (size and window[:2] != size):
                return None
            cells, border = pictures.window_differences(window, expected)
            last["state"] = f"{window[0]}x{window[1]}, cells {sorted(cells)[:6]}, border {border}"
            return window if len(cells) <= cells_allowed and border == 0 else None

        try:
            return until("the window's picture", shows)
        except Failure:
            raise Failure(f"the window never showed the expected picture ({last.get('state')})")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, timeout=DEADLINE_S)

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", self.window], capture_output=True,
                              text=True, timeout=DEADLINE_S).stdout.rstrip("\n")

    def wait_for_title(self, title):
        try:
            until(f"the title '{title}'", lambda: self.title() == title)
        except Failure:
            raise Failure(f"the title stayed '{self.title()}', not '{title}'")

    def close(self):
        """What the close button does: the window manager's WM_DELETE_WINDOW message."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
        check(display, "cannot open the X display")
        event = ClientMessage(type=33, window=int(self.window), format=32,
                              message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0))
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, int(self.window), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def finish(self):
        try:
            status = self.proc.wait(timeout=DEADLINE_S)
        except subprocess.TimeoutExpired:
            raise Failure("qmark did not end")
        if status != 0:
            raise Failure(f"the run ended with {status}: {self.proc.stderr.read().decode()}")
        return status

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc.stderr.close()


def case_text_colours(qmark, work):
    """Text attributes in the screenshot and in the window; resizing; Ctrl+F5."""
    (work / "colours.qm").write_text(
        'USE 14\nSAY "yellow"!\nUSE BACKGROUND 1\nUSE 15\nSAY "white on blue"!\n')
    (work / "shot.keys").write_text("{SHOT wait.png}")
    run_scripted(qmark, work, ["--screenshot=end.png", "--screen-dump=end.txt",
                               "--keys=shot.keys", "colours.qm"])
    lines = (work / "end.txt").read_text().split("\n")
    shot = pictures.read_png(work / "end.png")
    check_text_colours(shot, lines, "yellow", YELLOW, BLACK)
    check_text_colours(shot, lines, "white on blue", WHITE, BLUE)

    at_wait = pictures.read_png(work / "wait.png")  # the screen at "Press any key"
    live = Live(qmark, work, ["colours.qm"])
    try:
        live.wait_for_picture(at_wait, cells_allowed=1)
        live.xdotool("windowsize", live.window, "1100", "700")
        live.wait_for_picture(at_wait, cells_allowed=1, size=(1100, 700))
        live.xdotool("mousemove", "--window", live.window, "20", "20")
        live.xdotool("key", "ctrl+F5")
        saved = until("quillmark-001.png", lambda: readable_png(work / "quillmark-001.png"))
        differing = picture_cells_differing(saved, at_wait)
        check(len(differing) <= 1, f"Ctrl+F5 saved another picture: cells {sorted(differing)[:6]}")
        check(live.proc.poll() is None, "Ctrl+F5 reached the program as a key")
        live.xdotool("key", "Return")
        check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
    finally:
        live.stop()


def case_utf8_program(qmark, work):
    """A UTF-8 program draws the same glyphs as its code page 437 twin, and the
    window shows them."""
    (work / "utf8.qm").write_text('SAY "caf\u00e9 \u00a35 \u00b1"!\n', encoding="utf-8")
    (work / "cp437.qm").write_bytes(b'SAY "caf\x82 \x9c5 \xf1"!\n')
    (work / "shot.keys").write_text("{SHOT wait.png}")
    shots = {}
    for name in ("cp437", "utf8"):
        run_scripted(qmark, work, [f"--screenshot={name}.png", f"--screen-dump={name}.txt",
                                   "--keys=shot.keys", f"{name}.qm"])
        shots[name] = pictures.read_png(work / f"{name}.png")
    lines = (work / "utf8.txt").read_text(encoding="utf-8").split("\n")
    check_text_colours(shots["utf8"], lines, "caf\u00e9 \u00a35 \u00b1", GREY, BLACK)
    differing = picture_cells_differing(shots["utf8"], shots["cp437"])
    check(not differing, f"the two files draw differently: cells {sorted(differing)[:6]}")

    at_wait = pictures.read_png(work / "wait.png")  # the UTF-8 program's, the last made
    live = Live(qmark, work, ["utf8.qm"])
    try:
        live.wait_for_picture(at_wait, cells_allowed=1)
        live.xdotool("mousemove", "--window", live.window, "20", "20")
        live.xdotool("key", "Return")
        check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
    finally:
        live.stop()


def case_vga_text(qmark, work):
    """Text in mode 13h takes its colour from the colour registers (and a beep on
    the dummy audio device changes nothing)."""
    (work / "vga.qm").write_text('USE VGA\nUSE 4\nSAY "AB"\nSOUND BEEP\n')
    (work / "shot.keys").write_text("{SHOT wait.png}")
    run_scripted(qmark, work, ["--screenshot=end.png", "--keys=shot.keys", "vga.qm"])
    shot = pictures.read_png(work / "end.png")
    lit = [(x, y) for y in range(pictures.RENDER_H) for x in range(pictures.RENDER_W)
           if pictures.pixel(shot, x, y) != BLACK]
    colours = {pictures.pixel(shot, x, y) for x, y in lit}
    check(colours == {VGA_RED}, f"the text shows {colours}, not {VGA_RED}")
    width = max(x for x, _ in lit) - min(x for x, _ in lit) + 1
    height = max(y for _, y in lit) - min(y for _, y in lit) + 1
    # Two 8 x 8 glyphs, every pixel doubled both ways.
    check(16 < width <= 32 and height <= 16, f"the text covers {width} x {height} pixels")

    live = Live(qmark, work, ["vga.qm"])
    try:
        live.wait_for_picture(pictures.read_png(work / "wait.png"), cells_allowed=0)
        live.xdotool("mousemove", "--window", live.window, "20", "20")
        live.xdotool("key", "space")
        check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
    finally:
        live.stop()


def case_keys_and_mouse(qmark, work):
    """Typed characters, Enter, a held grey arrow at port 60h, the mouse's place and
    button, all through the window."""
    (work / "input.qm").write_text(
        "GET A$ !\n"
        'SAY "got " + A$!\n'
        'SAY MOUSEX; " "; MOUSEY; " "; MOUSELEFT!\n'
        "LOOP\n"
        "  K = KEY\n"
        "  IF K = 72 DO SKIP LOOP\n"
        "CYCLE\n"
        'SAY "up held"!\n')
    live = Live(qmark, work, ["--screen-dump=input.txt", "input.qm"])
    try:
        window = until("the window's first picture", live.grab)
        ax, ay, aw, ah = pictures.picture_area(window[0], window[1])
        # Just past the middle of the screen: driver x 320 (MOUSEX 160), y 100.
        live.xdotool("mousemove", "--window", live.window, str(ax + aw // 2 + 1),
                     str(ay + ah // 2 + 1))
        live.xdotool("mousedown", "1")
        try:
            live.xdotool("type", "hi")
            live.xdotool("key", "Return")
            live.xdotool("keydown", "Up")
            live.xdotool("keyup", "Up")
            live.xdotool("key", "Return")  # the closing "Press any key"
            status = live.finish()
        finally:
            live.xdotool("mouseup", "1")
        check(status == 0, f"the run ended with {status}")
        lines = (work / "input.txt").read_text().split("\n")
        for line in ("got hi", "160 100 1", "up held"):
            check(line in lines, f"'{line}' is not on the screen: {lines}")
    finally:
        live.stop()


BUSY_PROGRAM = 'SAY "counting"!\nLOOP\n  X = X + 1\nCYCLE\n'
TITLE, FINISHED_TITLE = "Quillmark", "Quillmark - finished, press a key or close the window"


def case_break_in_loop(qmark, work):
    """Ctrl+C ends a loop that never reads the keyboard."""
    (work / "busy.qm").write_text(BUSY_PROGRAM)
    live = Live(qmark, work, ["busy.qm"])
    try:
        until("the window's first picture", live.grab)
        check(live.title() == TITLE, f"a running program's title is '{live.title()}'")
        live.xdotool("key", "ctrl+c")
        live.xdotool("key", "Return")  # the closing "Press any key"
        check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
    finally:
        live.stop()


def case_last_screen(qmark, work):
    """A run that ends without a key wait of its own (the usage page, a silent run)
    keeps its window until a key or the close button, and its title says so."""
    (work / "quiet.qm").write_text('SAY "done"!\n')
    for args, end in (([], "key"), (["quiet.qm", "/S"], "key"), (["quiet.qm", "/S"], "close")):
        live = Live(qmark, work, args)
        try:
            until("the last screen", lambda: (w := live.grab()) and any(any(r) for r in w[2]))
            live.wait_for_title(FINISHED_TITLE)
            check(live.proc.poll() is None, f"qmark {' '.join(args)}: the window closed by itself")
            if end == "key":
                live.xdotool("mousemove", "--window", live.window, "20", "20")
                live.xdotool("key", "x")
            else:
                live.close()
            check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
        finally:
            live.stop()


def case_closing_the_window(qmark, work):
    """The close button ends a running program at once, with status 0."""
    (work / "busy.qm").write_text(BUSY_PROGRAM)
    live = Live(qmark, work, ["busy.qm"])
    try:
        until("the window's first picture", live.grab)
        live.close()
        check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
    finally:
        live.stop()


def case_pace_keys(qmark, work):
    """Ctrl+F11 and Ctrl+F12 lower and raise the pace, and the title shows it."""
    (work / "busy.qm").write_text('LOOP\n  X = X + 1\nCYCLE\n')
    live = Live(qmark, work, ["--pace=1000", "busy.qm"])
    try:
        def title_says(pace):
            return lambda: f"- {pace} statements a second" in live.title()
        until("the pace in the title", title_says(1000))
        live.xdotool("key", "ctrl+F12")
        until("a faster pace", title_says(2000))
        live.xdotool("key", "ctrl+F11", "ctrl+F11", "ctrl+F11")
        until("a slower pace", title_says(250))
        live.xdotool("key", "ctrl+c")
        live.xdotool("key", "Return")  # the closing "Press any key"
        check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
    finally:
        live.stop()


class Pointer:
    """The X pointer's image, read through the X fixes library by ctypes: a program
    that hides the pointer over its window gets a blank one."""

    class Image(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                    ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort),
                    ("yhot", ctypes.c_ushort), ("serial", ctypes.c_ulong),
                    ("pixels", ctypes.POINTER(ctypes.c_ulong))]

    def __init__(self):
        x11, fixes = ctypes.util.find_library("X11"), ctypes.util.find_library("Xfixes")
        self.display = None
        if not x11 or not fixes:
            return
        self.x11, self.fixes = ctypes.CDLL(x11), ctypes.CDLL(fixes)
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.fixes.XFixesGetCursorImage.restype = ctypes.POINTER(self.Image)
        self.fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(os.environ["DISPLAY"].encode())

    def shown(self):
        """True when the pointer has pixels that are not transparent; None when the
        library is not there."""
        image = self.fixes.XFixesGetCursorImage(self.display) if self.display else None
        if not image:
            return None
        size = image.contents.width * image.contents.height
        opaque = any(image.contents.pixels[i] >> 24 for i in range(size))
        self.x11.XFree(image)
        return opaque


def pointer_is(shown):
    """True when the X pointer is shown or hidden as `shown` says (always true where
    it cannot be read: nothing is checked then)."""
    global POINTER
    POINTER = POINTER or Pointer()
    return POINTER.shown() in (shown, None)


POINTER = None


class EditorWindow(Live):
    """qmred in a window: where its text cells and mode 13h pixels are on the window."""

    def area(self):
        window = until("the window's picture", self.grab)
        return pictures.picture_area(window[0], window[1])

    def cell_point(self, row, column):
        """The middle of text cell (row, column), counted from 1."""
        ax, ay, aw, ah = self.area()
        return (ax + ((column - 1) * 8 + 4) * aw // 640, ay + ((row - 1) * 16 + 8) * ah // 400)

    def pixel_point(self, x, y):
        ax, ay, aw, ah = self.area()
        return ax + (2 * x + 1) * aw // 640, ay + (2 * y + 1) * ah // 400

    def move_to(self, point):
        self.xdotool("mousemove", "--window", self.window, str(point[0]), str(point[1]))

    def wait_for_colour(self, point, colour):
        until(f"{colour} at {point}",
              lambda: (w := self.grab()) and pictures.pixel(w, *point) == colour)


def grid_cell_pixel(x, y):
    """The middle of the sprite painter's grid cell (x, y): 5 x 5 pixels from (0, 0)."""
    return 5 * x + 2, 5 * y + 2


def case_editor_sprite(qmred, work):
    """qmred: the creation question answered with a click on Yes, a name typed, the
    sprite painter opened from the main list and painted with the mouse (a click and
    a drag), then saved under a name typed at the prompt."""
    (work / "prog.qm").write_text('SAY "hello"!\n')
    scripted = work / "scripted"
    scripted.mkdir()
    shutil.copy(work / "prog.qm", scripted)
    # The wait keeps the field's shot from the dialog's look at the mouse after "y".
    (scripted / "shots.keys").write_text(
        "{SHOT question.png}y{WAIT 0.1}{SHOT field.png}game.res\n{SHOT list.png}"
        "a{DOWN}{DOWN}\n{SHOT sprite.png}{ESC}n{ESC}")
    run_scripted(qmred, scripted, ["--keys=shots.keys", "prog.qm"])

    live = EditorWindow(qmred, work, ["prog.qm"])
    try:
        live.wait_for_picture(pictures.read_png(scripted / "question.png"), cells_allowed=0)
        live.move_to(live.cell_point(13, 28))
        until("the pointer over the dialog", lambda: pointer_is(True))
        # Press and release sent together, as a tap comes, still reach the dialog.
        live.xdotool("mousedown", "1", "mouseup", "1")
        # Keys typed before the field is there would be the dialog's.
        live.wait_for_picture(pictures.read_png(scripted / "field.png"), cells_allowed=1)
        live.xdotool("type", "game.res")
        live.xdotool("key", "Return")
        live.wait_for_picture(pictures.read_png(scripted / "list.png"), cells_allowed=0)
        live.xdotool("key", "a", "Down", "Down", "Return")
        live.wait_for_picture(pictures.read_png(scripted / "sprite.png"), cells_allowed=0)
        live.xdotool("key", "Right", "Right", "Right", "Right")  # colour 4, red

        clicked = live.pixel_point(*grid_cell_pixel(3, 4))
        live.move_to(clicked)
        until("the pointer over the grid", lambda: pointer_is(True))
        live.xdotool("mousedown", "1", "mouseup", "1")
        live.wait_for_colour(clicked, VGA_RED)
        live.move_to(live.pixel_point(*grid_cell_pixel(10, 2)))
        live.xdotool("mousedown", "1")
        try:
            for y in range(2, 7):
                point = live.pixel_point(*grid_cell_pixel(10, y))
                live.move_to(point)
                live.wait_for_colour(point, VGA_RED)
        finally:
            live.xdotool("mouseup", "1")
        live.xdotool("key", "Escape")
        until("the pointer hidden at the question", lambda: pointer_is(False))
        live.xdotool("key", "y")
        live.xdotool("type", "ball")
        live.xdotool("key", "Return")
        check(live.finish() == 0, f"the run ended with {live.proc.returncode}")
    finally:
        live.stop()

    entries = resource_entries(work / "game.res")
    check(len(entries) == 2, f"{len(entries)} entries in the resource file")
    kind, name, data = entries[1]
    check(kind == 2 and name == b"ball".ljust(25), f"entry 2 is kind {kind}, name {name!r}")
    painted = {20 * 3 + 4} | {20 * 10 + y for y in range(2, 7)}
    want = bytes(4 if i in painted else 255 for i in range(400))
    check(data == want, "the sprite's bytes are not the cells painted: "
          f"{[i for i in range(400) if data[i:i + 1] != want[i:i + 1]]}")


CASES = [case_text_colours, case_utf8_program, case_vga_text, case_keys_and_mouse,
         case_break_in_loop, case_last_screen, case_closing_the_window, case_pace_keys]
EDITOR_CASES = [case_editor_sprite]


def start_xvfb(root):
    """An X server with a cookie of its own; sets DISPLAY and XAUTHORITY for the tests."""
    auth = root / "Xauthority"
    cookie = secrets.token_hex(16)
    # The server takes every cookie in its file; the display entry is for the clients.
    auth.touch()
    subprocess.run(["xauth", "-q", "-f", str(auth), "add", ":0", ".", cookie], check=True)
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset", "-auth", str(auth)],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    end = time.monotonic() + DEADLINE_S
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            server.kill()
            raise Failure("Xvfb did not start")
        number += chunk
    os.close(read_end)
    display = ":" + number.decode().strip()
    subprocess.run(["xauth", "-q", "-f", str(auth), "add", display, ".", cookie], check=True)
    os.environ["DISPLAY"] = display
    os.environ["XAUTHORITY"] = str(auth)
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qmark", required=True)
    parser.add_argument("--qmred", required=True)
    parser.add_argument("--xvfb", action="store_true", help="start an X server of its own")
    parser.add_argument("--keep", action="store_true", help="keep the working directories")
    args = parser.parse_args()
    tools = ("xdotool", "xwd") + (("Xvfb", "xauth") if args.xvfb else ())
    for tool in tools:
        if not shutil.which(tool):
            print(f"window tests: {tool} is missing (scripts/setup.sh installs it)")
            print("0 passed, 1 failed")
            return 1
    if not args.xvfb and not os.environ.get("DISPLAY"):
        print("window tests: no DISPLAY; give --xvfb or run them under xvfb-run")
        print("0 passed, 1 failed")
        return 1
    qmark = str(Path(args.qmark).resolve())
    qmred = str(Path(args.qmred).resolve())
    root = Path(tempfile.mkdtemp(prefix="qm-window-"))
    server = None
    try:
        server = start_xvfb(root) if args.xvfb else None
        passed, failed = run_cases(qmark, qmred, root)
    except Failure as error:
        print(f"FAIL  {error}")
        passed, failed = 0, 1
    finally:
        if server:
            server.terminate()
            server.wait()
    if args.keep or failed:
        print(f"working directories: {root}")
    else:
        shutil.rmtree(root)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


def run_cases(qmark, qmred, root):
    passed = failed = 0
    for case, program in [(c, qmark) for c in CASES] + [(c, qmred) for c in EDITOR_CASES]:
        work = root / case.__name__
        work.mkdir()
        try:
            case(program, work)
            passed += 1
            print(f"ok    {case.__name__}")
        except (Failure, subprocess.SubprocessError, OSError) as error:
            failed += 1
            print(f"FAIL  {case.__name__}: {error}")
            if not isinstance(error, Failure):
                traceback.print_exc()
    return passed, failed


if __name__ == "__main__":
    sys.exit(main())
