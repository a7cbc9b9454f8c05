#!/usr/bin/env python3
"""Makes the resource files, pictures and sounds that the editor's cases start from.

Run it in this folder when a fixture has to change; the cases need only the files it
leaves in their NAME.files/ folders. Resource files are written field by field as the
format lays them out (little-endian; positions as 64-bit reals, lengths as 80-bit
x87 reals), so the cases do not depend on the editor to make their inputs.
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "fixtures")

CREATION = b"Resource file created with Quillmark00.9DOSAlpha R-xxxxxxxx"


def real80(value):
    """A whole number (or 0) as an 80-bit x87 extended real."""
    if value == 0:
        return bytes(10)
    sign = 0x8000 if value < 0 else 0
    mantissa, exponent = math.frexp(abs(value))  # value = mantissa * 2**exponent
    significand = int(mantissa * (1 << 64))
    return struct.pack("<QH", significand, sign | (exponent - 1 + 16383))


def header(count, directory=150, signature=b"000"):
    return signature + struct.pack("<hd", count, directory) + real80(46)


def entry(kind, name, offset, length, tag=0):
    name = name.ljust(25, b" ")[:25]
    return struct.pack("<hB", tag, kind) + name + struct.pack("<d", offset) + real80(length)


class ResourceFile:
    """A resource file as the editor makes it, with items added at its end."""

    def __init__(self):
        self.entries = [entry(0, b"Quillmark Resource", 2000, len(CREATION), tag=1)]
        self.data = bytearray(2000) + CREATION

    def add(self, kind, name, data, length=None):
        self.entries.append(entry(kind, name, len(self.data), len(data) if length is None else length))
        self.data += data

    def bytes(self, count=None):
        out = bytearray(self.data)
        out[0:23] = header(len(self.entries) if count is None else count)
        for i, e in enumerate(self.entries):
            out[150 + 46 * i:150 + 46 * (i + 1)] = e
        return bytes(out)


def write(case, name, data):
    folder = os.path.join(HERE, case + ".files")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def sprite_pixels():
    """A diagonal of colours on a transparent sprite, column by column."""
    pixels = bytearray([255] * 400)
    for i in range(20):
        pixels[20 * i + i] = 40 + i
    return bytes(pixels)


def padded_gif(size):
    """A picture that decodes, made `size` bytes long by a comment before its image."""
    gif = bytearray(fixture("few_colours.gif"))
    table = 3 << ((gif[10] & 7) + 1) if gif[10] & 0x80 else 0
    at = 13 + table
    # A comment extension: 21 FE, sub-blocks (a length byte and up to 255 bytes), 00.
    remaining = size - len(gif) - 3
    blocks = bytearray()
    while remaining > 0:
        take = min(256, remaining)
        if remaining - take == 1:
            take -= 1  # no sub-block is one byte long
        blocks += bytes([take - 1]) + b"c" * (take - 1)
        remaining -= take
    out = gif[:at] + b"\x21\xfe" + blocks + b"\x00" + gif[at:]
    assert len(out) == size
    return bytes(out)


def wav(frames):
    """8-bit mono PCM at 11,025 Hz: a square wave of `frames` samples."""
    path = os.path.join(HERE, "tmp.wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(11025)
        w.writeframes(bytes(200 if (i // 25) % 2 else 56 for i in range(frames)))
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data


def main():
    made = ResourceFile()
    made.add(0, b"note", b"hello")
    write("start/lower_case_line", "pics.res", made.bytes())
    for case in ("main/add_comment", "main/add_palette", "main/placeholders", "main/other_keys",
                 "sprite/new", "sprite/not_saved"):
        write(case, "GAME.RES", ResourceFile().bytes())
    write("main/duplicate", "GAME.RES", made.bytes())
    write("start/not_resource", "GAME.RES", b"GIF89a this is a picture, not a resource file")
    write("start/empty_file", "GAME.RES", b"")

    sixty = ResourceFile()
    for i in range(2, 76):
        sixty.add(0, b"item %d" % i, b"")
    write("main/sixty_entries", "GAME.RES", sixty.bytes(count=75))

    corrupt = ResourceFile()
    corrupt.add(1, b"lost.gif", b"")
    corrupt.entries[1] = entry(1, b"lost.gif", 0, 0)
    write("main/corruption", "GAME.RES", corrupt.bytes())

    full = ResourceFile()
    for i in range(2, 41):
        full.add(0, b"item %d" % i, b"x")
    write("main/full", "GAME.RES", full.bytes())

    empty_directory = ResourceFile()
    empty_directory.entries = []
    write("main/no_items", "GAME.RES", empty_directory.bytes(count=0))

    with_sprite = ResourceFile()
    with_sprite.add(2, b"diagonal", sprite_pixels(), length=402)
    write("sprite/edit_stored", "GAME.RES", with_sprite.bytes())
    write("main/duplicate_sprite", "GAME.RES", with_sprite.bytes())

    with_picture = ResourceFile()
    with_picture.add(1, b"few_colours.gif", fixture("few_colours.gif"))
    write("pictures/preview", "GAME.RES", with_picture.bytes())
    refused = ResourceFile()
    refused.add(1, b"bad.gif", fixture("bad_screen_descriptor.gif"))
    write("pictures/refused", "GAME.RES", refused.bytes())

    write("pictures/truncated", "BIG.GIF", padded_gif(40000))
    write("pictures/truncated", "GAME.RES", ResourceFile().bytes())
    write("pictures/import", "SKY.GIF", fixture("few_colours.gif"))
    write("pictures/import", "GAME.RES", ResourceFile().bytes())
    write("sounds/import", "BEEP.WAV", wav(2000))
    write("sounds/import", "GAME.RES", ResourceFile().bytes())
    write("sounds/truncated", "LONG.WAV", wav(40000))
    write("sounds/truncated", "GAME.RES", ResourceFile().bytes())
    write("whole/make_and_run", "SKY.GIF", fixture("few_colours.gif"))
    write("whole/make_and_run", "BEEP.WAV", wav(2000))


if __name__ == "__main__":
    main()
