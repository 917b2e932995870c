#!/usr/bin/env python3
"""tests/cli/iso9_text_test.py: "ISO 9" on real text of Bulgarian, Russian, Ukrainian and Serbian, the strings of
the language packs that the lexicons are counted from: to Latin with no Cyrillic letter left, and back exactly.

usage: iso9_text_test.py PROGRAM TABLE_FILE SOURCES   (SOURCES: where scripts/lexicon-sources unpacked them)
"""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lexicon"))
import languages  # noqa: E402  the same reading of the packs as the lexicons'

PROGRAM, TABLE_FILE, SOURCES = sys.argv[1:4]
CYRILLIC = re.compile("[\u0400-\u052f]")


def converted(direction, text):
    done = subprocess.run([PROGRAM, "--to-" + direction, "--ini", TABLE_FILE, "--table", "ISO 9"],
                          input=text.encode(), capture_output=True, timeout=300)
    assert done.returncode == 0 and not done.stderr, done.stderr
    return done.stdout.decode()


class Iso9OnRealText(unittest.TestCase):
    def test_every_language_goes_to_latin_and_back_exactly(self):
        for code in ("bg", "ru", "uk", "sr"):
            language = languages.LANGUAGES[code]
            lines = set()
            for package in language.packs:
                lines |= languages.language_pack_lines(SOURCES, package)
            # A tilde is the table's bounding character: one that the text holds is read as a bracket on
            # the way back, as the table file says.
            lines = sorted(line for line in lines if CYRILLIC.search(line) and "~" not in line)
            self.assertGreater(len(lines), 10000, code)
            latin = converted("latin", "\n".join(lines) + "\n").split("\n")
            back = converted("cyrillic", "\n".join(latin)).split("\n")
            left = [line for line in latin if CYRILLIC.search(line)]
            self.assertEqual(left[:3], [], f"{code}: {len(left)} lines keep a Cyrillic letter")
            wrong = [(line, again) for line, again in zip(lines, back) if line != again]
            self.assertEqual(wrong[:3], [], f"{code}: {len(wrong)} lines do not come back")
            self.assertEqual(len(back), len(lines) + 1, code)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
