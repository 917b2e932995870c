#!/usr/bin/env python3
"""include_layers_test.py: the include check on small trees made for it, each with one fault or none."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_layers  # noqa: E402


def tree(files):
    """A folder holding the files (path: text); the caller removes it."""
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
    return root


def inc(*paths):
    return "".join(f'#include "{path}"\n' for path in paths)


BASE = {
    "platform/heap.h": "#include <cstddef>\n",
    "platform/host/heap.cpp": inc("platform/heap.h"),
    "engine/buffer.h": inc("platform/heap.h"),
    "engine/buffer.cpp": inc("engine/buffer.h", "engine/rules.h"),
    "engine/rules.h": "",
    "tables/table.h": inc("engine/buffer.h"),
    "ui/window.h": "",
    "ui/window.cpp": inc("ui/window.h", "tables/table.h", "resources/ids.h"),
    "resources/ids.h": "",
    "resources/app.rc": inc("ids.h"),
    "tests/unit/window_test.cpp": inc("ui/window.h", "tables/table.h"),
}


class IncludeLayers(unittest.TestCase):
    def faults(self, changes):
        files = dict(BASE)
        files.update(changes)
        with tree(files) as root:
            return include_layers.check(root)

    def test_a_tree_within_the_layers_passes(self):
        self.assertEqual(self.faults({}), [])

    def test_faults_are_found_and_named(self):
        cases = [
            ("a loop of two headers", {"engine/rules.h": inc("engine/buffer.h")},
             "include loop among 2 files (engine/buffer, engine/rules)"),
            ("a loop through sources and the headers of their names",
             {"tables/a.h": "", "tables/a.cpp": inc("tables/b.h"), "tables/b.h": "",
              "tables/b.cpp": inc("tables/a.h")},
             "include loop among 2 files (tables/a, tables/b)"),
            ("a loop of three", {"engine/x.h": inc("engine/y.h"), "engine/y.h": inc("engine/z.h"),
                                 "engine/z.h": inc("engine/x.h")},
             "engine/x -> engine/y -> engine/z -> engine/x"),
            ("a lower folder including a higher one", {"engine/rules.h": inc("tables/table.h")},
             "engine/rules.h:1: includes tables/table.h: engine/ may not include tables/"),
            ("the platform including the engine", {"platform/heap.h": inc("engine/rules.h")},
             "platform/ may not include engine/"),
            ("a peer including a peer", {"lexicon/words.h": inc("tables/table.h")},
             "lexicon/ may not include tables/"),
            ("the command line including the tool window", {"cli/main.cpp": inc("ui/window.h")},
             "cli/ may not include ui/"),
            ("the clipboard including the command line", {"clipboard/offer.cpp": inc("cli/main.h"), "cli/main.h": ""},
             "clipboard/ may not include cli/"),
            ("the resources including the tool window", {"resources/ids.h": inc("ui/window.h")},
             "resources/ may not include ui/"),
            ("a folder without a layer", {"extra/thing.cpp": inc("engine/rules.h")},
             "extra/thing.cpp: the folder extra has no place in the layers"),
        ]
        for what, changes, expected in cases:
            with self.subTest(what):
                found = self.faults(changes)
                self.assertTrue(any(expected in fault for fault in found), f"{expected!r} not in {found}")

    def test_an_include_beside_the_file_and_the_unknown_ones_resolve_as_they_should(self):
        # "ids.h" beside resources/app.rc is resources/ids.h; a quoted system header is not ours.
        self.assertEqual(self.faults({"resources/app.rc": inc("ids.h", "windows.h")}), [])
        self.assertEqual(self.faults({"tables/table.h": inc("buffer.h")}), [], "no tables/buffer.h: not ours")
        found = self.faults({"tables/table.h": inc("buffer.h"), "tables/buffer.h": inc("table.h")})
        self.assertTrue(any("tables/buffer, tables/table" in fault for fault in found), found)


if __name__ == "__main__":
    unittest.main()
