#!/usr/bin/env python3
"""tests/shipped/dist_test.py: the release zip as scripts/dist-pack makes it from this build: one top folder
morvane-VERSION/ holding exactly the files a user needs, the texts with CRLF line ends, the licence and the
list of data sources as the repository has them, and the read-me naming the version.

usage: dist_test.py SOURCE_DIR VERSION MORVANE_EXE CONVERT_EXE LEXICON SCRATCH_DIR
"""
import os
import shutil
import subprocess
import sys
import unittest
import zipfile

SOURCE, VERSION, MORVANE, CONVERT, LEXICON, SCRATCH = sys.argv[1:7]
FILES = ["morvane.exe", "morvane-convert.exe", "MORVANE.INI", "MORVANE.LEX", "README-Windows.txt", "LICENSE.txt",
         "DATA-SOURCES.txt"]


def crlf(path):
    with open(path, "rb") as f:
        return f.read().replace(b"\n", b"\r\n")


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(SCRATCH, ignore_errors=True)
        os.makedirs(SCRATCH)
        cls.zip_path = os.path.join(SCRATCH, "release.zip")
        subprocess.run([os.path.join(SOURCE, "scripts", "dist-pack"), VERSION, cls.zip_path, MORVANE, CONVERT,
                        LEXICON], check=True)
        cls.zip = zipfile.ZipFile(cls.zip_path)

    def test_every_entry_lies_in_one_top_folder_named_for_the_version(self):
        top = "morvane-%s/" % VERSION
        names = self.zip.namelist()
        self.assertEqual(sorted(names), sorted([top] + [top + f for f in FILES]))

    def test_the_texts_are_the_repositorys_with_crlf(self):
        top = "morvane-%s/" % VERSION
        self.assertEqual(self.zip.read(top + "LICENSE.txt"), crlf(os.path.join(SOURCE, "LICENSE")))
        self.assertEqual(self.zip.read(top + "DATA-SOURCES.txt"), crlf(os.path.join(SOURCE, "DATA-SOURCES.txt")))
        with open(os.path.join(SOURCE, "data", "MORVANE.INI"), "rb") as f:
            self.assertEqual(self.zip.read(top + "MORVANE.INI"), f.read(), "the table file byte for byte")
        readme = self.zip.read(top + "README-Windows.txt")
        self.assertIn(("Morvane %s for Windows" % VERSION).encode(), readme)
        self.assertNotIn(b"@VERSION@", readme)
        self.assertNotIn(b"\n", readme.replace(b"\r\n", b""), "a line without CR")

    def test_both_programs_carry_their_manifest_and_version(self):
        top = "morvane-%s/" % VERSION
        for name in ("morvane.exe", "morvane-convert.exe"):
            program = self.zip.read(top + name)
            self.assertIn(b'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', program, name)
            self.assertIn(b"<dpiAware", program, name)
            # The version resource's strings are UTF-16, each value after its name and some padding.
            at = program.find("ProductVersion".encode("utf-16-le"))
            self.assertGreater(at, 0, name)
            self.assertIn((VERSION + "\0").encode("utf-16-le"), program[at:at + 48], name)

    def test_the_programs_carry_no_debugging_information(self):
        top = "morvane-%s/" % VERSION
        for name, built in (("morvane.exe", MORVANE), ("morvane-convert.exe", CONVERT)):
            self.assertLess(self.zip.getinfo(top + name).file_size, os.path.getsize(built), name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
