#!/usr/bin/env python3
"""The resource file survives a killed editor (ctest's editor_kill).

usage: kill_test.py --qmred PATH

qmred adds a comment to a resource file, once to learn the system calls that the
run makes, then again and again under strace, killed with SIGKILL at the Nth call of
each kind that writes, creates, renames or removes files. After every kill the
resource file must hold exactly its bytes from before the change or from after it,
and the next start of the editor must leave no temporary behind. Exits 77 (skipped)
when strace cannot trace here. The last line is "N kills, N failed".
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

RUN_TIMEOUT_S = 20
# The calls through which a run changes what is on the disk.
WRITE_LIKE = ("openat", "write", "pwrite64", "ftruncate", "fchmod", "fsync", "fdatasync",
              "close", "rename", "renameat", "renameat2", "unlink", "unlinkat")

PROGRAM = 'SAY "A program with pictures"\nRESOURCE "GAME.RES"\n'
CREATE_KEYS = "YGAME.RES\n{WAIT 1}{ESC}"
# A, Enter on "Comment", a short name, a comment, and Esc to leave.
ADD_KEYS = "A\nnote\nhello there\n{WAIT 1}{ESC}"
LEAVE_KEYS = "{ESC}"


def run(qmred, work, keys, prefix=()):
    keys_path = work.parent / "keys.txt"
    keys_path.write_text(keys, encoding="utf-8")
    command = [*prefix, str(qmred), "--display=headless", "--virtual-time",
               f"--keys={keys_path}", "GAME.QM"]
    env = dict(os.environ)
    if prefix:  # the leak checker of a sanitizer build cannot work under a tracer
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    return subprocess.run(command, cwd=work, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=RUN_TIMEOUT_S)


def fresh(root, name, resource=None):
    work = root / name / "work"
    work.mkdir(parents=True)
    (work / "GAME.QM").write_text(PROGRAM, encoding="ascii")
    if resource is not None:
        (work / "GAME.RES").write_bytes(resource)
    return work


def counted_calls(qmred, root, before):
    """How often the add calls each write-like system call."""
    work = fresh(root, "count", before)
    log = root / "count.log"
    result = run(qmred, work, ADD_KEYS, ["strace", "-f", "-o", str(log),
                                         "-e", "trace=" + ",".join(WRITE_LIKE)])
    if result.returncode != 0:
        raise RuntimeError(f"the traced add ended with {result.returncode}: {result.stderr.decode()}")
    counts = collections.Counter()
    for line in log.read_text(errors="replace").splitlines():
        match = re.match(r"^\d+\s+(\w+)\(", line)
        if match and match.group(1) in WRITE_LIKE:
            counts[match.group(1)] += 1
    return counts


def strace_works(root):
    probe = subprocess.run(["strace", "-o", str(root / "probe.log"), "true"],
                           capture_output=True)
    return probe.returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qmred", required=True)
    args = parser.parse_args()
    qmred = Path(args.qmred).resolve()
    if shutil.which("strace") is None:
        print("skipped: no strace (scripts/setup.sh installs it)")
        return 77
    with tempfile.TemporaryDirectory(prefix="qm-kill-") as tmp:
        root = Path(tmp)
        if not strace_works(root):
            print("skipped: strace cannot trace processes here")
            return 77
        made = fresh(root, "made")
        result = run(qmred, made, CREATE_KEYS)
        if result.returncode != 0:
            print(f"FAIL making the resource file: status {result.returncode}: {result.stderr.decode()}")
            return 1
        before = (made / "GAME.RES").read_bytes()
        added = fresh(root, "added", before)
        run(qmred, added, ADD_KEYS)
        after = (added / "GAME.RES").read_bytes()
        if after == before or len(after) != len(before) + len("hello there"):
            print(f"FAIL: the add did not change the file as expected ({len(before)} -> {len(after)} bytes)")
            return 1

        kills = failed = 0
        counts = counted_calls(qmred, root, before)
        print("calls of the add: " + ", ".join(f"{c} {n}" for c, n in sorted(counts.items())))
        for call, count in sorted(counts.items()):
            for n in range(1, count + 1):
                work = fresh(root, f"{call}-{n}", before)
                inject = f"inject={call}:signal=KILL:when={n}"
                killed = run(qmred, work, ADD_KEYS, ["strace", "-f", "-o", "/dev/null",
                                                     "-e", f"trace={call}", "-e", inject])
                kills += 1
                now = (work / "GAME.RES").read_bytes()
                problems = []
                if killed.returncode != -9:
                    problems.append(f"the run was not killed (status {killed.returncode})")
                if now not in (before, after):
                    problems.append(f"the file is torn ({len(now)} bytes)")
                run(qmred, work, LEAVE_KEYS)
                left = sorted(p.name for p in work.iterdir())
                if left != ["GAME.QM", "GAME.RES"]:
                    problems.append(f"after the next start the folder holds {left}")
                if problems:
                    failed += 1
                    print(f"FAIL killed at {call} #{n}: " + "; ".join(problems))
        print(f"{kills} kills, {failed} failed")
        return 0 if failed == 0 and kills > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
