// The shipped MORVANE.INI against the romanisations and spellings of tests/data/default_tables.tsv.
#include "engine/code_page_text.h"
#include "engine/test_access.h"
#include "engine/unicode_conversion.h"
#include "engine/utf8.h"
#include "engine_support.h"
#include "tables/table_file.h"
#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Example {
    int line;
    std::string table;
    Direction direction;
    std::string input;
    std::string expected;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

std::vector<Example> readExamples() {
    std::ifstream file(MORVANE_SOURCE_DIR "/tests/data/default_tables.tsv");
    std::vector<Example> examples;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() < 4) {
            ADD_FAILURE() << "line " << number << " has fewer than four fields";
            continue;
        }
        examples.push_back(
            {number, fields[0], fields[1] == "to-latin" ? CyrToLat : LatToCyr, fields[2], fields[3]});
    }
    return examples;
}

bool append(const char* bytes, size_t size, void* context) {
    static_cast<std::string*>(context)->append(bytes, size);
    return true;
}

// A UTF-8 text through the Unicode conversion, as the converter and the clipboard take it.
std::optional<std::string> unicodeConverted(ConversionTable& table, Direction direction,
                                            const std::string& text) {
    UnicodeConversion conversion(table, direction);
    size_t bad = 0;
    std::string out;
    if (conversion.takeUtf8(text.data(), text.size(), bad) != UnicodeOutcome::Converted ||
        conversion.convert() != UnicodeOutcome::Converted ||
        conversion.writeUtf8(append, &out) != UnicodeOutcome::Converted)
        return std::nullopt;
    return out;
}

// The code page bytes of a UTF-8 text; none when it holds a character the code page lacks.
std::optional<std::string> cp1251Exactly(const std::string& text) {
    std::string bytes(text.size(), '\0');
    size_t length = 0;
    size_t bad = 0;
    if (cp1251OfUtf8(text.data(), text.size(), bytes.data(), length, bad) != ShortText::Converted)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// Code page text through convertCodePageText, as --cp1251 and the clipboard's single bytes take it.
std::string codePageConverted(ConversionTable& table, Direction direction, const std::string& bytes) {
    MemoryBlock result = nullptr;
    size_t length = 0;
    if (convertCodePageText(table, direction, reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size(), &result, &length) != CodePageOutcome::Converted)
        return "(not converted)";
    std::string out(static_cast<const char*>(lockBlock(result)), length);
    unlockBlock(result);
    freeBlock(result);
    return out;
}

// The text with и and е followed by the combining grave written as ѝ and ѐ, capitals too: ISO 9 gives
// both forms back as the one letter.
std::string oneLetterGraves(std::string text) {
    for (const auto& [two, one] : {std::pair<const char*, const char*>{"и\xCC\x80", "ѝ"},
                                   {"И\xCC\x80", "Ѝ"},
                                   {"е\xCC\x80", "ѐ"},
                                   {"Е\xCC\x80", "Ѐ"}})
        for (size_t at; (at = text.find(two)) != std::string::npos;)
            text.replace(at, std::strlen(two), one);
    return text;
}

// The code points of a UTF-8 text.
std::vector<uint32_t> codePointsOf(const std::string& text) {
    std::vector<uint32_t> points;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    while (p != end) {
        uint32_t c = 0;
        const size_t length = utf8SequenceAt(p, end, c);
        if (length == 0)
            return {};
        points.push_back(c);
        p += length;
    }
    return points;
}

} // namespace

TEST(DefaultTables, ShippedTablesGiveTheOfficialRomanisations) {
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, MORVANE_SOURCE_DIR "/data/MORVANE.INI", false, &time));
    const std::vector<Example> examples = readExamples();
    ASSERT_GT(examples.size(), 50u);
    for (const Example& example : examples) {
        const int32_t index = registry.findByName(example.table.c_str());
        ASSERT_GE(index, 0) << "no table " << example.table << " (line " << example.line << ")";
        ConversionTable& table = registry.tables[index];
        // A table in UTF-8 takes its text in Unicode; one of the code page, as bytes. Code page text
        // of the example converts alike through a table in UTF-8 that writes in the code page.
        if (table.alphabet()) {
            const auto out = unicodeConverted(table, example.direction, example.input);
            ASSERT_TRUE(out.has_value()) << example.line;
            EXPECT_EQ(*out, example.expected) << "line " << example.line << ": " << example.input;
            const auto bytes = cp1251Exactly(example.input);
            if (bytes && writesInCodePage(table, example.direction)) {
                EXPECT_EQ(codePageConverted(table, example.direction, *bytes), cp1251(example.expected))
                    << "line " << example.line << " in code page 1251";
            }
            continue;
        }
        const auto out = convertText(table, example.direction, cp1251(example.input));
        ASSERT_TRUE(out.has_value()) << example.line;
        EXPECT_EQ(utf8(*out), example.expected) << "line " << example.line << ": " << example.input;
    }
}

// Every Latin letter has a rule in these tables, so no Latin word comes out in two scripts: each word
// of up to three letters, in lower case and capitalised, converts to Cyrillic only.
TEST(DefaultTables, LatinToCyrillicLeavesNoLatinLetter) {
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, MORVANE_SOURCE_DIR "/data/MORVANE.INI", false, &time));
    auto isLatin = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (const char* name : {"Bulgarian", "Russian", "Ukrainian", "Macedonian"}) {
        const int32_t index = registry.findByName(name);
        ASSERT_GE(index, 0) << name;
        std::string words;
        for (char a = 'a'; a <= 'z'; ++a)
            for (char b = 'a' - 1; b <= 'z'; ++b)
                for (char c = 'a' - 1; c <= 'z'; ++c) {
                    if (b < 'a' && c >= 'a')
                        continue;
                    std::string word(1, a);
                    if (b >= 'a')
                        word += b;
                    if (c >= 'a')
                        word += c;
                    words += word + ' ';
                    word[0] = static_cast<char>(word[0] - 32);
                    words += word + ' ';
                }
        const auto out = convertText(registry.tables[index], LatToCyr, words);
        ASSERT_TRUE(out.has_value()) << name;
        size_t start = 0;
        for (size_t end = out->find(' '); end != std::string::npos;
             start = end + 1, end = out->find(' ', start)) {
            const std::string word = out->substr(start, end - start);
            EXPECT_TRUE(std::none_of(word.begin(), word.end(), isLatin)) << name << ": " << utf8(word);
        }
    }
}

// ISO 9 writes every Cyrillic letter of the code page as Latin and reads it back exactly: each letter in
// words of every case, and every Cyrillic text of the cases above, whatever its language.
TEST(DefaultTables, Iso9LeavesNoCyrillicLetterAndComesBackExactly) {
    initCharClasses();
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, MORVANE_SOURCE_DIR "/data/MORVANE.INI", false, &time));
    const int32_t index = registry.findByName("ISO 9");
    ASSERT_GE(index, 0);
    ConversionTable& table = registry.tables[index];
    std::vector<std::string> texts;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        if (!hasClass(allCyrillicClasses, b, CC_LOWER | CC_CYRILLIC) ||
            !hasClass(allCyrillicClasses, b, CC_LOWER))
            continue;
        const std::string lower(1, static_cast<char>(b));
        const std::string upper(1, static_cast<char>(upperChar(allCyrillicClasses, b)));
        for (const std::string& word :
             {lower, upper, lower + cp1251("а") + lower, upper + cp1251("а") + lower,
              upper + cp1251("А") + upper, cp1251("бо") + lower + cp1251("ка")}) {
            // ʺ and ʹ have no capital: a word that begins with Ъ or Ь and goes on in lower case comes
            // back with ъ or ь. In capitals, and inside words, they come back.
            const bool capitalSign =
                (b == 0xFA || b == 0xFC) && word[0] == upper[0] && word != upper + cp1251("А") + upper;
            if (!capitalSign)
                texts.push_back(utf8(word));
        }
    }
    for (const Example& example : readExamples())
        if (example.direction == CyrToLat)
            texts.push_back(example.input);
    for (const std::string& text : texts) {
        const auto latin = unicodeConverted(table, CyrToLat, text);
        ASSERT_TRUE(latin.has_value()) << text;
        for (uint32_t c : codePointsOf(*latin))
            EXPECT_FALSE(c >= 0x0400 && c <= 0x045F) << text << " gives " << *latin;
        EXPECT_EQ(unicodeConverted(table, LatToCyr, *latin), oneLetterGraves(text)) << "through " << *latin;
    }
}

// The text scan's rows give what the plain scan gives with every shipped table, both ways, on the cases
// above joined into one text: as they stand, in capitals, each word with a first capital, and with every
// other letter a capital.
TEST(DefaultTables, ShippedTablesConvertTheirCasesAsThePlainScanDoes) {
    initCharClasses();
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, MORVANE_SOURCE_DIR "/data/MORVANE.INI", false, &time));
    std::string cases;
    for (const Example& example : readExamples())
        cases += example.input + "\n" + example.expected + "\n";
    for (int32_t t = 0; t < registry.count; ++t) {
        ConversionTable& table = registry.tables[t];
        for (const Direction direction : {CyrToLat, LatToCyr}) {
            // The engine's bytes of the text, in the table's own letters.
            UnicodeConversion taken(table, direction);
            size_t bad = 0;
            ASSERT_EQ(taken.takeUtf8(cases.data(), cases.size(), bad), UnicodeOutcome::Converted);
            MemoryBlock block = taken.releaseEngineText();
            const std::string bytes = textOfBlock(block);
            freeBlock(block);
            const CharClassTable& classes = *table.classes;
            std::string shapes[4] = {bytes, bytes, bytes, bytes};
            for (size_t i = 0; i < bytes.size(); ++i) {
                const auto c = static_cast<unsigned char>(bytes[i]);
                const bool first = i == 0 || !hasClass(classes, static_cast<unsigned char>(bytes[i - 1]),
                                                       CC_LATIN | CC_CYRILLIC);
                shapes[1][i] = static_cast<char>(upperChar(classes, c));
                shapes[2][i] = static_cast<char>(first ? upperChar(classes, c) : lowerChar(classes, c));
                shapes[3][i] = static_cast<char>(i % 2 ? upperChar(classes, c) : c);
            }
            for (const std::string& text : shapes) {
                const auto flowed = convertText(table, direction, text);
                ConversionTableTestAccess::dropIndexes(table);
                EXPECT_EQ(flowed, convertText(table, direction, text)) << registry.names[t];
                table.sortRules();
            }
        }
    }
}
