#!/usr/bin/env python3
"""Makes the fuzz targets' seed corpora from the tests, so that no copies are kept.

    fuzz/make_corpora.py OUTPUT      -> OUTPUT/TARGET/ for each target below

program: every golden case and example program, with its command tail and its input
(the keys script, or standard input as typed characters) after a NUL as the target
reads them; numeric_expression, string_expression, conditions: the expressions that
the programs' lines hold; gif: every GIF fixture behind a top-left corner of (0, 0);
resource_file: every resource file of the tests; keys_script and editor_keys: every
keys script; bound_file: each example program bound to a small ELF image, the first
with a resource file. Each seed is named for its bytes' hash, so a rerun writes the same files.
"""
import hashlib
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESTS = os.path.join(ROOT, "tests")


def files_under(folder, *suffixes):
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        for name in sorted(filenames):
            if name.lower().endswith(suffixes):
                yield os.path.join(dirpath, name)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def beside(program, suffix):
    path = program[: -len(".qm")] + suffix
    return read(path) if os.path.isfile(path) else None


def dos_tail(args_line):
    """The DOS command tail of a case's arguments: its host options (--...) dropped."""
    words = [w for w in args_line.split() if not w.startswith(b"--")]
    return b" ".join(words)


def program_seed(path):
    program = read(path)
    args = beside(path, ".args")
    keys = beside(path, ".keys")
    typed = beside(path, ".in")
    if args is None and keys is None and typed is None:
        return program
    tail = dos_tail(args.splitlines()[0]) if args and args.strip() else b"$PROG"
    if args is not None and not args.strip():
        tail = b""
    if keys is None:
        keys = (typed or b"").replace(b"{", b"{{}")
    return program + b"\0" + tail + b"\n" + keys


def program_lines(paths):
    for path in paths:
        for line in read(path).splitlines():
            line = line.strip()
            if line and not line.startswith(b"'"):
                yield line


ASSIGNMENT = re.compile(rb"^([A-Za-z][A-Za-z0-9_]*(\$)?(\([^=]*\))?)\s*=\s*(.+)$")
CONDITION = re.compile(rb"^(?:IF|WHEN)\s+(.+?)(?:\s+(?:DO|THEN)\b.*)?$", re.IGNORECASE)
SAID = re.compile(rb"^SAY\s+(?:AT\s+\([^)]*\)\s*)?(.+?)!?$", re.IGNORECASE)
NUMBERS = re.compile(rb"\b(?:FROM|TO|BY|WITH|AS)\s+(\S+)", re.IGNORECASE)


def expressions(paths):
    numeric, string, conditions = set(), set(), set()
    for line in program_lines(paths):
        if m := CONDITION.match(line):
            conditions.add(m.group(1))
        elif m := SAID.match(line):
            string.add(m.group(1))
        elif m := ASSIGNMENT.match(line):
            (string if m.group(2) else numeric).add(m.group(4))
        for m in NUMBERS.finditer(line):
            numeric.add(m.group(1))
    return numeric, string, conditions


def bound_file(program, resource=None):
    """A bound program as qmark --bind lays it out, after a 128-byte ELF image."""
    elf = bytearray(128)
    elf[0:6] = b"\x7fELF\x02\x01"
    elf[0x28], elf[0x3A], elf[0x3C] = 64, 64, 1
    lines = re.split(rb"\r\n|\r|\n", program.split(b"\x1a")[0])
    if lines and lines[-1] == b"":
        lines.pop()
    block = struct.pack("<H", len(lines))
    for line in lines + [b""] * 10:
        block += struct.pack("<H", len(line)) + line
    if resource is not None:
        block += struct.pack("<BH", 1, 8) + b"GAME.RES" + struct.pack("<Q", len(resource)) + resource
    return bytes(elf) + block + struct.pack("<Q", len(elf)) + b"QUILLMARK-BOUND\x01"


def write_corpus(output, target, seeds):
    folder = os.path.join(output, target)
    os.makedirs(folder, exist_ok=True)
    for seed in seeds:
        if not seed:
            continue
        name = hashlib.sha1(seed).hexdigest()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(seed)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_corpora.py OUTPUT")
    output = sys.argv[1]
    programs = list(files_under(os.path.join(TESTS, "programs"), ".qm"))
    programs += list(files_under(os.path.join(ROOT, "examples"), ".qm"))
    write_corpus(output, "program", [program_seed(p) for p in programs])

    numeric, string, conditions = expressions(programs)
    write_corpus(output, "numeric_expression", sorted(numeric))
    write_corpus(output, "string_expression", sorted(string))
    write_corpus(output, "conditions", sorted(conditions))

    corner = struct.pack("<hh", 0, 0)
    write_corpus(output, "gif", [corner + read(p) for p in files_under(TESTS, ".gif")])
    write_corpus(output, "resource_file", [read(p) for p in files_under(TESTS, ".res")])

    examples = [read(p) for p in files_under(os.path.join(ROOT, "examples"), ".qm")]
    resources = [read(p) for p in files_under(TESTS, ".res")]
    bound = [bound_file(e) for e in examples] + [bound_file(examples[0], resources[0])]
    write_corpus(output, "bound_file", bound)

    keys = [read(p) for p in files_under(TESTS, ".keys")]
    write_corpus(output, "keys_script", keys)
    editor_keys = [read(p) for p in files_under(os.path.join(TESTS, "editor"), ".keys")]
    write_corpus(output, "editor_keys", editor_keys)


if __name__ == "__main__":
    main()
