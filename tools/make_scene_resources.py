#!/usr/bin/env python3
"""Makes examples/SCENE.RES, the resource file of examples/scene.qm: a comment, a sky
picture (a GIF made by ImageMagick's convert) and a 20 x 20 ship sprite.

usage: tools/make_scene_resources.py   (run from the project folder; needs convert)
"""
import os
import struct
import subprocess
import tempfile

CREATION = b"Resource file created with Quillmark00.9DOSAlpha R-xxxxxxxx"
SHIP = [  # 20 x 20, row by row: . transparent, w white, r red, y yellow, b blue
    "........................",
    ".........ww.........",
    "........wwww........",
    "........wbbw........",
    ".......wwbbww.......",
    ".......wwwwww.......",
    "......wwwwwwww......",
    "......wwwwwwww......",
    ".....rwwwwwwwwr.....",
    "....rrwwwwwwwwrr....",
    "...rrrwwwwwwwwrrr...",
    "..rrrrwwwwwwwwrrrr..",
    ".rrrrrwwwwwwwwrrrrr.",
    "rrrr..wwwwwwww..rrrr",
    "rrr...wwwwwwww...rrr",
    "......ww....ww......",
    "......yy....yy......",
    ".....yyyy..yyyy.....",
    "......yy....yy......",
    "....................",
]
# Colours from the upper part of the default palette, which the sky picture leaves alone.
COLOURS = {".": 255, "w": 31, "r": 40, "y": 44, "b": 32}


def Real80(value):
    """A whole number as an 80-bit x87 extended real."""
    if value == 0:
        return bytes(10)
    exponent = value.bit_length() - 1
    return struct.pack("<QH", value << (63 - exponent), exponent + 16383)


def Entry(tag, kind, name, offset, length):
    return (struct.pack("<hB", tag, kind) + name.ljust(25).encode()[:25] +
            struct.pack("<d", float(offset)) + Real80(length))


def Sprite():
    rows = [row[:20].ljust(20, ".") for row in SHIP]
    # Stored column by column, each column top to bottom.
    return bytes(COLOURS[rows[y][x]] for x in range(20) for y in range(20))


def Sky():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "sky.gif")
        subprocess.run(["convert", "-size", "320x110", "gradient:#1c2a6b-#f5a24b", "-colors", "48",
                        path], check=True)
        return open(path, "rb").read()


def main():
    items = [(1, "sky", Sky()), (2, "ship", Sprite() + b"\xff\xff")]
    data = bytearray(2000)
    data += CREATION
    entries = [Entry(1, 0, "Quillmark Resource", 2000, len(CREATION))]
    for kind, name, payload in items:
        entries.append(Entry(0, kind, name, len(data), len(payload)))
        data += payload
    data[0:23] = b"000" + struct.pack("<h", len(entries)) + struct.pack("<d", 150.0) + Real80(46)
    for i, entry in enumerate(entries):
        data[150 + 46 * i:196 + 46 * i] = entry
    open(os.path.join("examples", "SCENE.RES"), "wb").write(data)


if __name__ == "__main__":
    main()
