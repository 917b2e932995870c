"""lexicon/languages.py: where each lexicon's words and counts come from, and how each package is read.

The packages are unpacked by scripts/lexicon-sources into SOURCES/PACKAGE. Each language names its
word lists (read whole; Hunspell and Aspell dictionaries expanded with Debian's unmunch and aspell) and
the packages whose text is counted:
  language packs (firefox-esr, thunderbird)  the strings of their .ftl, .properties and .dtd files
  libreoffice-l10n                           the translations of its message catalogues (.mo)
  dict-freedict-XXX                          the Cyrillic side of the dictionary's entries
  mythes-XX                                  the thesaurus' words and synonyms
A line found in more than one counted package counts once.
"""
import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

import affix_forms

STRESS = re.compile("[\u0300-\u036f]")
# Access keys marked inside a string: "~Файл", "&Правка".
ACCESS_MARK = re.compile(r"[~&](?=\w)")
# The dialogs' catalogues mark them with an underscore, inside a word as often as not: "Са_чувај".
UNDERSCORE_MARK = re.compile(r"_(?=[^\W\d_])")
# A string that is an access key or a command key, whatever its letter: no text.
KEY_ENTRY = re.compile(r"(accesskey|commandkey|\.key)\b", re.IGNORECASE)


def plain(text):
    """The text without stress marks and access-key marks, with the apostrophes of words as '."""
    return ACCESS_MARK.sub("", STRESS.sub("", text)).replace("\u2019", "'").replace("\u02bc", "'")


def found(sources, package, pattern):
    paths = sorted(glob.glob(os.path.join(sources, package, pattern), recursive=True))
    if not paths:
        sys.exit(f"make_lexicon: {package} has no {pattern} under {sources} (run scripts/lexicon-sources)")
    return paths


def language_pack_lines(sources, package):
    lines = set()
    for xpi in found(sources, package, "**/*.xpi"):
        with zipfile.ZipFile(xpi) as pack:
            for name in sorted(pack.namelist()):
                if name.endswith((".ftl", ".properties", ".dtd")):
                    for line in pack.read(name).decode("utf-8").splitlines():
                        line = line.strip()
                        if not KEY_ENTRY.search(line.split("=")[0].split('"')[0]):
                            lines.add(line)
    return lines


def message_catalogue_lines(sources, package):
    """The translated strings of every .mo file, each line once, without the access-key underscores."""
    lines = set()
    for path in found(sources, package, "**/*.mo"):
        with open(path, "rb") as catalogue:
            data = catalogue.read()
        order = "<" if data[:4] == b"\xde\x12\x04\x95" else ">"
        count, _, translations = struct.unpack(order + "3I", data[8:20])
        for n in range(count):
            length, offset = struct.unpack(order + "2I", data[translations + 8 * n:translations + 8 * n + 8])
            for text in data[offset:offset + length].decode("utf-8", "replace").split("\0"):
                lines.update(UNDERSCORE_MARK.sub("", line).strip() for line in text.splitlines())
    return lines


def freedict_text(sources, package):
    return "\n".join(gzip.open(path).read().decode("utf-8") for path in found(sources, package, "**/*.dict.dz"))


def thesaurus_text(sources, package, pattern):
    words = []
    for path in found(sources, package, pattern):
        with open(path, encoding="utf-8", errors="replace") as thesaurus:
            next(thesaurus)  # the encoding's name
            for line in thesaurus:
                fields = line.rstrip("\n").split("|")
                if fields and fields[0].startswith("("):
                    fields = fields[1:]  # (същ.), (гл.) and the like
                words.extend(fields)
    return "\n".join(words)


class Scratch:
    """A folder for the expanded word lists, removed afterwards."""

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="make-lexicon-")
        return self.path

    def __exit__(self, *exception):
        shutil.rmtree(self.path, ignore_errors=True)


def tool(name):
    path = shutil.which(name)
    if not path:
        sys.exit(f"make_lexicon: {name} is missing: install the package that has it (scripts/setup does)")
    return path


def unmunched(sources, package, scratch):
    """Every form of a Hunspell dictionary, as unmunch gives them."""
    dic = found(sources, package, "**/*.dic")[0]
    out = os.path.join(scratch, package + ".txt")
    with open(out, "wb") as stream:
        subprocess.run([tool("unmunch"), dic, dic[:-4] + ".aff"], stdout=stream, stderr=subprocess.DEVNULL,
                       check=True)
    return out


def affixes_expanded(sources, package, pattern, scratch):
    """Every form of a Hunspell dictionary with numbered flags, which unmunch cannot read."""
    dic = found(sources, package, pattern)[0]
    out = os.path.join(scratch, package + ".txt")
    try:
        affix_forms.expand(dic, dic[:-4] + ".aff", out)
    except affix_forms.Refused as refused:
        sys.exit(f"make_lexicon: {refused}")
    return out


def aspell_expanded(sources, package, scratch):
    """Every form of an Aspell dictionary, as aspell expand gives them, one a line."""
    cwl = found(sources, package, "**/*.cwl.gz")[0]
    own = os.path.dirname(found(sources, package, "**/*_affix.dat")[0])
    code = os.path.basename(cwl).split(".")[0]
    # Aspell's character sets beside the dictionary's own data, as an installed dictionary has them.
    data_dir = os.path.join(scratch, package + "-data")
    os.mkdir(data_dir)
    system = subprocess.run([tool("aspell"), "config", "data-dir"], capture_output=True, text=True,
                            check=True).stdout.strip()
    for folder in (system, own):
        for name in os.listdir(folder):
            target = os.path.join(data_dir, name)
            if not os.path.exists(target):
                os.symlink(os.path.join(folder, name), target)
    stems = subprocess.run([tool("prezip-bin"), "-d"], input=gzip.open(cwl).read(), capture_output=True,
                           check=True).stdout
    forms = subprocess.run([tool("aspell"), "--lang=" + code, "--data-dir=" + data_dir, "--dict-dir=" + data_dir,
                            "--encoding=utf-8", "expand"], input=recoded(stems, own, code),
                           capture_output=True, check=True).stdout
    out = os.path.join(scratch, package + ".txt")
    with open(out, "wb") as stream:
        stream.write(forms.replace(b" ", b"\n"))
    return out


def recoded(stems, data_dir, code):
    """The stems in UTF-8, from the dictionary's own character set (koi8-r, koi8-u)."""
    charset = "utf-8"
    with open(os.path.join(data_dir, code + ".dat"), encoding="ascii", errors="replace") as dat:
        for line in dat:
            fields = line.split()
            if len(fields) == 2 and fields[0] == "charset":
                charset = fields[1].replace("-nl", "")
    return stems.decode(charset, "replace").encode("utf-8")


class Language:
    def __init__(self, code, letters, apostrophe, lists, packs, catalogues, freedicts, thesaurus_counted,
                 twins=()):
        self.code = code
        # Words of the letters; in Ukrainian an apostrophe between two of them belongs to the word.
        self.word_pattern = f"[{letters}]+(?:'[{letters}]+)*" if apostrophe else f"[{letters}]+"
        # (kind, package, pattern); a kind ending in "-counted" gives only the words that text has too
        self.lists = lists
        self.packs = packs
        self.catalogues = catalogues
        self.freedicts = freedicts
        self.thesaurus_counted = thesaurus_counted  # (package, pattern) or None
        # Letter pairs that the language's Latin writes as its one letter (Serbian лј as lj, as љ is).
        self.twins = twins

    def count_packages(self):
        return (list(self.packs) + list(self.catalogues) + list(self.freedicts) +
                ([self.thesaurus_counted[0]] if self.thesaurus_counted else []))

    def word_lists(self, sources, scratch, secondary=False):
        """The paths of the word lists; with `secondary`, of those whose words must also be counted."""
        paths = []
        for kind, package, pattern in self.lists:
            if kind.endswith("-counted") != secondary:
                continue
            kind = kind.replace("-counted", "")
            if kind == "list":
                paths += found(sources, package, pattern)
            elif kind == "hunspell":
                paths.append(unmunched(sources, package, scratch))
            elif kind == "affixes":
                paths.append(affixes_expanded(sources, package, pattern, scratch))
            elif kind == "aspell":
                paths.append(aspell_expanded(sources, package, scratch))
            else:  # a thesaurus: its entries and synonyms
                path = os.path.join(scratch, package + ".txt")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(thesaurus_text(sources, package, pattern))
                paths.append(path)
        return paths

    def count_texts(self, sources):
        """(package, text) for each counted package; a line that an earlier package had counts once."""
        seen = set()
        for package in self.packs:
            lines = language_pack_lines(sources, package) - seen
            seen |= lines
            yield package, "\n".join(sorted(lines))
        for package in self.catalogues:
            lines = message_catalogue_lines(sources, package) - seen
            seen |= lines
            yield package, "\n".join(sorted(lines))
        for package in self.freedicts:
            yield package, freedict_text(sources, package)
        if self.thesaurus_counted:
            yield self.thesaurus_counted[0], thesaurus_text(sources, *self.thesaurus_counted)


LANGUAGES = {
    # The word list is Debian's wbulgarian, installed: given with --word-list.
    "bg": Language("bg", "\u0410-\u044f", False, [],
                   ("firefox-esr-l10n-bg", "thunderbird-l10n-bg"), (), ("dict-freedict-eng-bul",),
                   ("mythes-bg", "**/th_bg_BG*.dat")),
    "uk": Language("uk", "\u0410-\u044f\u0404\u0454\u0406\u0456\u0407\u0457\u0490\u0491", True,
                   [("list", "wukrainian", "usr/share/dict/ukrainian"), ("hunspell-counted", "hunspell-uk", ""),
                    ("hunspell", "myspell-uk", ""), ("aspell", "aspell-uk", ""),
                    ("thesaurus", "mythes-uk", "**/th_uk_UA*.dat")],
                   ("firefox-esr-l10n-uk", "thunderbird-l10n-uk"), ("libreoffice-l10n-uk",), (), None),
    "ru": Language("ru", "\u0410-\u044f\u0401\u0451", False,
                   [("hunspell", "hunspell-ru", ""), ("aspell", "aspell-ru", ""),
                    ("thesaurus", "mythes-ru", "**/th_ru_RU*.dat")],
                   ("firefox-esr-l10n-ru", "thunderbird-l10n-ru"), ("libreoffice-l10n-ru",),
                   ("dict-freedict-eng-rus",), None),
    # The Cyrillic words only: each Latin word of Serbian is the same word, and the lexicon is asked about
    # the Cyrillic one. The Latin dictionary and catalogues (sr_Latn_RS, sr@latin) are the same words again.
    "sr": Language("sr", "\u0410-\u044f\u0402\u0408-\u040b\u040f\u0452\u0458-\u045b\u045f", False,
                   [("affixes", "hunspell-sr", "**/sr_RS.dic")],
                   ("firefox-esr-l10n-sr", "thunderbird-l10n-sr"), ("libreoffice-l10n-sr",),
                   ("dict-freedict-srp-eng", "dict-freedict-eng-srp"), None,
                   (("лј", "љ"), ("нј", "њ"), ("дж", "џ"))),
}
