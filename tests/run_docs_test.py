#!/usr/bin/env python3
"""Checks run_docs.py itself: its reading of the plain stream, and that a guide which
no longer says what qmark does fails, each fault under its own title.

usage: run_docs_test.py --qmark PATH
"""
import argparse
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import run_docs  # noqa: E402

QMARK = None
TITLE = (b"Quillmark v1.0 WIDE BETA 4\nA programming system\n\nType QMARK /? for command help\n"
         b"Reading file, tokenizing, and processing...")
WAIT = b"Press any key to continue...     \n\n"


class PlainOutput(unittest.TestCase):
    def test_load_lines_and_closing_wait_are_left_out(self):
        cases = [
            ("a last line ended by !", TITLE + b"Done!\nHello\n\n" + WAIT, b"Hello\n"),
            ("a last line left open", TITLE + b"Done!\nabc\n" + WAIT, b"abc"),
            ("nothing shown", TITLE + b"Done!\n\n" + WAIT, b""),
            ("input ran out: no wait", TITLE + b"Done!\nName? ", b"Name? "),
            ("a load that failed", TITLE + b"QMARK: Invalid opcode: NOP\n",
             b"QMARK: Invalid opcode: NOP\n"),
            ("the wait inside the output stays", TITLE + b"Done!\n" + WAIT + b"more\n\n" + WAIT,
             WAIT + b"more\n"),
        ]
        for name, stream, want in cases:
            with self.subTest(name):
                self.assertEqual(run_docs.plain_output(stream), want)

    def test_trailing_blanks_and_empty_lines_do_not_count(self):
        self.assertEqual(run_docs.comparable(b"a  \nb\n\n\n"), run_docs.comparable(b"a\nb"))
        self.assertNotEqual(run_docs.comparable(b"a\n\nb"), run_docs.comparable(b"a\nb"))


GUIDE = """# A guide

<!-- keys: Ann\\n; screenshot: images/shot.png -->
```qm
GET NAME$ !
SAY "Hello, " + NAME$!
```

```output
{output}
```

<!-- status: {status} -->
```qm
SAY "one"!
```

{orphan}
"""


class Guides(unittest.TestCase):
    def run_guide(self, folder, update=False, **parts):
        text = GUIDE.format(**dict(dict(output="\nHello, Ann", status="0", orphan=""), **parts))
        guide = folder / "guide.md"
        guide.write_text(text, encoding="utf-8")
        results = [run_docs.run_example(e, QMARK, keep=False) for e in run_docs.read_guide(guide)]
        if update:
            for e in results:
                if e.screenshot:
                    run_docs.update(e)
        return [[title for title, _ in e.problems] for e in results]

    def test_a_true_guide_passes_once_its_screenshot_is_made(self):
        with tempfile.TemporaryDirectory() as d:
            folder = Path(d)
            self.assertEqual(self.run_guide(folder), [["no committed screenshot"], []])
            self.assertEqual(self.run_guide(folder, update=True), [[], []])
            self.assertTrue((folder / "images" / "shot.png").is_file())
            self.assertEqual(self.run_guide(folder), [[], []])

    def test_each_drift_fails_under_its_title(self):
        with tempfile.TemporaryDirectory() as d:
            folder = Path(d)
            self.run_guide(folder, update=True)
            cases = [
                ("other output", dict(output="Hello, Bob"), [["output differs"], []]),
                ("other status", dict(status="1"), [[], ["exit status differs"]]),
                ("an output block of no program", dict(orphan="Text.\n\n```output\nx\n```"),
                 [[], [], ["output block without a program"]]),
                ("an unknown option", dict(status="0; colour: red"), [[], ["unknown option"]]),
            ]
            for name, parts, want in cases:
                with self.subTest(name):
                    self.assertEqual(self.run_guide(folder, **parts), want)
            (folder / "images" / "shot.png").write_bytes(b"not the picture")
            self.assertEqual(self.run_guide(folder), [["screenshot differs"], []])


def main():
    global QMARK
    parser = argparse.ArgumentParser()
    parser.add_argument("--qmark", required=True)
    args, rest = parser.parse_known_args()
    QMARK = Path(args.qmark).resolve()
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
