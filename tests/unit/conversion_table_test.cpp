// Rule lists: adding, removing, the matching order and running out of memory.
#include "engine/conversion_table.h"
#include "engine_support.h"
#include "test_support.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Listed {
    std::string cyrillic;
    std::string latin;
    int32_t priority;
    bool operator==(const Listed& other) const {
        return cyrillic == other.cyrillic && latin == other.latin && priority == other.priority;
    }
};

std::vector<Listed> cyrToLat(const ConversionTable& table) {
    std::vector<Listed> rules;
    for (int32_t i = 0; i < table.cyrToLatCount; ++i)
        rules.push_back(
            {table.cyrToLatRules[i].cyrillic, table.cyrToLatRules[i].latin, table.cyrToLatRules[i].priority});
    return rules;
}

std::vector<Listed> latToCyr(const ConversionTable& table) {
    std::vector<Listed> rules;
    for (int32_t i = 0; i < table.latToCyrCount; ++i)
        rules.push_back(
            {table.latToCyrRules[i].cyrillic, table.latToCyrRules[i].latin, table.latToCyrRules[i].priority});
    return rules;
}

Listed rule(const char* cyrillic, const char* latin, int32_t priority) {
    return {cp1251(cyrillic), cp1251(latin), priority};
}

void addCyrToLat(ConversionTable& table, const char* cyrillic, const char* latin, int32_t priority = 0) {
    table.addCyrToLatRule(cp1251(cyrillic).c_str(), cp1251(latin).c_str(), priority);
}

int reports = 0;
void countReport() { ++reports; }

} // namespace

TEST(ConversionTable, NewTableIsEmptyWithRoomFor256RulesEach) {
    ConversionTable table;
    EXPECT_EQ(table.cyrToLatCount, 0);
    EXPECT_EQ(table.latToCyrCount, 0);
    EXPECT_EQ(table.cyrToLatCapacity, 256);
    EXPECT_EQ(table.latToCyrCapacity, 256);
    EXPECT_EQ(table.boundingChar, 0);
}

TEST(ConversionTable, ListGrowsBy256AndKeepsRulesInTheOrderAdded) {
    ConversionTable table;
    for (int i = 0; i < 257; ++i)
        table.addCyrToLatRule(std::to_string(i).c_str(), "x", i);
    EXPECT_EQ(table.cyrToLatCapacity, 512);
    EXPECT_EQ(table.latToCyrCapacity, 256);
    ASSERT_EQ(table.cyrToLatCount, 257);
    for (int i = 0; i < 257; ++i) {
        EXPECT_EQ(std::string(table.cyrToLatRules[i].cyrillic), std::to_string(i));
        EXPECT_EQ(table.cyrToLatRules[i].priority, i);
    }
}

TEST(ConversionTable, LatToCyrAdditionTakesTheLatinTextFirst) {
    ConversionTable table;
    table.addLatToCyrRule("sht", cp1251("щ").c_str(), 0);
    EXPECT_EQ(latToCyr(table), (std::vector<Listed>{rule("щ", "sht", 0)}));
}

TEST(ConversionTable, RemoveDropsEveryEqualPairInOneListOnly) {
    ConversionTable table;
    addCyrToLat(table, "щ", "sht");
    addCyrToLat(table, "щ", "sh");
    addCyrToLat(table, "ж", "zh");
    addCyrToLat(table, "щ", "sht", 1);
    table.addLatToCyrRule("sht", cp1251("щ").c_str(), 0);

    table.removeCyrToLatRule(cp1251("Щ").c_str(), "SHT");
    EXPECT_EQ(cyrToLat(table), (std::vector<Listed>{rule("щ", "sh", 0), rule("ж", "zh", 0)}));
    EXPECT_EQ(latToCyr(table).size(), 1u);

    table.removeCyrToLatRule(cp1251("ш").c_str(), "sh");
    EXPECT_EQ(cyrToLat(table).size(), 2u);
    table.removeLatToCyrRule("SHT", cp1251("Щ").c_str());
    EXPECT_TRUE(latToCyr(table).empty());
}

TEST(ConversionTable, DirectionRuleReplacesTheCommonRuleInItsOwnListOnly) {
    ConversionTable table;
    const std::string hard = cp1251("ъ");
    table.addCyrToLatRule(hard.c_str(), "a", 0);
    table.addLatToCyrRule("a", hard.c_str(), 0);
    table.removeCyrToLatRule(hard.c_str(), "a");
    table.addCyrToLatRule(hard.c_str(), "a", 1);
    EXPECT_EQ(cyrToLat(table), (std::vector<Listed>{rule("ъ", "a", 1)}));
    EXPECT_EQ(latToCyr(table), (std::vector<Listed>{rule("ъ", "a", 0)}));
}

TEST(ConversionTable, SortPutsLongerKeysFirstThenPatternOrderThenPriority) {
    struct Case {
        std::vector<const char*> keys;
        std::vector<const char*> sorted;
    };
    const Case cases[] = {
        {{"щ", "ия^", "ия", "^ю", "ю", "ъ#", "ъ"}, {"ия^", "^ю", "ия", "ъ#", "щ", "ъ", "ю"}},
        {{"a#", "a$", "ab"}, {"ab", "a$", "a#"}},
        {{"ab", "Ab"}, {"Ab", "ab"}},
    };
    for (const Case& c : cases) {
        ConversionTable table;
        for (const char* key : c.keys)
            addCyrToLat(table, key, "x");
        table.sortRules();
        std::vector<std::string> sorted;
        for (const Listed& listed : cyrToLat(table))
            sorted.push_back(utf8(listed.cyrillic));
        EXPECT_EQ(sorted, std::vector<std::string>(c.sorted.begin(), c.sorted.end()));
    }
}

TEST(ConversionTable, SortTriesHigherPriorityFirstAndKeepsFileOrderAmongEquals) {
    ConversionTable table;
    addCyrToLat(table, "ъ", "a", 0);
    addCyrToLat(table, "ъ", "u", 0);
    addCyrToLat(table, "ъ", "y", 1);
    addCyrToLat(table, "ъ", "e", 0);
    table.sortRules();
    EXPECT_EQ(cyrToLat(table), (std::vector<Listed>{rule("ъ", "y", 1), rule("ъ", "a", 0), rule("ъ", "u", 0),
                                                    rule("ъ", "e", 0)}));
}

// The sort against its definition on random lists: keys of a few bytes (pattern characters among
// them) sharing long beginnings, so that lengths, the first bytes, the texts past them and the
// priorities all decide somewhere; the same order when the sort's numbers cannot be had.
TEST(ConversionTable, SortAgreesWithItsDefinitionOnRandomLists) {
    const unsigned char alphabet[] = {'^', '$', '#', 'a', 'b', 'A', 0xE0, 0xE1, 0xC0};
    auto before = [](const Listed& a, const Listed& b) {
        if (a.cyrillic.size() != b.cyrillic.size())
            return a.cyrillic.size() > b.cyrillic.size();
        for (size_t i = 0; i < a.cyrillic.size(); ++i)
            if (const int order = comparePatternChars(static_cast<unsigned char>(a.cyrillic[i]),
                                                      static_cast<unsigned char>(b.cyrillic[i])))
                return order < 0;
        return a.priority > b.priority;
    };
    const struct {
        const char* what;
        int failing; // the allocation of the sort that fails, -1 for none
    } cases[] = {{"with the sort's numbers", -1}, {"without them", 0}, {"without the sorted copy", 1}};
    for (const auto& c : cases) {
        if (c.failing >= 0 && !faultInjectionSupported())
            continue;
        std::mt19937 random(1251);
        for (int round = 0; round < 300; ++round) {
            ConversionTable table;
            std::vector<Listed> expected;
            const std::string shared(random() % 9, 'a');
            const int rules = 1 + static_cast<int>(random() % 60);
            for (int r = 0; r < rules; ++r) {
                std::string key = random() % 2 ? shared : std::string();
                for (unsigned n = random() % 4 + (key.empty() ? 1 : 0); n > 0; --n)
                    key += static_cast<char>(alphabet[random() % sizeof alphabet]);
                const std::string target = std::to_string(r); // tells apart rules that sort alike
                const auto priority = static_cast<int32_t>(random() % 2);
                table.addCyrToLatRule(key.c_str(), target.c_str(), priority);
                expected.push_back({key, target, priority});
            }
            std::stable_sort(expected.begin(), expected.end(), before);
            {
                FaultInjectionGuard guard;
                if (c.failing >= 0)
                    failAllocations(Allocations::Heap, c.failing);
                table.sortRules();
            }
            ASSERT_EQ(cyrToLat(table), expected) << c.what << ", round " << round;
        }
    }
}

TEST(ConversionTable, DestructionFreesEveryTextAndBothArrays) {
    SKIP_WITHOUT_FAULT_INJECTION(); // the count of allocations is our own layer's
    const size_t before = allocationsInUse();
    {
        ConversionTable table;
        EXPECT_EQ(allocationsInUse(), before + 2);
        addCyrToLat(table, "щ", "sht");
        table.addLatToCyrRule("sht", cp1251("щ").c_str(), 0);
        table.sortRules();
    }
    EXPECT_EQ(allocationsInUse(), before);
}

TEST(ConversionTable, ShortageOfMemoryIsReportedAndLeavesTheListAsItWas) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    reports = 0;
    setOutOfMemoryReporter(countReport);
    const size_t before = allocationsInUse();
    {
        // Construction: the Cyr2Lat array cannot be had; the table is still made, with no room there.
        failAllocations(Allocations::Heap, 0);
        ConversionTable table;
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(table.cyrToLatCapacity, 0);
        EXPECT_EQ(table.cyrToLatRules, nullptr);
        EXPECT_EQ(table.latToCyrCapacity, 256);
        // Its first addition allocates afresh.
        addCyrToLat(table, "а", "a");
        EXPECT_EQ(table.cyrToLatCapacity, 256);
        EXPECT_EQ(cyrToLat(table), (std::vector<Listed>{rule("а", "a", 0)}));

        // A text that cannot be copied: the rule is abandoned, the first copy freed.
        for (int failing = 0; failing < 2; ++failing) {
            failAllocations(Allocations::Heap, failing);
            addCyrToLat(table, "б", "b");
            EXPECT_EQ(reports, 2 + failing);
            EXPECT_EQ(cyrToLat(table), (std::vector<Listed>{rule("а", "a", 0)}));
        }

        // A full list that cannot grow.
        for (int i = 1; i < 256; ++i)
            addCyrToLat(table, "в", "v");
        failAllocations(Allocations::Heap, 0);
        addCyrToLat(table, "г", "g");
        EXPECT_EQ(reports, 4);
        EXPECT_EQ(table.cyrToLatCount, 256);
        EXPECT_EQ(table.cyrToLatCapacity, 256);
    }
    EXPECT_EQ(allocationsInUse(), before);
    setOutOfMemoryReporter(nullptr);
}

// A direction's index is built when the table is first used that way, and kept: a table loaded and
// sorted but not used holds none, one used to Latin none for the way back. Without memory for it, the
// plain scan converts alike and serves until the next sort.
TEST(ConversionTable, EachDirectionsIndexIsBuiltAtItsFirstUse) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    const std::vector<Rule> rules = {{"щ", "sht"}, {"ш", "sh"}, {"у", "u"}, {"к", "k"}, {"а", "a"}};
    std::unique_ptr<ConversionTable> table = commonTable(rules);
    const size_t sorted = allocationsInUse();
    table->sortRules();
    EXPECT_EQ(allocationsInUse(), sorted);

    EXPECT_EQ(convertText(*table, CyrToLat, cp1251("щука шушук")), std::string("shtuka shushuk"));
    const size_t oneWay = allocationsInUse();
    EXPECT_GT(oneWay, sorted);
    EXPECT_EQ(convertText(*table, CyrToLat, cp1251("щука")), std::string("shtuka"));
    EXPECT_EQ(allocationsInUse(), oneWay);
    EXPECT_NE(table->latToCyrRuleIndex(), nullptr);
    EXPECT_GT(allocationsInUse(), oneWay);

    std::unique_ptr<ConversionTable> starved = commonTable(rules);
    failAllocations(Allocations::Heap, 0, 1 << 20);
    const size_t before = allocationsInUse();
    EXPECT_EQ(convertWord(*starved, LatToCyr, "shtuka"), cp1251("щука"));
    EXPECT_EQ(allocationsInUse(), before);
    stopFailingAllocations();
    EXPECT_EQ(starved->latToCyrRuleIndex(), nullptr);
    EXPECT_EQ(convertText(*starved, LatToCyr, "shushuk"), cp1251("шушук"));
    starved->sortRules();
    EXPECT_NE(starved->latToCyrRuleIndex(), nullptr);
}
