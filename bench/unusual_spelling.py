#!/usr/bin/env python3
"""bench/unusual_spelling.py: the UnusualSpelling value that suits each measured table, from text of the
allowed sources that bench/accuracy.py does not measure on.

With the dictionary ranking spellings, a spelling that the table itself would write otherwise in Latin
than the word was typed (i for й in chat, where the table writes y) ranks as if its word were N% as
common. For each table this tries every value on the strings of the language's Thunderbird pack that its
other counted packages lack, romanised as bench/accuracy.py romanises (the table's own Latin, or the chat
habits), back to Cyrillic with a lexicon built without Thunderbird's counts, and prints the words that
come back right for each value; the best is the highest count, of equals the value nearest 100 (the
smallest cost).

usage: unusual_spelling.py [--build build/host] [--sources build/lexicon-sources] [--languages bg,uk,ru]
                           [--values 100,80,...]
"""
import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accuracy  # noqa: E402
from accuracy import languages  # noqa: E402

VALUES = [100, 90, 80, 70, 60, 50, 40, 30, 25, 20, 15, 10, 5, 2, 1]


def with_value(ini, table, value):
    """The table file's bytes with the table's UnusualSpelling line set to the value."""
    header = re.compile(rb"^\[" + re.escape(table.encode("cp1251")) + rb":Options\]\r?\n", re.M | re.I)
    ini = re.sub(rb"(?mi)^UnusualSpelling=.*\r?\n", b"", ini)  # the shipped value, where there is one
    at = header.search(ini)
    return ini[:at.end()] + f"UnusualSpelling={value}\r\n".encode() + ini[at.end():]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(accuracy.TOP, "build", "host"))
    parser.add_argument("--sources", default=os.path.join(accuracy.TOP, "build", "lexicon-sources"))
    parser.add_argument("--languages", default="bg,uk,ru")
    parser.add_argument("--values", default=",".join(map(str, VALUES)))
    arguments = parser.parse_args()
    program = os.path.join(arguments.build, "cli", "morvane-convert")
    values = [int(v) for v in arguments.values.split(",")]
    ini = open(os.path.join(accuracy.TOP, "data", "MORVANE.INI"), "rb").read()
    with tempfile.TemporaryDirectory(prefix="morvane-unusual-") as scratch:
        for code in arguments.languages.split(","):
            language = languages.LANGUAGES[code]
            hold_out = language.packs[1]  # Thunderbird: accuracy.py measures on Firefox
            lexicon = accuracy.held_out_lexicon(scratch, code, arguments.sources, hold_out)
            words = accuracy.held_out_words(arguments.sources, language, hold_out)
            for name, measured, table, how in accuracy.MEASURES:
                if measured != code:
                    continue
                latin = accuracy.romanised(program, table, how, words, 7)
                table_file = os.path.join(scratch, "MORVANE.INI")
                right = {}
                for value in values:
                    with open(table_file, "wb") as out:
                        out.write(with_value(ini, table, value))
                    back = accuracy.convert(program, "cyrillic", table, latin, lexicon, table_file)
                    right[value] = sum(accuracy.same(code, w, b) for w, b in zip(words, back))
                best = max(values, key=lambda v: (right[v], v))
                print(f"{name}: {len(words)} words of {hold_out}; right for UnusualSpelling=" +
                      ", ".join(f"{v}: {right[v]}" for v in values) + f"; best {best}")


if __name__ == "__main__":
    main()
