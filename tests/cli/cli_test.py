#!/usr/bin/env python3
"""tests/cli/cli_test.py: runs morvane-convert as a user does and checks its output, errors and exit codes.

usage: cli_test.py PROGRAM [EMULATOR]   (EMULATOR runs a Windows build, e.g. scripts/wine-run)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
EMULATOR = None
LEXICON = os.environ.get("MORVANE_LEXICON")  # the MORVANE.LEX the build made
VERSION = os.environ.get("MORVANE_VERSION", "").encode()  # the project's, from CMake
LEXICONS = {name: os.environ.get(variable) for name, variable in
            (("MORVANE.LEX", "MORVANE_LEXICON"), ("MORVANE-UK.LEX", "MORVANE_LEXICON_UK"),
             ("MORVANE-RU.LEX", "MORVANE_LEXICON_RU"), ("MORVANE-SR.LEX", "MORVANE_LEXICON_SR"))}

USAGE = b"usage: morvane-convert"


def ini(text):
    """A table file in code page 1251, as users save it."""
    return text.encode("cp1251")


def utf8_or_cp1251(line):
    """A line of a table file: UTF-8 in a table in UTF-8, code page 1251 elsewhere."""
    try:
        return line.decode()
    except UnicodeDecodeError:
        return line.decode("cp1251", errors="replace")


def reachable_by_others(path):
    """Whether a user who is neither the owner nor in the group can run the program at `path`."""
    if not os.stat(path).st_mode & 0o001:
        return False
    folder = os.path.dirname(path)
    while True:
        if not os.stat(folder).st_mode & 0o001:
            return False
        parent = os.path.dirname(folder)
        if parent == folder:
            return True
        folder = parent


class Cli(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="morvane-cli-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)
        return name

    def run_cli(self, *args, stdin=b"", preexec_fn=None):
        command = ([EMULATOR] if EMULATOR else []) + [PROGRAM] + list(args)
        # Files, not pipes: Wine's own service processes inherit the outputs and outlive the program.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(command, input=stdin, stdout=out, stderr=err, cwd=self.dir, timeout=120,
                                  preexec_fn=preexec_fn)
            out.seek(0)
            err.seek(0)
            return done.returncode, out.read(), err.read()

    def run_to(self, stdout, *args, stdin=b"", closed=False, preexec_fn=None):
        """Runs with standard output going to `stdout`, or closed; the exit status and standard error."""
        command = ([EMULATOR] if EMULATOR else []) + [PROGRAM] + list(args)
        if closed:
            command = ["sh", "-c", 'exec "$@" >&-', "sh"] + command
        with tempfile.TemporaryFile() as err:
            done = subprocess.run(command, input=stdin, stdout=stdout, stderr=err, cwd=self.dir, timeout=120,
                                  preexec_fn=preexec_fn)
            err.seek(0)
            return done.returncode, err.read()

    def expect_error(self, status, message, *args, stdin=b"", preexec_fn=None):
        code, out, err = self.run_cli(*args, stdin=stdin, preexec_fn=preexec_fn)
        self.assertEqual(code, status, err)
        self.assertEqual(out, b"")
        self.assertIn(b"morvane-convert: " + message.encode(), err)
        self.assertEqual(err.count(b"morvane-convert: "), 1 if status == 1 else 2 if USAGE in err else 1)
        if status == 2:
            self.assertIn(USAGE, err)

    # The default table file beside the program, and the official romanisation
    # (examples of the Bulgarian Transliteration Act of 2009 and of official place names).
    def test_default_tables_beside_the_program(self):
        text = "Република България, София и Търговище. ЩАСТИЕ!\nОтиде в IKEA.\n"
        code, out, err = self.run_cli("--to-latin", stdin=text.encode())
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out.decode(), "Republika Bulgaria, Sofia i Targovishte. SHTASTIE!\nOtide v ~IKEA~.\n")
        code, back, _ = self.run_cli("--to-cyrillic", "--table", "bulgarian", stdin=out)
        self.assertEqual(code, 0)
        # Without the dictionary ъ comes back as а, the most likely letter for "a".
        self.assertEqual(back.decode(), "Република България, София и Тарговище. ЩАСТИЕ!\nОтиде в IKEA.\n")

    # The shipped Ukrainian table: examples of Resolution No. 55 of the Cabinet of Ministers (2010).
    def test_ukrainian_table_writes_the_national_system(self):
        cases = [
            ("Згорани, Короп'є, Київ, Щербухи\n", "Zghorany, Koropie, Kyiv, Shcherbukhy\n"),
            ("Короп’є ЄНАКІЄВЕ Їжакевич\n", "Koropie YENAKIIEVE Yizhakevych\n"),
        ]
        for text, latin in cases:
            self.assertEqual(self.run_cli("--to-latin", "--table", "Ukrainian", stdin=text.encode()),
                             (0, latin.encode(), b""))
            self.assertEqual(self.run_cli("--to-latin", "--table", "Ukrainian", "--cp1251",
                                          stdin=text.encode("cp1251")), (0, latin.encode("cp1251"), b""))
        code, out, _ = self.run_cli("--to-cyrillic", "--table", "Ukrainian", stdin=b"Zghorany, Kyiv\n")
        self.assertEqual((code, out.decode()), (0, "Згорани, Київ\n"))
        # The modifier letter apostrophe, which code page 1251 lacks: inside a word the table drops it,
        # elsewhere it passes through in place.
        text = "Короп\u02bcє, Знам\u02bcянка, \u02bcКиїв\u02bc\n"
        self.assertEqual(self.run_cli("--to-latin", "--table", "Ukrainian", stdin=text.encode()),
                         (0, "Koropie, Znamianka, \u02bcKyiv\u02bc\n".encode(), b""))
        self.assertEqual(self.run_cli("--to-cyrillic", "--table", "Ukrainian", stdin=text.encode()),
                         (0, text.encode(), b""))

    def test_characters_outside_the_code_page_pass_through_in_place(self):
        # ѫ: a letter of old Bulgarian that the table has no rule for (ѝ, which this line held once,
        # has one now).
        text = "\ufeffщо ѫ каза ✓ → 😀 Ωμέγα дума\r\n"
        code, out, err = self.run_cli("--to-latin", stdin=text.encode())
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out.decode(), "\ufeffshto ѫ kaza ✓ → 😀 Ωμέγα duma\r\n")
        code, back, _ = self.run_cli("--to-cyrillic", stdin=out)
        self.assertEqual(back.decode(), text)

    def test_the_bulgarian_and_macedonian_tables_read_i_and_e_with_a_grave_and_still_code_page_text(self):
        text = "Дадох ѝ книгата, и\u0300 Ѝ. Сѐ е\u0300.\n"
        for table in ("Bulgarian", "Macedonian", "Bulgarian chat"):
            code, out, err = self.run_cli("--to-latin", "--table", table, stdin=text.encode())
            self.assertEqual((code, err), (0, b""), table)
            self.assertEqual(out.decode(), "Dadoh i knigata, i I. Se e.\n", table)
        # Only after и and е is the grave part of a letter: as a stress mark it stays, and comes back.
        stressed = "Ма\u0300са и\u0300 о\u0300.\n"
        code, out, _ = self.run_cli("--to-latin", stdin=stressed.encode())
        self.assertEqual((code, out.decode()), (0, "Ma\u0300sa i o\u0300.\n"))
        code, back, _ = self.run_cli("--to-cyrillic", stdin="Ma\u0300sa o\u0300.\n".encode())
        self.assertEqual((code, back.decode()), (0, "Ма\u0300са о\u0300.\n"))
        # In code page 1251, which holds neither letter, both ways convert as before; the control bytes
        # the table gave to them stay what they are.
        code, out, err = self.run_cli("--to-latin", "--cp1251", stdin="\x01ща\x05 \x1f".encode("cp1251"))
        self.assertEqual((code, out, err), (0, b"\x01shta\x05 \x1f", b""))
        code, out, err = self.run_cli("--to-cyrillic", "--cp1251", "--table", "Macedonian",
                                      stdin=b"\x02kjerka\x03")
        self.assertEqual((code, out, err), (0, "\x02ќерка\x03".encode("cp1251"), b""))

    def test_nul_bytes_stay_in_place(self):
        code, out, _ = self.run_cli("--to-latin", stdin="ща\0ще\0".encode())
        self.assertEqual((code, out), (0, b"shta\0shte\0"))
        code, out, _ = self.run_cli("--to-latin", "--cp1251", stdin="ща\0ще".encode("cp1251"))
        self.assertEqual((code, out), (0, b"shta\0shte"))

    # A text in code page 1251 with NULs and bytes 0x98 converts as the same text in UTF-8 does, 0x98 (which
    # the code page lacks) standing for a character outside it there: passages run on over a NUL, words end
    # at one, and every NUL and 0x98 comes back in its place.
    def test_nul_bytes_in_code_page_1251_convert_as_in_utf8(self):
        self.write("plain.ini", ini("[T:Common]\nа a\nя ya\nия^ ia\nx кс\n"))
        texts = ["ия\0ая\0ия", "x~ab\0cd~ я x", "~\0~", "\0~ab~\0", "Sofia\0Varna i\0Ruse я\0", "ab\0\x98cd и",
                 "\x98\0я~x\0\x98~", "~ab\0\x98cd я\0"]
        text = "\n".join(texts)
        in_cp1251 = b"\x98".join(piece.encode("cp1251") for piece in text.split("\x98"))
        in_utf8 = text.replace("\x98", "✓").encode()
        for args in (["--to-latin"], ["--to-cyrillic"], ["--to-latin", "--ini", "plain.ini"],
                     ["--to-cyrillic", "--ini", "plain.ini"]):
            code, out, err = self.run_cli(*args, "--cp1251", stdin=in_cp1251)
            self.assertEqual((code, err), (0, b""), args)
            code, utf8, err = self.run_cli(*args, stdin=in_utf8)
            self.assertEqual((code, err), (0, b""), args)
            self.assertEqual("✓".join(piece.decode("cp1251") for piece in out.split(b"\x98")).encode(), utf8, args)

    def test_cp1251_reads_and_writes_raw_bytes(self):
        data = "Щастие – „дума“\n".encode("cp1251") + b"\x98\xff"
        code, out, err = self.run_cli("--to-latin", "--cp1251", stdin=data)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out, "Shtastie – „duma“\n".encode("cp1251") + b"\x98ya")

    def test_files_one_after_the_other_and_an_error_in_the_second(self):
        self.write("a.txt", "първи\n".encode())
        self.write("b.txt", "втори\n".encode())
        code, out, _ = self.run_cli("--to-latin", "a.txt", "-", "b.txt", stdin="трети\n".encode())
        self.assertEqual((code, out), (0, b"parvi\ntreti\nvtori\n"))
        code, out, err = self.run_cli("--to-latin", "a.txt", "missing.txt")
        self.assertEqual(code, 1)
        self.assertEqual(out, b"parvi\n")
        self.assertIn(b"morvane-convert: cannot read missing.txt", err)

    def test_table_chosen_by_name_by_active_table_or_first(self):
        self.write("t.ini", ini("[Options]\nActiveTable=второ\n[Първо:Common]\nа a\n"
                                "[второ:Common]\nа 1\n[Трето:Common]\nа 3\n[Трето:Options]\nNonTransBoundingChar=|\n"))
        self.assertEqual(self.run_cli("--to-latin", "--ini", "t.ini", stdin="ааb".encode())[1], b"11b")
        self.assertEqual(self.run_cli("--to-latin", "--ini", "t.ini", "--table", "Трето",
                                      stdin="ааb".encode())[1], b"33|b|")
        self.assertEqual(self.run_cli("--to-latin", "--ini", "t.ini", "--table", "Трето", "--cp1251",
                                      stdin="ааb".encode("cp1251"))[1], b"33|b|")
        self.write("u.ini", ini("[Първо:Common]\nа a\n[второ:Common]\nа 1\n"))
        self.assertEqual(self.run_cli("--to-latin", "--ini", "u.ini", stdin="а".encode())[1], b"a")

    # A capitalised Latin word prefers a spelling the list holds only capitalised: a name.
    def test_a_capitalised_word_prefers_the_name_the_list_holds(self):
        self.write("names.txt", "Варна\t1\nвърна\t50\nпът\t5\nПът\t1\n".encode())
        code, out, err = self.run_cli("--to-cyrillic", "--dictionary", "names.txt", stdin=b"Varna varna VARNA Pat")
        self.assertEqual((code, err, out.decode()), (0, b"", "Варна върна ВЪРНА Път"))

    def test_dictionary_chooses_the_spelling_the_word_list_holds(self):
        self.write("words.txt", "българин\nСЪЩО\r\nдетски\n".encode())
        text = "Balgarin, SASHTO, detski i tsentar.\n".encode()
        code, out, err = self.run_cli("--to-cyrillic", "--dictionary", "words.txt", stdin=text)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out.decode(), "Българин, СЪЩО, детски и центар.\n")
        self.assertEqual(self.run_cli("--to-cyrillic", stdin=text)[1].decode(), "Балгарин, САЩО, децки и центар.\n")
        self.write("words1251.txt", "българин\n".encode("cp1251"))
        code, out, _ = self.run_cli("--to-cyrillic", "--cp1251", "--dictionary", "words1251.txt", stdin=b"balgarin")
        self.assertEqual((code, out), (0, "българин".encode("cp1251")))
        # Cyrillic to Latin has nothing to choose.
        self.assertEqual(self.run_cli("--to-latin", "--dictionary", "words.txt", stdin="ъ".encode())[1], b"a")

    def test_dictionary_with_counts_writes_the_commonest_spelling(self):
        text = "pat, sam; Sam i PAT.\n".encode()
        cases = [
            ("no counts: the first the list holds", "пат\nпът\nсам\nсъм\n", "пат, сам; Сам и ПАТ.\n"),
            ("counts", "пат\t1\nпът\t50\nсам\t9\r\nсъм\t8\n", "път, сам; Сам и ПЪТ.\n"),
            ("a word without a count was never counted", "пат\nпът\t0\nсъм\t2\nсам\n", "пат, съм; Съм и ПАТ.\n"),
        ]
        for what, words, expected in cases:
            self.write("counted.txt", words.encode())
            code, out, err = self.run_cli("--to-cyrillic", "--dictionary", "counted.txt", stdin=text)
            self.assertEqual((code, err, out.decode()), (0, b"", expected), what)
        self.write("bad-count.txt", "път\t12\nсъм\tmany\n".encode())
        self.expect_error(1, "bad-count.txt: line 2: the count after the tab is no number", "--to-cyrillic",
                          "--dictionary", "bad-count.txt")

    def test_chat_table_offers_every_chat_spelling_to_the_dictionary(self):
        words = "ще ща цвете моя любов журнал жаба къща път йога вечер хубаво"
        self.write("chat-words.txt", "\n".join(words.split()).encode())
        typed = "she sha tsvete moia moja ljubov liubov yubov jurnal jaba kashta kasha pyt put pat joga vecher xubavo"
        cases = [
            (None, "ше ша тсвете моия можа лжубов любов юбов журнал жаба каща каша път пут пат жога вечер хубаво"),
            ("chat-words.txt",
             "ще ща цвете моя моя любов любов юбов журнал жаба къща къща път път път йога вечер хубаво"),
        ]
        for dictionary, expected in cases:
            args = ["--to-cyrillic", "--table", "Bulgarian chat"] + (["--dictionary", dictionary] if dictionary else [])
            code, out, err = self.run_cli(*args, stdin=typed.encode())
            self.assertEqual((code, err, out.decode()), (0, b"", expected), dictionary)

    @unittest.skipUnless(LEXICON, "the build's MORVANE.LEX is not given")
    def test_dictionary_from_the_builds_lexicon(self):
        text = "pat, malak, sam, kashta; Pati VEDNAZH.\n".encode()
        code, out, err = self.run_cli("--to-cyrillic", "--dictionary", LEXICON, stdin=text)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out.decode(), "път, малък, съм, къща; Пъти ВЕДНЪЖ.\n")
        with open(LEXICON, "rb") as f:
            lexicon = f.read()
        damaged = bytearray(lexicon)
        damaged[len(damaged) // 2] ^= 0x20
        cases = [
            ("truncated.lex", lexicon[: len(lexicon) // 2], "truncated.lex: the lexicon is truncated"),
            ("damaged.lex", bytes(damaged), "damaged.lex: the lexicon is damaged"),
            ("future.lex", lexicon[:7] + b"9" + lexicon[8:], "future.lex: the lexicon is of a version"),
        ]
        for name, data, message in cases:
            self.write(name, data)
            self.expect_error(1, message, "--to-cyrillic", "--dictionary", name, stdin=text)

    # Each table names its own dictionary, a file beside the table file.
    def test_table_dictionary_is_the_file_beside_the_table_file(self):
        self.write("t.ini", ini("[T:Common]\nп p\nт t\nа a\nъ a\n[T:Options]\nDictionary=words.txt\n"
                                "[Far:Common]\nа a\n[Far:Options]\nDictionary=../words.txt\n"
                                "[None:Common]\nа a\n"))
        self.write("words.txt", "път\n".encode())
        code, out, err = self.run_cli("--to-cyrillic", "--ini", "t.ini", "--table", "T", "--table-dictionary",
                                      stdin=b"pat")
        self.assertEqual((code, err, out.decode()), (0, b"", "път"))
        for table in ("None", "Far"):
            self.expect_error(1, f'the table "{table}" has no dictionary', "--to-cyrillic", "--ini", "t.ini",
                              "--table", table, "--table-dictionary", stdin=b"pat")
        os.remove(os.path.join(self.dir, "words.txt"))
        self.expect_error(1, "cannot read the word list", "--to-cyrillic", "--ini", "t.ini", "--table", "T",
                          "--table-dictionary", stdin=b"pat")

    @unittest.skipUnless(all(LEXICONS.values()), "the build's lexicons are not given")
    def test_the_shipped_tables_use_their_languages_lexicons(self):
        shipped = os.path.join(os.path.dirname(PROGRAM), "MORVANE.INI")
        with open(shipped, "rb") as f:
            self.write("MORVANE.INI", f.read())
        for name, path in LEXICONS.items():
            shutil.copyfile(path, os.path.join(self.dir, name))
        cases = [
            ("Bulgarian", "pat, kashta", "път, къща"),
            ("Bulgarian chat", "pyt, kyshta", "път, къща"),
            ("Ukrainian", "faily", "файли"),
            ("Russian", "eto", "это"),
            # What the national and the passport systems leave out comes back through the dictionary: the
            # soft sign, the apostrophe, -ться; ъ, ья, and the common spellings beside the passport's.
            ("Ukrainian", "tsoho, mozhut, parol, pamiati, ziednannia, ziavytsia, Kyiv",
             "цього, можуть, пароль, пам'яті, з'єднання, з'явиться, Київ"),
            ("Russian", "byt, tolko, Otkryt, statia, Andrey, mayak, podieezd, Mikhail",
             "быть, только, Открыть, статья, Андрей, маяк, подъезд, Михаил"),
            # Where the Latin lj, nj, dž are two letters, and where they are the one letter.
            ("Serbian", "injekcija, nadživeti, Konjunkcija, INJEKCIJA, njiva, Ljubljana, džep, Nadživeo",
             "инјекција, надживети, Конјункција, ИНЈЕКЦИЈА, њива, Љубљана, џеп, Надживео"),
        ]
        for table, latin, cyrillic in cases:
            code, out, err = self.run_cli("--to-cyrillic", "--ini", "MORVANE.INI", "--table", table,
                                          "--table-dictionary", stdin=latin.encode())
            self.assertEqual((code, err, out.decode()), (0, b"", cyrillic), table)
        self.expect_error(1, 'the table "Macedonian" has no dictionary', "--to-cyrillic", "--ini", "MORVANE.INI",
                          "--table", "Macedonian", "--table-dictionary")

    def test_list_tables(self):
        self.write("t.ini", ini("[Options]\n[Първо:Common]\n[Second:Lat2Cyr]\n"))
        self.assertEqual(self.run_cli("--list-tables", "--ini", "t.ini"), (0, "Първо\nSecond\n".encode(), b""))
        code, out, _ = self.run_cli("--list-tables")
        self.assertEqual((code, out.split(b"\n")[0]), (0, b"Bulgarian"))

    def test_runtime_errors(self):
        self.write("empty.ini", ini("[Options]\nActiveTable=x\n"))
        self.write("bad.txt", b"ok \xe2\x82 no")
        self.expect_error(1, "cannot read the table file", "--to-latin", "--ini", "none.ini")
        self.expect_error(1, "no conversion tables in", "--to-latin", "--ini", "empty.ini")
        self.expect_error(1, "no conversion tables in", "--list-tables", "--ini", "empty.ini")
        self.expect_error(1, 'no table named "Greek"', "--to-latin", "--table", "Greek")
        self.expect_error(1, "bad.txt: invalid UTF-8 at byte offset 3", "--to-cyrillic", "bad.txt")
        self.expect_error(1, "standard input: invalid UTF-8 at byte offset 1", "--to-latin", stdin=b"a\xc0\xafb")
        self.expect_error(1, "cannot read nothing.txt", "--to-latin", "nothing.txt")
        # A table that writes the byte no character has cannot give the text back whole.
        self.write("odd.ini", b"[T:Common]\n\xe0 \x98\n")
        self.expect_error(1, "standard input: the table writes the byte 0x98", "--to-latin", "--ini", "odd.ini", stdin="а".encode())
        self.expect_error(1, "cannot read the word list none.txt", "--to-cyrillic", "--dictionary", "none.txt")
        # A directory opens as a file on Linux but gives no bytes: an error there too, not an empty list.
        os.mkdir(os.path.join(self.dir, "folder"))
        self.expect_error(1, "cannot read folder", "--to-latin", "folder")
        self.expect_error(1, "cannot read the word list folder", "--to-cyrillic", "--dictionary", "folder")
        self.expect_error(1, "bad.txt: invalid UTF-8 at byte offset 3", "--to-cyrillic", "--dictionary", "bad.txt")

    # A file that is no word list is refused after its first megabyte, not read whole; an empty file is
    # no lexicon (as the tool window finds) and no word list.
    def test_files_that_are_no_word_list(self):
        def sparse(name, start, size):
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(start)
                f.truncate(size)
            return name

        cases = [
            (sparse("nuls.txt", b"", 4 << 30), "nuls.txt: the file holds nothing but NUL bytes"),
            (sparse("few-nuls.txt", b"", 10), "few-nuls.txt: the file holds nothing but NUL bytes"),
            (sparse("one-line.txt", b"a" * (1 << 20), 4 << 30), "one-line.txt: no line ends in the file's first megabyte"),
            (sparse("empty.txt", b"", 0), "empty.txt: the file is empty"),
        ]
        for name, message in cases:
            self.expect_error(1, message, "--to-cyrillic", "--dictionary", name, stdin=b"pat")
        self.write("short.txt", b"\0\0\nkashta\n")
        self.assertEqual(self.run_cli("--to-cyrillic", "--dictionary", "short.txt", stdin=b"kashta")[0], 0)

    # The table check: findings in the form compilers use, a count on standard error, a clean shipped file.
    def test_check_names_each_finding_with_its_line(self):
        self.assertEqual(self.run_cli("--check"), (0, b"", b""))
        self.write("t.ini", ini("[T:Lat2Cyr]\nщ sht\n[T:Common]\nа a\nб\n[U:Common]\nа a\nа a\n"))
        code, out, err = self.run_cli("--check", "--ini", "t.ini")
        lines = out.decode().splitlines()
        self.assertEqual(code, 1, err)
        self.assertEqual(len(lines), 3, lines)
        self.assertTrue(lines[0].startswith("t.ini:2: warning: the columns look swapped"), lines)
        self.assertTrue(lines[1].startswith('t.ini:5: warning: a rule needs two words: "б" alone'), lines)
        self.assertTrue(lines[2].startswith("t.ini:8: warning: the same rule as line 7"), lines)
        self.assertEqual(err.replace(b"\r\n", b"\n"), b"morvane-convert: 3 warnings\n")
        code, out, err = self.run_cli("--check", "--ini", "t.ini", "--table", "u")
        self.assertEqual((code, out.decode().count("warning:"), err.strip()), (1, 1, b"morvane-convert: 1 warning"))
        self.expect_error(1, 'no table named "X"', "--check", "--ini", "t.ini", "--table", "X")
        self.expect_error(1, "cannot read the table file", "--check", "--ini", "none.ini")
        self.write("empty.ini", ini("[Options]\nLeft=1\n"))
        code, out, _ = self.run_cli("--check", "--ini", "empty.ini")
        self.assertEqual(code, 1)
        self.assertIn(b"empty.ini:1: warning: the file names no table", out)

    def test_a_table_in_utf8_converts_utf8_and_refuses_cp1251(self):
        table = ("[Sr:Options]\nEncoding=UTF-8\n[Sr:Common]\nа a\nђ đ\nк k\nљ lj\nу u\nб b\nв v\n"
                 "\xff x\n").encode()
        self.write("sr.ini", table.replace(b"\xc3\xbf", b"\xff"))
        code, out, err = self.run_cli("--to-latin", "--ini", "sr.ini", stdin="Љубав, ђак! ЉУБАВ".encode())
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(out.decode(), "Ljubav, đak! LJUBAV")
        code, out, _ = self.run_cli("--to-cyrillic", "--ini", "sr.ini", stdin="Ljubav, đak! LJUBAV".encode())
        self.assertEqual(out.decode(), "Љубав, ђак! ЉУБАВ")
        # An explanation shows the table's letters as they are, not the bytes they take.
        code, out, _ = self.run_cli("--to-latin", "--explain", "--ini", "sr.ini", stdin="ђак".encode())
        self.assertEqual(code, 0)
        self.assertIn("ђак → đak", out.decode())
        self.assertIn("ђ đ  sr.ini:5", out.decode())
        self.expect_error(1, 'the table "Sr" has letters beyond code page 1251: --cp1251 cannot convert with it',
                          "--to-latin", "--cp1251", "--ini", "sr.ini", stdin="а".encode("cp1251"))
        # A table in UTF-8 of the code page's letters alone is the same table as in the code page.
        self.write("cp.ini", "[Cp:Options]\nEncoding=UTF-8\n[Cp:Common]\nа a\nљ lj\n".encode())
        code, out, _ = self.run_cli("--to-latin", "--cp1251", "--ini", "cp.ini", stdin="Љаб".encode("cp1251"))
        self.assertEqual((code, out), (0, "Ljaб".encode("cp1251")))
        code, out, err = self.run_cli("--check", "--ini", "sr.ini")
        self.assertEqual(code, 1, err)
        self.assertEqual(out.decode().splitlines(), ["sr.ini:11: warning: the rule is not valid UTF-8, as the "
                                                     "table's Encoding says it is: it is not read"])

    def test_the_check_quotes_a_table_in_utf8_as_utf8(self):
        # What a finding quotes is the table's own letters, of its rules (stored in codes of their own)
        # and of its lines (UTF-8) alike, and its bounding character is one character of UTF-8.
        self.write("u.ini", "[T:Options]\nEncoding=UTF-8\nNonTransBoundingChar=«\n[T:Cyr2Lat]\nčа x\nč\n"
                            "[T:Lat2Cyr]\nb б\n".encode() + ini("[C:Options]\nNonTransBoundingChar=~~\n"
                                                                 "[C:Common]\nа a\n"))
        code, out, _ = self.run_cli("--check", "--ini", "u.ini")
        self.assertEqual(code, 1)
        self.assertEqual(out.decode().splitlines(), [
            'u.ini:5: warning: the key "čа" holds "č", which no Cyrillic word holds: the rule never applies',
            'u.ini:6: warning: a rule needs two words: "č" alone is not read',
            "u.ini:10: warning: NonTransBoundingChar=~~: only its first character counts"])

    def steps_name_their_lines(self, explanation):
        """Every rule an explanation shows stands on the line of MORVANE.INI it names."""
        with open(os.path.join(os.path.dirname(PROGRAM), "MORVANE.INI"), "rb") as f:
            lines = [utf8_or_cp1251(line) for line in f.read().splitlines()]  # its tables in UTF-8 too
        steps = [line.split() for line in explanation.splitlines() if "MORVANE.INI:" in line]
        self.assertTrue(steps)
        for key, target, place in steps:
            words = lines[int(place.split(":")[1]) - 1].split()[:2]
            self.assertIn(words, ([key, target], [target, key]), place)

    def test_explain_tells_the_choices_the_conversion_makes(self):
        text = "Щастие, България и IKEA ЖАБА!"
        _, converted, _ = self.run_cli("--to-latin", stdin=text.encode())
        code, out, err = self.run_cli("--explain", "--to-latin", stdin=text.encode())
        self.assertEqual((code, err), (0, b""))
        told = [line.split(" → ") for line in out.decode().splitlines() if " → " in line]
        self.assertEqual([source for source, _ in told], ["Щастие", "България", "и", "IKEA", "ЖАБА"])
        self.assertEqual(" ".join(result for _, result in told),
                         converted.decode().replace(",", "").replace("!", ""))
        self.assertIn("case: capitalised", out.decode())
        self.assertIn("a Latin passage", out.decode())
        self.steps_name_their_lines(out.decode())

    # A word list compares words in any case of every letter the table reads, not of А-я alone.
    def test_word_lists_fold_every_letter_of_the_table(self):
        self.write("uk.txt", "Їжак\nЛІЇ\n".encode())
        code, out, err = self.run_cli("--to-cyrillic", "--table", "Ukrainian", "--dictionary", "uk.txt",
                                      stdin=b"lii LII")
        self.assertEqual((code, err, out.decode()), (0, b"", "лії ЛІЇ"))
        code, out, _ = self.run_cli("--explain", "--to-cyrillic", "--table", "Ukrainian", "--dictionary", "uk.txt",
                                    stdin=b"Yizhak")
        self.assertEqual(code, 0)
        self.assertIn("їжак  a word", out.decode())

    def test_a_word_list_reads_a_table_in_utf8_in_its_own_letters(self):
        # Ѣ and ѣ lie beyond the code page: the list's БѢЛ is the word бѣл of the table, in either case.
        self.write("old.ini", "[O:Options]\nEncoding=UTF-8\n[O:Common]\nб b\nл l\n[O:Lat2Cyr]\ne е\ne ѣ\n".encode())
        self.write("old.txt", "БѢЛ\n".encode())
        code, out, err = self.run_cli("--to-cyrillic", "--ini", "old.ini", "--dictionary", "old.txt",
                                      stdin=b"bel Bel BEL bele")
        self.assertEqual((code, err, out.decode()), (0, b"", "бѣл Бѣл БѢЛ беле"))

    def test_explain_tells_every_spelling_the_dictionary_was_asked_about(self):
        self.write("words.txt", "къща\nкаша\n".encode())
        code, out, err = self.run_cli("--explain", "--to-cyrillic", "--dictionary", "words.txt",
                                      stdin=b"Kashta kasha")
        self.assertEqual((code, err), (0, b""))
        text = out.decode()
        self.assertIn("Kashta → Къща", text)
        self.assertLess(text.index("каща  not a word"), text.index("къща  a word"))
        self.assertIn("chosen: Къща, the first spelling the dictionary accepts", text)
        self.assertIn('default spelling "каща"', text)
        self.steps_name_their_lines(text)
        _, converted, _ = self.run_cli("--to-cyrillic", "--dictionary", "words.txt", stdin=b"Kashta kasha")
        self.assertEqual(converted.decode(), "Къща каша")

    # "Bulgarian chat" holds a spelling against its word when the table writes it otherwise: й is y there.
    def test_a_spelling_the_table_writes_otherwise_counts_lower_and_explain_says_so(self):
        self.write("counts.txt", "които\t10\nкойто\t15\n".encode())
        args = ["--to-cyrillic", "--table", "Bulgarian chat", "--dictionary", "counts.txt"]
        code, out, err = self.run_cli(*args, stdin=b"koito koyto")
        self.assertEqual((code, err, out.decode()), (0, b"", "които който"))
        code, out, _ = self.run_cli("--explain", *args, stdin=b"koito")
        text = out.decode()
        self.assertIn("който  a word, frequency class 63, 47 as spelt (the table writes it otherwise)", text)
        self.assertIn("chosen: които, the first accepted spelling of the highest frequency class (54), a spelling "
                      "the table writes otherwise counted 16 lower", text)

    # What --explain says was chosen is what the conversion writes, and the default spelling only when
    # it is: at the bound of the spellings tried too, where the best accepted so far is written.
    @unittest.skipUnless(LEXICON, "the build's MORVANE.LEX is not given")
    def test_explain_names_the_spelling_written(self):
        for table, word in (("Bulgarian chat", "denatsionalizirashtiyat"), ("Bulgarian", "kashta"),
                            ("Bulgarian chat", "xubavo")):
            args = ["--to-cyrillic", "--table", table, "--dictionary", LEXICON]
            code, written, err = self.run_cli(*args, stdin=word.encode())
            self.assertEqual((code, err), (0, b""), word)
            code, out, err = self.run_cli("--explain", *args, stdin=word.encode())
            self.assertEqual((code, err), (0, b""), word)
            text = out.decode()
            chosen = [line for line in text.splitlines() if line.startswith("  chosen: ")]
            self.assertEqual(len(chosen), 1, text[-2000:])
            self.assertTrue(chosen[0].startswith("  chosen: " + written.decode() + ", "), (chosen, written.decode()))
            default = text.split('default spelling "', 1)[1].split('"', 1)[0]
            if chosen[0].endswith("the default spelling"):
                self.assertEqual(default, written.decode(), chosen)

    # The README's sample of --explain is what the program prints: its shown lines, in order, each run of
    # them unbroken where the sample shows no "...".
    @unittest.skipUnless(LEXICON, "the build's MORVANE.LEX is not given")
    def test_the_readmes_explain_sample_is_what_the_program_prints(self):
        readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        start = text.index("$ echo kashta | build/host/cli/morvane-convert --explain")
        block = text[start:text.index("```", start)].splitlines()
        command = block[0].split("|", 1)
        stdin = command[0].split(" ", 2)[2].strip() + "\n"
        args = [LEXICON if a == "build/host/lexicon/MORVANE.LEX" else a for a in command[1].split()[1:]]
        code, out, err = self.run_cli(*args, stdin=stdin.encode())
        self.assertEqual((code, err), (0, b""))
        printed = out.decode().splitlines()
        runs, run = [], []
        for line in block[1:]:
            if line.strip() == "...":
                runs.append(run)
                run = []
            elif line:
                run.append(line)
        runs.append(run)
        at = 0
        for run in runs:
            found = next((i for i in range(at, len(printed) - len(run) + 1) if printed[i:i + len(run)] == run), None)
            self.assertIsNotNone(found, (run, printed[:20]))
            at = found + len(run)

    # --explain with --cp1251 writes all of its report in code page 1251.
    def test_explain_in_code_page_1251_is_code_page_1251_throughout(self):
        for mode, text in (("--to-latin", "Щастие и IKEA"), ("--to-cyrillic", "Shtastie ~x~")):
            code, out, err = self.run_cli("--explain", mode, "--cp1251", stdin=text.encode("cp1251"))
            self.assertEqual((code, err), (0, b""), mode)
            self.assertNotIn(b"\xe2", out, mode)  # no UTF-8 sequence of any character
            self.assertIn(text.split()[0].encode("cp1251") + b" -> ", out, mode)

    # A word with thousands of spellings is told with its first hundred candidates and how many more.
    def test_explain_is_bounded_per_word(self):
        self.write("words.txt", "дума\n".encode())
        word = "shshshshshshshsh"  # thousands of spellings, every one tried
        code, out, err = self.run_cli("--explain", "--to-cyrillic", "--table", "Bulgarian chat", "--dictionary",
                                      "words.txt", stdin=word.encode())
        self.assertEqual((code, err), (0, b""))
        lines = out.decode().splitlines()
        numbered = [line for line in lines if line.startswith("    ") and line.split(".")[0].strip().isdigit()]
        self.assertEqual(len(numbered), 100)
        more = [line for line in lines if line.startswith("    ... and ")]
        self.assertEqual(len(more), 1, lines[-5:])
        self.assertGreater(int(more[0].split()[2]), 0)
        self.assertIn("  chosen: шшшшшшшш, no candidate is a word: the default spelling", lines)

    # Nothing of the table file reaches the terminal raw: control characters are shown escaped.
    def test_control_characters_of_the_table_file_are_shown_escaped(self):
        self.write("c.ini", b"[T\x1b[31m:Common]\n\xe0 a\n[U:Common]\n\xe0\x07\n")
        code, out, _ = self.run_cli("--list-tables", "--ini", "c.ini")
        self.assertEqual((code, out), (0, b"T\\x1B[31m\nU\n"))
        code, out, _ = self.run_cli("--check", "--ini", "c.ini")
        self.assertEqual(code, 1)
        self.assertFalse([b for b in out if b < 0x20 and b != 0x0A], out)
        self.assertIn(b"\\x07", out)

    # A word list that cannot be read is refused in either direction, though only one asks it.
    def test_an_unreadable_dictionary_is_refused_in_either_direction(self):
        os.mkdir(os.path.join(self.dir, "folder"))
        for mode in ("--to-latin", "--to-cyrillic"):
            self.expect_error(1, "cannot read the word list folder: not a regular file", mode, "--dictionary",
                              "folder", stdin="а".encode())
            self.expect_error(1, "cannot read the word list none.txt", mode, "--dictionary", "none.txt")

    def expect_write_error(self, run, what):
        code, err = run()
        self.assertEqual(code, 1, (what, err))
        self.assertIn(b"morvane-convert: cannot write the output: ", err, what)
        self.assertEqual(err.count(b"morvane-convert: "), 1, (what, err))

    # Output that cannot be written is an error, however little of it there is and whichever mode wrote it.
    def test_a_failed_write_is_an_error(self):
        self.write("t.ini", ini("[T:Common]\nа a\n"))
        modes = (["--to-latin"], ["--to-latin", "--cp1251"], ["--list-tables", "--ini", "t.ini"], ["--help"],
                 ["--version"])
        text = "България\n".encode()
        for args in modes:
            self.expect_write_error(lambda: self.run_to(None, *args, stdin=text, closed=True), ("closed", args))
            if os.path.exists("/dev/full"):
                with open("/dev/full", "wb") as full:
                    self.expect_write_error(lambda: self.run_to(full, *args, stdin=text), ("full", args))
            if not EMULATOR:
                # SIGPIPE ignored, as some shells and services start programs, and the reader gone
                # before the program starts, so that its every write meets a pipe without one.
                reader, writer = os.pipe()
                os.close(reader)
                gone = subprocess.Popen([PROGRAM] + args, stdin=subprocess.PIPE, stdout=writer,
                                        stderr=subprocess.PIPE, cwd=self.dir,
                                        preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
                os.close(writer)
                _, err = gone.communicate(text, timeout=120)
                self.expect_write_error(lambda: (gone.returncode, err), ("reader gone", args))

    # Only regular files are read as a table file or a word list: a device or a pipe would be read for
    # ever, and a folder gives nothing. Each refusal names the file and why.
    def test_table_files_and_word_lists_are_regular_files(self):
        os.mkdir(os.path.join(self.dir, "folder"))
        cases = [
            ("the table file", "folder", ["--to-latin", "--ini", "folder"]),
            ("the word list", "folder", ["--to-cyrillic", "--dictionary", "folder"]),
        ]
        if not EMULATOR:
            os.mkfifo(os.path.join(self.dir, "fifo"))
            cases += [
                ("the table file", "/dev/zero", ["--to-latin", "--ini", "/dev/zero"]),
                ("the table file", "/dev/urandom", ["--list-tables", "--ini", "/dev/urandom"]),
                ("the table file", "fifo", ["--to-latin", "--ini", "fifo"]),
                ("the word list", "/dev/zero", ["--to-cyrillic", "--dictionary", "/dev/zero"]),
                ("the word list", "fifo", ["--to-cyrillic", "--dictionary", "fifo"]),
            ]
        for kind, name, args in cases:
            self.expect_error(1, "cannot read " + kind, *args)
            self.assertIn(name.encode() + b": not a regular file", self.run_cli(*args)[2], args)

    def test_a_table_file_that_cannot_be_opened_says_why(self):
        # Windows keeps no Unix permissions, and root reads any file: as root the program is started as
        # "nobody", who may enter the folder but not read the file.
        if EMULATOR:
            self.skipTest("the file's permissions do not hold under Wine")
        self.write("locked.ini", ini("[T:Common]\nа a\n"))
        os.chmod(os.path.join(self.dir, "locked.ini"), 0)
        as_nobody = None
        if os.geteuid() == 0:
            if not reachable_by_others(PROGRAM):
                self.skipTest("the program is out of reach of an unprivileged user")
            os.chmod(self.dir, 0o755)

            def as_nobody():
                os.setgroups([])
                os.setgid(65534)
                os.setuid(65534)

        args = ["--to-latin", "--ini", "locked.ini"]
        self.expect_error(1, "cannot read the table file", *args, preexec_fn=as_nobody)
        self.assertIn(b"locked.ini: Permission denied", self.run_cli(*args, preexec_fn=as_nobody)[2])

    # Out of memory is an error that names what it was for, not an abort (the host, under a limit).
    # On Windows, files past the 32-bit address space, which the runtime too must survive. The text is
    # converted in pieces, so that a text of any size converts, in a 32-bit process too, and only what
    # is read whole can run out.
    def test_running_out_of_memory_is_an_error(self):
        import resource
        limit = 600 << 20
        size = 3 << 30 if EMULATOR else 1 << 30

        def limited():
            if not EMULATOR:
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        def sparse(name, start, size):
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(start)
                f.truncate(size)
            return name

        def run(args, stdin, out):
            with tempfile.TemporaryFile() as err:
                done = subprocess.run(([EMULATOR] if EMULATOR else []) + [PROGRAM] + args, stdin=stdin,
                                      stdout=out, stderr=err, cwd=self.dir, timeout=300, preexec_fn=limited)
                err.seek(0)
                return done.returncode, err.read()

        # 768 MiB of "а ": more than the limit, and more than a 32-bit converter could hold whole.
        big = "big.txt"
        with open(os.path.join(self.dir, big), "wb") as f:
            for _ in range(1 << 8):
                f.write("а ".encode() * (1 << 20))
        inputs = [(["--to-latin"], b"a a ", 1 << 29)]
        if not EMULATOR:  # Wine takes half a minute for each
            inputs += [(["--to-latin", big], b"a a ", 1 << 29),
                       (["--to-latin", "--cp1251", big], b"R\xb0 R", 3 << 28)]
        for args, start, written in inputs:
            with open(os.path.join(self.dir, big), "rb") as stdin, tempfile.TemporaryFile() as out:
                code, message = run(args, stdin, out)
                out.seek(0)
                self.assertEqual((code, message, out.read(4), os.fstat(out.fileno()).st_size),
                                 (0, b"", start, written), args)
        os.remove(os.path.join(self.dir, big))
        # A word list of lines is read whole; one without a line end in its first megabyte is refused.
        words = sparse("words.txt", b"a\n", size)
        table = sparse("big.ini", ini("[T:Common]\nа a\n[T:Options]\n"), size)
        cases = [(["--to-cyrillic", "--dictionary", words], "the word list words.txt")]
        # Under a limit the table file's lines run out of memory; in 2 GB they fit. So do the findings of
        # the check, one for each of ten million lines that the tables themselves skip, after the load.
        if not EMULATOR:
            cases.append((["--to-latin", "--ini", table], "the table file"))
            self.write("lines.ini", ini("[T:Common]\nа a\n" + "б\n" * 10_000_000))
            cases.append((["--check", "--ini", "lines.ini"], "the check of the table file"))
        for args, what in cases:
            code, message = run(args, subprocess.DEVNULL, subprocess.DEVNULL)
            self.assertEqual(code, 1, (args, message))
            self.assertIn(b"morvane-convert: not enough memory for " + what.encode(), message, args)
            self.assertEqual(message.count(b"morvane-convert: "), 1, (args, message))

    # A refused file writes nothing, however long: a file longer than a piece is read twice, checked
    # first. A pipe cannot be read twice: it is converted as it comes, and the first fault stops it, what
    # is written before it kept and the message naming the offset.
    def test_a_refused_file_writes_nothing_and_a_pipe_stops_at_the_fault(self):
        prose = "Щеше и юг, ".encode() * 100000  # more than a piece, and no а for the table below
        self.write("held.ini", b"[T:Common]\n\xe0 \x98\n\xf9 sht\n")
        cases = [
            ([], prose + b"\xc0\xaf" + prose, "invalid UTF-8 at byte offset %d" % len(prose)),
            (["--ini", "held.ini"], prose + "😀".encode() + prose, "the table writes the byte 0x98"),
        ]
        for args, text, message in cases:
            self.write("in.txt", text)
            self.write("before.txt", text[:len(prose)])
            _, before, _ = self.run_cli("--to-latin", *args, "before.txt")
            self.expect_error(1, "in.txt: " + message, "--to-latin", *args, "in.txt")
            self.assertNotIn(b"is not written", self.run_cli("--to-latin", *args, "in.txt")[2])
            # Standard input that is a file is a file.
            with open(os.path.join(self.dir, "in.txt"), "rb") as stdin, tempfile.TemporaryFile() as out, \
                    tempfile.TemporaryFile() as err:
                done = subprocess.run(([EMULATOR] if EMULATOR else []) + [PROGRAM, "--to-latin"] + args,
                                      stdin=stdin, stdout=out, stderr=err, cwd=self.dir, timeout=120)
                err.seek(0)
                told = err.read()
                self.assertEqual((done.returncode, os.fstat(out.fileno()).st_size), (1, 0), told)
                self.assertIn(b"morvane-convert: standard input: " + message.encode(), told)
            code, out, err = self.run_cli("--to-latin", *args, stdin=text)
            self.assertEqual(code, 1, err)
            self.assertIn(b"morvane-convert: standard input: " + message.encode(), err)
            self.assertTrue(out and before.startswith(out), (len(out), len(before)))
            if "0x98" in message:
                # Named: the offset from which nothing is written, the end of what is.
                offset = int(err.split(b"from byte offset ")[1].split()[0])
                self.assertEqual(out, self.run_cli("--to-latin", *args, stdin=text[:offset])[1])

    # A table that brackets with the held place and writes it too would give a character's place to
    # another with equal counts: that is the error of a table that writes the byte, not a text.
    def test_a_table_that_moves_held_places_is_an_error(self):
        cases = [
            ("both", b"[T:Lat2Cyr]\nx \x98\n[T:Options]\nNonTransBoundingChar=\x98\n", "--to-cyrillic"),
            ("writes it", b"[T:Lat2Cyr]\nx \x98\n", "--to-cyrillic"),
            ("brackets with it", b"[T:Common]\n\xe0 a\n[T:Options]\nNonTransBoundingChar=\x98\n", "--to-latin"),
        ]
        for what, table, mode in cases:
            self.write("held.ini", table)
            self.expect_error(1, "standard input: the table writes the byte 0x98", mode, "--ini", "held.ini",
                              stdin="x😀y".encode())
            # Without a character set aside, and without Latin to bracket, the table does no harm.
            calm = "а" if mode == "--to-latin" else "z"
            self.assertEqual(self.run_cli(mode, "--ini", "held.ini", stdin=calm.encode())[0], 0, what)

    def test_usage_errors(self):
        for args in ([], ["--to-latin", "--ini", ""], ["--list-tables", "--ini", ""], ["--to-latin", "--to-cyrillic"], ["--to-latin", "--bogus"], ["--to-latin", "--table"],
                     ["--list-tables", "file.txt"], ["--list-tables", "--cp1251"], ["--list-tables", "--dictionary", "w"], ["--to-cyrillic", "--dictionary"], ["--version", "--ini", "x"],
                     ["--ini", "x.ini"], ["--explain"], ["--explain", "--check"], ["--check", "--cp1251"],
                     ["--check", "--dictionary", "w"], ["--check", "file.txt"], ["--list-tables", "--table", "T"],
                     ["--to-cyrillic", "--dictionary", "w", "--table-dictionary"], ["--check", "--table-dictionary"]):
            code, out, err = self.run_cli(*args)
            self.assertEqual(code, 2, args)
            self.assertEqual(out, b"", args)
            self.assertTrue(err.startswith(b"morvane-convert: "), (args, err))
            self.assertIn(USAGE, err, args)

    # The manners of command-line tools: -h, --help anywhere, --name=value, an unknown option named.
    def test_command_line_manners(self):
        self.write("t.ini", ini("[Options]\n[T:Common]\nа a\n[U:Common]\nа u\n"))
        self.write("words.txt", "ъ\n".encode())
        for args in (["-h"], ["--to-latin", "--help"], ["--help", "--bogus"], ["--ini", "t.ini", "-h", "a.txt"],
                     ["--to-latin", "--to-cyrillic", "--help"]):
            code, out, err = self.run_cli(*args)
            self.assertEqual((code, err), (0, b""), args)
            self.assertIn(USAGE, out, args)
        cases = [
            (["--to-latin", "--ini=t.ini", "--table=U"], "а", "u"),
            (["--to-latin", "--ini=t.ini", "--table", "U"], "а", "u"),
            (["--to-cyrillic", "--dictionary=words.txt"], "a", "ъ"),
        ]
        for args, text, expected in cases:
            self.assertEqual(self.run_cli(*args, stdin=text.encode()), (0, expected.encode(), b""), args)
        usage = [
            (["--to-latin", "--frobnicate"], "unknown option --frobnicate"),
            (["--frobnicate", "--to-latin"], "unknown option --frobnicate"),
            (["--check", "--frobnicate=1"], "unknown option --frobnicate=1"),
            (["--to-latin", "-x"], "unknown option -x"),
            (["--to-latin", "--cp1251=yes"], "--cp1251 takes no value"),
            (["--to-latin", "--ini="], "--ini needs a path"),
            (["--to-cyrillic", "--dictionary", ""], "--dictionary needs a path"),
            (["--to-cyrillic", "--dictionary="], "--dictionary needs a path"),
        ]
        for args, message in usage:
            code, out, err = self.run_cli(*args)
            self.assertEqual((code, out), (2, b""), args)
            err = err.replace(b"\r\n", b"\n")
            self.assertTrue(err.startswith(b"morvane-convert: " + message.encode() + b"\n"), (args, err))
            self.assertIn(USAGE, err, args)
        # Text that is no UTF-8 says how single-byte text is read.
        self.expect_error(1, "standard input: invalid UTF-8 at byte offset 0 (--cp1251 reads single-byte text)",
                          "--to-latin", stdin="Тест".encode("cp1251"))

    # As cat does: a file that cannot be read is told, the others are converted, and the run fails.
    def test_a_missing_file_among_several_is_told_and_the_others_converted(self):
        self.write("a.txt", "първи\n".encode())
        self.write("b.txt", "втори\n".encode())
        os.mkdir(os.path.join(self.dir, "folder"))
        for args in (["a.txt", "missing.txt", "b.txt"], ["missing.txt", "a.txt", "folder", "b.txt"]):
            code, out, err = self.run_cli("--to-latin", *args)
            self.assertEqual((code, out), (1, b"parvi\nvtori\n"), (args, err))
            unread = [name for name in args if name not in ("a.txt", "b.txt")]
            told = [line for line in err.decode().splitlines() if line.startswith("morvane-convert: ")]
            self.assertEqual(len(told), len(unread), (args, err))
            for name, line in zip(unread, told):
                self.assertTrue(line.startswith("morvane-convert: cannot read " + name + ": "), (args, err))

    # A Windows console is read and written as characters, whatever its code page. Under Wine a terminal
    # stands for the console, and Ctrl+D ends the input there as Ctrl+Z does on Windows.
    def test_a_console_is_read_and_written_as_characters(self):
        if not EMULATOR:
            self.skipTest("only a Windows program has a console")
        import pty
        import select
        import time
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(self.dir)
            os.execv(EMULATOR, [EMULATOR, PROGRAM, "--to-latin"])
        shown = b""
        started = time.time()
        deadline = started + 90
        typed = False
        try:
            while time.time() < deadline:
                # Typed once the console has had time to take the terminal over from the line discipline.
                if not typed and time.time() > started + 8:
                    os.write(fd, "Тест щастие\r".encode())
                    time.sleep(1)
                    os.write(fd, b"\x04\r")
                    typed = True
                ready, _, _ = select.select([fd], [], [], 0.5)
                if not ready:
                    continue
                try:
                    data = os.read(fd, 4096)
                except OSError:
                    break  # the program is gone
                if not data:
                    break
                shown += data
        finally:
            if time.time() >= deadline:
                os.kill(pid, signal.SIGKILL)
            _, status = os.waitpid(pid, 0)
            os.close(fd)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0, shown)
        self.assertIn(b"Test shtastie", shown)

    def test_help_and_version(self):
        code, out, _ = self.run_cli("--help")
        self.assertEqual(code, 0)
        self.assertIn(USAGE, out)
        self.assertEqual(self.run_cli("--version"), (0, b"morvane-convert " + VERSION + b"\n", b""))

    def test_relative_table_file_names_its_own_directory(self):
        # The bounding character comes from the same file as the rules, not from a file elsewhere.
        self.write("MORVANE.INI", ini("[T:Common]\nа a\n[T:Options]\nNonTransBoundingChar=|\n"))
        self.assertEqual(self.run_cli("--to-latin", "--ini", "MORVANE.INI", stdin="а b".encode())[1], b"a |b|")


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1])
    EMULATOR = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None
    unittest.main(argv=[sys.argv[0], "-v"])
