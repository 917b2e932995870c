#!/usr/bin/env python3
"""bench/accuracy.py: how many words come back exactly through a round trip, for every language, with each
dictionary.

The text of each language is kept apart from its lexicon's counts: the strings of its Firefox language
pack that its other counted packages lack, with that pack held out of a lexicon built for the purpose.
  Bulgarian:      Cyrillic -> Latin with "Bulgarian" -> Cyrillic with "Bulgarian"
  Bulgarian chat: Cyrillic romanised the ways people type in chats -> Cyrillic with "Bulgarian chat"
  Ukrainian:      the same with "Ukrainian";  Russian: with "Russian", ё and е counted equal
  Serbian:        the same with "Serbian" (its Latin alphabet; lj, nj, dž read as one letter unless the
                  dictionary says otherwise)
Dictionaries: none; the Bulgarian lexicon (what every table used before each had its own); the
language's lexicon as a plain word list (unranked); the lexicon itself (ranked).

usage: accuracy.py [--build build/host] [--sources build/lexicon-sources] [--languages bg,uk,ru,sr]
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

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "lexicon"))
import languages  # noqa: E402  the same reading of the packages

BULGARIAN_LIST = "/usr/share/dict/bulgarian"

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

# (what is measured, language, table, how the Latin is made)
MEASURES = [("Bulgarian", "bg", "Bulgarian", "table"), ("Bulgarian chat", "bg", "Bulgarian chat", "chat"),
            ("Ukrainian", "uk", "Ukrainian", "table"), ("Russian", "ru", "Russian", "table"),
            ("Serbian", "sr", "Serbian", "table")]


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


def held_out_words(sources, language, hold_out):
    """The words of the held-out pack's lines that the language's other counted packages lack."""
    seen = set()
    for package in language.packs:
        if package != hold_out:
            seen |= languages.language_pack_lines(sources, package)
    for package in language.catalogues:
        seen |= languages.message_catalogue_lines(sources, package)
    pattern = re.compile(language.word_pattern)
    words = []
    for line in sorted(languages.language_pack_lines(sources, hold_out) - seen):
        words.extend(pattern.findall(languages.plain(line)))
    return words


def lexicon_words(path):
    """The words of a lexicon, for a plain word list of them."""
    data = open(path, "rb").read()
    count, buckets, text_size = struct.unpack("<3I", data[8:20])
    groups = struct.unpack("<I", data[28:32])[0]  # the prefix filter's (format 4), 8 bytes each
    blocks = min(16384, max(1, buckets // 32))
    at = 32 + 4 * (buckets + 1) + 64 * blocks + 8 * groups
    words = []
    while at < len(data):
        length = data[at]
        words.append(data[at + 3:at + 3 + length].decode("cp1251"))
        at += 3 + length
    assert len(words) == count
    return words


def held_out_lexicon(scratch, code, sources, hold_out):
    """A lexicon of the language built without the held-out package's counts, in the scratch folder."""
    path = os.path.join(scratch, f"{code}-{hold_out}.lex")
    command = [sys.executable, os.path.join(TOP, "lexicon", "make_lexicon.py"), path, "--language", code,
               "--sources", os.path.abspath(sources), "--hold-out", hold_out]
    subprocess.run(command + (["--word-list", BULGARIAN_LIST] if code == "bg" else []), check=True)
    return path


def romanised(program, table, how, words, seed):
    """The words in Latin, as the measure writes them."""
    if how == "chat":
        rng = random.Random(seed)
        return [chat_word(word, rng) for word in words]
    return convert(program, "latin", table, words)


def convert(program, direction, table, words, dictionary=None, ini=None):
    command = [program, "--to-" + direction, "--table", table] + (["--ini", ini] if ini else [])
    if dictionary:
        command += ["--dictionary", dictionary]
    done = subprocess.run(command, input="\n".join(words).encode(), capture_output=True, check=True)
    return done.stdout.decode().split("\n")


def same(language, a, b):
    return a == b if language != "ru" else a.replace("ё", "е").replace("Ё", "Е") == b.replace("ё", "е").replace("Ё", "Е")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(TOP, "build", "host"))
    parser.add_argument("--sources", default=os.path.join(TOP, "build", "lexicon-sources"))
    parser.add_argument("--languages", default="bg,uk,ru,sr")
    arguments = parser.parse_args()
    program = os.path.join(arguments.build, "cli", "morvane-convert")
    wanted = arguments.languages.split(",")

    with tempfile.TemporaryDirectory(prefix="morvane-accuracy-") as scratch:
        lexicons, unranked, texts = {}, {}, {}
        for code in ["bg"] + [c for c in wanted if c != "bg"]:
            language = languages.LANGUAGES[code]
            hold_out = language.packs[0]
            lexicons[code] = held_out_lexicon(scratch, code, arguments.sources, hold_out)
            unranked[code] = os.path.join(scratch, code + "-words.txt")
            with open(unranked[code], "w", encoding="utf-8") as out:
                out.write("\n".join(lexicon_words(lexicons[code])) + "\n")
            texts[code] = held_out_words(arguments.sources, language, hold_out)
            print(f"accuracy: {code}: {len(texts[code])} words ({len(set(texts[code]))} different) of "
                  f"{hold_out} that the other counted packages lack; {hold_out} held out of the counts")
        print()
        dictionaries = [("no dictionary", lambda code: None),
                        ("MORVANE.LEX (Bulgarian) ranked", lambda code: lexicons["bg"]),
                        ("own lexicon unranked", lambda code: unranked[code]),
                        ("own lexicon ranked", lambda code: lexicons[code])]
        measures = [m for m in MEASURES if m[1] in wanted]
        print("| dictionary | " + " | ".join(name for name, _, _, _ in measures) + " |")
        print("|---|" + "---|" * len(measures))
        misses = {}
        latin = {name: romanised(program, table, how, texts[code], 1026)
                 for name, code, table, how in measures}
        for what, dictionary in dictionaries:
            figures = []
            for name, code, table, _ in measures:
                words = texts[code]
                back = convert(program, "cyrillic", table, latin[name], dictionary(code))
                wrong = [(w, b) for w, b in zip(words, back) if not same(code, w, b)]
                figures.append(f"{100 * (1 - len(wrong) / len(words)):.2f}%")
                misses[(what, name)] = collections.Counter(wrong)
            print(f"| {what} | " + " | ".join(figures) + " |")
        for name, _, _, _ in measures:
            common = misses[("own lexicon ranked", name)].most_common(15)
            print(f"\nmost frequent misses, own lexicon ranked, {name}: " +
                  ", ".join(f"{w}→{b} ×{n}" for (w, b), n in common))


if __name__ == "__main__":
    main()
