// The table check: each finding on the line it belongs to, nothing on a sound file, the shipped file clean.
#include "tables/table_file.h"
#include "tables/table_warnings.h"
#include "test_support.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Findings : TableWarningReport {
    void warning(int32_t line, const char* text) override {
        lines.push_back(std::to_string(line) + ": " + utf8(text));
    }
    std::vector<std::string> lines;
};

// The findings for a file of these lines (UTF-8 here, code page 1251 in the file).
// A \x98 in the text stands for the byte that code page 1251 has no character for.
std::vector<std::string> check(const std::string& utf8Text, const char* onlyTable = nullptr) {
    // One file per test: the cases run side by side.
    const std::string path = std::string("./table-warnings-") +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    // A leading byte-order mark is written as it is.
    const bool marked = utf8Text.rfind("\xEF\xBB\xBF", 0) == 0;
    std::string bytes = marked ? "\xEF\xBB\xBF" : "";
    size_t from = marked ? 3 : 0;
    for (size_t at; (at = utf8Text.find('\x98', from)) != std::string::npos; from = at + 1)
        bytes += cp1251(utf8Text.substr(from, at - from)) + '\x98';
    bytes += cp1251(utf8Text.substr(from));
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    Findings findings;
    TableRegistry registry;
    FileTime time = 0;
    ScanTableFile(registry, path.c_str(), false, &time);
    EXPECT_TRUE(FindTableFileWarnings(path.c_str(), registry, onlyTable, findings));
    std::remove(path.c_str());
    return findings.lines;
}

// Whether one finding is on `line` and says `words`.
bool has(const std::vector<std::string>& findings, int line, const std::string& words) {
    for (const std::string& finding : findings)
        if (finding.rfind(std::to_string(line) + ": ", 0) == 0 && finding.find(words) != std::string::npos)
            return true;
    return false;
}

std::string joined(const std::vector<std::string>& findings) {
    std::string text;
    for (const std::string& finding : findings)
        text += finding + "\n";
    return text;
}

} // namespace

TEST(TableWarnings, FindsWhatWillNotDoWhatItsAuthorMeant) {
    struct Case {
        const char* file;
        int line;
        const char* words;
    };
    const std::string longLine = "а a ; " + std::string(130, 'x') + " b\n";
    const Case cases[] = {
        {"stray line\n[T:Common]\nа a\n", 1, "before the first section"},
        {"[T:Common]\nа a\nб\n", 3, "\"б\" alone"},
        {"[T:Common]\nа a\n[T:Commn]\nб b\n", 3, "\"Commn\" is no part of a table"},
        {"[T:Common]\nа a\n[T:common]\nб b\n", 3, "a second section"},
        {"[T:Common]\nа a\n[T:Common\nб b\n", 3, "no section header"},
        {"[Empty:Options]\nNonTransBoundingChar=~\n[T:Common]\nа a\n", 1, "\"Empty\" has no rule"},
        {"[T:Cyr2Lat]\n# x\n", 2, "no letter to cover"},
        {"[T:Lat2Cyr]\n$# x\n", 2, "no letter to cover"},
        {"[T:Cyr2Lat]\nа-б ab\n", 2, "holds \"-\", which no Cyrillic word holds"},
        // One side of a Common line that never applies, beside one that does: only a side of pattern
        // characters alone (ь ^) does nothing on purpose.
        {"[T:Common]\nв1 v\n", 2, "holds \"1\", which no Cyrillic word holds"},
        {"[T:Common]\nв v1\n", 2, "holds \"1\", which no Latin word holds"},
        {"[T:Common]\n^# x\n", 2, "the key \"^#\" covers no letter, yet the rule applies: it writes \"x\""},
        {"[T:Lat2Cyr]\nx^$ ^$\n^$ б\n", 3, "the key \"^$\" covers no letter, yet the rule applies"},
        {"[T:Cyr2Lat]\nа a\x98\n", 2, "holds the byte 0x98"},
        {"[T:Common]\nж zh\x98\n", 2, "the byte 0x98, which code page 1251 has no character for"},
        {"[T:Common]\nа a\nа a\n", 3, "same rule as line 2"},
        {"[T:Cyr2Lat]\nщ sht\nщ sh\n", 3, "line 2, which always comes first"},
        {"[T:Lat2Cyr]\nщ sht\n", 2, "columns look swapped: a Lat2Cyr line is written Latin first"},
        {"[T:Common]\nsht щ\n", 2, "columns look swapped"},
        {"[T:Cyr2Lat]\nщ шт\n", 2, "holds Cyrillic letters"},
        {"[T:Common]\nа a\n[T:Options]\nNonTransBoundingChar=a\n", 4, "is a letter"},
        {"[T:Common]\nа a\n[T:Options]\nNonTransBoundingChar=#\n", 4, "is a pattern character"},
        {"[T:Common]\nа a\n[T:Options]\nNonTransBoundingChar=~~\n", 4, "only its first character counts"},
        {"[T:Common]\nа a\n[T:Options]\nNonTransBoundingChar=\"\x98\"\n", 4, "no character for"},
        // Only the first line of a key is read, and told.
        {"[T:Common]\nа a\n[T:Options]\nMixedCase=Piece\nMixedCase=Pieces\n", 4,
         "\"Piece\" is no value of MixedCase"},
        {"[T:Common]\nа a\n[T:Options]\nUnusualSpelling=0\n", 4, "\"0\" is no value of UnusualSpelling"},
        {"[T:Common]\nа a\n[T:Options]\nUnusualSpelling=101%\n", 4, "\"101%\" is no value"},
        {"[T:Common]\nа a\n[T:Options]\nUnusualSpelling=half\n", 4, "\"half\" is no value"},
        {"[T:Lat2Cyr]\nsh ш\n^s с\n", 2,
         "default spelling of \"sh\" is \"сh\", not \"ш\": \"^s с\" at line 3"},
        {"[T:Common]\nс s\nх h\n[T:Lat2Cyr]\nsh ш\n^s с\n", 5, "\"^s с\" at line 6 comes first"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> findings = check(c.file);
        EXPECT_TRUE(has(findings, c.line, c.words)) << c.file << "---\n" << joined(findings);
    }
    const std::vector<std::string> cut = check("[T:Common]\n" + longLine);
    EXPECT_TRUE(has(cut, 2, "longer than 127 characters")) << joined(cut);
    const std::string longName(110, 'n');
    const std::vector<std::string> named =
        check("[T:Common]\nа a\n[:Common]\nб b\n[" + longName + ":Common]\nв v\n");
    EXPECT_TRUE(has(named, 3, "without a name")) << joined(named);
    EXPECT_TRUE(has(named, 5, "longer than 99 bytes")) << joined(named);
}

TEST(TableWarnings, LinesAreCountedWithoutTheirLineEnds) {
    // 127 characters fit, whatever ends the line, and a byte-order mark is no character of the first.
    const std::string rule = "а " + std::string(125, 'b');
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string file = std::string("[T:Common]") + end + rule + end + "б b" + end;
        EXPECT_EQ(joined(check(file)), "") << end;
        EXPECT_EQ(joined(check("\xEF\xBB\xBF" + file)), "") << end;
    }
    EXPECT_TRUE(has(check("[T:Common]\n" + rule + "b\n"), 2, "longer than 127"));
}

TEST(TableWarnings, SaysNothingOfASoundFile) {
    // A Common pair whose reverse writes nothing on purpose, alternatives, word-start and word-end keys,
    // an override of a Common pair, a bounding character, comments and settings.
    const char* sound = "[Options]\nActiveTable=T\n; notes\n"
                        "[T:Common]\n; Cyrillic Latin\nа a\nъ a\nщ sht\nь ^\nия^ ia^\nх h\nс s\nш sh\n"
                        "[T:Lat2Cyr]\na а\nsht щ\n"
                        "[T:Cyr2Lat]\nщ sht\n"
                        "[T:Options]\nNonTransBoundingChar=~\nMixedCase=pieces\nUnusualSpelling=40%\n"
                        // A word-start form of the same letters, and an apostrophe that joins a word.
                        "[U:Common]\nи y\n^й ^y\n[U:Cyr2Lat]\n' ^\n[U:Options]\nCyrillicLetters=All\n";
    EXPECT_EQ(joined(check(sound)), "");
}

TEST(TableWarnings, OneTableAlone) {
    const std::string file = "[A:Common]\nа a\nа a\n[B:Common]\nб b\nб b\n";
    const std::vector<std::string> all = check(file);
    const std::vector<std::string> onlyB = check(file, "b");
    EXPECT_TRUE(has(all, 3, "same rule") && has(all, 6, "same rule")) << joined(all);
    EXPECT_FALSE(has(onlyB, 3, "same rule")) << joined(onlyB);
    EXPECT_TRUE(has(onlyB, 6, "same rule")) << joined(onlyB);
}

TEST(TableWarnings, TheShippedTablesCheckClean) {
    Findings findings;
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, MORVANE_SOURCE_DIR "/data/MORVANE.INI", false, &time));
    ASSERT_TRUE(FindTableFileWarnings(MORVANE_SOURCE_DIR "/data/MORVANE.INI", registry, nullptr, findings));
    EXPECT_EQ(joined(findings.lines), "");
}

TEST(TableWarnings, AFileThatCannotBeReadIsNoCheck) {
    Findings findings;
    TableRegistry registry;
    EXPECT_FALSE(FindTableFileWarnings("./no-such-table-file.ini", registry, nullptr, findings));
}
