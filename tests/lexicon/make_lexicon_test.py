#!/usr/bin/env python3
"""tests/lexicon/make_lexicon_test.py: what the lexicon builder counts, and which words it lets in."""
import os
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lexicon"))
import languages  # noqa: E402
import make_lexicon  # noqa: E402


def f(word):
    return make_lexicon.folded(word)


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


if __name__ == "__main__":
    unittest.main()
