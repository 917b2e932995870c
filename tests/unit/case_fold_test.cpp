// The comparisons without regard to case, side by side: one pair of texts through each place that
// compares names or texts, so a change to one fold shows where it parts from the others.
#include "engine/conversion_table.h"
#include "platform/profile.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "test_support.h"

#include <cstdio>
#include <string>

namespace {

// A file beside the test program, removed when the test leaves.
class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::string& bytes) : path_("./case-fold-" + name) {
        FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

// Whether the registry, holding the name `stored`, finds it by `sought`.
bool tableNameFound(const std::string& stored, const std::string& sought) {
    TableRegistry registry;
    registry.addName(stored.c_str());
    return registry.findByName(sought.c_str()) == 0;
}

// Whether removing the rule texts `sought` takes away a rule added with `stored`.
bool ruleTextRemoved(const std::string& stored, const std::string& sought) {
    ConversionTable table;
    table.addCyrToLatRule(stored.c_str(), stored.c_str(), 0);
    table.removeCyrToLatRule(sought.c_str(), sought.c_str());
    return table.cyrToLatCount == 0;
}

// Whether the section header line of the table `stored` is found as the header of the table `sought`.
bool headerLineFound(const std::string& stored, const std::string& sought) {
    const ScratchFile file("header.ini", "[" + stored + ":Common]\n");
    FILE* stream = std::fopen(file.path(), "r");
    const bool found = FindSectionLine(stream, ("[" + sought + ":Common]").c_str());
    std::fclose(stream);
    return found;
}

// Whether the profile reader finds the section `stored` by the name `sought`.
bool profileSectionFound(const std::string& stored, const std::string& sought) {
    const ScratchFile file("profile.ini", "[" + stored + "]\r\nKey=found\r\n");
    char value[16];
    readProfileString(sought.c_str(), "Key", "missing", value, sizeof value, file.path());
    return std::string(value) == "found";
}

} // namespace

TEST(CaseFold, TableNamesAndProfileSectionsFoldOnlyLatinWhileRuleTextsAndHeaderLinesFoldCyrillicToo) {
    struct Case {
        const char* stored;
        const char* sought;
        bool tableName;
        bool ruleText; // and the header line of the table file
        bool profileSection;
    };
    const Case cases[] = {
        {"Sample", "sample", true, true, true},
        {"Z_z", "z_Z", true, true, true},
        {"a b", "A B", true, true, true},
        {"Таблица", "ТАБЛИЦА", false, true, false},
        {"Я", "я", false, true, false},
        {"Ёж", "ёж", false, false, false}, // Ё is no letter of the classes
        {"@x", "`x", false, false, false}, // 32 apart, but not letters
        {"а", "a", false, false, false},   // Cyrillic and Latin look-alikes
        {"Sample", "Sampl", false, false, false},
        {"Sampl", "Sample", false, false, false},
    };
    for (const Case& c : cases) {
        const std::string stored = cp1251(c.stored), sought = cp1251(c.sought);
        EXPECT_EQ(tableNameFound(stored, sought), c.tableName) << c.stored << " / " << c.sought;
        EXPECT_EQ(ruleTextRemoved(stored, sought), c.ruleText) << c.stored << " / " << c.sought;
        EXPECT_EQ(headerLineFound(stored, sought), c.ruleText) << c.stored << " / " << c.sought;
        EXPECT_EQ(profileSectionFound(stored, sought), c.profileSection) << c.stored << " / " << c.sought;
    }
}

TEST(CaseFold, HeaderLineIsFoundByItsBeginning) {
    struct Case {
        const char* line;
        const char* header;
        bool found;
    };
    const Case cases[] = {
        {"[Sample:Common] ; comment", "[sample:common]", true},
        {"[ШЩ:Common]", "[шщ:Common]", true},
        {"[Sample:Comm", "[Sample:Common]", false}, // the line ends first
        {"[Sample:Common]", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startsWithIgnoreCase(cp1251(c.line).c_str(), cp1251(c.header).c_str()), c.found)
            << c.line << " / " << c.header;
}
