#!/usr/bin/env python3
"""Writes the PC's two code page 437 glyph tables as C++ source.

usage: make_fonts.py CONSOLE_FONTS_DIR OUTPUT.cpp

The 8 x 16 table is the console font default8x16.psf.gz, whose glyphs stand in code
page 437 order. The 8 x 8 table is composed by Unicode: each code's character is
looked up in the 8 x 8 console fonts, in the order below; a code none of them has
is reduced from its 8 x 16 glyph (each pair of rows joined into one).
"""
import gzip
import struct
import sys
from pathlib import Path

EIGHT_BY_EIGHT = [  # PC code page fonts first: they look most like the PC's own
    "cp857-8x8.psf.gz", "ruscii_8x8.psf.gz", "Cyr_a8x8.psf.gz", "lat9w-08.psf.gz",
    "lat1-08.psf.gz", "LatArCyrHeb-08.psf.gz", "lat0-08.psf.gz", "iso01.f08.psf.gz",
    "koi8u_8x8.psf.gz", "lat2u-08.psf.gz", "lat4u-08.psf.gz", "iso03.f08.psf.gz",
    "iso07.f08.psf.gz",
]

CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_unicode(code):
    if code < 32:
        return ord(CONTROL_GLYPHS[code])
    if code == 127:
        return 0x2302
    return ord(bytes([code]).decode("cp437"))


def load_psf1(path):
    """(height, glyphs, unicode -> glyph index) of a PSF version 1 font."""
    data = gzip.open(path).read()
    if data[:2] != b"\x36\x04":
        raise SystemExit(f"make_fonts: {path} is not a PSF1 console font")
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    unicode = {}
    if mode & 2:
        pos, index = 4 + count * height, 0
        while pos + 1 < len(data) and index < count:
            (u,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if u == 0xFFFF:
                index += 1
            elif u == 0xFFFE:  # sequences of combining characters: not single glyphs
                while pos + 1 < len(data) and struct.unpack_from("<H", data, pos)[0] != 0xFFFF:
                    pos += 2
            else:
                unicode.setdefault(u, index)
    return height, glyphs, unicode


def reduce_to_eight(glyph16):
    return bytes(glyph16[2 * r] | glyph16[2 * r + 1] for r in range(8))


def table_source(name, rows):
    lines = []
    for code, glyph in enumerate(rows):
        lines.append("    " + ", ".join(f"0x{b:02X}" for b in glyph) + f",  // {code:3d}")
    return f"const uint8_t {name}[{len(rows) * len(rows[0])}] = {{\n" + "\n".join(lines) + "\n};\n"


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    fonts = Path(sys.argv[1])
    height, vga, _ = load_psf1(fonts / "default8x16.psf.gz")
    if height != 16:
        raise SystemExit("make_fonts: default8x16.psf.gz is not 16 rows high")
    font16 = vga[:256]
    small = [load_psf1(fonts / name) for name in EIGHT_BY_EIGHT if (fonts / name).exists()]
    font8 = []
    for code in range(256):
        u = cp437_unicode(code)
        found = next((g[m[u]] for h, g, m in small if h == 8 and u in m), None)
        font8.append(found if found is not None else reduce_to_eight(font16[code]))
    out = ["// Made at build time from Debian's console fonts by tools/make_fonts.py.",
           "#include \"platform/rom_fonts.h\"", "", "namespace platform {", "",
           table_source("kFont8x16", font16), table_source("kFont8x8", font8),
           "}  // namespace platform", ""]
    Path(sys.argv[2]).write_text("\n".join(out))


main()
