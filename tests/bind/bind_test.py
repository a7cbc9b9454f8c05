#!/usr/bin/env python3
"""qmark --bind: bound programs run as their source does, alone in a folder, and a
damaged bound file is refused with one line.

usage: bind_test.py --qmark PATH [--window]

Every case of CASES (golden cases of tests/programs, in their format) runs twice in a
fresh folder: as `qmark ... NAME.qm` and as the bound copy, which lives in a folder
of its own with nothing beside it. The bound run's plain stream must be the source
run's without what a bound program does not print: the title, the start-up lines and
"Done!", and the closing prompt; its error prompt is the bound program's own, whose V shows no listing. With
--window, a bound program that carries the window module opens its window from there
under a virtual X server (no module beside it).

The last line printed is "N passed, N failed".
"""
import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PROGRAMS = ROOT / "tests" / "programs"
sys.path.insert(0, str(ROOT / "tests"))
import run_programs  # noqa: E402
TIMEOUT_S = 20
SIGNATURE = b"QUILLMARK-BOUND\x01"

# Examples, and the cases that exercise what the loader rewrites: one-line IFs, HOW TOs,
# labels, ASM blocks, comments, continuation lines, macros, line ends, Ctrl-Z, LAUNCH.
CASES = [
    "whole/guess", "whole/hello", "whole/times", "whole/todo", "whole/machine_code",
    "whole/scene",
    "loader/one_line_if", "loader/labels", "loader/comments_and_quotes",
    "loader/continuation", "loader/macro", "loader/ctrl_z", "loader/line_ends",
    "loader/brackets", "loader/prepare_plain", "loader/line_numbers",
    "control/how_to_calls", "control/labels", "control/if_blocks",
    "control/if_lower_case_one_line", "control/loops", "control/launch_other_lines",
    "asm/how_to_block", "asm/variable_in_dx", "asm/teletype_letter",
    "errors/ignore_kind", "errors/abort",
]

START_END = "Reading file, tokenizing, and processing...Done!\n"
CLOSING = "\nPress any key to continue...     \n"
PROMPT = "Abort, Ignore, More options, Help:  \n"
BOUND_PROMPT = "Abort, Ignore, More options: \n"

failures = []
passes = 0


def check(ok, title, detail=""):
    global passes
    if ok:
        passes += 1
    else:
        failures.append(title)
        print(f"FAIL {title}\n{detail}".rstrip())


def run(command, cwd, stdin=b""):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return subprocess.run(command, cwd=cwd, input=stdin, capture_output=True, timeout=TIMEOUT_S, env=env)


def bind(qmark, program, output, cwd):
    r = run([str(qmark), "--bind", str(program), "-o", str(output)], cwd)
    assert r.returncode == 0 and output.exists(), (program, r.stderr.decode())
    return r


def as_bound_prints(text):
    """What a source run's stream becomes when the program runs bound."""
    start = text.find(START_END)
    if start >= 0:
        text = text[start + len(START_END):]
    at = text.rfind(CLOSING)
    if at >= 0:
        text = text[:at] + text[at + len(CLOSING):]
    text = text.replace(START_END, START_END[: -len("Done!\n")])  # a LAUNCHed program
    # The bound prompt's V shows no listing.
    text = re.sub(r"Displaying the lines of code around it, .*?\n\n(?=Abort, Ignore, More options, Help:  \n)",
                  "", text, flags=re.S)
    return text.replace(PROMPT, BOUND_PROMPT)


def case_options(base):
    """The host options and the standard input of a golden case."""
    options = ["--display=plain", "--virtual-time"]
    keys = base.with_suffix(".keys")
    if keys.exists():
        options.append(f"--keys={keys}")
    case = run_programs.Case(PROGRAMS, base.with_suffix(".qm"))
    options += [w for w in run_programs.read_args(case) if w != case.qm.name]
    stdin = base.with_suffix(".in")
    return options, stdin.read_bytes() if stdin.exists() else b""


def fresh_folder(work, name, base, with_files=True):
    folder = work / name
    folder.mkdir(parents=True)
    files = base.with_suffix(".files")
    if with_files and files.is_dir():
        for item in files.iterdir():
            shutil.copy(item, folder / item.name)
    return folder


def check_case(qmark, work, name):
    base = PROGRAMS / name
    program = base.with_suffix(".qm")
    options, stdin = case_options(base)
    tag = name.replace("/", "_")
    source_dir = fresh_folder(work, tag + "-source", base)
    shutil.copy(program, source_dir / program.name)
    bin_dir = work / (tag + "-bin")
    bin_dir.mkdir()
    bind(qmark, program.name, bin_dir / "prog", source_dir)
    source = run([str(qmark)] + options + [program.name], source_dir, stdin)
    # The resource file goes inside the bound copy: the folder it runs in has none.
    bound_dir = fresh_folder(work, tag + "-bound", base, with_files=name != "whole/scene")
    bound = run([str(bin_dir / "prog")] + options, bound_dir, stdin)
    expected = as_bound_prints(source.stdout.decode("utf-8", "replace"))
    got = bound.stdout.decode("utf-8", "replace")
    check(got == expected and bound.returncode == source.returncode,
          f"{name}: bound run differs from its source",
          f"status {bound.returncode} vs {source.returncode}\n--- expected\n{expected}--- got\n{got}"
          f"--- stderr\n{bound.stderr.decode()}")
    for dumped in (base.with_suffix(".expect")).glob("*") if base.with_suffix(".expect").is_dir() else []:
        check((bound_dir / dumped.name).read_bytes() == dumped.read_bytes(),
              f"{name}: bound run's {dumped.name} differs")


def check_alone(qmark, work):
    """The done-when line: the bound guess copied alone to an empty folder."""
    folder = work / "alone"
    folder.mkdir()
    r = run([str(qmark), "--bind", str(ROOT / "examples" / "guess.qm"), "-o", "guess"], folder)
    check(r.returncode == 0 and r.stdout.decode().startswith("Wrote guess ("),
          "--bind prints what it wrote", r.stdout.decode() + r.stderr.decode())
    empty = work / "empty"
    empty.mkdir()
    shutil.move(folder / "guess", empty / "guess")
    check(sorted(os.listdir(empty)) == ["guess"], "the folder holds the bound file alone")
    answers = (PROGRAMS / "whole" / "guess.in").read_bytes()
    bound = run(["./guess", "--display=plain", "--virtual-time", "/T", "ignored.qm"], empty, answers)
    source = run([str(qmark), "--display=plain", "--virtual-time", str(ROOT / "examples" / "guess.qm")],
                 empty, answers)
    check(bound.returncode == 0 and bound.stdout.decode() == as_bound_prints(source.stdout.decode()),
          "a bound guess plays alone in an empty folder, its command tail ignored",
          bound.stdout.decode() + bound.stderr.decode())
    check("Right!" in bound.stdout.decode() and "Quillmark v1.0" not in bound.stdout.decode(),
          "the bound guess plays to its end without the title")
    # Started by another name for the same file, it finds its program all the same.
    (folder / "play").symlink_to(empty / "guess")
    linked = run(["./play", "--display=plain", "--virtual-time"], folder, answers)
    check(linked.returncode == 0 and linked.stdout == bound.stdout,
          "a bound program started through a link plays as itself",
          linked.stdout.decode() + linked.stderr.decode())
    return empty / "guess"


def trailer(data):
    return struct.unpack("<Q", data[-24:-16])[0]


def last_item_length_at(data):
    """The position of the u64 length of the block's last item."""
    at = trailer(data)
    count = struct.unpack("<H", data[at:at + 2])[0]
    at += 2
    for _ in range(count + 10):
        at += 2 + struct.unpack("<H", data[at:at + 2])[0]
    end = len(data) - 24
    last = None
    while at < end:
        name_length = struct.unpack("<H", data[at + 1:at + 3])[0]
        last = at + 3 + name_length
        at = last + 8 + struct.unpack("<Q", data[last:last + 8])[0]
    return last


def check_damage(work, bound_file):
    data = bound_file.read_bytes()
    check(data.endswith(SIGNATURE), "a bound file ends in its signature")
    offset = trailer(data)
    count_at = offset
    item_length_at = last_item_length_at(data)

    def patched(at, value):
        b = bytearray(data)
        b[at:at + len(value)] = value
        return bytes(b)

    damaged = {
        "offset past the end": data[:-24] + struct.pack("<Q", len(data)) + SIGNATURE,
        "offset far past the end": data[:-24] + struct.pack("<Q", 2**64 - 1) + SIGNATURE,
        "line count past the block": patched(count_at, struct.pack("<H", 0xFFFF)),
        "first line's length past the block": data[:offset] + struct.pack("<HH", 1, 0xFFFF) + b"x" * 10
                                             + struct.pack("<Q", offset) + SIGNATURE,
        "item length past the block": patched(item_length_at, struct.pack("<Q", 2**40)),
        "truncated in the block": data[:offset + 100],
        "truncated in the trailer": data[:-3],
        "block cut before its lines": data[:offset] + b"\x01" + struct.pack("<Q", offset) + SIGNATURE,
    }
    folder = work / "damaged"
    folder.mkdir()
    for name, bytes_ in damaged.items():
        path = folder / "game"
        path.write_bytes(bytes_)
        path.chmod(0o755)
        r = run(["./game", "--display=plain", "--virtual-time"], folder)
        lines = r.stderr.decode().splitlines()
        check(r.returncode == 1 and r.stdout == b"" and len(lines) == 1 and "damaged" in lines[0],
              f"damage ({name}) gives one line and status 1",
              f"status {r.returncode}\nstdout {r.stdout[:200]!r}\nstderr {r.stderr[:400]!r}")


def check_refusals(qmark, work):
    folder = work / "refusals"
    folder.mkdir()
    (folder / "keep").write_bytes(b"an existing file\n")
    cases = {
        "MISMATCH.QM": ("SAY 1\nX = (1 + 2\n", "does not load: Parenthesis Mismatch Error around code section: 2"),
        "SYMBOL.QM": ("HOW TO GO!\nLEARN\n", "does not load: Illegal Symbol around code section: 1"),
        "ASM.QM": ("ASM {\nFROB AX\n}\n", "does not load: QMARK: Invalid opcode: FRO"),
        "NORES.QM": ('RESOURCE "MISSING.RES"\nSAY 1\n', "names the resource file MISSING.RES"),
        "LONG.QM": ('SAY "' + "x" * 70000 + '"!\n', "cannot be bound: line 1 is longer than 65535"),
    }
    for name, (text, message) in cases.items():
        (folder / name).write_text(text)
        r = run([str(qmark), "--bind", name, "-o", "keep"], folder)
        lines = r.stderr.decode().splitlines()
        check(r.returncode == 1 and len(lines) == 1 and message in lines[0] and r.stdout == b"",
              f"--bind refuses {name} with the loader's message", r.stderr.decode())
        check((folder / "keep").read_bytes() == b"an existing file\n", f"a refused {name} leaves the output as it was")
    leftovers = sorted(p for p in os.listdir(folder) if p.startswith("."))
    check(leftovers == [], "refusals leave no temporary file", str(leftovers))

    (folder / "SELF.QM").write_text('SAY "self"!\n')
    r = run([str(qmark), "--bind", "SELF.QM", "-o", "SELF.QM"], folder)
    check(r.returncode == 1 and (folder / "SELF.QM").read_text() == 'SAY "self"!\n',
          "--bind never writes over the program", r.stderr.decode())
    for args in ([], ["-o", "x"], ["A.QM", "B.QM"], ["A.QM", "-o"], ["A.QM", "--fast"]):
        r = run([str(qmark), "--bind"] + args, folder)
        check(r.returncode == 2 and b"usage: qmark --bind" in r.stderr, f"--bind {args} is a usage error")
    r = run([str(qmark), "--bind", "ABSENT.QM"], folder)
    check(r.returncode == 1 and b"cannot read ABSENT.QM" in r.stderr, "--bind of a missing file")
    r = run([str(qmark), "--bind", str(ROOT / "examples" / "scene.qm")], folder)
    check(r.returncode == 0 and b"with SCENE.RES and the window module" in r.stdout,
          "the resource file beside the program is bound", r.stdout.decode() + r.stderr.decode())
    r = run([str(qmark), "--bind", "SELF"], folder)
    check(r.returncode == 0 and (folder / "SELF").exists(),
          "--bind SELF finds SELF.QM and writes SELF", r.stderr.decode())


def check_rebind(qmark, work, bound_file):
    """A bound program binds another with only its interpreter part."""
    folder = work / "rebind"
    folder.mkdir()
    (folder / "OTHER.QM").write_text('SAY "other"!\n')
    r = run([str(bound_file), "--bind", "OTHER.QM"], folder)
    other = folder / "OTHER"
    check(r.returncode == 0 and other.exists(), "a bound program binds another", r.stderr.decode())
    check(trailer(other.read_bytes()) == trailer(bound_file.read_bytes()),
          "the new file holds the interpreter only once")
    r = run([str(other), "--display=plain", "--virtual-time"], folder)
    check(r.stdout == b"other\n\n" and r.returncode == 0, "the rebound program runs", repr(r.stdout))


def check_window(qmark, work):
    """The window module inside the bound file opens the window; none is beside it."""
    if not shutil.which("xvfb-run"):
        print("SKIP window: no xvfb-run")
        return 77
    folder = work / "window"
    folder.mkdir()
    bind(qmark, ROOT / "examples" / "scene.qm", folder / "scene", ROOT / "examples")
    keys = PROGRAMS / "whole" / "scene.keys"
    # The window then keeps the last screen until a key: the screenshot, the last of
    # the dumps, says that the run is over.
    process = subprocess.Popen(["xvfb-run", "-a", "./scene", "--display=window", "--virtual-time",
                                f"--keys={keys}", "--screenshot=shot.png", "--vga-dump=vga.dump"],
                               cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               start_new_session=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None and not (folder / "shot.png").exists():
        time.sleep(0.1)
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
    _, stderr = process.communicate(timeout=30)
    expected = (PROGRAMS / "whole" / "scene.expect" / "vga.dump").read_bytes()
    check(b"cannot open a window" not in stderr and (folder / "shot.png").exists(),
          "a bound program opens its window from the module it carries", stderr.decode())
    check((folder / "vga.dump").exists() and (folder / "vga.dump").read_bytes()[:64000] == expected[:64000],
          "the windowed bound scene draws its resource picture")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qmark", required=True, type=Path)
    parser.add_argument("--window", action="store_true")
    args = parser.parse_args()
    qmark = args.qmark.resolve()
    with tempfile.TemporaryDirectory(prefix="qm-bind-") as temporary:
        work = Path(temporary)
        if args.window:
            status = check_window(qmark, work)
            if status == 77:
                return 77
        else:
            for name in CASES:
                check_case(qmark, work, name)
            guess = check_alone(qmark, work)
            check_damage(work, guess)
            check_refusals(qmark, work)
            check_rebind(qmark, work, guess)
    print(f"{passes} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
