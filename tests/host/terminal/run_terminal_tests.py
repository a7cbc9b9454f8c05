#!/usr/bin/env python3
"""The terminal display under tmux: each case starts qmark (or qmred) --display=terminal
in a detached tmux server of its own, types into it with send-keys and polls
capture-pane until what it waits for shows or a deadline passes. A wrapper around the
program prints its exit status and whether the terminal's modes came back as they
were, then sleeps, so that the pane's state stays to be looked at until the server is
killed.

Exit status 0 when every case passed, 1 when one failed, 77 when tmux is missing.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from resource_entries import resource_entries  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE_SECONDS = 30
POLL_SECONDS = 0.05
UPPER_HALF = "\u2580"

WRAPPER = """#!/bin/sh
before=$(stty -g)
"$PROGRAM" --display=terminal "$@"
status=$?
after=$(stty -g)
if [ "$before" = "$after" ]; then echo "MODES SAME"; else echo "MODES CHANGED"; fi
echo "PROGRAM EXIT $status"
exec sleep 600
"""


class Failure(Exception):
    pass


class Pane:
    """One tmux server with one pane running the wrapper."""

    started = 0  # so that panes of one case have servers of their own

    def __init__(self, work, binary, program, width, height, env):
        self.work = work
        Pane.started += 1
        self.socket = "qmterm-%d-%s-%d" % (os.getpid(), os.path.basename(work), Pane.started)
        conf = os.path.join(work, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\n")
            f.write("set -g default-terminal %s\n" % terminal_type())
        wrapper = os.path.join(work, "wrapper.sh")
        with open(wrapper, "w") as f:
            f.write(WRAPPER)
        os.chmod(wrapper, 0o755)
        environment = {"PROGRAM": binary, "SDL_AUDIODRIVER": "dummy", "LANG": "C.UTF-8"}
        environment.update(env)
        command = "cd %s && exec env %s ./wrapper.sh %s" % (
            shell_quote(work),
            " ".join("%s=%s" % (k, shell_quote(v)) for k, v in environment.items()),
            shell_quote(program),
        )
        self.tmux("-f", conf, "new-session", "-d", "-x", str(width), "-y", str(height),
                  "-s", "qm", command)
        self.socket_path = self.flag("socket_path")

    def tmux(self, *args, check=True):
        env = dict(os.environ, LANG="C.UTF-8")
        env.pop("TMUX", None)
        result = subprocess.run(["tmux", "-u", "-L", self.socket] + list(args),
                                capture_output=True, text=True, env=env, timeout=20)
        if check and result.returncode != 0:
            raise Failure("tmux %s: %s" % (" ".join(args[:2]), result.stderr.strip()))
        return result.stdout

    def screen(self, escapes=False):
        return self.tmux("capture-pane", "-p", *(["-e"] if escapes else []), "-t", "qm")

    def flag(self, name):
        return self.tmux("display-message", "-p", "-t", "qm", "#{%s}" % name).strip()

    def send(self, *keys, literal=False):
        self.tmux("send-keys", "-t", "qm", *(["-l"] if literal else []), *keys)

    def wait_for(self, what, test):
        """Polls the screen until `test(screen)` holds; fails at the deadline."""
        deadline = time.monotonic() + DEADLINE_SECONDS
        while True:
            text = self.screen()
            if test(text):
                return text
            if time.monotonic() > deadline:
                raise Failure("%s did not show; the screen was:\n%s" % (what, text))
            time.sleep(POLL_SECONDS)

    def wait_text(self, text):
        return self.wait_for(repr(text), lambda screen: text in screen)

    def wait_end(self):
        screen = self.wait_for("the end of the program", lambda s: "PROGRAM EXIT" in s)
        return int(re.search(r"PROGRAM EXIT (\d+)", screen).group(1)), screen

    def wait_for_painted(self, column, row):
        """Polls until the upper half of the 0-based cell (column, row) of the picture
        is no longer black."""
        deadline = time.monotonic() + DEADLINE_SECONDS
        while True:
            upper, _ = cell_colours(self.screen(escapes=True), column, row)
            if upper not in ("2;0;0;0", "default"):
                return
            if time.monotonic() > deadline:
                raise Failure("nothing was painted at cell %d, %d" % (column, row))
            time.sleep(POLL_SECONDS)

    def mouse(self, code, column, row, release=False):
        """An xterm mouse report for the 0-based cell (column, row), in the encoding
        the program asked for: code 0 a left press, 32 a move with it held."""
        if self.flag("mouse_sgr_flag") == "1":
            return "\x1b[<%d;%d;%d%s" % (code, column + 1, row + 1, "m" if release else "M")
        return "\x1b[M" + chr(32 + (3 if release else code)) + chr(33 + column) + chr(33 + row)

    def click(self, column, row):
        """A left click, its press and release in one write, as a terminal sends them."""
        press, release = self.mouse(0, column, row), self.mouse(0, column, row, release=True)
        self.send(press + release, literal=True)

    def record(self, path):
        """From now on, everything the pane's programs write is copied to `path`."""
        self.tmux("pipe-pane", "-t", "qm", "-o", "cat > %s" % shell_quote(path))

    def close(self):
        self.tmux("kill-server", check=False)
        # The server does not always take its socket with it.
        if self.socket_path and os.path.basename(self.socket_path) == self.socket:
            try:
                os.unlink(self.socket_path)
            except FileNotFoundError:
                pass


def cell_colours(screen, column, row):
    """The foreground and background of a 0-based cell of a capture-pane -e screen, as
    the text after 38; or 48; of their escape sequence ("2;R;G;B", "5;N"), "ansi N" for
    one of the 16 ANSI colours, or "default"."""
    colours = ["default", "default"]
    for y, line in enumerate(screen.split("\n")):
        x = 0
        for part in re.split(r"(\x1b\[[0-9;]*m)", line):
            if not part.startswith("\x1b["):
                if y == row and x <= column < x + len(part):
                    return tuple(colours)
                x += len(part)
                continue
            params = part[2:-1].split(";")
            while params:
                code = params.pop(0)
                if code in ("38", "48"):
                    count = 4 if params[0] == "2" else 2
                    colours[code == "48"] = ";".join(params[:count])
                    params = params[count:]
                elif code in ("", "0"):
                    colours = ["default", "default"]
                elif code in ("39", "49"):
                    colours[code == "49"] = "default"
                elif code.isdigit() and int(code) // 10 in (3, 4, 9, 10):
                    tens, unit = divmod(int(code), 10)
                    colours[tens in (4, 10)] = "ansi %d" % (unit + (8 if tens >= 9 else 0))
    return tuple(colours)


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def terminal_type():
    for name in ("tmux-256color", "screen-256color", "screen"):
        if subprocess.run(["infocmp", name], capture_output=True).returncode == 0:
            return name
    return "screen"


def expect(condition, message):
    if not condition:
        raise Failure(message)


def expect_restored(pane, status, screen, wanted_status):
    expect(status == wanted_status, "exit status %d, not %d:\n%s" % (status, wanted_status, screen))
    expect("MODES SAME" in screen, "the terminal's modes were not restored:\n" + screen)
    expect(pane.flag("alternate_on") == "0", "still on the alternate screen")
    expect(pane.flag("mouse_any_flag") == "0", "the mouse is still reported")
    expect(pane.flag("cursor_flag") == "1", "the cursor is still hidden")
    expect(pane.flag("keypad_cursor_flag") == "0", "the cursor keys are still in keypad mode")


def case_name_and_resize(pane_for):
    """Asks for a larger terminal, then takes a typed name and ends on Enter."""
    pane = pane_for("ask_name.qm", 70, 20)
    record = os.path.join(pane.work, "output")
    pane.record(record)
    pane.wait_text("Quillmark needs a terminal of 80 x 25; this one is 70 x 20")
    pane.tmux("resize-window", "-t", "qm", "-x", "100", "-y", "30")
    pane.wait_text("Your name?")
    expect(pane.flag("mouse_all_flag") == "1", "the any-motion mouse mode is not on")
    pane.send("Ann", "Enter")
    pane.wait_text("Hello, Ann!")
    pane.wait_text("Press any key to continue...")
    pane.send("Enter")
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 0)
    # tmux ends every mouse mode at once, a terminal such as xterm only the one named.
    output = wait_for_file(record, b"PROGRAM EXIT")
    expect(output.rfind(b"\x1b[?1003l") > output.rfind(b"\x1b[?1003h"),
           "the any-motion mouse mode was not switched off")


def wait_for_file(path, text):
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        data = open(path, "rb").read() if os.path.exists(path) else b""
        if text in data:
            return data
        if time.monotonic() > deadline:
            raise Failure("%r was not written to %s" % (text, path))
        time.sleep(POLL_SECONDS)


def case_picture(pane_for):
    """Mode 13h in half blocks and 24-bit colour, then text again with nothing left over."""
    pane = pane_for("picture.qm", 100, 30, {"COLORTERM": "truecolor"})
    screen = pane.wait_for("the picture", lambda s: s.count(UPPER_HALF) >= 2000)
    coloured = pane.screen(escapes=True)
    yellowish = [m for m in re.findall(r"[34]8;2;(\d+);(\d+);(\d+)", coloured)
                 if int(m[0]) > 40 and int(m[1]) > 40 and int(m[2]) < int(m[0])]
    expect(yellowish, "no yellow pixels in the picture:\n" + coloured[:2000])
    pane.send("Enter")
    # The text screen is drawn over the picture as a whole, so no half block may stay.
    pane.wait_for("the text screen without the picture",
                  lambda s: "Press any key to continue..." in s and UPPER_HALF not in s)
    pane.send("Enter")
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 0)


# Pixels of shapes.qm on a black background, by colour: a one-pixel line across and
# one down, the circle's top, bottom, left and right, and the box's sides.
SHAPES = {
    15: [(x, 10) for x in range(10, 151, 5)],
    12: [(10, y) for y in range(20, 121, 5)],
    10: [(220, 20), (220, 100), (180, 60), (260, 60)],
    14: [(x, y) for x in range(130, 191, 5) for y in (30, 180)]
        + [(x, y) for x in (130, 190) for y in range(30, 181, 5)],
}
VGA_COLOURS = {15: (255, 255, 255), 12: (255, 85, 85), 10: (85, 255, 85), 14: (255, 255, 85)}


def picture_half(pixel_x, pixel_y, area):
    """The 0-based cell (column, row) of a picture `area` (x, y, columns, rows) that
    shows a pixel, and whether the pixel is in its lower half."""
    x, y, columns, rows = area
    column = max(c for c in range(columns) if c * 320 // columns <= pixel_x)
    half = max(h for h in range(2 * rows) if h * 200 // (2 * rows) <= pixel_y)
    return x + column, y + half // 2, half % 2 == 1


def case_thin_shapes(pane_for):
    """One-pixel lines, a circle and a box stay in their colour, not faded or gone, in
    24-bit, 256 and 8 colours."""
    area = (10, 0, 80, 30)  # the picture's part of a 100 x 30 terminal
    kinds = [("24-bit", {"COLORTERM": "truecolor"}),
             ("8 colours", {"TERM": "screen", "COLORTERM": ""})]
    if "256color" in terminal_type():
        kinds.insert(1, ("256 colours", {"COLORTERM": ""}))
    for kind, env in kinds:
        pane = pane_for("shapes.qm", 100, 30, env)
        pane.wait_for("the picture", lambda s: s.count(UPPER_HALF) >= 2000)
        screen = pane.screen(escapes=True)
        background = cell_colours(screen, 95, 15)[0]
        for colour, pixels in SHAPES.items():
            shown = set()
            for x, y in pixels:
                column, row, lower = picture_half(x, y, area)
                shown.add(cell_colours(screen, column, row)[lower])
            expect(len(shown) == 1 and background not in shown,
                   "%s: colour %d shows as %s on %s" % (kind, colour, sorted(shown), background))
            if kind == "24-bit":
                want = "2;%d;%d;%d" % VGA_COLOURS[colour]
                expect(shown == {want}, "%s: colour %d shows as %s" % (kind, colour, shown))
        pane.send("Enter")
        status, screen = pane.wait_end()
        expect_restored(pane, status, screen, 0)


def case_picture_without_alternate_screen(pane_for):
    """A terminal without an alternate screen keeps what was drawn: the picture is
    cleared at the end, so that the shell's prompt does not land on it."""
    for term in ("linux", "vt100"):
        pane = pane_for("shapes.qm", 100, 30, {"TERM": term})
        pane.wait_for("the picture", lambda s: s.count(UPPER_HALF) >= 2000)
        pane.send("Enter")
        status, screen = pane.wait_end()
        expect_restored(pane, status, screen, 0)
        expect(UPPER_HALF not in screen, "TERM=%s: the picture stayed:\n%s" % (term, screen))
        expect(screen.startswith("MODES SAME"),
               "TERM=%s: the shell does not go on at the top:\n%s" % (term, screen))


def case_fatal_error(pane_for):
    """A fatal error gives the terminal back and leaves its message readable."""
    pane = pane_for("missing_launch.qm", 100, 30)
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 1)
    expect("Before the error" in screen, "the program's output is not shown:\n" + screen)
    expect("Fatal Error: Input file not found (NOWHERE.QM)" in screen,
           "the fatal message is not shown:\n" + screen)


def case_utf8_program(pane_for):
    """A UTF-8 program shows its accents and box drawing; the line about a character
    without a code waits on standard error until the terminal is given back."""
    pane = pane_for("utf8_text.qm", 100, 30)
    screen = pane.wait_text("Press any key to continue...")
    expect("caf\u00e9 \u00a35 \u00b1" in screen, "the accents do not show:\n" + screen)
    expect("\u250c\u2500\u2510 5 ?" in screen, "the box drawing does not show:\n" + screen)
    expect("U+20AC" not in screen, "standard error was written over the screen:\n" + screen)
    pane.send("Enter")
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 0)
    expect('UTF8_TEXT.QM, line 3: no code page 437 code for U+20AC "\u20ac"' in screen,
           "the line about the character without a code is not shown:\n" + screen)


def case_mouse(pane_for):
    """A press in the terminal reaches the program at its cell."""
    pane = pane_for("mouse.qm", 100, 30)
    pane.wait_text("Click somewhere")
    column, row = 20, 10  # 0-based
    if pane.flag("mouse_sgr_flag") == "1":
        press = "\x1b[<35;%d;%dM\x1b[<0;%d;%dM" % (column + 1, row + 1, column + 1, row + 1)
    else:
        press = "\x1b[M" + chr(32 + 35) + chr(33 + column) + chr(33 + row)
        press += "\x1b[M" + chr(32 + 0) + chr(33 + column) + chr(33 + row)
    pane.send(press, literal=True)
    screen = pane.wait_text("Mouse at")
    expect(re.search(r"Mouse at 21 +11 +x +80 +y +80", screen),
           "the mouse is not at column 21, row 11:\n" + screen)
    pane.send("Enter")
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 0)


def case_break_in_loop(pane_for):
    """Ctrl+C ends a loop that never reads the keyboard."""
    pane = pane_for("busy_loop.qm", 100, 30)
    pane.wait_text("counting")
    pane.send("C-c")
    pane.wait_text("Press any key to continue...")
    pane.send("Enter")
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 0)


def open_new_sprite(pane):
    """From the name of a new resource file to the sprite painter on a new sprite."""
    pane.wait_text("Enter the filename:")
    pane.send("game.res", literal=True)
    pane.send("Enter")
    pane.wait_text("COMMENT: Quillmark Resource")
    pane.send("a")
    pane.wait_text("Sprite Graphic")
    pane.send("Down", "Down", "Enter")
    pane.wait_for("the sprite painter in half blocks", lambda s: s.count(UPPER_HALF) >= 2000)


def grid_cell_under(column, row):
    """The painter's grid cell under a 0-based cell of a 100 x 30 terminal: the picture
    takes columns 10 to 89 and every row, and a cell points at the top left pixel of
    the part of the picture it shows; a grid cell is 5 x 5 pixels."""
    return (column - 10) * 320 // 80 // 5, row * 200 // 30 // 5


def case_editor_sprite(pane_for):
    """qmred: the creation question answered with a click on Yes, the sprite painter
    painted with the mouse (a click, then a drag), saved, and the terminal restored."""
    pane = pane_for("no_resource.qm", 100, 30, {"COLORTERM": "truecolor"}, editor=True)
    pane.wait_text("No resource file is defined for")
    pane.click(27, 12)  # Yes, at row 13, column 28
    open_new_sprite(pane)
    pane.send("Right", "Right", "Right", "Right")  # colour 4, taken before the mouse
    pane.click(22, 3)
    pane.wait_for_painted(22, 3)
    painted = {grid_cell_under(22, 3)}
    # Each step waits for its cell: moves the editor has not read yet would merge.
    for row in range(1, 7):
        pane.send(pane.mouse(0 if row == 1 else 32, 30, row), literal=True)
        pane.wait_for_painted(30, row)
        painted.add(grid_cell_under(30, row))
    pane.send(pane.mouse(0, 30, 6, release=True), literal=True)
    pane.send("Escape")
    pane.wait_text("Save changes to this sprite? (Y/n/c)")
    pane.send("y")
    pane.wait_text("Enter up to 25 characters for the identifier:")
    pane.send("ball", literal=True)
    pane.send("Enter")
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 0)
    entries = resource_entries(os.path.join(pane.work, "game.res"))
    expect(len(entries) == 2, "%d entries in the resource file" % len(entries))
    kind, name, data = entries[1]
    expect(kind == 2 and name == b"ball".ljust(25), "entry 2 is kind %d, name %r" % (kind, name))
    want = bytes(4 if (i // 20, i % 20) in painted else 255 for i in range(400))
    expect(data == want,
           "the sprite's bytes are not the cells painted %s: %r" % (sorted(painted), data))


def case_editor_break(pane_for):
    """Ctrl+C in qmred's sprite painter (mode 13h) gives the terminal back, and the
    resource file made before it stays whole."""
    pane = pane_for("no_resource.qm", 100, 30, editor=True)
    pane.wait_text("No resource file is defined for")
    pane.send("y")
    open_new_sprite(pane)
    pane.send("C-c")
    status, screen = pane.wait_end()
    expect_restored(pane, status, screen, 0)
    expect(UPPER_HALF not in screen, "the picture is still on the terminal:\n" + screen)
    size = os.path.getsize(os.path.join(pane.work, "game.res"))
    expect(size == 2059, "the new resource file has %d bytes, not 2059" % size)


def case_not_a_terminal(qmark, work):
    """Without a terminal the display falls back to the plain stream, with one line."""
    shutil.copy(os.path.join(HERE, "ask_name.qm"), work)
    result = subprocess.run([qmark, "--display=terminal", "ask_name.qm"], cwd=work,
                            input="Ann\n\n", capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    expect(result.returncode == 0, "exit status %d" % result.returncode)
    expect("Hello, Ann!" in result.stdout, "no plain stream:\n" + result.stdout)
    lines = result.stderr.splitlines()
    expect(len(lines) == 1 and "using the plain display" in lines[0],
           "not one line on standard error:\n" + result.stderr)


TMUX_CASES = [case_name_and_resize, case_picture, case_thin_shapes,
              case_picture_without_alternate_screen, case_fatal_error, case_utf8_program, case_mouse,
              case_break_in_loop, case_editor_sprite, case_editor_break]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--qmark", required=True)
    parser.add_argument("--qmred", required=True)
    parser.add_argument("--filter", default="")
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("tmux is not installed: the terminal display is not tested")
        return 77
    qmark = os.path.abspath(args.qmark)
    qmred = os.path.abspath(args.qmred)
    failed = 0
    cases = [(c.__name__, c) for c in TMUX_CASES + [case_not_a_terminal]]
    for name, case in cases:
        if args.filter not in name:
            continue
        work = tempfile.mkdtemp(prefix="qm-terminal-")
        panes = []

        def pane_for(program, width, height, env=None, editor=False):
            shutil.copy(os.path.join(HERE, program), work)
            pane = Pane(work, qmred if editor else qmark, program, width, height, env or {})
            panes.append(pane)
            return pane

        try:
            if case is case_not_a_terminal:
                case(qmark, work)
            else:
                case(pane_for)
            print("ok   %s" % name)
        except (Failure, subprocess.TimeoutExpired) as problem:
            failed += 1
            print("FAIL %s: %s" % (name, problem))
        finally:
            for pane in panes:
                pane.close()
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
