// tests/e2e/dictionary_test.cpp: Latin to Cyrillic with the dictionary option and the stand-in sibling.
#include "e2e_paths.h"
#include "e2e_support.h"
#include "screen_support.h"

#include "resources/resource_ids.h"
#include "tests/unit/test_support.h"

#include <cstdio>

namespace {

class Dictionary : public E2E {};

TEST_F(Dictionary, TheSpellerSessionIsOpenAroundTheCommandOnly) {
    StandInSibling sibling;
    ASSERT_TRUE(sibling.start());
    const std::string folder = scratchFolder("dictionary");
    StartOptions options;
    options.spellerLog = folder + "\\calls.log";
    Morvane morvane;
    ASSERT_TRUE(morvane.start(folder, options));
    ASSERT_TRUE(controlEnabled(morvane.window, CMD_USE_DICTIONARY)) << "the sibling runs";
    EXPECT_TRUE(dictionaryChecked(morvane.window)) << "the option is on by default";
    EXPECT_TRUE(readLines(options.spellerLog).empty()) << "no session before a command";

    putText("kashta");
    morvane.command(CMD_LAT_TO_CYR);
    EXPECT_EQ(utf8(clipboardText()), "къща") << "the spelling the speller accepts";
    const std::vector<std::string> calls = readLines(options.spellerLog);
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front().rfind("2 start", 0), 0u) << calls.front();
    EXPECT_EQ(calls[1].rfind("7 open-lexicon", 0), 0u) << calls[1];
    for (size_t i = 2; i + 2 < calls.size(); ++i)
        EXPECT_EQ(calls[i].rfind("4 check", 0), 0u) << calls[i];
    EXPECT_EQ(calls[calls.size() - 2], "15 close-lexicon -> 0");
    EXPECT_EQ(calls.back().rfind("5 end", 0), 0u) << calls.back();

    // Unchecked: the rules' own spelling, and no session.
    HWND balloon = waitForBalloon(morvane.window);
    dismissBalloon(balloon);
    std::remove(options.spellerLog.c_str());
    morvane.command(CMD_USE_DICTIONARY);
    EXPECT_FALSE(dictionaryChecked(morvane.window));
    putText("kashta");
    morvane.command(CMD_LAT_TO_CYR);
    EXPECT_EQ(utf8(clipboardText()), "каща");
    EXPECT_TRUE(readLines(options.spellerLog).empty());

    // Checked again, but the sibling has gone: no session either.
    dismissBalloon(waitForBalloon(morvane.window));
    morvane.command(CMD_USE_DICTIONARY);
    EXPECT_TRUE(dictionaryChecked(morvane.window));
    sibling.stop();
    putText("kashta");
    morvane.command(CMD_LAT_TO_CYR);
    EXPECT_EQ(utf8(clipboardText()), "каща");
    EXPECT_TRUE(readLines(options.spellerLog).empty());
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "UseDictionary"), "true");
}

// The stored option decides the check box while the sibling runs, and with it whether the speller is asked.
TEST_F(Dictionary, TheStoredOptionIsReadWhileTheSiblingRuns) {
    StandInSibling sibling;
    ASSERT_TRUE(sibling.start());
    const struct {
        const char* value;
        bool checked;
        const char* converted;
    } cases[] = {{"false", false, "каща"}, {"False", false, "каща"}, {"no", true, "къща"}};
    for (const auto& c : cases) {
        const std::string folder = scratchFolder("stored-dictionary");
        StartOptions options;
        options.tableFile = settings(std::string("UseDictionary=") + c.value + "\r\n");
        options.spellerLog = folder + "\\calls.log";
        Morvane morvane;
        ASSERT_TRUE(morvane.start(folder, options)) << c.value;
        EXPECT_TRUE(controlEnabled(morvane.window, CMD_USE_DICTIONARY)) << c.value;
        EXPECT_EQ(dictionaryChecked(morvane.window), c.checked) << c.value;
        putText("kashta");
        morvane.command(CMD_LAT_TO_CYR);
        EXPECT_EQ(utf8(clipboardText()), c.converted) << c.value;
        EXPECT_EQ(readLines(options.spellerLog).empty(), !c.checked)
            << "a speller session, UseDictionary=" << c.value;
        EXPECT_EQ(morvane.close(), 0);
        EXPECT_EQ(optionValue(morvane.tableFilePath(), "UseDictionary"), c.checked ? "true" : "false")
            << c.value;
    }
}

// MORVANE.LEX beside the program: the option works without the sibling, and the commonest spelling wins.
TEST_F(Dictionary, OurLexiconAloneChoosesTheCommonestSpellings) {
    const std::string folder = scratchFolder("lexicon-alone");
    StartOptions options;
    options.lexicon = builtLexicon();
    Morvane morvane;
    ASSERT_TRUE(morvane.start(folder, options));
    ASSERT_TRUE(controlEnabled(morvane.window, CMD_USE_DICTIONARY)) << "the lexicon is there";
    EXPECT_TRUE(dictionaryChecked(morvane.window)) << "the option is on by default";
    const struct {
        bool checked;
        const char* converted;
    } cases[] = {{true, "път, малък, съм, къща; Пъти ВЕДНЪЖ"}, {false, "пат, малак, сам, каща; Пати ВЕДНАЖ"}};
    for (const auto& c : cases) {
        if (dictionaryChecked(morvane.window) != c.checked)
            morvane.command(CMD_USE_DICTIONARY);
        putText("pat, malak, sam, kashta; Pati VEDNAZH");
        morvane.command(CMD_LAT_TO_CYR);
        EXPECT_EQ(utf8(clipboardText()), c.converted) << c.checked;
        dismissBalloon(waitForBalloon(morvane.window));
    }
    EXPECT_EQ(morvane.close(), 0);
}

// With the sibling running it decides which spellings are words, through its session as always; our
// lexicon ranks those it accepts (пат is a word to it as much as път).
TEST_F(Dictionary, TheSiblingDecidesAndOurLexiconRanks) {
    StandInSibling sibling;
    ASSERT_TRUE(sibling.start());
    const struct {
        bool lexicon;
        const char* converted;
    } cases[] = {{false, "пат сам къща"}, {true, "път съм къща"}};
    for (const auto& c : cases) {
        const std::string folder = scratchFolder("sibling-and-lexicon");
        StartOptions options;
        options.spellerLog = folder + "\\calls.log";
        options.lexicon = c.lexicon ? builtLexicon() : std::string();
        Morvane morvane;
        ASSERT_TRUE(morvane.start(folder, options)) << c.lexicon;
        putText("pat sam kashta");
        morvane.command(CMD_LAT_TO_CYR);
        EXPECT_EQ(utf8(clipboardText()), c.converted) << c.lexicon;
        const std::vector<std::string> calls = readLines(options.spellerLog);
        ASSERT_GE(calls.size(), 5u) << c.lexicon;
        EXPECT_EQ(calls.front().rfind("2 start", 0), 0u) << calls.front();
        EXPECT_EQ(calls[1].rfind("7 open-lexicon", 0), 0u) << calls[1];
        size_t accepted = 0;
        for (size_t i = 2; i + 2 < calls.size(); ++i) {
            EXPECT_EQ(calls[i].rfind("4 check", 0), 0u) << calls[i];
            accepted += calls[i].find("accepted") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(calls[calls.size() - 2], "15 close-lexicon -> 0");
        EXPECT_EQ(calls.back().rfind("5 end", 0), 0u) << calls.back();
        // The first accepted spelling ends a word's search; ranking asks on and finds both пат and път.
        EXPECT_EQ(accepted > 3, c.lexicon) << accepted << " accepted";
        EXPECT_EQ(morvane.close(), 0);
    }
}

// The tooltip says which dictionary is in use, or while the box is unticked which one would be and that
// it is off; without the lexicon it is the control's own text.
TEST_F(Dictionary, TheCheckBoxTooltipNamesTheDictionaryInUse) {
    const std::string own = "Use Bulgarian dictionary on conversion.";
    const struct {
        bool lexicon;
        bool siblingRuns;
        bool ticked;
        std::string tip;
    } cases[] = {
        {true, false, true, own + " In use: MORVANE.LEX."},
        {true, true, true, own + " In use: Gramora, ranked by MORVANE.LEX."},
        {true, false, false, own + " Off now. Ticked: MORVANE.LEX."},
        {true, true, false, own + " Off now. Ticked: Gramora, MORVANE.LEX."},
        {false, true, true, own},
    };
    for (const auto& c : cases) {
        StandInSibling sibling;
        if (c.siblingRuns) {
            ASSERT_TRUE(sibling.start());
        }
        StartOptions options;
        options.lexicon = c.lexicon ? builtLexicon() : std::string();
        if (!c.ticked)
            options.tableFile = settings("UseDictionary=false\r\n");
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder("dictionary-tip"), options));
        ASSERT_EQ(dictionaryChecked(morvane.window), c.ticked);
        putText("abc"); // as the toolbar's tooltips are tried: after a command
        morvane.command(CMD_CYR_TO_LAT);
        if (HWND balloon = waitForBalloon(morvane.window))
            dismissBalloon(balloon);
        Inspector inspector(morvane.window);
        ASSERT_TRUE(inspector.installed());
        const RECT box = controlRect(morvane.window, CMD_USE_DICTIONARY);
        ASSERT_TRUE(xdotool("mousemove " + std::to_string((box.left + box.right) / 2) + " " +
                            std::to_string((box.top + box.bottom) / 2) +
                            " sleep 0.05 mousemove_relative 1 0"));
        const std::string expected = std::to_string(CMD_USE_DICTIONARY) + "|" + c.tip;
        std::string shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = inspector.ask(INSPECT_TOOLTIP)) == expected; }, 8000))
            << "the tooltip says '" << shown << "', not '" << expected << "'";
        parkPointer();
        EXPECT_EQ(morvane.close(), 0);
    }
}

// Each table has its own dictionary: the check box names the table's language, and is disabled for a
// table without one (Macedonian names none; MORVANE-RU.LEX is not beside the program), the stored option
// kept meanwhile.
TEST_F(Dictionary, TheCheckBoxFollowsTheTablesDictionary) {
    const std::string folder = scratchFolder("table-dictionaries");
    writeFile(folder + "\\MORVANE-UK.LEX", readFile(MORVANE_LEXICON_UK_FILE));
    StartOptions options;
    options.lexicon = builtLexicon();
    Morvane morvane;
    ASSERT_TRUE(morvane.start(folder, options));
    const struct {
        const char* table;
        const char* label;
        bool enabled;
        const char* latin;
        const char* converted;
    } cases[] = {
        {"Ukrainian", "Use Ukrainian Dictionary", true, "faily", "файли"},
        {"Russian", "Use Russian Dictionary", false, "eto", "ето"},
        {"Macedonian", "Use Macedonian Dictionary", false, "zhito", "жито"},
        {"Bulgarian chat", "Use &Bulgarian Dictionary", true, "kyshta", "къща"},
        {"Ukrainian", "Use Ukrainian Dictionary", true, "faily", "файли"},
        {"Bulgarian", "Use &Bulgarian Dictionary", true, "kashta", "къща"},
    };
    HWND combo = GetDlgItem(morvane.window, IDC_TABLE_COMBO);
    for (const auto& c : cases) {
        const LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(c.table));
        ASSERT_NE(index, CB_ERR) << c.table;
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(morvane.window, WM_COMMAND, MAKEWPARAM(IDC_TABLE_COMBO, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        char label[100] = "";
        GetWindowTextA(GetDlgItem(morvane.window, CMD_USE_DICTIONARY), label, sizeof label);
        EXPECT_STREQ(label, c.label) << c.table;
        EXPECT_EQ(controlEnabled(morvane.window, CMD_USE_DICTIONARY), c.enabled) << c.table;
        EXPECT_EQ(dictionaryChecked(morvane.window), c.enabled) << c.table;
        putText(c.latin);
        morvane.command(CMD_LAT_TO_CYR);
        EXPECT_EQ(utf8(clipboardText()), c.converted) << c.table;
        if (HWND balloon = waitForBalloon(morvane.window))
            dismissBalloon(balloon);
    }
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "UseDictionary"), "true");
}

// A damaged lexicon is reported and left aside: the program runs as without it.
TEST_F(Dictionary, ADamagedLexiconIsReportedAndLeftAside) {
    const std::string lexicon = builtLexicon();
    ASSERT_GT(lexicon.size(), 1000u);
    StartOptions options;
    options.lexicon = lexicon.substr(0, lexicon.size() / 2);
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("damaged-lexicon"), options));
    HWND balloon = waitForBalloon(morvane.window);
    EXPECT_EQ(balloonText(balloon),
              "MORVANE.LEX is not used: the lexicon is truncated. The program runs on without it.");
    dismissBalloon(balloon);
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_USE_DICTIONARY)) << "no sibling and no lexicon";
    putText("kashta");
    morvane.command(CMD_LAT_TO_CYR);
    EXPECT_EQ(utf8(clipboardText()), "каща");
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
