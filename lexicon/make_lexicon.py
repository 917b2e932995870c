#!/usr/bin/env python3
"""lexicon/make_lexicon.py: builds a lexicon (format: lexicon/lexicon_format.h) for one language from word
lists and from word counts taken from text of that language.

Each language's packages are unpacked by scripts/lexicon-sources into SOURCES/PACKAGE (see languages.py):
the words come from its word lists (Hunspell and Aspell dictionaries expanded into every form with
Debian's own tools, unmunch and aspell expand, or by affix_forms.py where unmunch cannot read the
dictionary's flags), the counts from the strings of its language packs and dictionaries. A word is a
run of the language's letters, with an apostrophe inside a Ukrainian word (stress marks removed first).

What is admitted:
- every word of a word list;
- a word only counted when it was counted at least twice, has more than one letter, was not seen in
  capitals alone (an abbreviation) and is no twin of a listed word: the same but for a letter the
  tables write alike (а/ъ, е/э/ё, и/й/і/ї, a soft sign or an apostrophe dropped; in Serbian љ/лј,
  њ/нј, џ/дж, which the Latin alphabet writes alike).
Access-key and command-key values are no text, and the access-key marks (~ and &, and in the message
catalogues _) inside a string are taken out before it is read.

usage: make_lexicon.py OUTPUT [--language bg|uk|ru|sr] [--sources DIR] [--word-list FILE]... [--hold-out PACKAGE]
                       [--text FILE]...
  --language   the language whose packages are read from --sources (bg by default)
  --word-list  a word list besides them (one UTF-8 word a line)
  --hold-out   leaves that package out of the counts (bench/accuracy.py measures on it)
  --text       counts a UTF-8 text file as well
"""
import argparse
import collections
import math
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import languages  # noqa: E402

MAGIC = b"MORVLEX4"
MARK_CAPITALISED = 1
FLAG_FREQUENCIES = 1
# The case pairs of code page 1251 outside A-Z and А-Я: Ё Є І Ї Ґ Ў Ј Ѕ Ђ Ѓ Љ Њ Ќ Ћ Џ.
OTHER_CYRILLIC = {0xA8: 0xB8, 0xAA: 0xBA, 0xB2: 0xB3, 0xAF: 0xBF, 0xA5: 0xB4, 0xA1: 0xA2, 0xA3: 0xBC,
                  0xBD: 0xBE, 0x80: 0x90, 0x81: 0x83, 0x8A: 0x9A, 0x8C: 0x9C, 0x8D: 0x9D, 0x8E: 0x9E,
                  0x8F: 0x9F}
FOLD = bytes(c + 32 if 65 <= c <= 90 or 192 <= c <= 223 else OTHER_CYRILLIC.get(c, c) for c in range(256))
# The letters the tables write alike, each to one of them; the soft sign and the apostrophe dropped.
TWIN = str.maketrans({"ъ": "а", "э": "е", "ё": "е", "й": "и", "і": "и", "ї": "и", "ь": None, "'": None})


def folded(word):
    """The word in folded code page 1251, or None when the code page cannot hold it or it is too long."""
    try:
        data = word.encode("cp1251").translate(FOLD)
    except UnicodeError:
        return None
    return data if 0 < len(data) <= 255 else None


class Counts:
    def __init__(self, language):
        self.language = language
        self.words = re.compile(language.word_pattern)
        self.counts = collections.Counter()
        self.not_capitals = set()  # words seen once at least in other than capitals alone

    def add(self, text):
        for word in self.words.findall(languages.plain(text)):
            data = folded(word)
            if data:
                self.counts[data] += 1
                if not word.isupper():
                    self.not_capitals.add(data)


def listed_words(paths, pattern):
    """The folded words of the lists: a whole line each, in the language's letters; and those of them
    that the lists hold only with a capital first letter (names)."""
    whole = re.compile(f"^(?:{pattern})$", re.MULTILINE)
    words = set()
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as stream:
            words.update(whole.findall(languages.plain(stream.read()).replace("\r", "")))
    words = list(words)
    joined = "\n".join(words).encode("cp1251", "replace")
    folded = joined.translate(FOLD).split(b"\n")
    listed, lower = set(), set()
    for word, data in zip(words, folded):
        if 0 < len(data) <= 255 and b"?" not in data:
            listed.add(data)
            if not word[0].isupper():
                lower.add(data)
    return listed, listed - lower


MOST_IN_BUCKET = 64


def frequency_class(count):
    return min(255, 1 + int(16 * math.log2(count))) if count > 0 else 0


def twin_keys(words, language):
    text = b"\n".join(words).decode("cp1251").translate(TWIN)
    for pair, letter in language.twins:
        text = text.replace(pair, letter)
    return text.split("\n")


def admitted(listed, counts):
    """Every word of the lexicon with its class; and how many came from the counts alone."""
    classes = dict.fromkeys(listed, 0)
    language = counts.language
    twins = set(twin_keys(listed, language))
    extra = 0
    for word, count in counts.counts.items():
        if word in listed:
            classes[word] = frequency_class(count)
        elif count >= 2 and len(word) > 1 and word in counts.not_capitals and twin_keys([word], language)[0] not in twins:
            classes[word] = frequency_class(count)
            extra += 1
    return classes, extra


MOST_PREFIX_GROUPS = 1 << 20


def mixed(h):
    """Murmur3's finaliser, as engine/prefix_filter.h mixes a beginning's hash."""
    h ^= h >> 16
    h = (h * 0x85EBCA6B) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0xC2B2AE35) & 0xFFFFFFFF
    return h ^ (h >> 16)


def prefix_filter(words):
    """The prefix filter of engine/prefix_filter.h over every beginning of the words: eight bits or more a
    beginning, two of them set by each, a few in a hundred of the others let through."""
    beginnings = set()
    for word in words:
        # The beginnings of a word already seen are all there: stop at the first one found.
        for end in range(len(word), 0, -1):
            beginning = word[:end]
            if beginning in beginnings:
                break
            beginnings.add(beginning)
    groups = 1
    while groups * 8 < len(beginnings) and groups < MOST_PREFIX_GROUPS:
        groups *= 2
    bits = bytearray(8 * groups)
    for beginning in beginnings:
        m = mixed(zlib.crc32(beginning))
        group = 64 * ((m >> 12) & (groups - 1))
        for bit in (group + (m & 63), group + ((m >> 6) & 63)):
            bits[bit >> 3] |= 1 << (bit & 7)
    return groups, bytes(bits)


def write_lexicon(path, classes, with_frequencies, capitalised=frozenset()):
    buckets = 1
    while buckets * 2 <= len(classes) // 2:
        buckets *= 2
    hashes = {word: zlib.crc32(word) for word in classes}
    # The reader refuses a bucket of more words (MOST_IN_BUCKET, lexicon_format.h's kMostInBucket).
    while max(collections.Counter(h & (buckets - 1) for h in hashes.values()).values(),
              default=0) > MOST_IN_BUCKET:
        buckets *= 2
    order = sorted(classes)
    order.sort(key=lambda word: hashes[word] & (buckets - 1))
    records = b"".join(bytes((len(word), classes[word], MARK_CAPITALISED if word in capitalised else 0)) + word
                       for word in order)
    sizes = [0] * buckets
    for word in order:
        sizes[hashes[word] & (buckets - 1)] += 3 + len(word)
    starts = [0]
    for size in sizes:
        starts.append(starts[-1] + size)
    blocks = min(16384, max(1, buckets // 32))
    bloom = bytearray(64 * blocks)
    for h in hashes.values():
        f = (h * 0x9E3779B1) & 0xFFFFFFFF
        block = 512 * ((f >> 18) & (blocks - 1))
        for bit in (block + (f & 511), block + ((f >> 9) & 511)):
            bloom[bit >> 3] |= 1 << (bit & 7)
    groups, prefixes = prefix_filter(classes)
    body = struct.pack(f"<{len(starts)}I", *starts) + bytes(bloom) + prefixes + records
    header = MAGIC + struct.pack("<6I", len(classes), buckets, len(records), zlib.adler32(body),
                                 FLAG_FREQUENCIES if with_frequencies else 0, groups)
    with open(path + ".part", "wb") as stream:
        stream.write(header + body)
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("usage: ")[1].split("\n  --")[0])
    parser.add_argument("output")
    parser.add_argument("--language", default="bg", choices=sorted(languages.LANGUAGES))
    parser.add_argument("--sources")
    parser.add_argument("--word-list", action="append", default=[])
    parser.add_argument("--hold-out")
    parser.add_argument("--text", action="append", default=[])
    arguments = parser.parse_args()
    language = languages.LANGUAGES[arguments.language]
    if arguments.hold_out and arguments.hold_out not in language.count_packages():
        parser.error(f"--hold-out: {arguments.hold_out} is none of the packages counted for {language.code}")

    with languages.Scratch() as scratch:
        lists = list(arguments.word_list)
        if arguments.sources:
            lists += language.word_lists(arguments.sources, scratch)
        listed, capitalised = listed_words(lists, language.word_pattern)
        secondary, secondary_capitalised = (
            listed_words(language.word_lists(arguments.sources, scratch, True), language.word_pattern)
            if arguments.sources else (set(), set()))
    counts = Counts(language)
    if arguments.sources:
        for package, text in language.count_texts(arguments.sources):
            if package != arguments.hold_out:
                counts.add(text)
    for path in arguments.text:
        with open(path, encoding="utf-8") as text:
            counts.add(text.read())
    # A word of a secondary list is as listed once text has it.
    added = {word for word in secondary if word in counts.counts and word not in listed}
    listed |= added
    capitalised |= added & secondary_capitalised
    classes, extra = admitted(listed, counts)
    write_lexicon(arguments.output, classes, bool(counts.counts), capitalised)
    print(f"make_lexicon: {len(classes)} words in {arguments.output}: {len(listed)} from the word lists, "
          f"{extra} counted at least twice but not listed; {sum(counts.counts.values())} words of text "
          f"counted, {sum(1 for w in listed if w in counts.counts)} listed words among them"
          + (f"; {arguments.hold_out} held out" if arguments.hold_out else ""))


if __name__ == "__main__":
    main()
