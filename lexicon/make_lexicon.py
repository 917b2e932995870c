#!/usr/bin/env python3
"""lexicon/make_lexicon.py: builds MORVANE.LEX (format: lexicon/lexicon_format.h) from a word list and
word counts taken from Bulgarian text.

The words are the word list's (Debian's wbulgarian, one UTF-8 word a line). The counts come from the
Bulgarian text of four Debian packages, unpacked by scripts/lexicon-sources into SOURCES/PACKAGE:
  firefox-esr-l10n-bg, thunderbird-l10n-bg  the strings of their language packs (.ftl, .properties and
                                            .dtd files in the .xpi); a line found in both counts once
  dict-freedict-eng-bul                     the Bulgarian side of the dictionary's entries
  mythes-bg                                 the thesaurus' words and synonyms, without its part-of-speech marks
A word is a run of the Cyrillic letters А-я (stress marks removed first). A counted word that the list
lacks enters the lexicon only when it was counted at least twice, so one-off typos stay out.

usage: make_lexicon.py OUTPUT --word-list FILE [--sources DIR] [--hold-out PACKAGE] [--text FILE]...
  --hold-out PACKAGE  leaves that package out of the counts (bench/accuracy.py measures on it)
  --text FILE         counts a UTF-8 text file as well
"""
import argparse
import collections
import glob
import gzip
import math
import os
import re
import struct
import sys
import zipfile
import zlib

MAGIC = b"MORVLEX2"
FLAG_FREQUENCIES = 1
# The case pairs of code page 1251 outside A-Z and А-Я: Ё Є І Ї Ґ Ў Ј Ѕ Ђ Ѓ Љ Њ Ќ Ћ Џ.
OTHER_CYRILLIC = {0xA8: 0xB8, 0xAA: 0xBA, 0xB2: 0xB3, 0xAF: 0xBF, 0xA5: 0xB4, 0xA1: 0xA2, 0xA3: 0xBC,
                  0xBD: 0xBE, 0x80: 0x90, 0x81: 0x83, 0x8A: 0x9A, 0x8C: 0x9C, 0x8D: 0x9D, 0x8E: 0x9E,
                  0x8F: 0x9F}
FOLD = bytes(c + 32 if 65 <= c <= 90 or 192 <= c <= 223 else OTHER_CYRILLIC.get(c, c) for c in range(256))
LETTERS = re.compile("[\u0410-\u044f]+")
STRESS = re.compile("[\u0300-\u036f]")
LANGUAGE_PACKS = ("firefox-esr-l10n-bg", "thunderbird-l10n-bg")
PACKAGES = LANGUAGE_PACKS + ("dict-freedict-eng-bul", "mythes-bg")


def folded(word):
    """The word in folded code page 1251, or None when the code page cannot hold it or it is too long."""
    try:
        data = word.encode("cp1251").translate(FOLD)
    except UnicodeError:
        return None
    return data if 0 < len(data) <= 255 else None


def count_words(text, counts):
    for word in LETTERS.findall(STRESS.sub("", text)):
        data = folded(word)
        if data:
            counts[data] += 1


def one_file(sources, package, pattern):
    found = sorted(glob.glob(os.path.join(sources, package, pattern), recursive=True))
    if not found:
        sys.exit(f"make_lexicon: {package} has no {pattern} under {sources} (run scripts/lexicon-sources)")
    return found


def language_pack_lines(sources, package):
    lines = set()
    for xpi in one_file(sources, package, "**/*.xpi"):
        with zipfile.ZipFile(xpi) as pack:
            for name in sorted(pack.namelist()):
                if name.endswith((".ftl", ".properties", ".dtd")):
                    lines.update(line.strip() for line in pack.read(name).decode("utf-8").splitlines())
    return lines


def freedict_text(sources):
    return "\n".join(gzip.open(path).read().decode("utf-8")
                     for path in one_file(sources, "dict-freedict-eng-bul", "**/*eng-bul.dict.dz"))


def mythes_text(sources):
    words = []
    for path in one_file(sources, "mythes-bg", "**/th_bg_BG*.dat"):
        with open(path, encoding="utf-8") as thesaurus:
            next(thesaurus)  # the encoding's name
            for line in thesaurus:
                fields = line.rstrip("\n").split("|")
                if fields and fields[0].startswith("("):
                    fields = fields[1:]  # (същ.), (гл.) and the like
                words.extend(fields)
    return "\n".join(words)


def counted(sources, hold_out, texts):
    counts = collections.Counter()
    if sources:
        pack_lines = set()
        for package in LANGUAGE_PACKS:
            if package != hold_out:
                pack_lines |= language_pack_lines(sources, package)
        count_words("\n".join(sorted(pack_lines)), counts)
        if hold_out != "dict-freedict-eng-bul":
            count_words(freedict_text(sources), counts)
        if hold_out != "mythes-bg":
            count_words(mythes_text(sources), counts)
    for path in texts:
        with open(path, encoding="utf-8") as text:
            count_words(text.read(), counts)
    return counts


def listed_words(path):
    words = set()
    with open(path, "rb") as stream:
        for line in stream:
            data = folded(line.rstrip(b"\r\n").decode("utf-8", "replace"))
            if data and b"\n" not in data:
                words.add(data)
    return words


def frequency_class(count):
    return min(255, 1 + int(16 * math.log2(count))) if count > 0 else 0


def write_lexicon(path, classes, with_frequencies):
    buckets = 1
    while buckets * 2 <= len(classes) // 2:
        buckets *= 2
    placed = [[] for _ in range(buckets)]
    for word in sorted(classes):
        placed[zlib.crc32(word) & (buckets - 1)].append(word)
    starts, records = [], bytearray()
    for bucket in placed:
        starts.append(len(records))
        for word in bucket:
            records += bytes((len(word), classes[word])) + word
    starts.append(len(records))
    blocks = min(16384, max(1, buckets // 32))
    bloom = bytearray(64 * blocks)
    for word in classes:
        f = (zlib.crc32(word) * 0x9E3779B1) & 0xFFFFFFFF
        block = 512 * ((f >> 18) & (blocks - 1))
        for bit in (block + (f & 511), block + ((f >> 9) & 511)):
            bloom[bit >> 3] |= 1 << (bit & 7)
    body = struct.pack(f"<{len(starts)}I", *starts) + bytes(bloom) + bytes(records)
    header = MAGIC + struct.pack("<6I", len(classes), buckets, len(records), zlib.adler32(body),
                                 FLAG_FREQUENCIES if with_frequencies else 0, 0)
    with open(path + ".part", "wb") as stream:
        stream.write(header + body)
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[-4])
    parser.add_argument("output")
    parser.add_argument("--word-list", required=True)
    parser.add_argument("--sources")
    parser.add_argument("--hold-out", choices=PACKAGES)
    parser.add_argument("--text", action="append", default=[])
    arguments = parser.parse_args()

    listed = listed_words(arguments.word_list)
    counts = counted(arguments.sources, arguments.hold_out, arguments.text)
    classes = {word: 0 for word in listed}
    admitted = 0
    for word, count in counts.items():
        if word in listed:
            classes[word] = frequency_class(count)
        elif count >= 2:
            classes[word] = frequency_class(count)
            admitted += 1
    write_lexicon(arguments.output, classes, bool(counts))
    print(f"make_lexicon: {len(classes)} words in {arguments.output}: {len(listed)} from the word list, "
          f"{admitted} counted at least twice but not listed; {sum(counts.values())} words of text counted, "
          f"{sum(1 for w in listed if w in counts)} listed words among them"
          + (f"; {arguments.hold_out} held out" if arguments.hold_out else ""))


if __name__ == "__main__":
    main()
