// The table check's work: the rules it reads grow with the table, not with its square, and what it
// finds is the same with the rule index as without.
#include "engine/rule_matching.h"
#include "engine/test_access.h"
#include "tables/table_file.h"
#include "tables/table_warnings.h"
#include "test_support.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
size_t rulesRead = 0;
} // namespace

// On the host this program is linked with ld's --wrap for prepareRule (tests/unit/CMakeLists.txt): every
// rule that another file reads comes here first and is counted. On Windows nothing is counted.
#ifndef _WIN32
PreparedRule realPrepareRule(const CharClassTable& classes, const char* key,
                             const char* target) __asm__("__real__Z11prepareRuleRK14CharClassTablePKcS3_");
PreparedRule countedPrepareRule(const CharClassTable& classes, const char* key,
                                const char* target) __asm__("__wrap__Z11prepareRuleRK14CharClassTablePKcS3_");
PreparedRule countedPrepareRule(const CharClassTable& classes, const char* key, const char* target) {
    ++rulesRead;
    return realPrepareRule(classes, key, target);
}
#endif

namespace {

struct Findings : TableWarningReport {
    void warning(int32_t line, const char* text) override {
        lines.push_back(std::to_string(line) + ": " + text);
    }
    std::vector<std::string> lines;
};

// The i-th of many distinct runs of the Latin letters b to z.
std::string lettersOf(int i) {
    std::string letters;
    do {
        letters += static_cast<char>('b' + i % 25);
        i /= 25;
    } while (i > 0);
    return letters;
}

// A table of `keys` Latin keys, each of which a word-start rule for its first letter spells otherwise.
std::string keysUnderAWordStartRule(int keys) {
    std::string text = "[T:Lat2Cyr]\n^a \xE0\n";
    for (int i = 0; i < keys; ++i)
        text += "a" + lettersOf(i) + " \xE1\xE2\n";
    return text;
}

struct Checked {
    std::vector<std::string> findings;
    size_t rulesRead;
};

// The findings of the check of a file of these bytes, and the rules it read; with the rule indexes
// dropped first when `plain`.
Checked checkFile(const std::string& bytes, bool plain = false) {
    const std::string path = std::string("./table-check-work-") +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    TableRegistry registry;
    FileTime time = 0;
    EXPECT_TRUE(ScanTableFile(registry, path.c_str(), false, &time));
    if (plain)
        for (int32_t i = 0; i < registry.count; ++i)
            ConversionTableTestAccess::dropIndexes(registry.tables[i]);
    Findings findings;
    const size_t before = rulesRead;
    EXPECT_TRUE(FindTableFileWarnings(path.c_str(), registry, nullptr, findings));
    std::remove(path.c_str());
    return {findings.lines, rulesRead - before};
}

} // namespace

TEST(TableCheckWork, ManyKeysThatAWordStartRuleSpellsOtherwiseCostTheCheckLinearWork) {
    const Checked small = checkFile(keysUnderAWordStartRule(500));
    if (small.rulesRead == 0)
        GTEST_SKIP() << "rules are counted on the host only";
    const Checked large = checkFile(keysUnderAWordStartRule(1000));
    ASSERT_EQ(large.findings.size(), 1000u) << "each key's default spelling is told";
    EXPECT_NE(large.findings[0].find("\"^a \xE0\" at line 2 comes first"), std::string::npos)
        << large.findings[0];
    EXPECT_LT(large.rulesRead, 10 * 1000u) << "rules read per key grow with the keys";
    EXPECT_LT(large.rulesRead, 3 * small.rulesRead) << large.rulesRead << " against " << small.rulesRead;
}

TEST(TableCheckWork, TheFirstRuleIsTheSameWithTheIndexAsWithout) {
    // A word-start rule, a longer key that the word's end completes, and one that nothing precedes.
    const std::string files[] = {
        keysUnderAWordStartRule(30),
        "[T:Lat2Cyr]\nsh \xF8\ns#^ \xF1\xF5\nzh \xE6\n",
        "[T:Common]\n\xF1 s\n\xF5 h\n[T:Lat2Cyr]\nsh \xF8\n^s \xF1\n",
    };
    for (const std::string& file : files) {
        const Checked indexed = checkFile(file);
        EXPECT_FALSE(indexed.findings.empty()) << file;
        EXPECT_EQ(checkFile(file, true).findings, indexed.findings) << file;
    }
}
