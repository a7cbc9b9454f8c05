#!/usr/bin/env python3
"""The Debian package, built with CPack from this build and unpacked into a scratch root
(dpkg -x: no root needed, nothing on the machine changes), then used from there: the
programs' versions, both manual pages through man with groff's warnings on, examples run
from the installed folder in the plain display, and the window module found in its
installed folder.

usage: package_test.py --cpack PATH --config CPackConfig.cmake --version VERSION
                       --x86emu-package NAME [--keep]
Exit status 0 when every check holds, 1 when one fails, 77 (skipped) without the
Debian tools that build and read a package.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = ("dpkg-deb", "dpkg-shlibdeps", "file", "man")
TIMEOUT_S = 120


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(args, **kwargs):
    if "input" not in kwargs:
        kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT_S, **kwargs)


def build_package(args, work):
    out = os.path.join(work, "out")
    made = run([args.cpack, "--config", args.config, "-B", out])
    check(made.returncode == 0, "cpack failed:\n" + made.stdout + made.stderr)
    debs = glob.glob(os.path.join(out, "*.deb"))
    check(len(debs) == 1, f"cpack made {debs}, not one .deb")
    return debs[0]


def check_depends(deb, x86emu_package):
    depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
    names = [item.split()[0] for item in depends.replace("|", ",").split(",") if item.strip()]
    # The emulator is opened at run time, so only the hand-written entry brings it.
    check(x86emu_package in names, f"Depends lacks {x86emu_package}: {depends}")
    check(any(name.startswith("libsdl2") for name in names), f"Depends lacks SDL: {depends}")


def check_versions(root, version):
    for program in ("qmark", "qmred"):
        shown = run([os.path.join(root, "usr/bin", program), "--version"])
        expected = f"{program} (Quillmark) {version}"
        check(shown.returncode == 0 and shown.stdout.strip() == expected,
              f"installed {program} --version: {shown.returncode} {shown.stdout!r}{shown.stderr}")


def check_man_pages(root):
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    for page in ("qmark", "qmred"):
        path = os.path.join(root, "usr/share/man/man1", page + ".1.gz")
        shown = run(["man", "-l", "--warnings=w", path], env=env)
        check(shown.returncode == 0 and not shown.stderr,
              f"man {page}(1): status {shown.returncode}, warnings:\n{shown.stderr}")
        for heading in ("NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES",
                        "EXAMPLES"):
            check(f"\n{heading}\n" in shown.stdout, f"man {page}(1) has no {heading} section")
        check(f"{page} - " in shown.stdout, f"man {page}(1) has no name line")


# (example, standard input, texts its plain stream must hold)
EXAMPLES = [
    ("hello.qm", "", ["Hello, world! This is Quillmark.", "Six times seven is 42"]),
    # Machine code needs the emulator the package depends on.
    ("machine_code.qm", "\n", ["The BIOS prints: Hi", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]),
]


def check_examples(root, work):
    qmark = os.path.join(root, "usr/bin/qmark")
    folder = os.path.join(root, "usr/share/doc/quillmark/examples")
    for name, keys, texts in EXAMPLES:
        shown = run([qmark, "--display=plain", "--virtual-time", os.path.join(folder, name)],
                    input=keys, cwd=work)
        check(shown.returncode == 0, f"{name}: status {shown.returncode}\n{shown.stderr}")
        for text in texts:
            check(text in shown.stdout, f"{name}: no {text!r} in\n{shown.stdout}")


def check_window_module(root, work):
    # With no display to show it on, the window is refused by the module itself, in
    # words only the module has: so the installed program has loaded it.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    hello = os.path.join(root, "usr/share/doc/quillmark/examples/hello.qm")
    shown = run([os.path.join(root, "usr/bin/qmark"), "--display=window", "--virtual-time",
                 hello], env=env, cwd=work)
    check(shown.returncode == 0 and "no graphical display" in shown.stderr,
          f"the installed qmark did not load its window module: {shown.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--x86emu-package", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args()
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: no " + ", ".join(missing) + " (scripts/setup.sh installs them)")
        return 77
    if not args.x86emu_package:
        print("skipped: no Debian package holds the emulator here")
        return 77
    work = tempfile.mkdtemp(prefix="quillmark-package-")
    try:
        deb = build_package(args, work)
        check_depends(deb, args.x86emu_package)
        root = os.path.join(work, "root")
        unpacked = run(["dpkg-deb", "-x", deb, root])
        check(unpacked.returncode == 0, "dpkg-deb -x failed: " + unpacked.stderr)
        check_versions(root, args.version)
        check_man_pages(root)
        check_examples(root, work)
        check_window_module(root, work)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        if args.keep:
            print("kept", work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    print("package: every check holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
