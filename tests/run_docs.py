#!/usr/bin/env python3
"""Runs the example programs of the guides, so the docs never drift from what qmark does.

usage: run_docs.py --qmark PATH [--update] [--filter TEXT] [--jobs N] [--keep] FILE.md...

An example is a fenced block with the info string `qm` (fences at the start of their
lines): a whole program. An HTML comment on the line right before its fence may give,
separated by `;`:

    keys: TEXT                  a keys script (`\\n` is a line end; blanks round TEXT dropped)
    status: N                   the expected exit status (default 0)
    warn                        run with --warn
    screenshot: images/N.png    also write --screenshot and compare it byte for byte
                                with that file, relative to the guide's folder

Each example runs in a fresh temporary directory as

    qmark --display=plain --virtual-time [--keys=K] [--warn] [--screenshot=S] PROG.QM

An `output` block right after the program (blank lines between allowed) must equal
the plain stream, read this way: the load lines are left out, that is everything up
to and including "Reading file, tokenizing, and processing..." and the "Done!" and
line end after it; the closing wait is left out, that is a last line "Press any key
to continue..." with the line end before it and the line ends after it; then trailing
blanks of each line and trailing empty lines are ignored. A `warnings` block right
after the program or its output block is the run's standard error, exactly; without
one, standard error must be empty. Without an output block the plain stream is not
checked (a screenshot shows what the reader types, which the plain stream leaves out).

--update writes the screenshots from the actual runs (check them by eye); blocks of
text are never rewritten: a difference is shown as a diff to mend by hand. The last
line printed is "N passed, N failed"; the exit status is 0 only when nothing failed.
"""
import argparse
import concurrent.futures
import re
import shutil
import sys
import tempfile
from pathlib import Path

from run_programs import CASE_TIMEOUT_S, indent, run_process, status_text, unified_diff, usable_cpus

LOAD_END = b"Reading file, tokenizing, and processing..."
LOAD_DONE = b"Done!\n"
CLOSING_WAIT = b"Press any key to continue..."
FENCE = re.compile(r"^```\s*(\S*)\s*$")
OPTIONS = re.compile(r"^<!--(.*)-->\s*$")
SCREENSHOT_PROBLEMS = ("no committed screenshot", "screenshot differs")


class Example:
    def __init__(self, guide, line, program):
        self.guide = guide          # the .md file
        self.line = line            # line number of the ```qm fence
        self.name = f"{guide.name}:{line}"
        self.program = program
        self.keys = None
        self.status = 0
        self.warn = False
        self.screenshot = None      # Path of the committed picture
        self.output = None
        self.warnings = None
        self.problems = []          # (title, detail): the guide's own faults, then the run's
        self.command = None
        self.shot = None            # the run's screenshot


class Block:
    def __init__(self, info, first, last, text):
        self.info = info      # the info string
        self.first = first    # index of the opening fence line
        self.last = last      # index of the closing fence line
        self.text = text


def read_blocks(lines):
    """The fenced blocks of a guide; fences stand at the start of their lines."""
    blocks = []
    i = 0
    while i < len(lines):
        fence = FENCE.match(lines[i])
        if fence:
            first = i
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                i += 1
            blocks.append(Block(fence.group(1), first, i, "".join(l + "\n" for l in lines[first + 1:i])))
        i += 1
    return blocks


def read_guide(path):
    """The guide's examples, each with its options and the blocks that follow it."""
    lines = path.read_text(encoding="utf-8").split("\n")
    blocks = read_blocks(lines)
    examples = []
    k = 0
    while k < len(blocks):
        block = blocks[k]
        k += 1
        example = Example(path, block.first + 1, block.text if block.info == "qm" else "")
        if block.last >= len(lines):
            example.problems.append(("fence not closed", "the block runs to the end of the guide"))
        if block.info == "qm":
            read_options(example, lines[block.first - 1] if block.first > 0 else "")
            # The output, then the warnings, with only blank lines between.
            previous = block
            for info in ("output", "warnings"):
                if k < len(blocks) and blocks[k].info == info and \
                        not any(l.strip() for l in lines[previous.last + 1:blocks[k].first]):
                    setattr(example, info, blocks[k].text)
                    previous = blocks[k]
                    k += 1
        elif block.info in ("output", "warnings"):
            example.problems.append((f"{block.info} block without a program",
                                     "it must follow a ```qm block (or its output block)"))
        if block.info == "qm" or example.problems:
            examples.append(example)
    return examples


def read_options(example, before):
    comment = OPTIONS.match(before.strip())
    if not comment:
        return
    for item in comment.group(1).split(";"):
        key, _, value = item.strip().partition(":")
        key, value = key.strip(), value.strip()
        if key == "keys" and value:
            example.keys = value.replace("\\n", "\n")
        elif key == "status" and value.lstrip("-").isdigit():
            example.status = int(value)
        elif key == "warn" and not value:
            example.warn = True
        elif key == "screenshot" and value.endswith(".png"):
            example.screenshot = example.guide.parent / value
        else:
            example.problems.append(("unknown option", f"{item.strip()!r} in {before.strip()}"))


def plain_output(stream):
    """The plain stream without the load lines and the closing wait (see the header)."""
    at = stream.find(LOAD_END)
    if at >= 0:
        stream = stream[at + len(LOAD_END):]
        if stream.startswith(LOAD_DONE):
            stream = stream[len(LOAD_DONE):]
    body = stream.rstrip(b"\n")
    last = body.rfind(b"\n") + 1
    if body[last:].rstrip(b" ") == CLOSING_WAIT:
        stream = body[:max(last - 1, 0)]
    return stream


def comparable(text):
    lines = [line.rstrip(b" ") for line in text.split(b"\n")]
    while lines and not lines[-1]:
        lines.pop()
    return b"".join(line + b"\n" for line in lines)


def run_example(example, qmark, keep):
    if example.problems:
        return example
    if not example.program.strip():
        example.problems.append(("empty program", "a ```qm block holds a whole program"))
        return example
    scratch = Path(tempfile.mkdtemp(prefix="qm-doc-"))
    try:
        (scratch / "PROG.QM").write_text(example.program, encoding="utf-8")
        command = [str(qmark), "--display=plain", "--virtual-time"]
        if example.keys is not None:
            (scratch / "PROG.KEYS").write_text(example.keys, encoding="utf-8")
            command.append("--keys=PROG.KEYS")
        if example.warn:
            command.append("--warn")
        shot = scratch / "shot.png"
        if example.screenshot:
            command.append(f"--screenshot={shot}")
        command.append("PROG.QM")
        example.command = f"cd {scratch} && {' '.join(command)}"
        run = run_process(command, scratch)
        example.shot = shot.read_bytes() if shot.exists() else None
        check(example, run)
    except OSError as e:
        example.problems.append(("could not run or check the example", str(e)))
    finally:
        if keep and example.problems:
            example.problems.append(("kept", str(scratch)))
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    return example


def check(example, run):
    if run.timed_out:
        example.problems.append(("timed out", f"still running after {CASE_TIMEOUT_S} s; killed"))
        return
    if run.held_open:
        example.problems.append(("left a process running",
                                 f"qmark ended, but its output was still held open after {CASE_TIMEOUT_S} s"))
    if run.status != example.status:
        example.problems.append(("exit status differs",
                                 f"expected {example.status}, got {status_text(run)}"))
    if example.output is not None:
        want = comparable(example.output.encode("utf-8"))
        got = comparable(plain_output(run.stdout))
        if want != got:
            example.problems.append(("output differs", unified_diff(want, got, "output")))
    want_err = (example.warnings or "").encode("utf-8")
    if run.stderr != want_err:
        title = "warnings differ" if example.warnings is not None else "standard error is not empty"
        example.problems.append((title, unified_diff(want_err, run.stderr, "standard error")))
    if example.screenshot:
        if example.shot is None:
            example.problems.append(("no screenshot", "qmark wrote no --screenshot file"))
        elif not example.screenshot.exists():
            example.problems.append((SCREENSHOT_PROBLEMS[0],
                                     f"{example.screenshot} is missing (make it with --update)"))
        elif example.screenshot.read_bytes() != example.shot:
            example.problems.append((SCREENSHOT_PROBLEMS[1],
                                     f"{example.screenshot} (look at both; --update takes the new one)"))


def update(example):
    """Writes the screenshot of a run that ended as expected; True when it wrote one."""
    titles = [title for title, _ in example.problems]
    if not any(t in SCREENSHOT_PROBLEMS for t in titles) or "exit status differs" in titles:
        return False
    example.screenshot.parent.mkdir(parents=True, exist_ok=True)
    example.screenshot.write_bytes(example.shot)
    example.problems = [p for p in example.problems if p[0] not in SCREENSHOT_PROBLEMS]
    return True


def report(example):
    lines = [f"FAIL {example.name}"]
    if example.command:
        lines.append(f"  command: {example.command}")
    for title, detail in example.problems:
        lines.append(f"  {title}:")
        lines.append(indent(detail).rstrip("\n"))
    return lines


def main():
    parser = argparse.ArgumentParser(description="Run the example programs of the guides.")
    parser.add_argument("--qmark", required=True, help="the qmark binary to run")
    parser.add_argument("--update", action="store_true", help="write the screenshots from the actual runs")
    parser.add_argument("--filter", default="", help="run only examples whose name (FILE.md:LINE) holds this")
    parser.add_argument("--jobs", type=int, default=usable_cpus(), help="examples run at once")
    parser.add_argument("--keep", action="store_true", help="keep the directories of failing examples")
    parser.add_argument("guides", nargs="+", help="the .md files")
    args = parser.parse_args()

    qmark = Path(args.qmark).resolve()
    if not qmark.is_file():
        print(f"run_docs: no executable at {qmark}", file=sys.stderr)
        return 2
    examples = []
    for guide in args.guides:
        path = Path(guide).resolve()
        if not path.is_file():
            print(f"run_docs: no guide {guide}", file=sys.stderr)
            return 2
        examples += [e for e in read_guide(path) if args.filter in e.name]

    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for example in pool.map(lambda e: run_example(e, qmark, args.keep), examples):
            if args.update and example.screenshot and update(example):
                print(f"UPDATE {example.name}: wrote {example.screenshot.name}")
            if example.problems:
                failed += 1
                print("\n".join(report(example)))
            else:
                passed += 1
            sys.stdout.flush()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
