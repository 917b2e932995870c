// The shipped MORVANE.INI against the romanisations and spellings of tests/data/default_tables.tsv.
#include "engine_support.h"
#include "tables/table_file.h"
#include "test_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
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
        const auto out = convertText(registry.tables[index], example.direction, cp1251(example.input));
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
