// Tables in UTF-8: their lines read into the table's own alphabet, and text converted through it.
#include "engine/code_page_text.h"
#include "engine/unicode_conversion.h"
#include "engine/utf8.h"
#include "engine_support.h"
#include "tables/table_file.h"
#include "tables/table_warnings.h"
#include "test_support.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// A table file of the bytes given, beside the test program; each one of a test a file of its own.
class RawTableFile {
public:
    explicit RawTableFile(const std::string& bytes)
        : path_(std::string("./utf8-tables-") +
                testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(made_++) + ".ini") {
        FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~RawTableFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    static inline int made_ = 0;
    std::string path_;
};

bool append(const char* bytes, size_t size, void* context) {
    static_cast<std::string*>(context)->append(bytes, size);
    return true;
}

// The UTF-16 units of a UTF-8 text, and back, for texts of the Basic Multilingual Plane and emoji.
std::u16string utf16Of(const std::string& utf8Text) {
    std::u16string units;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8Text.data());
    const unsigned char* const end = p + utf8Text.size();
    while (p != end) {
        uint32_t c = 0;
        p += utf8SequenceAt(p, end, c);
        if (c > 0xFFFF) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

// The text through the table, taken as UTF-8 and given out as UTF-8, and taken and given as UTF-16:
// the one text both give, or what tells them apart.
std::string converted(ConversionTable& table, Direction direction, const std::string& text) {
    UnicodeConversion conversion(table, direction);
    size_t bad = 0;
    UnicodeOutcome outcome = conversion.takeUtf8(text.data(), text.size(), bad);
    if (outcome == UnicodeOutcome::Converted)
        outcome = conversion.convert();
    std::string out;
    if (outcome == UnicodeOutcome::Converted)
        outcome = conversion.writeUtf8(append, &out);
    if (outcome != UnicodeOutcome::Converted)
        return "outcome " + std::to_string(static_cast<int>(outcome));
    UnicodeConversion wide(table, direction);
    const std::u16string units = utf16Of(text);
    if (wide.takeUtf16(reinterpret_cast<const uint16_t*>(units.data()), units.size()) !=
            UnicodeOutcome::Converted ||
        wide.convert() != UnicodeOutcome::Converted)
        return "UTF-16 refused";
    MemoryBlock block = wide.utf16Block();
    const std::u16string back = block ? static_cast<const char16_t*>(lockBlock(block)) : u"";
    if (block) {
        unlockBlock(block);
        freeBlock(block);
    }
    return back == utf16Of(out) ? out : "UTF-16 gave another text than UTF-8's " + out;
}

// Serbian Cyrillic and Latin, a letter for a letter with the digraphs lj nj dž, in UTF-8, beside a
// table of code page 1251 in the same file.
const char* const kSerbian = "[Options]\r\n"
                             "[Sr:Options]\r\nEncoding=UTF-8\r\nNonTransBoundingChar=~\r\n"
                             "[Sr:Common]\r\n"
                             "а a\r\nб b\r\nв v\r\nг g\r\nд d\r\nђ đ\r\nе e\r\nж ž\r\nз z\r\nи i\r\nј j\r\n"
                             "к k\r\nл l\r\nљ lj\r\nм m\r\nн n\r\nњ nj\r\nо o\r\nп p\r\nр r\r\nс s\r\nт t\r\n"
                             "ћ ć\r\nу u\r\nф f\r\nх h\r\nц c\r\nч č\r\nџ dž\r\nш š\r\n"
                             "[Sr:Cyr2Lat]\r\n"
                             "; not valid UTF-8: left out\r\n"
                             "\xD1 x\r\n"
                             "[Cp:Common]\r\n\xE0 a\r\n";

} // namespace

TEST(Utf8Tables, SerbianBothWaysWithTheDigraphsAndTheirCase) {
    RawTableFile file(kSerbian);
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, file.path(), false, &time));
    const int32_t sr = registry.findByName("Sr");
    ASSERT_GE(sr, 0);
    ConversionTable& table = registry.tables[sr];
    ASSERT_NE(table.alphabet(), nullptr);
    EXPECT_EQ(table.cyrToLatCount, 30); // the invalid line is left out
    const struct {
        const char* cyrillic;
        const char* latin;
    } cases[] = {
        {"Љубав, ђак и џеп.", "Ljubav, đak i džep."},
        {"ЉУБАВ ЊЕГОШ ЏЕП", "LJUBAV NJEGOŠ DŽEP"},
        {"Џеп, Њива, Ћуприја, Чачак, Шабац, Жабаљ", "Džep, Njiva, Ćuprija, Čačak, Šabac, Žabalj"},
        {"Београд 2024: 😀 и ѝ", "Beograd 2024: 😀 i ѝ"}, // what the alphabet lacks is held in place
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converted(table, CyrToLat, c.cyrillic), c.latin) << c.cyrillic;
        EXPECT_EQ(converted(table, LatToCyr, c.latin), c.cyrillic) << c.latin;
    }
    // A word of another script in a Cyrillic text is bracketed, and comes back.
    EXPECT_EQ(converted(table, CyrToLat, "Видео на YouTube."), "Video na ~YouTube~.");
    EXPECT_EQ(converted(table, LatToCyr, "Video na ~YouTube~."), "Видео на YouTube.");
    // The code page table beside it reads its bytes as before.
    const int32_t cp = registry.findByName("Cp");
    ASSERT_GE(cp, 0);
    EXPECT_EQ(registry.tables[cp].alphabet(), nullptr);
    EXPECT_EQ(converted(registry.tables[cp], CyrToLat, "ааб"), "aaб");
}

TEST(Utf8Tables, ATableOfMoreCharactersThanCodesLeavesOutTheLinesBeyondThem) {
    // 90 Cyrillic letters with their capitals: more than there are codes. Those of the first lines are
    // kept.
    std::vector<uint32_t> letters;
    for (uint32_t c = 0x0461; c <= 0x0481; c += 2)
        letters.push_back(c);
    for (uint32_t c = 0x048B; c <= 0x04BF; c += 2)
        if (c != 0x0491) // ґ, which the code page has
            letters.push_back(c);
    for (uint32_t c = 0x04D1; letters.size() < 90; c += 2)
        letters.push_back(c);
    std::string file = "[Big:Options]\nEncoding=UTF-8\n[Big:Common]\n";
    auto utf8Of = [](uint32_t c) {
        char bytes[4];
        return std::string(bytes, putUtf8(c, bytes));
    };
    for (size_t i = 0; i < letters.size(); ++i)
        file += utf8Of(letters[i]) + " x" + std::to_string(i) + "\n";
    RawTableFile tables(file);
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, tables.path(), false, &time));
    ConversionTable& table = registry.tables[0];
    ASSERT_NE(table.alphabet(), nullptr);
    // Two codes a line: 76 lines fit, with one code to spare.
    EXPECT_EQ(table.alphabet()->beyondCodePage(), kAlphabetCodes - 1);
    EXPECT_EQ(table.cyrToLatCount, 76);
    EXPECT_EQ(converted(table, CyrToLat, utf8Of(letters[0]) + utf8Of(letters[75])), "x0x75");
    EXPECT_EQ(converted(table, CyrToLat, utf8Of(letters[76])), utf8Of(letters[76])); // held: no code
}

namespace {

struct Findings : TableWarningReport {
    void warning(int32_t line, const char* text) override {
        lines.push_back(std::to_string(line) + ": " + text);
    }
    std::vector<std::string> lines;
};

std::vector<std::string> findingsOf(const std::string& bytes) {
    RawTableFile file(bytes);
    TableRegistry registry;
    FileTime time = 0;
    ScanTableFile(registry, file.path(), false, &time);
    Findings findings;
    EXPECT_TRUE(FindTableFileWarnings(file.path(), registry, nullptr, findings));
    return findings.lines;
}

} // namespace

TEST(Utf8Tables, TheCheckNamesTheLinesThatAreNotValidUtf8AndNothingElse) {
    EXPECT_EQ(findingsOf(kSerbian), std::vector<std::string>{"38: the rule is not valid UTF-8, as the "
                                                             "table's Encoding says it is: it is not read"});
    // The same bytes in a table of the code page are its letters: no finding.
    std::string codePage = kSerbian;
    codePage.replace(codePage.find("Encoding=UTF-8"), 14, "Encoding=none");
    for (const std::string& finding : findingsOf(codePage))
        EXPECT_EQ(finding.find("UTF-8"), std::string::npos) << finding;
    // Overlong forms and surrogates are no UTF-8 either.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE0\x80\xAF", "a\xF8"}) {
        const std::string file = std::string("[T:Options]\nEncoding=utf-8\n[T:Common]\nа a\n") + bad + " b\n";
        EXPECT_EQ(findingsOf(file).size(), 1u) << bad;
    }
}

namespace {

// A random table of code page 1251 letters, as the lines of its three rule sections.
std::string randomRuleLines(std::mt19937& random, const std::vector<std::string>& cyrillic,
                            const std::vector<std::string>& latin) {
    auto pick = [&](const std::vector<std::string>& from, int most) {
        std::string text;
        const int n = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
        for (int i = 0; i < n; ++i)
            text += from[random() % from.size()];
        return text;
    };
    const char* marks[] = {"", "", "", "^", "#", "$"};
    std::string lines;
    for (const char* part : {"Common", "Cyr2Lat", "Lat2Cyr"}) {
        lines += std::string("[T:") + part + "]\n";
        const int count = 3 + static_cast<int>(random() % 12);
        for (int r = 0; r < count; ++r) {
            const std::string before = marks[random() % 6];
            const std::string after = random() % 5 == 0 ? "^" : "";
            std::string a = before + pick(cyrillic, 3) + after;
            std::string b = before + pick(latin, 3) + after;
            if (std::string(part) == "Lat2Cyr")
                std::swap(a, b);
            lines += a + " " + b + "\n";
        }
    }
    return lines;
}

} // namespace

// A table of the code page and the same table written in UTF-8 read every text alike: the alphabet of a
// table that names no character beyond the code page is the code page.
TEST(Utf8Tables, TheSameTableInUtf8ConvertsAsInTheCodePage) {
    std::vector<std::string> cyrillic;
    for (const char* letter : {"а", "б", "в", "ж", "и", "й", "о", "ъ", "ь", "ю", "я", "ё",
                               "є", "і", "ї", "ґ", "ў", "ј", "љ", "њ", "џ", "Ё", "Ж", "Ї"})
        cyrillic.push_back(letter);
    std::vector<std::string> latin;
    for (const char* letter : {"a", "b", "c", "e", "i", "j", "o", "s", "y", "z", "A", "Z", "'"})
        latin.push_back(letter);
    std::mt19937 random(2021);
    for (int round = 0; round < 60; ++round) {
        const std::string rules = randomRuleLines(random, cyrillic, latin);
        const std::string options = "\nNonTransBoundingChar=~\n";
        RawTableFile codePage(cp1251("[T:Options]\nCyrillicLetters=All" + options + rules));
        RawTableFile inUtf8("[T:Options]\nEncoding=UTF-8\nCyrillicLetters=All" + options + rules);
        TableRegistry a;
        TableRegistry b;
        FileTime time = 0;
        ASSERT_TRUE(ScanTableFile(a, codePage.path(), false, &time));
        ASSERT_TRUE(ScanTableFile(b, inUtf8.path(), false, &time));
        ASSERT_EQ(b.tables[0].cyrToLatCount, a.tables[0].cyrToLatCount) << rules;
        ASSERT_EQ(b.tables[0].latToCyrCount, a.tables[0].latToCyrCount) << rules;
        // Texts of the table's letters, ASCII's and the bounding character.
        std::vector<std::string> pieces = cyrillic;
        pieces.insert(pieces.end(), latin.begin(), latin.end());
        for (const char* other : {" ", " ", ", ", "-", "~", "1", "ы", "😀"})
            pieces.push_back(other);
        for (int t = 0; t < 20; ++t) {
            std::string text;
            for (int n = static_cast<int>(random() % 30); n > 0; --n)
                text += pieces[random() % pieces.size()];
            for (Direction direction : {CyrToLat, LatToCyr})
                EXPECT_EQ(converted(b.tables[0], direction, text), converted(a.tables[0], direction, text))
                    << rules << "\ntext: " << text << " direction " << direction;
        }
    }
}

// A table that reads letters beyond the code page converts code page text as the same table of the
// code page always has, byte for byte: the rules of those letters never match such text, and a byte
// the alphabet gave to one of them (a control byte) is the text's own, held in its place.
TEST(Utf8Tables, LettersBeyondThePageLeaveCodePageTextAsTheCodePageTableConvertsIt) {
    std::vector<std::string> cyrillic;
    for (const char* letter : {"а", "б", "е", "ж", "и", "й", "ъ", "ю", "є", "ї", "љ", "И", "Ж"})
        cyrillic.push_back(letter);
    std::vector<std::string> latin;
    for (const char* letter : {"a", "b", "d", "e", "i", "j", "z", "A", "'"})
        latin.push_back(letter);
    // Keys beyond the page both ways, the targets in it: each way writes in the code page.
    const std::string toLatin = "ѝ i\nи\xCC\x80 i\nѐ e\n";
    const std::string toCyrillic = "ǆ дж\nǅ Дж\nč ч\n";
    // Half the tables read А to я alone, as the Bulgarian ones do: their rules name no other letter.
    const std::vector<std::string> baseCyrillic(cyrillic.begin(), cyrillic.begin() + 7);
    std::mt19937 random(1251);
    for (int round = 0; round < 40; ++round) {
        const bool allLetters = round % 2 == 0;
        std::string rules = randomRuleLines(random, allLetters ? cyrillic : baseCyrillic, latin);
        const std::string options =
            std::string(allLetters ? "\nCyrillicLetters=All" : "") + "\nNonTransBoundingChar=~\n";
        RawTableFile codePage(cp1251("[T:Options]" + options + rules));
        rules.insert(rules.find("[T:Cyr2Lat]\n") + 12, toLatin);
        rules.insert(rules.find("[T:Lat2Cyr]\n") + 12, toCyrillic);
        RawTableFile inUtf8("[T:Options]\nEncoding=UTF-8" + options + rules);
        TableRegistry a;
        TableRegistry b;
        FileTime time = 0;
        ASSERT_TRUE(ScanTableFile(a, codePage.path(), false, &time));
        ASSERT_TRUE(ScanTableFile(b, inUtf8.path(), false, &time));
        ConversionTable& table = b.tables[0];
        ASSERT_NE(table.alphabet(), nullptr);
        ASSERT_GT(table.alphabet()->beyondCodePage(), 0u) << rules;
        std::vector<std::string> pieces;
        for (const std::string& letter : cyrillic)
            pieces.push_back(cp1251(letter));
        pieces.insert(pieces.end(), latin.begin(), latin.end());
        for (const char* other : {" ", " ", ", ", "~", "\x01", "\x02", "\x05", "\x98", "\xB9"})
            pieces.push_back(other);
        for (int t = 0; t < 20; ++t) {
            std::string text;
            for (int n = static_cast<int>(random() % 30); n > 0; --n)
                text += pieces[random() % pieces.size()];
            for (Direction direction : {CyrToLat, LatToCyr}) {
                ASSERT_TRUE(writesInCodePage(table, direction));
                const auto before = convertText(a.tables[0], direction, text);
                ASSERT_TRUE(before.has_value());
                MemoryBlock result = nullptr;
                size_t length = 0;
                ASSERT_EQ(convertCodePageText(table, direction,
                                              reinterpret_cast<const unsigned char*>(text.data()),
                                              text.size(), &result, &length),
                          CodePageOutcome::Converted);
                const std::string after(static_cast<const char*>(lockBlock(result)), length);
                unlockBlock(result);
                freeBlock(result);
                EXPECT_EQ(after, *before) << rules << "\ntext: " << utf8(text) << " direction " << direction;
            }
        }
    }
}

// Code page text may go through a table in UTF-8 only where the way it is converted writes no letter
// beyond the page.
TEST(Utf8Tables, ATableThatWritesLettersBeyondThePageCannotWriteCodePageText) {
    RawTableFile file("[T:Options]\nEncoding=UTF-8\n[T:Common]\nа a\n[T:Cyr2Lat]\nч č\nѝ i\n[T:Lat2Cyr]\n"
                      "c ч\n[U:Options]\nEncoding=UTF-8\n[U:Lat2Cyr]\nš ш\nsh ш\n");
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, file.path(), false, &time));
    EXPECT_FALSE(writesInCodePage(registry.tables[0], CyrToLat));
    EXPECT_TRUE(writesInCodePage(registry.tables[0], LatToCyr));
    EXPECT_TRUE(writesInCodePage(registry.tables[1], CyrToLat));
    EXPECT_TRUE(writesInCodePage(registry.tables[1], LatToCyr));
}
