#!/usr/bin/env python3
"""Makes the screenshots of docs/resource-editor.md with the editor itself: qmred runs
a keys script whose {SHOT} items write them, the way a user's session would go.

usage: tools/make_editor_shots.py [BUILD]   (run from the project folder; BUILD is
the folder with qmred and qmark, default build/)

The session happens in a folder of its own, /tmp/quillmark-guide/GAME (its name
shows in the file picker): a program without a resource file, the evening sky
picture of examples/SCENE.RES as SKY.GIF, and a short sound as BEEP.WAV.
"""
import os
import shutil
import struct
import subprocess
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "docs", "images")
FOLDER = "/tmp/quillmark-guide/GAME"

PROGRAM = """\
' game.qm - a picture, a sprite and a sound from GAME.RES
RESOURCE "GAME.RES"
DRAW STATIC 2 (0, 0)
DRAW SPRITE 4 (150, 150)
SOUND WAV 3
SAY AT 22, 1
SAY "A ship in the evening"
"""

# The ship of the scene example, painted again by hand in the sprite editor.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_scene_resources import COLOURS, SHIP  # noqa: E402


def scene_picture():
    """The sky picture, item 2 of examples/SCENE.RES."""
    data = open(os.path.join(ROOT, "examples", "SCENE.RES"), "rb").read()
    entry = data[150 + 46:150 + 92]
    offset = int(struct.unpack("<d", entry[28:36])[0])
    significand, exponent = struct.unpack("<QH", entry[36:46])
    length = int(significand * 2.0 ** (exponent - 16383 - 63))
    return data[offset:offset + length]


def write_sound(path):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(11025)
        w.writeframes(bytes(200 if (i // 12) % 2 else 56 for i in range(4000)))


def shot(name):
    return "{WAIT 1}{SHOT " + os.path.join(IMAGES, name) + "}"


def paint_ship():
    """Keys that paint the ship colour by colour, the button held while the pointer
    moves from cell to cell (a cell is 5 pixels, a pixel 2 driver units across)."""
    keys, colour = "", 0
    rows = [row[:20] for row in SHIP]
    for letter, wanted in sorted(COLOURS.items(), key=lambda item: item[1]):
        if letter == ".":
            continue  # a new sprite is transparent already
        keys += "{RIGHT}" * (wanted - colour)
        colour = wanted
        cells = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == letter]
        for x, y in cells:
            keys += "{MOUSE %d %d}{LDOWN}{WAIT 0.05}{LUP}{WAIT 0.05}" % (10 * x + 4, 5 * y + 2)
    return keys


def first_session():
    return ("{WAIT 1}" + shot("editor-create.png") + "Y{WAIT 1}GAME.RES" + shot("editor-name.png")
            + "\n" + shot("editor-main.png")
            + "A" + shot("editor-add.png") + "{DOWN}\n" + shot("editor-picker.png") + "\n"
            + "A{DOWN}{DOWN}{DOWN}\n{WAIT 1}\n"
            + "A{DOWN}{DOWN}\n{WAIT 1}" + paint_ship() + shot("editor-sprite.png")
            + "{ESC}" + shot("editor-save.png") + "y{WAIT 1}ship\n")


def second_session():
    return ("{WAIT 1}" + shot("editor-list.png") + "{DOWN}\n" + shot("editor-preview.png") + " ")


def run(command, keys=None):
    if keys is not None:
        with open(os.path.join(FOLDER, "..", "keys"), "w", encoding="utf-8") as f:
            f.write(keys)
        command = [command[0], "--keys=" + os.path.join(FOLDER, "..", "keys")] + command[1:]
    result = subprocess.run(command, cwd=FOLDER, capture_output=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with {result.returncode}: {result.stderr.decode()}")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    shutil.rmtree(os.path.dirname(FOLDER), ignore_errors=True)
    os.makedirs(FOLDER)
    os.makedirs(IMAGES, exist_ok=True)
    with open(os.path.join(FOLDER, "game.qm"), "w", encoding="ascii") as f:
        f.write(PROGRAM)
    with open(os.path.join(FOLDER, "SKY.GIF"), "wb") as f:
        f.write(scene_picture())
    write_sound(os.path.join(FOLDER, "BEEP.WAV"))
    qmred = [os.path.join(build, "qmred"), "--display=headless", "--virtual-time", "game.qm"]
    run(qmred, first_session())
    run(qmred, second_session())
    run([os.path.join(build, "qmark"), "--display=headless", "--virtual-time",
         "--screenshot=" + os.path.join(IMAGES, "program.png"), "game.qm"])
    shutil.rmtree(os.path.dirname(FOLDER), ignore_errors=True)


if __name__ == "__main__":
    main()
