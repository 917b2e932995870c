// The table file: section headers, the tables they name, and the rules and options each table gets.
#include "engine/char_classes.h"
#include "platform/file_info.h"
#include "platform/profile.h"
#include "tables/table_file.h"
#include "test_support.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// A table file written by the test, in code page 1251, beside the test program.
class TableFile {
public:
    explicit TableFile(const std::string& utf8Text) : path_("./" + uniqueName() + ".ini") {
        write(cp1251(utf8Text));
    }
    ~TableFile() { std::remove(path_.c_str()); }
    void write(const std::string& bytes) const {
        FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    const char* path() const { return path_.c_str(); }

private:
    static std::string uniqueName() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        return std::string("tables-") + test->name();
    }
    std::string path_;
};

// "key target priority" for every rule of a list, in list order, in UTF-8.
std::vector<std::string> rulesOf(const ConversionTable& table, Direction direction) {
    std::vector<std::string> rules;
    const ConversionRule* list = direction == CyrToLat ? table.cyrToLatRules : table.latToCyrRules;
    const int32_t count = direction == CyrToLat ? table.cyrToLatCount : table.latToCyrCount;
    for (int32_t i = 0; i < count; ++i) {
        const std::string key = direction == CyrToLat ? list[i].cyrillic : list[i].latin;
        const std::string target = direction == CyrToLat ? list[i].latin : list[i].cyrillic;
        rules.push_back(utf8(key) + " " + utf8(target) + " " + std::to_string(list[i].priority));
    }
    return rules;
}

std::vector<std::string> namesOf(const TableRegistry& registry) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < registry.count; ++i)
        names.push_back(utf8(registry.names[i]));
    return names;
}

using Rules = std::vector<std::string>;
using Names = std::vector<std::string>;

struct Loaded {
    bool found;
    FileTime time;
};

Loaded reload(TableRegistry& registry, const TableFile& file) {
    FileTime time = 0;
    const bool found = ScanTableFile(registry, file.path(), false, &time);
    return {found, time};
}

} // namespace

TEST(TableFile, SectionOrderDoesNotMatter) {
    const char* inOrder =
        "[T:Common]\nа a\n[T:Cyr2Lat]\nщ sht\n[T:Lat2Cyr]\nx кс\n[T:Options]\nNonTransBoundingChar=~\n";
    const char* shuffled =
        "[T:Options]\nNonTransBoundingChar=~\n[T:Lat2Cyr]\nx кс\n[T:Cyr2Lat]\nщ sht\n[T:Common]\nа a\n";
    for (const char* text : {inOrder, shuffled}) {
        TableFile file(text);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        ASSERT_EQ(namesOf(registry), Names{"T"});
        EXPECT_EQ(rulesOf(registry.tables[0], CyrToLat), (Rules{"а a 0", "щ sht 1"}));
        EXPECT_EQ(rulesOf(registry.tables[0], LatToCyr), (Rules{"a а 0", "x кс 1"}));
        EXPECT_EQ(registry.tables[0].boundingChar, '~');
    }
}

TEST(TableFile, HeadersNameTablesByTheirFourParts) {
    struct Case {
        const char* file;
        Names names;
    };
    const Case cases[] = {
        {"[Options]\nActiveTable=A\n[A:Options]\nNonTransBoundingChar=|\n", {"A"}},
        {"[sample:COMMON]\nа a\n[Sample:Cyr2Lat]\nб b\n", {"sample"}},
        {"[Sample:Rules]\nа a\n[Other:common]\n", {"Other"}},
        {"[:Common]\nа a\n", {""}},
        {"[Two words:Common]\n  [Indented:Lat2Cyr]  trailing\n[Broken:Common\n[NoPart]\n",
         {"Two words", "Indented"}},
        {"[Б:Common]\n[б:Common]\n[B:Common]\n[b:Common]\n", {"Б", "б", "B"}},
        {"[X:a:b]\n[Y:Options]x\n", {"Y"}},
    };
    for (const Case& c : cases) {
        TableFile file(c.file);
        TableRegistry registry;
        EXPECT_TRUE(reload(registry, file).found) << c.file;
        EXPECT_EQ(namesOf(registry), c.names) << c.file;
    }
}

TEST(TableFile, ProbeFindsATableExactlyWhenTheReloadDoes) {
    struct Case {
        const char* file;
        bool found;
    };
    const Case cases[] = {
        {"", false},
        {"[Options]\nActiveTable=A\n", false},
        {"[Sample:Rules]\nа a\n[NoPart]\n[Broken:Common\n; [A:Common]\n", false},
        {"[Options]\n[Sample:Rules]\n[Late:lat2cyr]\n", true},
        {"[A:Options]\n", true},
    };
    for (const Case& c : cases) {
        TableFile file(c.file);
        TableRegistry registry;
        FileTime unused = 0;
        EXPECT_EQ(ScanTableFile(registry, file.path(), true, &unused), c.found) << c.file;
        EXPECT_EQ(reload(registry, file).found, c.found) << c.file;
    }
}

TEST(TableFile, RuleLinesAndTheirPriorities) {
    struct Case {
        const char* file;
        Rules cyrToLat;
        Rules latToCyr;
    };
    const Case cases[] = {
        // A direction line replaces an equal Common pair in its own list only, whatever the letter case.
        {"[T:Cyr2Lat]\nЪ A\n[T:Common]\nъ a\n", {"Ъ A 1"}, {"a ъ 0"}},
        {"[T:Lat2Cyr]\nx кс\n", {}, {"x кс 1"}},
        {"[T:Common]\nа a\nа a\n", {"а a 0", "а a 0"}, {"a а 0", "a а 0"}},
        {"[T:Cyr2Lat]\nа a\nа a\n", {"а a 1"}, {}},
        // Three tokens use the first two; one token, blanks and comments add nothing.
        {"[T:Common]\n\tа   a  note\nб\n\n   \n; щ sht\n  ;x y\n", {"а a 0"}, {"a а 0"}},
        // Any line that begins with "[" ends the section.
        {"[T:Common]\nа a\n [not a header\nб b\n", {"а a 0"}, {"a а 0"}},
        // A repeated section is never read.
        {"[T:Common]\nа a\n[T:Common]\nб b\n", {"а a 0"}, {"a а 0"}},
        // Carriage returns are blanks.
        {"[T:Common]\r\nа a\r\n[T:Options]\r\n", {"а a 0"}, {"a а 0"}},
    };
    for (const Case& c : cases) {
        TableFile file(c.file);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found) << c.file;
        EXPECT_EQ(rulesOf(registry.tables[0], CyrToLat), c.cyrToLat) << c.file;
        EXPECT_EQ(rulesOf(registry.tables[0], LatToCyr), c.latToCyr) << c.file;
    }
}

TEST(TableFile, LongLinesReadInPiecesOf127Bytes) {
    // A comment of 200 bytes: its second piece of 73 bytes holds two tokens and reads as a rule.
    const std::string comment = ";" + std::string(126, '-') + "x" + std::string(68, ' ') + "y z\n";
    ASSERT_EQ(comment.size(), 200u);
    TableFile file("[T:Common]\n" + comment);
    TableRegistry registry;
    ASSERT_TRUE(reload(registry, file).found);
    EXPECT_EQ(rulesOf(registry.tables[0], CyrToLat), (Rules{"x y 0"}));
}

TEST(TableFile, NamesAreCutAt99BytesAndTheCutNameFindsNoSection) {
    const std::string longName(110, 'n'); // the header line still fits in 127 bytes
    TableFile file("[" + longName + ":Common]\nа a\n[" + longName + ":Options]\nNonTransBoundingChar=~\n");
    TableRegistry registry;
    ASSERT_TRUE(reload(registry, file).found);
    ASSERT_EQ(namesOf(registry), Names{std::string(99, 'n')});
    EXPECT_EQ(registry.tables[0].cyrToLatCount, 0);
    EXPECT_EQ(registry.tables[0].boundingChar, 0);
}

TEST(TableFile, BoundingCharacterIsTheValuesFirstCharacter) {
    struct Case {
        const char* options;
        unsigned char bounding;
    };
    const Case cases[] = {{"NonTransBoundingChar=~|\n", '~'},
                          {"NonTransBoundingChar=\n", 0},
                          {"Other=~\n", 0},
                          {"nontransboundingchar=#\n", '#'}};
    for (const Case& c : cases) {
        TableFile file(std::string("[T:Options]\n") + c.options);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        EXPECT_EQ(registry.tables[0].boundingChar, c.bounding) << c.options;
    }
}

TEST(TableFile, ProbeChangesNothingAndReloadReplacesEverything) {
    TableFile file("[A:Common]\nа a\n[B:Common]\nб b\n");
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, file.path(), false, &time));
    EXPECT_NE(time, 0u);
    registry.activeIndex = 1;

    file.write(cp1251("; no tables\n[Options]\n"));
    FileTime probed = 5;
    EXPECT_FALSE(ScanTableFile(registry, file.path(), true, &probed));
    EXPECT_EQ(probed, 5u);
    EXPECT_EQ(namesOf(registry), (Names{"A", "B"}));
    EXPECT_EQ(registry.activeIndex, 1);

    EXPECT_FALSE(ScanTableFile(registry, file.path(), false, &time));
    EXPECT_EQ(registry.count, 0);
    EXPECT_EQ(registry.activeIndex, 0);
}

TEST(TableFile, MissingFileLeavesTheRegistryAsItWas) {
    TableFile file("[A:Common]\nа a\n");
    TableRegistry registry;
    ASSERT_TRUE(reload(registry, file).found);
    registry.activeIndex = 0;
    FileTime time = 77;
    EXPECT_FALSE(ScanTableFile(registry, "./no-such-table-file.ini", false, &time));
    EXPECT_FALSE(ScanTableFile(registry, "./no-such-table-file.ini", true, &time));
    EXPECT_EQ(time, 77u);
    EXPECT_EQ(namesOf(registry), Names{"A"});
    ASSERT_NE(registry.tables, nullptr);
    EXPECT_EQ(registry.tables[0].cyrToLatCount, 1);
}

TEST(TableFile, TablesThatCannotBeAllocatedLeaveNoNamesBehind) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    TableFile file("[A:Common]\nа a\n[B:Common]\nб b\n");
    TableRegistry registry;
    // The names array, "A" with its place in the name index (slots and texts), "B", then the tables array.
    failAllocations(Allocations::Heap, 5);
    static int reports = 0;
    reports = 0;
    setOutOfMemoryReporter([] { ++reports; });
    FileTime time = 0;
    EXPECT_TRUE(ScanTableFile(registry, file.path(), false, &time));
    setOutOfMemoryReporter(nullptr);
    EXPECT_EQ(registry.count, 0);
    EXPECT_EQ(registry.tables, nullptr);
    EXPECT_EQ(reports, 1) << "the shortage is told as a rule list's is";
}

TEST(TableFile, NameThatCannotBeStoredIsLeftOut) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    TableFile file("[A:Common]\nа a\n[B:Common]\nб b\n");
    TableRegistry registry;
    // The names array, the copy of "A" and its place in the name index, then the copy of "B" fails.
    failAllocations(Allocations::Heap, 4);
    FileTime time = 0;
    EXPECT_TRUE(ScanTableFile(registry, file.path(), false, &time));
    stopFailingAllocations();
    EXPECT_EQ(namesOf(registry), Names{"A"});
    EXPECT_EQ(rulesOf(registry.tables[0], CyrToLat), Rules{"а a 0"});
}

TEST(TableRegistry, NamesFoldOnlyLatinLettersAndGrowByTen) {
    TableRegistry registry;
    EXPECT_TRUE(registry.addName("Sample"));
    EXPECT_TRUE(registry.addName("SAMPLE"));
    EXPECT_TRUE(registry.addName(cp1251("Таблица").c_str()));
    EXPECT_TRUE(registry.addName(cp1251("ТАБЛИЦА").c_str()));
    EXPECT_EQ(namesOf(registry), (Names{"Sample", "Таблица", "ТАБЛИЦА"}));
    EXPECT_EQ(registry.capacity, 10);
    EXPECT_EQ(registry.findByName("sample"), 0);
    EXPECT_EQ(registry.findByName(cp1251("таблица").c_str()), -1);
    EXPECT_EQ(registry.findByName("Sampl"), -1);
    for (int i = 0; i < 8; ++i)
        registry.addName(std::to_string(i).c_str());
    EXPECT_EQ(registry.capacity, 20);
    registry.clear();
    EXPECT_EQ(registry.count, 0);
    EXPECT_EQ(registry.capacity, 20);
}

TEST(TableFile, LineKindsLookPastLeadingBlanks) {
    EXPECT_TRUE(IsSectionLine(" \t[x"));
    EXPECT_FALSE(IsSectionLine("x ["));
    EXPECT_TRUE(IsCommentLine("\t; note"));
    EXPECT_FALSE(IsCommentLine(""));
}

TEST(TableFile, CyrillicLettersAllGivesATableEveryCyrillicLetter) {
    struct Case {
        const char* options;
        bool allLetters;
    };
    const Case cases[] = {{"CyrillicLetters=All\n", true},
                          {"cyrillicletters=all\n", true},
                          {"CyrillicLetters=ALL\nNonTransBoundingChar=~\n", true},
                          {"CyrillicLetters=Allx\n", false},
                          {"CyrillicLetters=Al\n", false},
                          {"CyrillicLetters=\n", false},
                          {"CyrillicLetters=Все\n", false},
                          {"NonTransBoundingChar=~\n", false}};
    for (const Case& c : cases) {
        TableFile file(std::string("[T:Common]\nї yi\n[T:Options]\n") + c.options);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        EXPECT_EQ(registry.tables[0].classes, c.allLetters ? &allCyrillicClasses : &charClasses) << c.options;
    }
}

// The option holds before the rules are read: a one-direction line replaces a Common pair that differs
// from it only in the case of the other letters.
TEST(TableFile, OneDirectionLinesReplaceCommonPairsInTheTablesLetters) {
    struct Case {
        const char* options;
        Rules cyrToLat;
    };
    const Case cases[] = {{"CyrillicLetters=All\n", {"є ye 1"}}, {"", {"Є ye 0", "є ye 1"}}};
    for (const Case& c : cases) {
        TableFile file(std::string("[T:Options]\n") + c.options + "[T:Common]\nЄ ye\n[T:Cyr2Lat]\nє ye\n");
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        EXPECT_EQ(rulesOf(registry.tables[0], CyrToLat), c.cyrToLat) << c.options;
    }
}

namespace {

// A table loaded as the file's rules put it, with nothing found in advance: each section looked for
// from the first line, and each direction line removing its two texts from its list before adding them.
void loadLineByLine(const char* path, const char* name, ConversionTable& table) {
    const std::string options = std::string(name) + ":Options";
    char letters[8];
    readProfileString(options.c_str(), "CyrillicLetters", "", letters, sizeof letters, path);
    if (equalsAsciiIgnoreCase(letters, "All"))
        table.useClasses(allCyrillicClasses);
    FILE* stream = std::fopen(path, "r");
    ASSERT_NE(stream, nullptr);
    const char* const parts[] = {"Common", "Cyr2Lat", "Lat2Cyr"};
    for (int part = 0; part < 3; ++part) {
        TableLineCount lines; // from the header's piece on
        if (!FindSectionLine(stream, ("[" + std::string(name) + ":" + parts[part] + "]").c_str(), &lines))
            continue;
        char line[kTableLineBuffer];
        while (std::fgets(line, sizeof line, stream)) {
            lines.count(line);
            if (IsSectionLine(line))
                break;
            char a[kTableLineBuffer] = {};
            char b[kTableLineBuffer] = {};
            if (IsCommentLine(line) || std::sscanf(line, "%127s %127s", a, b) != 2)
                continue;
            if (part == 0) {
                table.addCyrToLatRule(a, b, 0, lines.line);
                table.addLatToCyrRule(b, a, 0, lines.line);
            } else if (part == 1) {
                table.removeCyrToLatRule(a, b);
                table.addCyrToLatRule(a, b, 1, lines.line);
            } else {
                table.removeLatToCyrRule(a, b);
                table.addLatToCyrRule(a, b, 1, lines.line);
            }
        }
    }
    std::fclose(stream);
    char bounding[2];
    readProfileString((std::string(name) + ":Options").c_str(), "NonTransBoundingChar", "", bounding, 2,
                      path);
    table.boundingChar = static_cast<unsigned char>(bounding[0]);
    table.sortRules();
}

// Sections of a few names in any order, repeated now and then, with headers that differ in case and
// rules whose texts recur in other cases, so that direction lines replace Common ones and each other.
std::string randomTableFile(std::mt19937& random) {
    const char* const names[] = {"A", "a", "Б", "б", "Two words", "Я"};
    const char* const parts[] = {"Common", "common", "Cyr2Lat", "CYR2LAT", "Lat2Cyr", "Options", "Rules"};
    const char* const texts[] = {"а", "А", "б", "ш", "Ш", "sh", "SH", "Sh", "a", "b", "^ю", "yu^", "є", "Є"};
    std::string file;
    for (int section = 1 + static_cast<int>(random() % 12); section > 0; --section) {
        file += std::string(random() % 4 ? "" : " ") + "[" + names[random() % 6] + ":" + parts[random() % 7] +
                "]" +
                (random() % 5   ? ""
                 : random() % 2 ? " ; note"
                                : std::string(120, ' ') + "ш sh") +
                "\n";
        for (int line = static_cast<int>(random() % 10); line > 0; --line) {
            const unsigned kind = random() % 12;
            if (kind == 0)
                file += "; " + std::string(texts[random() % 14]) + " " + texts[random() % 14] + "\n";
            else if (kind == 1)
                file += random() % 3 ? "NonTransBoundingChar=" + std::string(random() % 2 ? "~" : "|x") + "\n"
                                     : std::string("CyrillicLetters=All\n");
            else if (kind == 2) // a long line whose second piece holds two tokens
                file +=
                    std::string(126, ';') + " " + texts[random() % 14] + " " + texts[random() % 14] + "\n";
            else if (kind == 3)
                file += "\n";
            else
                file += std::string(texts[random() % 14]) + (random() % 2 ? " " : "\t") +
                        texts[random() % 14] + (random() % 4 ? "" : " third") + "\n";
        }
    }
    return file;
}

} // namespace

// The loader finds every section in one pass and the pairs a direction line replaces through an index;
// it must give each table the rules, in the order, that the line-by-line reading gives.
TEST(TableFile, LoadingGivesWhatReadingLineByLineGives) {
    std::mt19937 random(2026);
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomTableFile(random);
        TableFile file(text);
        TableRegistry registry;
        reload(registry, file);
        for (int32_t i = 0; i < registry.count; ++i) {
            ConversionTable plain;
            loadLineByLine(file.path(), registry.names[i], plain);
            for (Direction direction : {CyrToLat, LatToCyr}) {
                ASSERT_EQ(rulesOf(registry.tables[i], direction), rulesOf(plain, direction))
                    << "round " << round << ", table " << utf8(registry.names[i]) << ":\n"
                    << utf8(text);
                const ConversionTable& loaded = registry.tables[i];
                for (int32_t r = 0; r < (direction == CyrToLat ? plain.cyrToLatCount : plain.latToCyrCount);
                     ++r)
                    ASSERT_EQ((direction == CyrToLat ? loaded.cyrToLatRules : loaded.latToCyrRules)[r].line,
                              (direction == CyrToLat ? plain.cyrToLatRules : plain.latToCyrRules)[r].line)
                        << "round " << round << ", rule " << r;
            }
            ASSERT_EQ(registry.tables[i].boundingChar, plain.boundingChar) << "round " << round;
        }
    }
}

// A rule in the rest of a long line is on that line, the header's line too.
TEST(TableFile, RulesKnowTheirLinesAfterALongHeaderLine) {
    for (const char* start : {"", "[U:Common]\n"}) {
        const std::string before = start;
        TableFile file(before + "[T:Common]" + std::string(120, ' ') + "а a\nб b\n");
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        const ConversionTable& table = registry.tables[registry.findByName("T")];
        ASSERT_EQ(table.cyrToLatCount, 2);
        const int32_t first = before.empty() ? 1 : 2;
        EXPECT_EQ(table.cyrToLatRules[0].line, first) << before;
        EXPECT_EQ(table.cyrToLatRules[1].line, first + 1) << before;
    }
}

TEST(TableFile, LineEndsMarksAndControlBytesReadTheSameTables) {
    // The same tables in files that differ only in line ends, a byte-order mark, or a Ctrl-Z in a
    // comment: each names and loads what the plain one does.
    const std::string plain = cp1251("[A:Common]\nа a\n; note\n[A:Cyr2Lat]\nщ sht\n[B:Common]\nб b\n"
                                     "[B:Lat2Cyr]\nx кс\n[C:Common]\nв v\n");
    auto withEnds = [&](const char* end) {
        std::string text;
        for (char c : plain)
            text += c == '\n' ? std::string(end) : std::string(1, c);
        return text;
    };
    std::string mixed = withEnds("\r\n");
    mixed.replace(mixed.find("\r\n"), 2, "\r");
    mixed.replace(mixed.rfind("\r\n"), 2, "\n");
    std::string ctrlZ = plain;
    ctrlZ.replace(ctrlZ.find("note"), 4, "no\x1Ate\x01\x7F");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"CR LF", withEnds("\r\n")},
        {"CR", withEnds("\r")},
        {"mixed", mixed},
        {"byte-order mark", "\xEF\xBB\xBF" + plain},
        {"Ctrl-Z in a comment", ctrlZ},
    };
    TableFile reference("");
    reference.write(plain);
    TableRegistry expected;
    ASSERT_TRUE(reload(expected, reference).found);
    ASSERT_EQ(namesOf(expected), (Names{"A", "B", "C"}));
    for (const auto& c : cases) {
        TableFile file("");
        file.write(c.bytes);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found) << c.what;
        ASSERT_EQ(namesOf(registry), namesOf(expected)) << c.what;
        for (int32_t i = 0; i < registry.count; ++i)
            for (Direction direction : {CyrToLat, LatToCyr})
                EXPECT_EQ(rulesOf(registry.tables[i], direction), rulesOf(expected.tables[i], direction))
                    << c.what << ": " << namesOf(registry)[static_cast<size_t>(i)];
    }
}

TEST(TableFile, ALineOf127BytesIsOneLineWhateverItsEnd) {
    // The rule's second text ends at the line's 127th byte; the line end after it starts no new line.
    const std::string rule = "а " + std::string(124, 'b');
    ASSERT_EQ(cp1251(rule).size(), 126u);
    for (const char* end : {"x\n", "x\r\n", "x\r"}) {
        TableFile file("[T:Common]\n" + rule + end + "б c\n");
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        const Rules rules = rulesOf(registry.tables[0], CyrToLat);
        ASSERT_EQ(rules.size(), 2u) << end;
        EXPECT_EQ(rules[1], "б c 0") << end;
        EXPECT_EQ(registry.tables[0].cyrToLatRules[1].line, 3) << end;
    }
}

TEST(TableFile, ActiveTableIsReadAsTheTablesAre) {
    const struct {
        std::string bytes;
        int32_t active;
    } cases[] = {
        {"[A:Common]\na a\n[:Common]\nb b\n", 0}, // no ActiveTable: not the empty-named table
        {"[Options]\nActiveTable=\n[A:Common]\na a\n[:Common]\nb b\n", 0},
        {"[Options]\nActiveTable=c\n[A:Common]\na a\n[C:Common]\nb b\n", 1},
        {"[Options]\nActiveTable=Nowhere\n[A:Common]\na a\n[C:Common]\nb b\n", 0},
        {"\xEF\xBB\xBF[Options]\r\nActiveTable=" + cp1251("Б") + "\r\n[A:Common]\r\na a\r\n[" + cp1251("Б") +
             ":Common]\r\nb b\r\n",
         1},
        {"[Options]\rActiveTable=C\r[A:Common]\ra a\r[C:Common]\rb b\r", 1},
    };
    for (const auto& c : cases) {
        TableFile file("");
        file.write(c.bytes);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found) << c.bytes;
        ASSERT_EQ(registry.count, 2) << c.bytes;
        EXPECT_EQ(FindActiveTable(registry, file.path()), c.active) << c.bytes;
    }
}

TEST(TableFile, AFileThatNamesNoDictionaryGivesEveryTableTheBulgarianLexicon) {
    struct Case {
        const char* options; // the second table's options
        const char* first;   // the dictionaries the two tables get
        const char* second;
    };
    const Case cases[] = {
        {"", "MORVANE.LEX", "MORVANE.LEX"}, // a file from before tables named their dictionaries
        {"Dictionary=MORVANE-UK.LEX\n", "", "MORVANE-UK.LEX"},
        {"Dictionary=../far.lex\n", "MORVANE.LEX", "MORVANE.LEX"}, // refused: names none
    };
    for (const Case& c : cases) {
        const TableFile file(std::string("[A:Common]\nа a\n[B:Common]\nб b\n[B:Options]\n") + c.options);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        ASSERT_EQ(registry.count, 2);
        EXPECT_STREQ(registry.tables[0].dictionaryFile, c.first) << c.options;
        EXPECT_STREQ(registry.tables[1].dictionaryFile, c.second) << c.options;
    }
}

TEST(TableFile, WordAndNumberOptionsReadAsTheCheckJudgesThem) {
    struct Case {
        const char* options;
        bool byPieces;
        int32_t cost; // frequency classes, 16 to a doubling
    };
    const Case cases[] = {
        {"", false, 0},
        {"MixedCase=pieces\nUnusualSpelling=50\n", true, 16},
        {"MixedCase=Piece\nUnusualSpelling=25%\n", false, 32},
        {"UnusualSpelling=100\n", false, 0},
        {"UnusualSpelling=1\n", false, 106},
        {"UnusualSpelling=0\n", false, 0},
        {"UnusualSpelling=101\n", false, 0},
        {"UnusualSpelling=50 %\n", false, 0},
        {"UnusualSpelling=half\n", false, 0},
        {"UnusualSpelling=50\nUnusualSpelling=25\n", false, 16}, // the first line is read
    };
    for (const Case& c : cases) {
        const TableFile file(std::string("[A:Common]\nа a\n[A:Options]\n") + c.options);
        TableRegistry registry;
        ASSERT_TRUE(reload(registry, file).found);
        EXPECT_EQ(registry.tables[0].casesPieces, c.byPieces) << c.options;
        EXPECT_EQ(registry.tables[0].unusualSpellingCost, c.cost) << c.options;
    }
}
