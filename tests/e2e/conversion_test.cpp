// tests/e2e/conversion_test.cpp: both conversions and Undo on the real clipboard, single-byte and Unicode.
#include "e2e_support.h"

#include "resources/resource_ids.h"
#include "tests/unit/test_support.h"

#include <cstdlib>

namespace {

class Conversion : public E2E {};

// The notice that a conversion shows, read and dismissed so that the next one can show.
std::string takeNotice(HWND tool) {
    HWND balloon = waitForBalloon(tool);
    if (!balloon)
        return "(no balloon)";
    const std::string text = balloonText(balloon);
    dismissBalloon(balloon);
    return text;
}

const char kConverted[] = "The text was converted successfully!";
const char kEmpty[] = "Clipboard is empty!";
const char kHeldPlace[] =
    "The table writes the byte 0x98, which no character has: the text is left as it was.";

// A text a Unicode program copied, converted by a command and undone.
struct UnicodeCase {
    UINT command;
    std::wstring before;
    std::wstring after;
};

// The conversion gives `after`, placed as Unicode again, and Undo gives back `before`, as Unicode too.
void expectConvertedAndUndone(Morvane& morvane, const UnicodeCase& c) {
    putUnicode(c.before);
    ASSERT_EQ(clipboardFormats().at(0), static_cast<UINT>(CF_UNICODETEXT));
    morvane.command(c.command);
    EXPECT_EQ(takeNotice(morvane.window), kConverted) << utf8Of(c.before);
    EXPECT_EQ(utf8Of(clipboardUnicode()), utf8Of(c.after));
    EXPECT_EQ(clipboardFormats().at(0), static_cast<UINT>(CF_UNICODETEXT)) << "placed as Unicode";
    morvane.command(CMD_UNDO);
    EXPECT_EQ(utf8Of(clipboardUnicode()), utf8Of(c.before)) << "Undo";
    EXPECT_EQ(clipboardFormats().at(0), static_cast<UINT>(CF_UNICODETEXT));
}

TEST_F(Conversion, SingleByteTextBothWaysWithOneLevelOfUndo) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("single-byte")));
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_UNDO)) << "no undo copy at start";

    // Away from the screen's edges, which the balloon would be pushed back from.
    SetWindowPos(morvane.window, nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const std::string before = cp1251("Щастие и ща в България.");
    putText(before);
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(clipboardText(), "Shtastie i shta v Bulgaria.");
    EXPECT_EQ(clipboardFormats().at(0), static_cast<UINT>(CF_TEXT)) << "the result goes back as it came";
    // The notice: centred 5 pixels below the tool window.
    HWND balloon = waitForBalloon(morvane.window);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloonText(balloon), kConverted);
    const RECT tool = windowRect(morvane.window), notice = windowRect(balloon);
    EXPECT_EQ(notice.top, tool.bottom + 5);
    EXPECT_LE(std::abs((notice.left + notice.right) - (tool.left + tool.right)), 2);
    dismissBalloon(balloon);
    EXPECT_TRUE(controlEnabled(morvane.window, CMD_UNDO));

    morvane.command(CMD_LAT_TO_CYR); // a second conversion: Undo goes back to before it only
    EXPECT_EQ(utf8(clipboardText()), "Щастие и ща в България.");
    takeNotice(morvane.window);
    morvane.command(CMD_UNDO);
    EXPECT_EQ(clipboardText(), "Shtastie i shta v Bulgaria.");
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_UNDO));
    EXPECT_EQ(currentBalloon(morvane.window), nullptr) << "Undo shows nothing";

    // Undo puts back the text from before the conversion even over text copied since.
    putText(before);
    morvane.command(CMD_CYR_TO_LAT);
    takeNotice(morvane.window);
    putText("copied meanwhile");
    morvane.command(CMD_UNDO);
    EXPECT_EQ(utf8(clipboardText()), utf8(before));
    EXPECT_EQ(morvane.close(), 0);
}

// Text that a Unicode program copied: what code page 1251 cannot hold keeps its place, and Undo brings
// back every character.
TEST_F(Conversion, CharactersOutsideTheCodePageSurviveConversionAndUndo) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("unicode")));
    const UnicodeCase cases[] = {
        // ѫ, an old Bulgarian letter, has no rule; ѝ has one to Latin (both its forms), none back.
        {CMD_CYR_TO_LAT, wide("що ѫ каза ✓ → 😀 Ωμέγα дума\r\n"), wide("shto ѫ kaza ✓ → 😀 Ωμέγα duma\r\n")},
        {CMD_CYR_TO_LAT, wide("Дадох ѝ книгата, и\u0300 Ѝ."), wide("Dadoh i knigata, i I.")},
        {CMD_LAT_TO_CYR, wide("shto ѝ kaza ✓ 😀 duma"), wide("що ѝ каза ✓ 😀 дума")},
        // A combining stress mark splits the word, and keeps its place.
        {CMD_CYR_TO_LAT, wide("«Ще» — ударе\u0301ние"), wide("«Shte» — udare\u0301nie")},
        // A lone surrogate is no character, but it is the user's: it stays as it stands.
        {CMD_CYR_TO_LAT, std::wstring(L"ща ") + wchar_t(0xD800) + L" щ" + wchar_t(0xDC00),
         std::wstring(L"shta ") + wchar_t(0xD800) + L" sht" + wchar_t(0xDC00)},
    };
    for (const UnicodeCase& c : cases)
        expectConvertedAndUndone(morvane, c);
    EXPECT_EQ(morvane.close(), 0);
}

// Single-byte text through a table in UTF-8: the Serbian table writes č ć, which no single byte holds,
// so its result goes back as Unicode (a program that reads single bytes gets the system's code page
// form of it) and Undo gives back the bytes; its way back writes in the code page and stays single-byte.
// The control byte that such a table gave to a letter of its own is still the text's.
TEST_F(Conversion, SingleByteTextThroughATableInUtf8LosesNothing) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("serbian"), withSettings("ActiveTable=Serbian\r\n")));
    ASSERT_EQ(comboText(morvane.window), "Serbian");
    const std::string before = cp1251("Чачак и Ћуприја") + "\x01";
    putText(before);
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(takeNotice(morvane.window), kConverted);
    EXPECT_EQ(utf8Of(clipboardUnicode()), "Čačak i Ćuprija\x01");
    EXPECT_EQ(clipboardFormats().at(0), static_cast<UINT>(CF_UNICODETEXT)) << "placed as Unicode";
    morvane.command(CMD_UNDO);
    EXPECT_EQ(clipboardText(), before) << "Undo";
    EXPECT_EQ(clipboardFormats().at(0), static_cast<UINT>(CF_TEXT));
    putText("Beograd\x01");
    morvane.command(CMD_LAT_TO_CYR);
    EXPECT_EQ(takeNotice(morvane.window), kConverted);
    EXPECT_EQ(clipboardText(), cp1251("Београд") + "\x01");
    EXPECT_EQ(clipboardFormats().at(0), static_cast<UINT>(CF_TEXT)) << "the result goes back as it came";
}

// Ukrainian text that a Unicode program copied, with the modifier letter apostrophe that the code page
// lacks: the shipped Ukrainian table converts it both ways, and Undo brings back every character.
TEST_F(Conversion, UkrainianTextFromAUnicodeProgramConvertsAndUndoes) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("ukrainian"), withSettings("ActiveTable=Ukrainian\r\n")));
    ASSERT_EQ(comboText(morvane.window), "Ukrainian");
    const UnicodeCase cases[] = {
        {CMD_CYR_TO_LAT, wide("Згорани, Короп") + L"\x02BC" + wide("є, Київ, Щербухи ✓\r\n"),
         wide("Zghorany, Koropie, Kyiv, Shcherbukhy ✓\r\n")},
        {CMD_CYR_TO_LAT, wide("ЗНАМ’ЯНКА, Ґорґани, «Їжакевич» і ") + L"\x02BC" + wide("Єнакієве"),
         wide("ZNAMIANKA, Gorgany, «Yizhakevych» i ") + L"\x02BC" + wide("Yenakiieve")},
        {CMD_LAT_TO_CYR, wide("Zghorany, Kyiv ✓ Короп") + L"\x02BC" + wide("є"),
         wide("Згорани, Київ ✓ Короп") + L"\x02BC" + wide("є")},
    };
    for (const UnicodeCase& c : cases)
        expectConvertedAndUndone(morvane, c);
    // The same letters copied as single-byte text, with the code page's own apostrophes.
    const std::string before = cp1251("Короп'є, Знам’янка, ЇЖАК, ґанок");
    putText(before);
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(takeNotice(morvane.window), kConverted);
    EXPECT_EQ(clipboardText(), "Koropie, Znamianka, YIZHAK, ganok");
    morvane.command(CMD_UNDO);
    EXPECT_EQ(utf8(clipboardText()), utf8(before)) << "Undo";
    EXPECT_EQ(morvane.close(), 0);
}

// A conversion that cannot be done leaves the clipboard and the undo copy as they were.
TEST_F(Conversion, FailuresWarnAndLoseNothing) {
    Morvane morvane;
    StartOptions options;
    // The second table writes the byte that holds the place of a character code page 1251 lacks, so a
    // Unicode text cannot come back from it.
    options.tableFile = cp1251("[Plain:Common]\r\nщ sht\r\nа a\r\n[Broken:Common]\r\nщ ") + "\x98\r\n";
    ASSERT_TRUE(morvane.start(scratchFolder("failures"), options));
    EXPECT_EQ(takeNotice(morvane.window), "MORVANE.INI: 2 warnings, first at line 5") << "told at start";

    emptyClipboard();
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(takeNotice(morvane.window), kEmpty);
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_UNDO));

    putText(cp1251("ща"));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(takeNotice(morvane.window), kConverted);
    EXPECT_EQ(clipboardText(), "shta");

    // Only a picture: the warning, and Undo still goes back to before the last conversion.
    putBlock(CF_DIB, std::string(40, '\0'));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(takeNotice(morvane.window), kEmpty);
    EXPECT_TRUE(controlEnabled(morvane.window, CMD_UNDO));
    morvane.command(CMD_UNDO);
    EXPECT_EQ(clipboardText(), cp1251("ща"));

    // Text found but not convertible: the clipboard keeps it, and it is the undo copy now.
    putText("shta");
    morvane.command(CMD_LAT_TO_CYR);
    takeNotice(morvane.window);
    SendMessageA(GetDlgItem(morvane.window, IDC_TABLE_COMBO), CB_SETCURSEL, 1, 0);
    const std::wstring text = wide("ща ✓");
    putUnicode(text);
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(takeNotice(morvane.window), kHeldPlace);
    EXPECT_EQ(utf8Of(clipboardUnicode()), utf8Of(text));
    EXPECT_TRUE(controlEnabled(morvane.window, CMD_UNDO)) << "kept from the conversion before";
    putText("copied meanwhile");
    morvane.command(CMD_UNDO);
    EXPECT_EQ(utf8Of(clipboardUnicode()), utf8Of(text));
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_UNDO));
    EXPECT_EQ(morvane.close(), 0);
}

// A table that brackets its passages with the byte that holds a place, and writes it too, would give a
// character's place to another: refused as the command-line converter refuses it, the text kept.
TEST_F(Conversion, ATableThatMovesHeldPlacesIsRefusedAndSaysSo) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = "[Odd:Lat2Cyr]\r\nq \x98\r\n[Odd:Options]\r\nNonTransBoundingChar=\x98\r\n";
    ASSERT_TRUE(morvane.start(scratchFolder("held-place"), options));
    EXPECT_EQ(takeNotice(morvane.window), "MORVANE.INI: 2 warnings, first at line 2") << "told at start";
    const std::wstring text = wide("😀a😀qq");
    putUnicode(text);
    morvane.command(CMD_LAT_TO_CYR);
    EXPECT_EQ(takeNotice(morvane.window), kHeldPlace);
    EXPECT_EQ(utf8Of(clipboardUnicode()), utf8Of(text));
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_UNDO));
    EXPECT_EQ(morvane.close(), 0);
}

// Under a Western code page Windows would make "?" of every Cyrillic letter of text copied as Unicode.
TEST_F(Conversion, WesternCodePageStillConvertsCyrillic) {
    Morvane morvane;
    StartOptions options;
    options.westernCodePage = true;
    ASSERT_TRUE(morvane.start(scratchFolder("western"), options));

    putUnicode(wide("Щастие ✓ и България"));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(utf8Of(clipboardUnicode()), "Shtastie ✓ i Bulgaria");
    takeNotice(morvane.window);
    putUnicode(wide("Sofia ✓"));
    morvane.command(CMD_LAT_TO_CYR);
    EXPECT_EQ(utf8Of(clipboardUnicode()), "София ✓");
    takeNotice(morvane.window);

    // Single bytes are code page 1251 whatever the system's own.
    putText(cp1251("ща"));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(clipboardText(), "shta");
    EXPECT_EQ(morvane.close(), 0);
}

// A conversion reads the table file again when it was saved since, and converts with the table that
// the combo box shows.
TEST_F(Conversion, UsesTheShownTableAndTheSavedFile) {
    const std::string folder = scratchFolder("tables");
    const std::string first = cp1251("[One:Common]\r\nщ X\r\n[Two:Common]\r\nщ Y\r\n");
    Morvane morvane;
    StartOptions options;
    options.tableFile = first;
    ASSERT_TRUE(morvane.start(folder, options));

    putText(cp1251("щ"));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(clipboardText(), "x");
    takeNotice(morvane.window);

    SendMessageA(GetDlgItem(morvane.window, IDC_TABLE_COMBO), CB_SETCURSEL, 1, 0);
    putText(cp1251("щ"));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(clipboardText(), "y") << "the table shown in the combo box";
    takeNotice(morvane.window);

    // Saved with a later time: the second table is now "Three", at the same place in the list.
    writeFile(morvane.tableFilePath(), cp1251("[One:Common]\r\nщ X\r\n[Three:Common]\r\nщ Z\r\n"));
    setWriteTimeFromNow(morvane.tableFilePath(), 10);
    putText(cp1251("щ"));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(clipboardText(), "z");
    EXPECT_EQ(comboText(morvane.window), "Three");
    takeNotice(morvane.window);
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "ActiveTable"), "Three");
}

} // namespace
