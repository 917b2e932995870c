// Private-profile files: what the settings and the table loader rely on, the same on the host and on Windows.
#include "platform/file_info.h"
#include "platform/profile.h"
#include "test_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string uniqueSuffix() {
    std::random_device random;
    std::ostringstream text;
    text << std::hex << random() << random();
    return text.str();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Wine's kernel, whose profile functions differ from Windows' in the ways the tests below name.
bool underWine() {
    const char* windows = std::getenv("WINDIR");
    return windows && fileExists((std::string(windows) + "/system32/wineboot.exe").c_str());
}

std::string readString(const char* section, const char* key, const std::string& path,
                       const char* fallback = "(missing)", uint32_t size = 200) {
    std::string buffer(size, 'x');
    const uint32_t length = readProfileString(section, key, fallback, &buffer[0], size, path.c_str());
    EXPECT_EQ(length, std::string(buffer.c_str()).size()) << section << "/" << key;
    // The file read once for many reads gives the same; on Windows our reading against the kernel's.
    ProfileSnapshot* snapshot = openProfileSnapshot(path.c_str());
    EXPECT_NE(snapshot, nullptr);
    std::string again(size, 'x');
    const uint32_t againLength = readSnapshotString(snapshot, section, key, fallback, &again[0], size);
    closeProfileSnapshot(snapshot);
    EXPECT_EQ(again.c_str(), std::string(buffer.c_str())) << "snapshot of " << section << "/" << key;
    EXPECT_EQ(againLength, length) << "snapshot of " << section << "/" << key;
    return buffer.c_str();
}

// Every test gets a directory of its own, since other builds may run the same tests at the same time.
class Profile : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("morvane-profile-" + uniqueSuffix());
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        writeBytes(path, bytes);
        return path;
    }
    std::string pathOf(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(Profile, FindsValuesTheWayWindowsDoes) {
    const std::string path = file("settings.ini", "Stray=outside any section\r\n"
                                                  "[Options]\r\n"
                                                  "Left=10\r\n"
                                                  "  Top  =  -20  \r\n"
                                                  "Quoted=\"  padded  \"\r\n"
                                                  "Single='x'\r\n"
                                                  "Doubled=\"\"both\"\"\r\n"
                                                  "Unbalanced=\"abc\r\n"
                                                  "Empty=\r\n"
                                                  "Blank=   \r\n"
                                                  "NoEquals\r\n"
                                                  ";Large=false\r\n"
                                                  "  ; Indented=comment\r\n"
                                                  "Trailing=diet ;not a comment\r\n"
                                                  "Dup=first\r\n"
                                                  "Dup=second\r\n"
                                                  "Equals=a=b\r\n"
                                                  "#Hash=kept\r\n"
                                                  "[ Spaced ]\r\n"
                                                  "Key=spaced header\r\n"
                                                  "[options]\r\n"
                                                  "Extra=in the repeated section\r\n" +
                                                      cp1251("[Кирилица]\n"
                                                             "Ключ=Стойност\n"));
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"Options", "Left", "10"},
        {"OPTIONS", "lEfT", "10"},
        {"Options", "Top", "-20"},
        {"Options", "Quoted", "  padded  "},
        {"Options", "Single", "x"},
        {"Options", "Doubled", "\"both\""},
        {"Options", "Unbalanced", "\"abc"},
        {"Options", "Empty", ""},
        {"Options", "Blank", ""},
        {"Options", "NoEquals", "(missing)"},
        {"Options", "Large", "(missing)"},
        {"Options", "Indented", "(missing)"},
        {"Options", "Trailing", "diet ;not a comment"},
        {"Options", "Dup", "first"},
        {"Options", "Equals", "a=b"},
        {"Options", "#Hash", "kept"},
        {"Options", "Stray", "(missing)"},
        {"Options", "Extra", "(missing)"}, // only the first section of a name is read
        {"Spaced", "Key", "spaced header"},
        {"Missing", "Left", "(missing)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readString(c.section, c.key, path), c.expected) << c.section << "/" << c.key;

    // Only A to Z fold: Cyrillic names are found in their own case only.
    const std::string section = cp1251("Кирилица"), key = cp1251("Ключ");
    const std::string upperSection = cp1251("КИРИЛИЦА"), upperKey = cp1251("КЛЮЧ");
    EXPECT_EQ(utf8(readString(section.c_str(), key.c_str(), path)), "Стойност");
    EXPECT_EQ(readString(upperSection.c_str(), key.c_str(), path), "(missing)");
    EXPECT_EQ(readString(section.c_str(), upperKey.c_str(), path), "(missing)");
}

TEST_F(Profile, MissingFileOrNamesGiveTheFallback) {
    const std::string missing = pathOf("missing.ini");
    EXPECT_EQ(readString("Options", "Left", missing, "one two  "), "one two"); // trailing blanks go
    EXPECT_EQ(readString("Options", "Left", missing, nullptr), "");
    EXPECT_EQ(readProfileInt("Options", "Left", -7, missing.c_str()), -7);
    EXPECT_FALSE(fileExists(missing.c_str())) << "reading must not create the file";

    const std::string path = file("names.ini", "[Options]\r\nLeft=1\r\n");
    EXPECT_EQ(readString(nullptr, "Left", path), "");
    EXPECT_EQ(readString("Options", nullptr, path), "");
    EXPECT_EQ(readProfileInt(nullptr, "Left", 5, path.c_str()), 5);
    EXPECT_EQ(readProfileInt("Options", nullptr, 5, path.c_str()), 5);
}

TEST_F(Profile, CutsLongValuesToTheBuffer) {
    const std::string path = file("bounding.ini", "[Sample:Options]\r\nNonTransBoundingChar=~|\r\n");
    struct Case {
        const char* key;
        uint32_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"NonTransBoundingChar", 2, "~"},
        {"NonTransBoundingChar", 1, ""},
        {"NonTransBoundingChar", 3, "~|"},
        {"NonTransBoundingChar", 9, "~|"},
        {"Missing", 2, "f"}, // the fallback is cut the same way
    };
    for (const Case& c : cases) {
        char buffer[12];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        const uint32_t length =
            readProfileString("Sample:Options", c.key, "fallback", buffer, c.size, path.c_str());
        EXPECT_STREQ(buffer, c.expected) << c.key << " in " << c.size << " bytes";
        EXPECT_EQ(length, std::strlen(c.expected)) << c.key << " in " << c.size << " bytes";
        for (size_t i = c.size; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], '#') << "byte " << i << " lies outside the " << c.size << "-byte buffer";
    }
    char untouched = '#';
    EXPECT_EQ(readProfileString("Sample:Options", "NonTransBoundingChar", "", &untouched, 0, path.c_str()),
              0u);
    EXPECT_EQ(untouched, '#');
}

TEST_F(Profile, QuotedOneCharacterValueFitsTwoBytes) {
    const std::string path = file("quoted.ini", "[Sample:Options]\r\nTilde=\"~\"\r\nSpace=' '\r\n");
    char tilde[2], space[2];
    readProfileString("Sample:Options", "Tilde", "", tilde, 2, path.c_str());
    readProfileString("Sample:Options", "Space", "", space, 2, path.c_str());
    if (underWine() && tilde[0] == '\0')
        GTEST_SKIP() << "Wine cuts the quoted text to the buffer before it drops the closing quote, and then "
                        "drops the last character kept instead; Windows documents the quotes as dropped from "
                        "the value";
    EXPECT_STREQ(tilde, "~");
    EXPECT_STREQ(space, " ");
}

TEST_F(Profile, ReadsTheLeadingNumberOfAValue) {
    const std::string path = file("numbers.ini", "[Numbers]\r\n"
                                                 "Plain=42\r\n"
                                                 "Negative=-5\r\n"
                                                 "Padded=  7\r\n"
                                                 "Suffix=12abc\r\n"
                                                 "Hex=0x10\r\n"
                                                 "Octal=0o17\r\n"
                                                 "Binary=0b101\r\n"
                                                 "Plus=+3\r\n"
                                                 "Word=abc\r\n"
                                                 "Empty=\r\n"
                                                 "Quoted=\"15\"\r\n"
                                                 "Wraps=4294967297\r\n"
                                                 "Lowest=-2147483648\r\n");
    struct Case {
        const char* key;
        int32_t expected;
    };
    const Case cases[] = {
        {"Plain", 42},  {"Negative", -5}, {"Padded", 7},         {"Suffix", 12},  {"Hex", 16},
        {"Octal", 15},  {"Binary", 5},    {"Plus", 3},           {"Word", 0},     {"Empty", 99},
        {"Quoted", 15}, {"Wraps", 1},     {"Lowest", INT32_MIN}, {"Missing", 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readProfileInt("Numbers", c.key, 99, path.c_str()), c.expected) << c.key;
}

// A write, and the whole file as Windows leaves it afterwards.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value; // null removes the key
    std::string after;
};

std::vector<WriteCase> writeCases() {
    const std::string tables = cp1251("; Таблици за транслитерация\r\n"
                                      "[Options]\r\n"
                                      "Left=10\r\n"
                                      "Top=20\r\n"
                                      "ActiveTable=Sample\r\n"
                                      "\r\n"
                                      "[Sample:Common]\r\n"
                                      "; Кирилица Латиница\r\n"
                                      "а a\r\n"
                                      "\r\n"
                                      "\r\n");
    std::string controls = "[Options]\r\nLeft=1\r\n; ";
    for (int c = 0; c < 0x20; ++c)
        controls += static_cast<char>(c);
    controls += "\r\n[Sample:Common]\r\n;\x1A\x7F\r\nb b\r\n";
    const std::string tablesLf = cp1251("[Options]\n"
                                        "Left=10\n"
                                        "\n"
                                        "[Sample:Common]\n"
                                        "ш sh\n");
    return {
        {"existing key in a CR LF file", tables, "Options", "Left", "-35",
         cp1251("; Таблици за транслитерация\r\n[Options]\r\nLeft=-35\r\nTop=20\r\nActiveTable=Sample\r\n\r\n"
                "[Sample:Common]\r\n; Кирилица Латиница\r\nа a\r\n\r\n\r\n")},
        {"key removed", tables, "Options", "ActiveTable", nullptr,
         cp1251("; Таблици за транслитерация\r\n[Options]\r\nLeft=10\r\nTop=20\r\n\r\n"
                "[Sample:Common]\r\n; Кирилица Латиница\r\nа a\r\n\r\n\r\n")},
        {"new key in an LF file goes before the blank line", tablesLf, "Options", "Top", "0",
         cp1251("[Options]\nLeft=10\nTop=0\n\n[Sample:Common]\nш sh\n")},
        {"new section after a last line without line end", cp1251("[Sample:Common]\r\nа a"), "Options",
         "Left", "0", cp1251("[Sample:Common]\r\nа a\r\n[Options]\r\nLeft=0\r\n")},
        {"name in another case and blanks around it", "[OPTIONS]\r\n  left = 10  \r\nTop=1\r\n", "Options",
         "Left", "5", "[OPTIONS]\r\n  left = 5\r\nTop=1\r\n"},
        {"first of a repeated key and section", "[Options]\nDup=1\nDup=2\n[Options]\nDup=3\n", "Options",
         "Dup", "9", "[Options]\nDup=9\nDup=2\n[Options]\nDup=3\n"},
        {"comments stay below the new key", "[Options]\r\n;Left=1\r\n; the tables follow\r\n[T:Common]\r\n",
         "Options", "Left", "2", "[Options]\r\nLeft=2\r\n;Left=1\r\n; the tables follow\r\n[T:Common]\r\n"},
        {"header as the last line", "[Options]", "Options", "Large", "false", "[Options]\r\nLarge=false"},
        {"removing a key that is not there", "[Options]\n\n\nLeft=1\n", "Options", "Top", nullptr,
         "[Options]\n\n\nLeft=1\n"},
        // Code-page text behind a UTF-8 byte-order mark keeps its bytes, and the mark is no part of the
        // first header.
        {"byte-order mark", "\xEF\xBB\xBF" + tables, "Options", "Top", "7",
         "\xEF\xBB\xBF" + cp1251("; Таблици за транслитерация\r\n[Options]\r\nLeft=10\r\nTop=7\r\n"
                                 "ActiveTable=Sample\r\n\r\n[Sample:Common]\r\n; Кирилица Латиница\r\n"
                                 "а a\r\n\r\n\r\n")},
        {"CR line ends", cp1251("[Options]\rLeft=10\r\r[Sample:Common]\rа a\r"), "Options", "Top", "1",
         cp1251("[Options]\rLeft=10\rTop=1\r\r[Sample:Common]\rа a\r")},
        {"control bytes in comments", controls, "Options", "Left", "3",
         "[Options]\r\nLeft=3\r\n" + controls.substr(controls.find("; "))},
    };
}

TEST_F(Profile, WritesSetAndRemoveTheKeyAndKeepTheOthers) {
    // Read back, the written file says what the expected file says, whatever its layout.
    const char* const keys[] = {"Left", "Top", "ActiveTable", "Large", "Dup"};
    int n = 0;
    for (const WriteCase& c : writeCases()) {
        ++n;
        const std::string path = file("write" + std::to_string(n) + ".ini", c.before);
        const std::string expected = file("expected" + std::to_string(n) + ".ini", c.after);
        ASSERT_TRUE(writeProfileString(c.section, c.key, c.value, path.c_str())) << c.name;
        EXPECT_EQ(readString(c.section, c.key, path), c.value ? c.value : "(missing)") << c.name;
        for (const char* key : keys)
            EXPECT_EQ(readString("Options", key, path), readString("Options", key, expected))
                << c.name << ": " << key;
    }
}

TEST_F(Profile, WritesLeaveEveryOtherByteAsItWas) {
    int n = 0;
    for (const WriteCase& c : writeCases()) {
        const std::string path = file("bytes" + std::to_string(++n) + ".ini", c.before);
        ASSERT_TRUE(writeProfileString(c.section, c.key, c.value, path.c_str())) << c.name;
        EXPECT_EQ(utf8(readBytes(path)), utf8(c.after)) << c.name;
    }
}

TEST_F(Profile, WriteCreatesAMissingFile) {
    const std::string path = pathOf("new.ini");
    ASSERT_TRUE(writeProfileString("Options", "Left", "5", path.c_str()));
    ASSERT_TRUE(writeProfileString("Options", "Top", "-3", path.c_str()));
    EXPECT_EQ(readProfileInt("Options", "Left", 0, path.c_str()), 5);
    EXPECT_EQ(readProfileInt("Options", "Top", 0, path.c_str()), -3);
    EXPECT_EQ(readBytes(path), "[Options]\r\nLeft=5\r\nTop=-3\r\n");
}

TEST_F(Profile, WriteFailsAndChangesNothingWhenItCannotBeDone) {
    EXPECT_FALSE(writeProfileString("Options", "Left", "5", pathOf("no-such-dir/x.ini").c_str()));
    EXPECT_FALSE(writeProfileString("Options", "Left", "5", dir.string().c_str())) << "a directory";

    const std::string before = "[Options]\r\nLeft=1\r\n";
    const std::string path = file("refused.ini", before);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        {"Options", "Left", "1\r\nTop=2"},
        {"Options", "Left\nTop", "1"},
        {"Opt\rions", "Left", "1"},
        {nullptr, "Left", "1"},
        {"Options", nullptr, "1"},
        {"", "Left", "1"},
        {"Options", " ", "1"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(writeProfileString(c.section, c.key, c.value, path.c_str()))
            << (c.section ? c.section : "(null)") << "/" << (c.key ? c.key : "(null)");
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(Profile, BareFileNameLivesInTheWindowsDirectory) {
    const char* windows = std::getenv("WINDIR");
    ASSERT_NE(windows, nullptr) << "the test run names the Windows directory in WINDIR";
    const std::string name = "morvane-" + uniqueSuffix() + ".ini";
    const std::string full = std::string(windows) + "/" + name;
    ASSERT_FALSE(fileExists(full.c_str()));

    ASSERT_TRUE(writeProfileString("Gramora", "GramoraDir", "C:\\Gramora\\", name.c_str()));
    EXPECT_TRUE(fileExists(full.c_str()));
    EXPECT_EQ(readString("Gramora", "GramoraDir", full), "C:\\Gramora\\");
    EXPECT_EQ(readString("Gramora", "GramoraDir", name), "C:\\Gramora\\");
    std::error_code ignored;
    fs::remove(full, ignored);
    EXPECT_EQ(readString("Gramora", "GramoraDir", name), "(missing)");
}

} // namespace
