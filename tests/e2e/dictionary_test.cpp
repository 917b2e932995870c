// tests/e2e/dictionary_test.cpp: Latin to Cyrillic with the dictionary option and the stand-in sibling.
#include "e2e_support.h"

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

} // namespace
