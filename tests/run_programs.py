#!/usr/bin/env python3
"""Runs the golden program cases through the real qmark in the plain host.

usage: run_programs.py --qmark PATH [--run PATH] [--display=HOST] [--filter TEXT]
                       [--update] [--jobs N] [--keep] [--skip CASE=REASON ...] DIR

--run names the program under test instead of qmark (the editor cases run qmred),
--display its host (default plain). --skip leaves out a case the program under test
cannot run (the browser build has no shell), saying why.

A case is DIR/**/NAME.qm with NAME.out (expected standard output) beside it, and
optionally NAME.in, NAME.keys, NAME.args, NAME.screen, NAME.status, NAME.err,
NAME.files/, NAME.expect/, NAME.listing, NAME.why, and NAME.then with
NAME.then.out (see programs/README.md). Each case runs in
a fresh temporary directory as

    qmark --display=plain --virtual-time [--keys=...] [--screen-dump=...] ARGS

Cases under a known/ folder are reported but never fail the run; cases under
accepted/ must carry NAME.why. The last line printed is "N passed, N failed"
(", N known" added when known cases ran, ", N skipped" when some were); the exit status is 0 only when nothing
failed.
"""
import argparse
import concurrent.futures
import difflib
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

CASE_TIMEOUT_S = 20
DIFF_LINE_LIMIT = 200
STDERR_LINE_LIMIT = 40
# Folders beside a case that hold its data, not cases of their own.
DATA_SUFFIXES = (".files", ".expect")


class Case:
    def __init__(self, root, qm):
        self.qm = qm
        self.base = qm.with_suffix("")
        self.name = self.base.relative_to(root).as_posix()
        parts = self.base.relative_to(root).parts[:-1]
        self.known = "known" in parts
        self.accepted = "accepted" in parts

    def side(self, suffix):
        return self.base.with_name(self.base.name + suffix)


class Result:
    def __init__(self, case):
        self.case = case
        self.problems = []   # (title, detail text) for each thing that differed
        self.command = ""
        self.status = None
        self.timed_out = False
        self.stdout = b""
        self.stderr = b""
        self.screen = None
        self.notes = []

    @property
    def passed(self):
        return not self.problems


def find_cases(root):
    cases = []
    for qm in sorted(root.rglob("*.qm")):
        rel = qm.relative_to(root).parts[:-1]
        if any(part.endswith(DATA_SUFFIXES) for part in rel):
            continue
        cases.append(Case(root, qm))
    return cases


def read_args(case):
    """The arguments after the fixed ones; $PROG is the program's file name."""
    return read_words(case.side(".args"), case)


def read_words(path, case):
    if not path.exists():
        words = ["$PROG"]
    else:
        text = path.read_text(encoding="utf-8").strip()
        # Blanks separate words and quotes group them; a backslash is an ordinary
        # character, since DOS paths are written with it.
        lexer = shlex.shlex(text, posix=True)
        lexer.whitespace_split = True
        lexer.escape = ""
        words = list(lexer)
    return [w.replace("$PROG", case.qm.name) for w in words]


def visible_lines(data):
    """Text lines for a diff, with control characters and trailing blanks shown."""
    text = data.decode("utf-8", errors="backslashreplace")
    lines = text.split("\n")
    ends_with_newline = lines[-1] == ""
    if ends_with_newline:
        lines.pop()
    out = []
    for line in lines:
        body = line.rstrip(" ")
        trail = "\u2420" * (len(line) - len(body))   # SYMBOL FOR SPACE
        shown = "".join(chr(0x2400 + ord(c)) if ord(c) < 32 else "\u2421" if c == "\x7f" else c
                        for c in body)
        out.append(shown + trail + "\n")
    if out and not ends_with_newline:
        out.append("\\ No newline at end\n")
    return out


def unified_diff(expected, actual, label):
    diff = list(difflib.unified_diff(visible_lines(expected), visible_lines(actual),
                                     f"expected {label}", f"actual {label}"))
    if len(diff) > DIFF_LINE_LIMIT:
        more = len(diff) - DIFF_LINE_LIMIT
        diff = diff[:DIFF_LINE_LIMIT] + [f"... {more} more diff lines\n"]
    return "".join(diff)


def expected_status(case):
    path = case.side(".status")
    if not path.exists():
        return 0
    return int(path.read_text().strip())


def run_then(case, qmark, work, result):
    """NAME.then: qmark runs afterwards in the same folder (the editor's files used by a
    program); its standard output must be NAME.then.out and its status 0."""
    words = read_words(case.side(".then"), case)
    command = [str(qmark), "--display=plain", "--virtual-time"] + words
    result.command += " && " + " ".join(shlex.quote(c) for c in command)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    proc = subprocess.run(command, cwd=work, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=CASE_TIMEOUT_S)
    expected = case.side(".then.out")
    if not expected.exists():
        result.problems.append(("no expected output", f"{expected.name} is missing"))
    elif expected.read_bytes() != proc.stdout:
        result.problems.append(("qmark's standard output differs",
                                unified_diff(expected.read_bytes(), proc.stdout, "qmark stdout")))
    if proc.returncode != 0:
        result.problems.append(("qmark's exit status differs",
                                f"expected 0, got {proc.returncode}: {proc.stderr.decode(errors='replace')}"))


class Run:
    """What one run left: its streams and status, and whether it had to be killed."""
    def __init__(self, stdout, stderr, status, timed_out, held_open):
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.timed_out = timed_out   # still running after CASE_TIMEOUT_S
        self.held_open = held_open   # ended, but a process it started kept its output open


def run_process(command, cwd, stdin=subprocess.DEVNULL):
    """Runs command in its own process group, silent, for CASE_TIMEOUT_S at most."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen(command, cwd=cwd, env=env, stdin=stdin,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            start_new_session=True)
    try:
        stdout, stderr = proc.communicate(timeout=CASE_TIMEOUT_S)
        return Run(stdout, stderr, proc.returncode, False, False)
    except subprocess.TimeoutExpired:
        # qmark itself may have ended while a process it started still
        # holds the output open; either way the group goes.
        exited = proc.poll() is not None
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        stdout, stderr = proc.communicate()
        return Run(stdout, stderr, proc.returncode, not exited, exited)


def run_with_input(command, cwd, stdin_path):
    """run_process with NAME.in as standard input when the case has one."""
    stdin = open(stdin_path, "rb") if stdin_path.exists() else subprocess.DEVNULL
    try:
        return run_process(command, cwd, stdin)
    finally:
        if stdin is not subprocess.DEVNULL:
            stdin.close()


def run_case(case, program, display, keep, qmark):
    result = Result(case)
    if case.accepted:
        why = case.side(".why")
        if not why.exists() or not why.read_text(encoding="utf-8").strip():
            result.problems.append(("accepted case without a reason",
                                    f"{why.name} must say in one line why the expectation departs"))
    scratch = Path(tempfile.mkdtemp(prefix="qm-case-"))
    work = scratch / "work"
    work.mkdir()
    try:
        files = case.side(".files")
        if files.is_dir():
            shutil.copytree(files, work, dirs_exist_ok=True)
        shutil.copy2(case.qm, work / case.qm.name)

        command = [str(program), f"--display={display}", "--virtual-time"]
        keys = case.side(".keys")
        if keys.exists():
            command.append(f"--keys={keys.resolve()}")
        screen_expected = case.side(".screen")
        screen_dump = scratch / "screen.txt"
        if screen_expected.exists():
            command.append(f"--screen-dump={screen_dump}")
        command += read_args(case)
        stdin_path = case.side(".in")
        result.command = f"cd {shlex.quote(str(work))} && " + " ".join(shlex.quote(c) for c in command)
        if stdin_path.exists():
            result.command += f" < {shlex.quote(str(stdin_path))}"

        run = run_with_input(command, work, stdin_path)
        result.stdout, result.stderr, result.status = run.stdout, run.stderr, run.status
        result.timed_out = run.timed_out
        if run.held_open:
            result.problems.append(("left a process running",
                                    f"qmark ended, but its output was still held open after "
                                    f"{CASE_TIMEOUT_S} s; process group killed"))
        if screen_dump.exists():
            result.screen = screen_dump.read_bytes()

        if result.timed_out:
            result.problems.append(("timed out", f"still running after {CASE_TIMEOUT_S} s; process group killed"))
        elif case.side(".then").exists():
            run_then(case, qmark, work, result)
        compare(case, result, work)
        if case.side(".realtime").exists() and not result.timed_out:
            run_on_real_clock(case, command, work, stdin_path, result)
    except (OSError, ValueError) as e:
        result.problems.append(("could not run or check the case", str(e)))
    finally:
        if keep and result.problems:
            result.notes.append(f"kept {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    return result


def run_on_real_clock(case, command, work, stdin_path, result):
    """NAME.realtime: the case runs once more on the real clock, where most statements
    take the quick path that the virtual clock's tick keeps them from; its standard
    output and status must be the same."""
    real = [c for c in command if c != "--virtual-time" and not c.startswith("--screen-dump=")]
    result.command += " && " + " ".join(shlex.quote(c) for c in real)
    run = run_with_input(real, work, stdin_path)
    if run.timed_out:
        result.problems.append(("timed out on the real clock", f"still running after {CASE_TIMEOUT_S} s"))
        return
    out = case.side(".out")
    if out.exists() and out.read_bytes() != run.stdout:
        result.problems.append(("standard output differs on the real clock",
                                unified_diff(out.read_bytes(), run.stdout, "stdout")))
    if run.status != expected_status(case):
        result.problems.append(("exit status differs on the real clock",
                                f"expected {expected_status(case)}, got {run.status}"))


def compare(case, result, work):
    out = case.side(".out")
    if not out.exists():
        result.problems.append(("no expected output", f"{out.name} is missing (write it, or use --update)"))
    elif out.read_bytes() != result.stdout:
        result.problems.append(("standard output differs", unified_diff(out.read_bytes(), result.stdout, "stdout")))

    if not result.timed_out:
        want = expected_status(case)
        if result.status != want:
            result.problems.append(("exit status differs", f"expected {want}, got {status_text(result)}"))

    err = case.side(".err")
    if err.exists() and err.read_bytes() != result.stderr:
        result.problems.append(("standard error differs", unified_diff(err.read_bytes(), result.stderr, "stderr")))

    screen = case.side(".screen")
    if screen.exists():
        if result.screen is None:
            result.problems.append(("no screen dump", "qmark wrote no --screen-dump file"))
        elif screen.read_bytes() != result.screen:
            result.problems.append(("screen differs", unified_diff(screen.read_bytes(), result.screen, "screen")))

    listing = case.side(".listing")
    if listing.exists():
        want = sorted(listing.read_text(encoding="utf-8").split())
        got = sorted(p.relative_to(work).as_posix() for p in work.rglob("*") if p.is_file())
        if want != got:
            result.problems.append(("the folder holds other files",
                                    f"expected {want}\n got {got}"))

    expect = case.side(".expect")
    if expect.is_dir():
        for want in sorted(p for p in expect.rglob("*") if p.is_file()):
            rel = want.relative_to(expect)
            got = work / rel
            if not got.is_file():
                near = [p.name for p in got.parent.glob("*") if p.name.lower() == got.name.lower()] \
                    if got.parent.is_dir() else []
                hint = f" (there is {', '.join(near)})" if near else ""
                result.problems.append((f"file {rel.as_posix()} missing", f"not written{hint}"))
            elif got.read_bytes() != want.read_bytes():
                result.problems.append((f"file {rel.as_posix()} differs",
                                        unified_diff(want.read_bytes(), got.read_bytes(), rel.as_posix())))


def update_case(result):
    """Writes the actual results as the expectation (for authoring only)."""
    case = result.case
    if result.timed_out:
        return ["timed out: nothing written"]
    written = []
    case.side(".out").write_bytes(result.stdout)
    written.append(case.side(".out").name)
    status = case.side(".status")
    if result.status != 0 or status.exists():
        status.write_text(f"{result.status}\n")
        written.append(status.name)
    if case.side(".screen").exists() and result.screen is not None:
        case.side(".screen").write_bytes(result.screen)
        written.append(case.side(".screen").name)
    if case.side(".err").exists():
        case.side(".err").write_bytes(result.stderr)
        written.append(case.side(".err").name)
    return ["wrote " + ", ".join(written)]


def indent(text, prefix="    "):
    return "".join(prefix + line + "\n" for line in text.rstrip("\n").split("\n"))


def status_text(result):
    if result.timed_out:
        return "timed out"
    if result.status is not None and result.status < 0:
        try:
            return f"killed by {signal.Signals(-result.status).name}"
        except ValueError:
            return f"killed by signal {-result.status}"
    return str(result.status)


def report(result):
    lines = []
    case = result.case
    if result.passed:
        if case.known:
            lines.append(f"KNOWN CASE PASSES {case.name}: move it out of known/")
        return lines
    head = "KNOWN" if case.known else "FAIL"
    lines.append(f"{head} {case.name}")
    lines.append(f"  command: {result.command}")
    lines.append(f"  status: {status_text(result)}")
    if case.known:
        lines.append("  " + ", ".join(title for title, _ in result.problems))
        return lines
    for title, detail in result.problems:
        lines.append(f"  {title}:")
        lines.append(indent(detail).rstrip("\n"))
    if not case.side(".err").exists() and result.stderr:
        err = result.stderr.decode("utf-8", errors="backslashreplace").rstrip("\n").split("\n")
        if len(err) > STDERR_LINE_LIMIT:
            err = err[:STDERR_LINE_LIMIT] + [f"... {len(err) - STDERR_LINE_LIMIT} more lines"]
        lines.append("  standard error:")
        lines.append(indent("\n".join(err)).rstrip("\n"))
    lines += ["  " + note for note in result.notes]
    return lines


def usable_cpus():
    try:
        return len(os.sched_getaffinity(0)) or 1
    except AttributeError:
        return os.cpu_count() or 1


def main():
    parser = argparse.ArgumentParser(description="Run the golden program cases.")
    parser.add_argument("--qmark", required=True, help="the qmark binary to run")
    parser.add_argument("--run", help="the program under test (default: qmark)")
    parser.add_argument("--display", default="plain", help="its host (default plain)")
    parser.add_argument("--filter", default="", help="run only cases whose name contains this text")
    parser.add_argument("--update", action="store_true",
                        help="write .out/.screen/.status (and an existing .err) from the actual results")
    parser.add_argument("--jobs", type=int, default=usable_cpus(), help="cases run at once")
    parser.add_argument("--keep", action="store_true", help="keep the working directories of failing cases")
    parser.add_argument("--skip", action="append", default=[], metavar="CASE=REASON",
                        help="do not run CASE (its name, e.g. statements/say_to_dos): the program "
                             "under test cannot do what it needs, for REASON (shown)")
    parser.add_argument("dir", help="the folder of cases")
    args = parser.parse_args()

    qmark = Path(args.qmark).resolve()
    program = Path(args.run).resolve() if args.run else qmark
    root = Path(args.dir).resolve()
    for binary in {qmark, program}:
        if not (binary.is_file() and os.access(binary, os.X_OK)):
            print(f"run_programs: no executable at {binary}", file=sys.stderr)
            return 2
    if not root.is_dir():
        print(f"run_programs: no folder {args.dir}", file=sys.stderr)
        return 2

    skips = dict(item.split("=", 1) if "=" in item else (item, "") for item in args.skip)
    all_cases = find_cases(root)
    cases = [c for c in all_cases if args.filter in c.name]
    unknown = set(skips) - {c.name for c in all_cases}
    if unknown:
        print(f"run_programs: --skip names no case: {', '.join(sorted(unknown))}", file=sys.stderr)
        return 2
    for case in cases:
        if case.name in skips:
            print(f"SKIP {case.name}: {skips[case.name]}")
    cases = [c for c in cases if c.name not in skips]
    if not cases:
        print(f"no cases{' matching ' + repr(args.filter) if args.filter else ''} under {args.dir}")

    passed = failed = known = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for result in pool.map(lambda c: run_case(c, program, args.display, args.keep, qmark), cases):
            for line in report(result):
                print(line)
            if args.update:
                print(f"UPDATE {result.case.name}: " + "; ".join(update_case(result)))
            if result.passed:
                passed += 1
            elif result.case.known:
                known += 1
            else:
                failed += 1
            sys.stdout.flush()

    summary = f"{passed} passed, {failed} failed"
    if skips:
        summary += f", {len(skips)} skipped"
    if any(c.known for c in cases):
        summary += f", {known} known"
    print(summary)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
