// The text scan's rows against the plain scan: long texts of words in every case through random tables,
// both ways, byte for byte the same.
#include "engine_support.h"
#include "test_support.h"

#include "engine/test_access.h"
#include "platform/fault_injection.h"

#include <random>

namespace {

std::string randomFrom(std::mt19937& random, const std::string& letters, size_t maxLength) {
    std::string text(1 + random() % maxLength, 'a');
    for (char& c : text)
        c = letters[random() % letters.size()];
    return text;
}

// Short keys (the byte after decides most positions), now and then a look-behind, a word-start or a
// word-end mark; targets in lower case unless `upperTargets`.
std::string randomKey(std::mt19937& random, const std::string& letters) {
    const char* const before[] = {"", "", "", "", "#", "$", "^"};
    const char* const after[] = {"", "", "", "", "#", "$", "^"};
    return before[random() % 7] + randomFrom(random, letters, random() % 3 ? 2 : 3) + after[random() % 7];
}

// The shapes words come in, capitals most of all: small letters, a first capital, capitals, two
// capitals and then small letters, a small letter and then capitals, a capital inside, any case.
void giveCase(std::mt19937& random, std::string& word, const CharClassTable& classes) {
    const unsigned shape = random() % 8;
    const size_t inside = word.size() > 1 ? 1 + random() % (word.size() - 1) : 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const bool upper = shape == 1   ? i == 0
                           : shape == 3 ? i < 2
                           : shape == 4 ? i > 0
                           : shape == 5 ? i == inside
                           : shape == 6 ? random() % 2 == 0
                                        : shape == 2 || shape == 7;
        if (upper)
            word[i] = static_cast<char>(upperChar(classes, static_cast<unsigned char>(word[i])));
    }
}

// Some hundreds of words of both scripts with what stands between words (the bounding character and
// apostrophes among it): long enough that the output grows while the rows run.
std::string randomText(std::mt19937& random, const std::string& letters, const CharClassTable& classes) {
    const std::string between = " ,.-\n~1' ";
    std::string text;
    for (int w = 0, words = 50 + static_cast<int>(random() % 400); w < words; ++w) {
        std::string word = randomFrom(random, letters, 12);
        giveCase(random, word, classes);
        text += word;
        text += between[random() % between.size()];
    }
    return text;
}

void expectTheSameAsThePlainScan(ConversionTable& table, const std::string& text, const std::string& what) {
    const auto toLatin = convertText(table, CyrToLat, text);
    const auto toCyrillic = convertText(table, LatToCyr, text);
    ASSERT_TRUE(toLatin && toCyrillic) << what;
    ConversionTableTestAccess::dropIndexes(table);
    EXPECT_EQ(toLatin, convertText(table, CyrToLat, text)) << what << ": " << utf8(text);
    EXPECT_EQ(toCyrillic, convertText(table, LatToCyr, text)) << what << ": " << utf8(text);
    table.sortRules(); // the index again, for whatever comes next
}

} // namespace

TEST(FlowRows, RandomTablesGiveThePlainScansBytesOnLongTextsOfEveryCase) {
    initCharClasses();
    std::mt19937 random(2212);
    const std::string letters[] = {"abhstyzAS" + cp1251("абвийшщъьяБШ"),
                                   "abyA" + cp1251("абйЩїЄєґ") + "'" + cp1251("’")};
    for (int round = 0; round < 120; ++round) {
        const bool allLetters = round % 2 == 1;
        const std::string& pool = letters[allLetters];
        const CharClassTable& classes = allLetters ? allCyrillicClasses : charClasses;
        ConversionTable table;
        table.useClasses(classes);
        table.casesPieces = random() % 2 == 0;
        table.boundingChar = random() % 2 ? '~' : 0;
        const bool upperTargets = random() % 6 == 0; // such a table goes word by word
        for (int r = 0, rules = 1 + static_cast<int>(random() % 40); r < rules; ++r) {
            std::string key = randomKey(random, pool);
            std::string target = randomFrom(random, pool, 4);
            if (!upperTargets)
                for (char& c : target)
                    c = static_cast<char>(lowerChar(classes, static_cast<unsigned char>(c)));
            table.addCyrToLatRule(key.c_str(), target.c_str(), static_cast<int32_t>(random() % 2));
            table.addLatToCyrRule(key.c_str(), target.c_str(), static_cast<int32_t>(random() % 2));
        }
        table.sortRules();
        expectTheSameAsThePlainScan(table, randomText(random, pool, classes),
                                    "round " + std::to_string(round));
    }
}

// The rows for the byte after are made as a text needs them, and their block grows; without memory for
// the rows, or for more of them, the text converts the same the long way.
TEST(FlowRows, WithoutMemoryForTheRowsATextConvertsTheSame) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    initCharClasses();
    // Each of twenty letters looks at the byte after it, in words of small letters, of a first capital
    // and of capitals: sixty rows, more than the block holds at first.
    ConversionTable table;
    std::string text;
    for (char letter = 'a'; letter < 'u'; ++letter) {
        const std::string key = {letter, 'o'};
        table.addLatToCyrRule(std::string(1, letter).c_str(), cp1251("б").c_str(), 0);
        table.addLatToCyrRule(key.c_str(), cp1251("щ").c_str(), 0);
        const char capital = static_cast<char>(letter - 32);
        for (const std::string& word : {std::string{letter, 'o', letter}, std::string{capital, 'o', letter},
                                        std::string{capital, 'O', capital}, std::string{letter, letter}})
            text += word + ' ';
    }
    table.sortRules();
    ConversionTableTestAccess::dropIndexes(table);
    const auto expected = convertText(table, LatToCyr, text);
    table.sortRules();
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(convertText(table, LatToCyr, text), expected);
    for (int skip = 0; skip < 4; ++skip) {
        failAllocations(Allocations::Heap, skip, 1 << 20);
        const auto converted = convertText(table, LatToCyr, text);
        stopFailingAllocations();
        EXPECT_EQ(converted, expected) << skip;
    }
}
