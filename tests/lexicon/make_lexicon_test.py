#!/usr/bin/env python3
"""tests/lexicon/make_lexicon_test.py: what the lexicon builder counts, and which words it lets in."""
import os
import struct
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lexicon"))
import affix_forms  # noqa: E402
import languages  # noqa: E402
import make_lexicon  # noqa: E402


def f(word):
    return make_lexicon.folded(word)


def write_mo(path, translations):
    """A message catalogue as msgfmt writes one, little-endian, without a hash table."""
    originals = [str(n).encode() for n in range(len(translations))]
    texts = [t.encode() for t in translations]
    start = 28 + 16 * len(texts)
    tables, data = [b"", b""], b""
    for kind, strings in enumerate((originals, texts)):
        for string in strings:
            tables[kind] += struct.pack("<2I", len(string), start + len(data))
            data += string + b"\0"
    header = struct.pack("<7I", 0x950412DE, 0, len(texts), 28, 28 + 8 * len(texts), 0, 0)
    with open(path, "wb") as out:
        out.write(header + tables[0] + tables[1] + data)


class Builder(unittest.TestCase):
    def test_access_and_command_keys_are_no_text(self):
        with tempfile.TemporaryDirectory() as sources:
            os.makedirs(os.path.join(sources, "pack"))
            with zipfile.ZipFile(os.path.join(sources, "pack", "lang.xpi"), "w") as pack:
                pack.writestr("a.properties", "save.label = Запиши файла\nsave.accesskey = З\n"
                                              "quit.commandkey = Й\nopen.key = О\n")
                pack.writestr("b.ftl", "menu-file =\n    .label = &Файл\n    .accesskey = Ф\n")
                pack.writestr("c.dtd", '<!ENTITY edit.label "Ре~дакция">\n<!ENTITY edit.accesskey "Р">\n')
            counts = make_lexicon.Counts(languages.LANGUAGES["bg"])
            counts.add("\n".join(languages.language_pack_lines(sources, "pack")))
        self.assertEqual(sorted(w.decode("cp1251") for w in counts.counts),
                         sorted(["запиши", "файла", "файл", "редакция"]))

    def test_words_known_from_the_counts_alone(self):
        listed = {f(w) for w in ("александър", "съм", "в", "пам'ять", "цього", "это")}
        counts = make_lexicon.Counts(languages.LANGUAGES["uk"])
        counts.add("Александар александар. В в. Я я. САЩ САЩ. Нечуто нечуто. Однократно. "
                   "Памяять памяять. Память память. Цого цого. Ето ето. Эйто эйто.")
        classes, extra = make_lexicon.admitted(listed, counts)
        cases = [
            ("александар", False),  # а for the listed ъ
            ("я", False),           # one letter, not listed
            ("в", True),            # one letter, listed
            ("сащ", False),         # capitals alone: an abbreviation
            ("нечуто", True),       # twice, no listed twin
            ("однократно", False),  # once
            ("памяять", True),
            ("память", False),      # the listed word without its apostrophe
            ("цого", False),        # without the soft sign
            ("ето", False),         # е for э
            ("эйто", True),
        ]
        for word, admitted in cases:
            self.assertEqual(f(word) in classes, admitted, word)
        self.assertEqual(extra, sum(1 for word, admitted in cases if admitted and f(word) not in listed))
        self.assertEqual(classes[f("в")], make_lexicon.frequency_class(2))
        self.assertEqual(classes[f("съм")], 0)

    def test_the_catalogues_underscores_mark_access_keys(self):
        with tempfile.TemporaryDirectory() as sources:
            os.makedirs(os.path.join(sources, "office", "sr", "LC_MESSAGES"))
            write_mo(os.path.join(sources, "office", "sr", "LC_MESSAGES", "a.mo"),
                     ["Са_чувај _документ", "FILE_NAME по_ље\nДру_ги ред", "_1 стр_"])
            counts = make_lexicon.Counts(languages.LANGUAGES["sr"])
            counts.add("\n".join(languages.message_catalogue_lines(sources, "office")))
        self.assertEqual(sorted(w.decode("cp1251") for w in counts.counts),
                         sorted(["сачувај", "документ", "поље", "други", "ред", "стр"]))

    def test_serbian_words_the_latin_writes_alike_are_twins(self):
        listed = {f(w) for w in ("ињекција", "коњ", "џеп")}
        counts = make_lexicon.Counts(languages.LANGUAGES["sr"])
        counts.add("инјекција инјекција конј конј коњи коњи наджак наджак")
        classes, _ = make_lexicon.admitted(listed, counts)
        for word, admitted in [("инјекција", False), ("конј", False), ("коњи", True), ("наджак", True)]:
            self.assertEqual(f(word) in classes, admitted, word)


class AffixForms(unittest.TestCase):
    def expanded(self, aff, dic):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in (("d.aff", aff), ("d.dic", dic)):
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(text)
            affix_forms.expand(os.path.join(folder, "d.dic"), os.path.join(folder, "d.aff"),
                               os.path.join(folder, "out.txt"))
            with open(os.path.join(folder, "out.txt"), encoding="utf-8") as forms:
                return sorted(set(forms.read().split()))

    AFF = ("SET UTF-8\nFLAG num\nKEY абв\n\n"
           "SFX 1 Y 3\nSFX 1 а е\nSFX 1 а ом [^ј]а\nSFX 1 0 ма\n\n"
           "SFX 12 N 1\nSFX 12 ти о ти\n\n"
           "PFX 101 Y 1\nPFX 101 0 не\n\nPFX 102 N 1\nPFX 102 0 нај\n")

    def test_numbered_flags_conditions_and_cross_products(self):
        cases = [
            ("жена/1", ["жена", "жене", "женом", "женама"]),
            ("наја/1", ["наја", "најама", "наје"]),              # [^ј]а: no -ом after ј
            ("жена/1,101", ["жена", "женама", "жене", "женом", "нежена", "нежене", "неженом", "неженама"]),
            ("жена/1,102", ["жена", "женама", "жене", "женом", "најжена"]),  # 102 does not combine
            ("видети/12,101", ["видети", "видео", "невидети"]),  # 12 does not combine with 101
            ("пут/12", ["пут"]),                                 # the strip is not there
            ("реч/77", ["реч"]),                                 # a flag no rule has
        ]
        for entry, forms in cases:
            self.assertEqual(self.expanded(self.AFF, "1\n" + entry + "\n"), sorted(forms), entry)

    def test_what_it_cannot_expand_is_refused_with_its_line(self):
        cases = [
            ("SET ISO8859-5\n", "d.aff:1: only UTF-8"),
            ("FLAG num\nSFX 1 Y 1\nSFX 1 0 а/2\n", "d.aff:3: an affix with flags of its own"),
            ("FLAG num\nCOMPOUNDFLAG 3\n", "d.aff:2: COMPOUNDFLAG is not read"),
            ("FLAG num\nNEEDAFFIX 4\n", "d.aff:2: NEEDAFFIX is not read"),
        ]
        for aff, message in cases:
            with self.assertRaises(affix_forms.Refused) as refused:
                self.expanded(aff, "1\nреч\n")
            self.assertIn(message, str(refused.exception))


if __name__ == "__main__":
    unittest.main()
