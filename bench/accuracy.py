#!/usr/bin/env python3
"""bench/accuracy.py: how many words come back exactly through a round trip, with each dictionary.

The text is kept apart from the lexicon's counts: the strings of one language pack (firefox-esr-l10n-bg
by default) that the other pack lacks, with that package held out of a lexicon built for the purpose.
  prose: Cyrillic -> Latin with "Bulgarian" -> Cyrillic with "Bulgarian" and the dictionary
  chat:  Cyrillic romanised the ways people type in chats -> Cyrillic with "Bulgarian chat"
Dictionaries: none; the Debian word list; the lexicon's words as a plain list (unranked); the lexicon
itself (ranked). The goal for the ranked lexicon on prose is at least 99.6%.

usage: accuracy.py [--build build/host] [--sources build/lexicon-sources] [--hold-out PACKAGE]
"""
import argparse
import collections
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "lexicon"))
import make_lexicon  # noqa: E402  the same reading of the language packs

WORD_LIST = "/usr/share/dict/bulgarian"
LETTERS = re.compile("[\u0410-\u044f]+")

# How people write each letter in chats, with how often, as the table's comments and chat habits have it.
CHAT = {
    "а": [("a", 1)], "б": [("b", 1)], "в": [("v", 9), ("w", 1)], "г": [("g", 1)], "д": [("d", 1)],
    "е": [("e", 1)], "ж": [("j", 6), ("zh", 4)], "з": [("z", 1)], "и": [("i", 1)],
    "й": [("y", 5), ("i", 4), ("j", 1)], "к": [("k", 1)], "л": [("l", 1)], "м": [("m", 1)],
    "н": [("n", 1)], "о": [("o", 1)], "п": [("p", 1)], "р": [("r", 1)], "с": [("s", 1)], "т": [("t", 1)],
    "у": [("u", 1)], "ф": [("f", 1)], "х": [("h", 85), ("x", 15)], "ц": [("c", 7), ("ts", 3)],
    "ч": [("ch", 1)], "ш": [("sh", 1)], "щ": [("sht", 7), ("sh", 3)], "ъ": [("a", 5), ("y", 3), ("u", 2)],
    "ь": [("y", 1)], "ю": [("yu", 50), ("iu", 35), ("ju", 15)], "я": [("ya", 45), ("ia", 25), ("q", 30)],
}


def chat_word(word, rng):
    out = []
    for i, letter in enumerate(word):
        lower = letter.lower()
        spellings = CHAT[lower]
        text = rng.choices([s for s, _ in spellings], [w for _, w in spellings])[0]
        if lower == "я" and word[i - 1:i].lower() == "и" and i == len(word) - 1:
            text = "a"  # ия at the end: "ia", as everyone writes Sofia
        if letter != lower:
            text = text.upper() if word.isupper() and len(word) > 1 else text.capitalize()
        out.append(text)
    return "".join(out)


def held_out_words(sources, hold_out):
    """The Cyrillic words of the held-out pack's lines that the other pack lacks, in text order."""
    other = [p for p in make_lexicon.LANGUAGE_PACKS if p != hold_out]
    seen = set()
    for package in other:
        seen |= make_lexicon.language_pack_lines(sources, package)
    words = []
    for xpi in make_lexicon.one_file(sources, hold_out, "**/*.xpi"):
        with zipfile.ZipFile(xpi) as pack:
            for name in sorted(pack.namelist()):
                if name.endswith((".ftl", ".properties", ".dtd")):
                    for line in pack.read(name).decode("utf-8").splitlines():
                        if line.strip() not in seen:
                            words.extend(LETTERS.findall(line))
    return words


def lexicon_words(path):
    """The words of a MORVANE.LEX, for a plain word list of them."""
    data = open(path, "rb").read()
    count, buckets, text_size = struct.unpack("<3I", data[8:20])
    blocks = min(16384, max(1, buckets // 32))
    at = 32 + 4 * (buckets + 1) + 64 * blocks
    words = []
    while at < len(data):
        length = data[at]
        words.append(data[at + 2:at + 2 + length].decode("cp1251"))
        at += 2 + length
    assert len(words) == count
    return words


def convert(program, direction, table, words, dictionary=None):
    command = [program, "--to-" + direction, "--table", table]
    if dictionary:
        command += ["--dictionary", dictionary]
    done = subprocess.run(command, input="\n".join(words).encode(), capture_output=True, check=True)
    return done.stdout.decode().split("\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(TOP, "build", "host"))
    parser.add_argument("--sources", default=os.path.join(TOP, "build", "lexicon-sources"))
    parser.add_argument("--hold-out", default="firefox-esr-l10n-bg", choices=make_lexicon.LANGUAGE_PACKS)
    arguments = parser.parse_args()
    program = os.path.join(arguments.build, "cli", "morvane-convert")

    with tempfile.TemporaryDirectory(prefix="morvane-accuracy-") as scratch:
        lexicon = os.path.join(scratch, "MORVANE.LEX")
        subprocess.run([sys.executable, os.path.join(TOP, "lexicon", "make_lexicon.py"), lexicon,
                        "--word-list", WORD_LIST, "--sources", arguments.sources,
                        "--hold-out", arguments.hold_out], check=True)
        unranked = os.path.join(scratch, "lexicon-words.txt")
        with open(unranked, "w", encoding="utf-8") as out:
            out.write("\n".join(lexicon_words(lexicon)) + "\n")
        words = held_out_words(arguments.sources, arguments.hold_out)
        rng = random.Random(1026)
        chat = [chat_word(word, rng) for word in words]
        latin = convert(program, "latin", "Bulgarian", words)
        dictionaries = [("no dictionary", None), ("Debian word list", WORD_LIST),
                        ("MORVANE.LEX unranked", unranked), ("MORVANE.LEX ranked", lexicon)]
        print(f"accuracy: {len(words)} words ({len(set(words))} different) of {arguments.hold_out} that the "
              f"other language pack lacks; {arguments.hold_out} held out of the lexicon's counts\n")
        print("| dictionary | prose (\"Bulgarian\") | chat (\"Bulgarian chat\") |")
        print("|---|---|---|")
        misses = {}
        for name, dictionary in dictionaries:
            figures = []
            for table, source in (("Bulgarian", latin), ("Bulgarian chat", chat)):
                back = convert(program, "cyrillic", table, source, dictionary)
                wrong = [(w, b) for w, b in zip(words, back) if w != b]
                figures.append(f"{100 * (1 - len(wrong) / len(words)):.2f}%")
                misses[(name, table)] = collections.Counter(wrong)
            print(f"| {name} | {figures[0]} | {figures[1]} |")
        for table in ("Bulgarian", "Bulgarian chat"):
            common = misses[("MORVANE.LEX ranked", table)].most_common(12)
            print(f"\nmost frequent misses, ranked, {table}: " +
                  ", ".join(f"{w}→{b} ×{n}" for (w, b), n in common))


if __name__ == "__main__":
    main()
