// Word conversion: the first matching rule at each place, context keys, and the case of the source word.
#include "engine_support.h"
#include "test_support.h"

namespace {

struct WordCase {
    const char* word;
    const char* expected;
};

void expectWords(ConversionTable& table, Direction direction, std::initializer_list<WordCase> cases) {
    for (const WordCase& c : cases) {
        const auto out = convertWord(table, direction, cp1251(c.word));
        ASSERT_TRUE(out.has_value()) << c.word;
        EXPECT_EQ(*out, cp1251(c.expected)) << c.word << " gave " << utf8(*out);
    }
}

} // namespace

TEST(WordConversion, CasePatternOfTheSourceWordIsRestored) {
    auto table = commonTable({{"щ", "sht"}, {"а", "a"}});
    expectWords(*table, CyrToLat,
                {{"щ", "sht"},
                 {"Щ", "Sht"},
                 {"Щщ", "Shtsht"},
                 {"щЩ", "sHTSHT"},
                 {"ЩЩ", "SHTSHT"},
                 {"ЩаЩ", "SHTashT"},
                 {"ЩА", "SHTA"},
                 {"Ща", "Shta"},
                 {"щА", "sHTA"}});
}

TEST(WordConversion, LetterWithoutARuleIsCopiedAndRecased) {
    auto table = commonTable({{"и", "i"}, {"я", "ya"}, {"ия^", "ia^"}});
    expectWords(*table, CyrToLat, {{"линия", "лiнia"}, {"ЛИНИЯ", "ЛIНIA"}, {"ия", "ia"}, {"ияи", "iyai"}});
    auto empty = commonTable({});
    expectWords(*empty, CyrToLat,
                {{"дума", "дума"}, {"Дума", "Дума"}, {"дУМА", "дУМА"}, {"ДУМА", "ДУМА"}, {"ДуМа", "ДуМа"}});
}

TEST(WordConversion, TrailingContextIsTestedButNotCovered) {
    auto table = commonTable({{"ъ#", "a#"}, {"ъ", "u"}, {"б", "b"}, {"а", "a"}});
    expectWords(*table, CyrToLat, {{"ъб", "ab"}, {"бъб", "bab"}, {"ъ", "u"}, {"ъа", "ua"}, {"Ъб", "Ab"}});
}

TEST(WordConversion, LookBehindKeyNeverAppliesToTheFirstLetter) {
    auto table = commonTable({{"$й", "$y"}, {"й", "i"}, {"а", "a"}, {"б", "b"}});
    expectWords(*table, CyrToLat, {{"ай", "ay"}, {"бй", "bi"}, {"й", "i"}, {"йа", "ia"}});
}

TEST(WordConversion, AtMostOneWordStartRuleAndOnlyAtTheStart) {
    auto table = commonTable({{"^ю", "^yu"}, {"ю", "iu"}});
    expectWords(*table, CyrToLat, {{"юю", "yuiu"}, {"Юю", "Yuiu"}, {"ЮЮ", "YUIU"}});
    auto prefix = commonTable({{"^#", "x"}, {"б", "b"}});
    expectWords(*prefix, CyrToLat, {{"б", "xb"}, {"Б", "Xb"}});
}

TEST(WordConversion, LatinToCyrillicTakesTheLongestMatchAndFollowsCase) {
    auto table = commonTable({{"щ", "sht"}, {"ш", "sh"}, {"т", "t"}, {"с", "s"}, {"х", "h"}, {"а", "a"}});
    expectWords(*table, LatToCyr,
                {{"sht", "щ"},
                 {"sh", "ш"},
                 {"shs", "шс"},
                 {"Sht", "Щ"},
                 {"SHT", "Щ"},
                 {"sHT", "щ"},
                 {"Shtast", "Щаст"},
                 {"SHTAST", "ЩАСТ"}});
}

TEST(WordConversion, TargetOfOnePatternCharacterWritesNothing) {
    auto table = commonTable({{"ь", "^"}});
    expectWords(*table, CyrToLat, {{"Ь", ""}, {"аЬа", "аа"}});
}

TEST(WordConversion, KeysThatCannotMatchOrCannotMoveTheScanAreNeverApplied) {
    // A ^ inside a key, a key longer than the rest of the word, and keys that cover no letter.
    auto table = commonTable({{"а^б", "X"},
                              {"аааа", "Y"},
                              {"#", "C"},
                              {"$", "V"},
                              {"$#", "W"},
                              {"^", "S"},
                              {"а", "a"},
                              {"б", "b"}});
    expectWords(*table, CyrToLat, {{"аб", "ab"}, {"ааа", "aaa"}, {"ба", "ba"}});
    auto end = commonTable({{"ия^", "ia^"}});
    expectWords(*end, CyrToLat, {{"линия", "линia"}, {"ияли", "ияли"}});
}

TEST(WordConversion, WordWhoseOutputCannotGrowFailsWithoutRecasing) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    auto table = commonTable({{"щ", "sht"}});
    TextBuffer buffer;
    buffer.open(1);
    const std::string word = cp1251("Щ") + std::string(buffer.capacity, '\xf9');
    failAllocations(Allocations::MemoryBlocks, 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(word.c_str());
    const auto length = static_cast<int32_t>(word.size());
    EXPECT_FALSE(table->convertWordOfCase(CyrToLat, bytes, length, classifyWordCase(bytes, length), buffer));
    ASSERT_EQ(buffer.length, buffer.capacity);
    EXPECT_EQ(buffer.data[0], 's'); // as the rule wrote it: not re-cased
    buffer.finish();
    freeBlock(buffer.handle);
}

namespace {

std::unique_ptr<ConversionTable> tseltaTable(bool byPieces) {
    auto table = commonTable({{"ц", "ts"}, {"е", "e"}, {"л", "l"}, {"т", "t"}, {"а", "a"}, {"щ", "sht"}});
    table->casesPieces = byPieces;
    return table;
}

} // namespace

TEST(WordConversion, MixedCaseWordsAreCasedByPiecesOnlyWhenTheTableAsks) {
    struct Case {
        bool byPieces;
        Direction direction;
        const char* word;
        const char* expected;
    };
    const Case cases[] = {
        // In proportion: the output's letters follow the source's at the same places.
        {false, CyrToLat, "ЦЕЛта", "TSELta"},
        {false, LatToCyr, "TSELta", "ЦЕЛТа"},
        {false, LatToCyr, "TsELta", "ЦеЛТа"},
        // By pieces: what a rule writes takes the case of the letters it reads.
        {true, LatToCyr, "TSELta", "ЦЕЛта"},
        {true, LatToCyr, "TsELta", "ЦЕЛта"},
        {true, LatToCyr, "SHTa", "Ща"},
        {true, LatToCyr, "tSELta", "цЕЛта"}, // "tS" follows its own letters: ц
        {true, CyrToLat, "ЦЕЛта", "TSELta"}, // a lone capital before a capital writes capitals
        {true, CyrToLat, "ЦеЛта", "TseLta"}, // and before a small letter a first capital
        {true, CyrToLat, "целЩ", "tselSht"}, // at the end the letter before decides
        {true, CyrToLat, "цеЛЩ", "tseLSHT"},
        {true, CyrToLat, "ЩЕЛТА", "SHTELTA"}, // capitals throughout stay capitals
        // A single capital first, or none, reads alike either way.
        {true, CyrToLat, "Щелта", "Shtelta"},
        {true, CyrToLat, "щЕЛТА", "sHTELTA"},
        {true, LatToCyr, "Tselta", "Целта"},
    };
    for (const Case& c : cases) {
        auto table = tseltaTable(c.byPieces);
        const auto out = convertWord(*table, c.direction, cp1251(c.word));
        ASSERT_TRUE(out.has_value()) << c.word;
        EXPECT_EQ(utf8(*out), c.expected) << c.word << (c.byPieces ? " by pieces" : " in proportion");
    }
}

TEST(WordConversion, MixedCaseWordsRoundTripWhenCasedByPieces) {
    const char* const words[] = {"ЦЕЛта", "ЦеЛта", "цЕЛта", "ЩАТалец", "целЩ", "цеЛЩ", "ЦЕЛТА", "ТаЦа"};
    for (bool byPieces : {false, true}) {
        auto table = tseltaTable(byPieces);
        int trips = 0;
        for (const char* word : words) {
            const auto latin = convertWord(*table, CyrToLat, cp1251(word));
            ASSERT_TRUE(latin.has_value()) << word;
            const auto back = convertWord(*table, LatToCyr, *latin);
            ASSERT_TRUE(back.has_value()) << word;
            if (byPieces) {
                EXPECT_EQ(utf8(*back), word) << "by way of " << utf8(*latin);
            }
            trips += utf8(*back) == word;
        }
        if (!byPieces) {
            EXPECT_LT(trips, static_cast<int>(std::size(words)))
                << "in proportion some words do not come back";
        }
    }
}
