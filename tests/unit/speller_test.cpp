// tests/unit/speller_test.cpp: the speller session against our stand-in library and its Bulgarian lexicon.
//
// The stand-in writes one line per call to the file VOKAB_STANDIN_LOG names and fails the steps that
// VOKAB_STANDIN_FAIL names, so each case checks what the library was asked, in which order, and what the
// session left behind. The sibling product's window is a test window with its title.
#include "speller/speller_session.h"

#include "platform/profile.h"
#include "platform/test_windows.h"
#include "speller/test_access.h"
#include "standin_paths.h"
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;

const std::string START = "2 start [00 2d 1f 1e 00 97 00 00 00 00 00] -> 0";
const std::string CLOSE_LEXICON = "15 close-lexicon -> 0";
const std::string END_NORMAL = "5 end 0 -> 0";
const std::string END_AFTER_FAILED_OPEN = "5 end 1 -> 0";
const int ASKED_TO_FAIL = 0x0100; // the stand-in's status for a failure a test asked for
const int NO_LEXICON = 0x0203;    // its status for a lexicon file it cannot use

// The host's putenv keeps the very text it is given, so every text here lives as long as the program.
void setEnvironment(const std::string& name, const std::string& value) {
    const std::string assignment = name + "=" + value;
    char* text = new char[assignment.size() + 1];
    std::memcpy(text, assignment.c_str(), assignment.size() + 1);
    putenv(text);
}

void failStandInSteps(const char* steps) { setEnvironment("VOKAB_STANDIN_FAIL", steps); }

void setDirectory(const std::string& directory) {
    ASSERT_TRUE(writeProfileString("Gramora", "GramoraDir", directory.c_str(), "ostrel.ini"));
}

void removeDirectorySetting() { writeProfileString("Gramora", "GramoraDir", nullptr, "ostrel.ini"); }

Lines readLines(const char* path) {
    Lines lines;
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

Lines loggedCalls() { return readLines(STANDIN_LOG); }

void clearLog() { std::remove(STANDIN_LOG); }

std::string openLexiconCall(const std::string& directory, int status) {
    return "7 open-lexicon \"" + directory + "\\vokab.lex\" \"\" 0 0 1026 -> " + std::to_string(status);
}

std::string checkCall(const std::string& word, const std::string& outcome) {
    return "4 check 1 [" + std::to_string(word.size()) + " 1 0 2 null] \"" + word + "\" -> " + outcome;
}

bool check(const std::string& word) {
    return SpellerSession::checkWord(reinterpret_cast<const unsigned char*>(word.data()),
                                     static_cast<int32_t>(word.size()));
}

// The stand-in's folder, spelled with "\." steps (and one "\nolexicon\.." to even out the parity) until
// the value is exactly `length` bytes long; it still names the same folder.
std::string paddedDirectory(size_t length) {
    std::string directory = STANDIN_DIR;
    if ((length - directory.size()) % 2 != 0)
        directory += "\\nolexicon\\..";
    while (directory.size() < length)
        directory += "\\.";
    return directory;
}

// The settings file and the stand-in's log and failures, fresh for every case and cleared after it.
class SpellerSettings : public testing::Test {
protected:
    void SetUp() override {
        clearLog();
        setEnvironment("VOKAB_STANDIN_LOG", STANDIN_LOG);
        failStandInSteps("");
        removeDirectorySetting();
    }
    void TearDown() override {
        SpellerSession::close();
        removeDirectorySetting();
        failStandInSteps("");
    }
};

// ... with the sibling product running and its directory set to the stand-in's folder.
class Speller : public SpellerSettings {
protected:
    void SetUp() override {
        SpellerSettings::SetUp();
        sibling = createTestWindow("Gramora");
        if (!sibling)
            GTEST_SKIP() << "no top-level window can be made here (under Wine: no display)";
        setDirectory(STANDIN_DIR);
    }
    void TearDown() override {
        SpellerSettings::TearDown();
        destroyTestWindow(sibling);
    }
    TestWindow sibling = nullptr;
};
} // namespace

TEST_F(SpellerSettings, LibraryDirectoryEndsInOneBackslashAndMustFit) {
    struct Case {
        const char* value; // null: no setting at all
        uint32_t size;
        bool read;
        const char* directory;
    };
    const Case cases[] = {
        {"C:\\Gramora", 260, true, "C:\\Gramora\\"},
        {"C:\\Gramora\\", 260, true, "C:\\Gramora\\"},
        {"C:\\Gramora", 12, true, "C:\\Gramora\\"}, // the backslash and the NUL just fit
        {"C:\\Gramora", 11, false, ""},
        {"C:\\Gramora\\", 13, true, "C:\\Gramora\\"},
        {"C:\\Gramora\\", 12, false, ""}, // it fills the buffer: it may have been cut short
        {"", 260, false, ""},
        {nullptr, 260, false, ""},
    };
    for (const Case& c : cases) {
        if (c.value)
            setDirectory(c.value);
        else
            removeDirectorySetting();
        char buffer[300]; // room to see a byte written past `size`
        std::memset(buffer, 'x', sizeof buffer);
        const std::string label = std::string(c.value ? c.value : "(none)") + " in " + std::to_string(c.size);
        EXPECT_EQ(SpellerSession::readLibraryDirectory(buffer, c.size), c.read) << label;
        if (c.read) {
            EXPECT_STREQ(buffer, c.directory) << label;
        }
        EXPECT_EQ(buffer[c.size], 'x') << label << ": written past the buffer";
    }
}

TEST_F(SpellerSettings, SiblingRunsWhileItsWindowExists) {
    EXPECT_FALSE(SpellerSession::isSiblingRunning());
    TestWindow other = createTestWindow("Gramora 2");
    TestWindow window = createTestWindow("Gramora");
    if (!window)
        GTEST_SKIP() << "no top-level window can be made here (under Wine: no display)";
    EXPECT_TRUE(SpellerSession::isSiblingRunning());
    destroyTestWindow(window);
    EXPECT_FALSE(SpellerSession::isSiblingRunning()) << "only the exact title counts";
    destroyTestWindow(other);
}

TEST_F(Speller, OpenChecksCloseInTheLibrarysOrder) {
    for (const std::string& directory : {std::string(STANDIN_DIR), std::string(STANDIN_DIR) + "\\"}) {
        clearLog();
        setDirectory(directory);
        ASSERT_TRUE(SpellerSession::open()) << directory;
        EXPECT_TRUE(SpellerSessionTestAccess::libraryLoaded());
        EXPECT_TRUE(check(cp1251("щастие")));
        EXPECT_TRUE(SpellerSession::close());
        EXPECT_FALSE(SpellerSessionTestAccess::libraryLoaded());
        EXPECT_FALSE(SpellerSession::close()) << "a second close finds no session";

        const Lines expected = {START, openLexiconCall(STANDIN_DIR, 0),
                                checkCall(cp1251("щастие"), "0 accepted"), CLOSE_LEXICON, END_NORMAL};
        EXPECT_EQ(loggedCalls(), expected) << directory;
    }
}

TEST_F(Speller, FailedOpenUndoesItsStepsAndLeavesNothingLoaded) {
    struct Case {
        const char* situation;
        std::function<void()> arrange;
        Lines calls;
    };
    const Case cases[] = {
        {"the sibling is not running",
         [this] {
             destroyTestWindow(sibling);
             sibling = nullptr;
         },
         {}},
        {"no directory setting", [] { removeDirectorySetting(); }, {}},
        {"an empty directory setting", [] { setDirectory(""); }, {}},
        {"no library in the directory", [] { setDirectory(STANDIN_SCRATCH_DIR); }, {}},
        {"a library file that does not load", [] { setDirectory(STANDIN_BROKEN_DIR); }, {}},
        {"a library without ordinal 3", [] { setDirectory(STANDIN_LACKING3_DIR); }, {}},
        {"the session start fails",
         [] { failStandInSteps("start"); },
         {"2 start [00 2d 1f 1e 00 97 00 00 00 00 00] -> " + std::to_string(ASKED_TO_FAIL)}},
        {"no lexicon beside the library",
         [] { setDirectory(STANDIN_NOLEXICON_DIR); },
         {START, openLexiconCall(STANDIN_NOLEXICON_DIR, NO_LEXICON), END_AFTER_FAILED_OPEN}},
        {"the lexicon open fails",
         [] { failStandInSteps("lexicon"); },
         {START, openLexiconCall(STANDIN_DIR, ASKED_TO_FAIL), END_AFTER_FAILED_OPEN}},
    };
    for (const Case& c : cases) {
        clearLog();
        c.arrange();
        EXPECT_FALSE(SpellerSession::open()) << c.situation;
        EXPECT_FALSE(SpellerSessionTestAccess::libraryLoaded()) << c.situation;
        EXPECT_FALSE(check(cp1251("щастие"))) << c.situation;
        EXPECT_FALSE(SpellerSession::close()) << c.situation;
        EXPECT_EQ(loggedCalls(), c.calls) << c.situation;

        // Nothing is stuck: with everything in order again, a session opens.
        if (!sibling)
            sibling = createTestWindow("Gramora");
        failStandInSteps("");
        setDirectory(STANDIN_DIR);
        EXPECT_TRUE(SpellerSession::open()) << "after " << c.situation;
        EXPECT_TRUE(SpellerSession::close());
    }
}

TEST_F(Speller, ChecksBulgarianWordsInAnyCase) {
    std::ifstream lexicon(STANDIN_LEXICON, std::ios::binary);
    std::string line;
    std::string firstWord;
    std::string lastWord;
    ASSERT_TRUE(std::getline(lexicon, line)) << "the lexicon's first line";
    while (std::getline(lexicon, line)) {
        if (firstWord.empty())
            firstWord = line;
        lastWord = line;
    }
    ASSERT_FALSE(lastWord.empty());

    struct Case {
        std::string word;
        bool accepted;
    };
    const Case cases[] = {
        {cp1251("щастие"), true},   {cp1251("Щастие"), true},
        {cp1251("ЩАСТИЕ"), true},   {cp1251("книгата"), true},
        {cp1251("штастие"), false}, {cp1251("щасти"), false},
        {cp1251("щастиее"), false}, {"", false},
        {"shtastie", false},        {firstWord, true},
        {lastWord, true},           {lastWord + cp1251("я"), false},
    };
    ASSERT_TRUE(SpellerSession::open());
    for (const Case& c : cases)
        EXPECT_EQ(check(c.word), c.accepted) << utf8(c.word);
}

TEST_F(Speller, WordOfMixedScriptsIsRejectedWithoutAskingTheLibrary) {
    ASSERT_TRUE(SpellerSession::open());
    EXPECT_FALSE(check(cp1251("щ") + "a" + cp1251("стие"))); // a Latin a among Cyrillic letters
    EXPECT_FALSE(check("shtastie"));                         // Latin only: asked, and rejected
    EXPECT_TRUE(SpellerSession::close());
    const Lines expected = {START, openLexiconCall(STANDIN_DIR, 0), checkCall("shtastie", "0 rejected"),
                            CLOSE_LEXICON, END_NORMAL};
    EXPECT_EQ(loggedCalls(), expected);
}

TEST_F(Speller, CheckThatFailsAcceptsNothing) {
    ASSERT_TRUE(SpellerSession::open());
    failStandInSteps("check"); // the verdict says correct, the status says failed
    EXPECT_FALSE(check(cp1251("щастие")));
    EXPECT_EQ(loggedCalls().at(2), checkCall(cp1251("щастие"), std::to_string(ASKED_TO_FAIL)));
}

TEST_F(Speller, NothingIsCheckedWithoutASession) {
    EXPECT_FALSE(check(cp1251("щастие")));
    EXPECT_FALSE(SpellerSession::close());
    ASSERT_TRUE(SpellerSession::open());
    ASSERT_TRUE(SpellerSession::close());
    EXPECT_FALSE(check(cp1251("щастие")));
    EXPECT_EQ(loggedCalls().size(), 4u) << "no check after the close";
}

TEST_F(Speller, DirectoryTooLongForTheFileNamesIsRefused) {
    // The library's path, the longer of the two, may take 259 bytes: a 247-byte value, its backslash
    // and "vokab32.dll"; or a 248-byte value that ends in its backslash.
    const std::string longest = paddedDirectory(247);
    ASSERT_EQ(longest.size(), 247u);
    for (const std::string& fits : {longest, longest + "\\"}) {
        setDirectory(fits);
        EXPECT_TRUE(SpellerSession::open()) << fits.size() << " bytes";
        EXPECT_TRUE(SpellerSession::close());
    }

    const std::string tooLong = paddedDirectory(248);
    for (const std::string& refused : {tooLong, tooLong + "\\", std::string(300, 'x')}) {
        clearLog();
        setDirectory(refused);
        EXPECT_FALSE(SpellerSession::open()) << refused.size() << " bytes";
        EXPECT_FALSE(SpellerSessionTestAccess::libraryLoaded());
        EXPECT_TRUE(loggedCalls().empty());
    }
}
