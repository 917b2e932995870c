"""lexicon/affix_forms.py: every form of a Hunspell dictionary whose flags are numbers (FLAG num).

Debian's unmunch reads every flag as one character, so it cannot expand such a dictionary (it stops on
Serbian's). This reads the prefixes and suffixes, their conditions and their cross products, which is all
that dictionary uses; a dictionary that needs more of the format (affixes with flags of their own,
compounds, NEEDAFFIX and the like) is refused with its line rather than expanded wrongly.
"""
import re

# Lines that name no form, or that only a speller's suggestions read.
IGNORED = {"SET", "FLAG", "KEY", "TRY", "WORDCHARS", "NAME", "VERSION", "HOME", "LANG", "REP", "MAP"}
# A condition: letters, ".", and sets "[abc]" or "[^abc]".
CONDITION_PART = re.compile(r"\[\^?[^\]]*\]|.")


class Refused(Exception):
    pass


def pattern(condition, suffix):
    """A condition (letters, [abc], [^abc] and .) as a regular expression at the end or the start."""
    body = "".join(part if part == "." or part.startswith("[") else re.escape(part)
                   for part in CONDITION_PART.findall(condition))
    return re.compile(f"(?:{body})$" if suffix else f"^(?:{body})")


def split_flags(text, kind):
    if kind == "num":
        return text.split(",")
    if kind == "long":
        return [text[i:i + 2] for i in range(0, len(text), 2)]
    return list(text)


class Affixes:
    def __init__(self, path):
        self.flag_kind = "char"
        self.rules = {}  # flag -> (is a suffix, combines with the other kind, [(strip, add, condition)])
        left = 0
        with open(path, encoding="utf-8") as aff:
            for number, line in enumerate(aff, 1):
                fields = line.split()
                if not fields or fields[0].startswith("#"):
                    continue
                where = f"{path}:{number}"
                if fields[0] == "SET" and fields[1].upper() != "UTF-8":
                    raise Refused(f"{where}: only UTF-8 dictionaries are read")
                if fields[0] == "FLAG":
                    self.flag_kind = fields[1].lower()
                elif fields[0] in ("PFX", "SFX"):
                    if left == 0:  # a header: PFX flag cross count
                        self.rules[fields[1]] = (fields[0] == "SFX", fields[2] == "Y", [])
                        left = int(fields[3])
                        continue
                    left -= 1
                    strip, add = ("" if f == "0" else f for f in fields[2:4])
                    if "/" in add:
                        raise Refused(f"{where}: an affix with flags of its own")
                    condition = fields[4] if len(fields) > 4 else "."
                    self.rules[fields[1]][2].append((strip, add, pattern(condition, fields[0] == "SFX")))
                elif fields[0] not in IGNORED:
                    raise Refused(f"{where}: {fields[0]} is not read")

    def forms(self, entry):
        word, _, flags = entry.partition("/")
        flags = split_flags(flags, self.flag_kind) if flags else []
        suffixes = [self.rules[f] for f in flags if f in self.rules and self.rules[f][0]]
        prefixes = [self.rules[f] for f in flags if f in self.rules and not self.rules[f][0]]
        yield word
        for _, cross, entries in suffixes:
            for strip, add, condition in entries:
                if word.endswith(strip) and condition.search(word):
                    form = word[:len(word) - len(strip)] + add
                    yield form
                    if cross:
                        yield from self.prefixed(form, [p for p in prefixes if p[1]])
        yield from self.prefixed(word, prefixes)

    @staticmethod
    def prefixed(word, prefixes):
        for _, _, entries in prefixes:
            for strip, add, condition in entries:
                if word.startswith(strip) and condition.search(word):
                    yield add + word[len(strip):]


def expand(dic, aff, out):
    """Writes every form of the dictionary DIC with the affixes AFF to OUT, one a line."""
    affixes = Affixes(aff)
    with open(dic, encoding="utf-8") as words, open(out, "w", encoding="utf-8") as stream:
        next(words)  # the count of entries
        for line in words:
            entry = line.split()
            if entry:
                stream.write("\n".join(affixes.forms(entry[0])) + "\n")
