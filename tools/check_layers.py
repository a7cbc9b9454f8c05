#!/usr/bin/env python3
"""Fails when a source file includes against the layers.

usage: check_layers.py [ROOT]          check the tree at ROOT (default: this repo)
       check_layers.py --self-test     check the checker on small made-up trees

Every library has the repo root as its include path, so the linker cannot see a
wrong include: this check does. The layers, lowest first, are host, platform,
common, then interp and resedit side by side; a file may include its own layer and
those below it, never one above or beside. The system headers each belong to the
one layer that links their library (CMakeLists.txt keeps them private to it).
"""
import re
import sys
import tempfile
from pathlib import Path

RANKS = {"host": 0, "platform": 1, "common": 2, "interp": 3, "resedit": 3}

# (pattern of a system header, the folder that alone may include it)
SYSTEM_HEADERS = [
    (re.compile(r"SDL2?(/|_|\.h$)"), "host/"),
    (re.compile(r"(n?curses(w)?(/|\.h$)|term\.h$)"), "host/"),
    (re.compile(r"png\.h$"), "host/"),
    (re.compile(r"gif_lib\.h$"), "common/"),
    (re.compile(r"x86emu\.h$"), "platform/cpu/"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(relative):
    first = relative.split("/", 1)[0]
    return first if first in RANKS and "/" in relative else None


def included_path(root, source, quoted, name):
    """The repo-relative path a quoted include names, or None."""
    if not quoted:
        return None
    if layer_of(name):
        return name
    beside = (source.parent / name).resolve()
    try:
        return beside.relative_to(root.resolve()).as_posix()
    except ValueError:
        return None


def problems(root):
    root = Path(root)
    found = []
    for layer in RANKS:
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in (".cpp", ".h") or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted, name = match.group(1) == '"', match.group(2)
                where = f"{relative}:{number}: "
                target = included_path(root, source, quoted, name)
                target_layer = layer_of(target) if target else None
                if target_layer and target_layer != layer:
                    if RANKS[target_layer] >= RANKS[layer]:
                        found.append(f"{where}{layer}/ may not include {name} "
                                     f"({target_layer}/ is not below it)")
                for pattern, owner in SYSTEM_HEADERS:
                    if pattern.search(name) and not relative.startswith(owner):
                        found.append(f"{where}{name} belongs to {owner} alone")
    return found


def self_test():
    cases = [  # (file, include line, fails)
        ("host/a.cpp", '#include "platform/machine.h"', True),
        ("platform/a.cpp", '#include "common/cp437.h"', True),
        ("common/a.cpp", '#include "interp/core/interpreter.h"', True),
        ("interp/a.cpp", '#include "resedit/ui/windows.h"', True),
        ("resedit/a.cpp", '#include "interp/core/interpreter.h"', True),
        ("platform/a.cpp", '#include "../interp/core/interpreter.h"', True),
        ("interp/core/a.cpp", '#include <SDL.h>', True),
        ("platform/a.cpp", '#include <ncursesw/curses.h>', True),
        ("common/a.cpp", '#include <png.h>', True),
        ("interp/a.cpp", '#include <x86emu.h>', True),
        ("interp/a.cpp", '#include "host/host.h"', False),
        ("resedit/ui/a.cpp", '#include "common/cp437.h"', False),
        ("interp/a.cpp", '#include "interp/core/interpreter.h"', False),
        ("host/sdl/a.cpp", '#include <SDL.h>', False),
        ("host/a.cpp", '#include <curses.h>', False),
        ("common/a.cpp", '#include <gif_lib.h>', False),
        ("platform/cpu/a.cpp", '#include <x86emu.h>', False),
        ("interp/a.cpp", "#include <string>", False),
    ]
    failures = 0
    for file, line, fails in cases:
        with tempfile.TemporaryDirectory() as scratch:
            path = Path(scratch) / file
            path.parent.mkdir(parents=True)
            path.write_text(line + "\n")
            found = problems(scratch)
        if bool(found) != fails:
            print(f"check_layers self-test: {file} with {line}: "
                  f"{'passed' if fails else 'failed'}, expected otherwise {found}")
            failures += 1
    print(f"check_layers self-test: {len(cases) - failures} of {len(cases)} cases as expected")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    found = problems(root)
    for problem in found:
        print(problem)
    if found:
        print(f"check_layers: {len(found)} includes against the layers "
              "(host <- platform <- common <- interp, resedit)")
        return 1
    print("check_layers: every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
