// Text conversion: words of the source script, the bytes between them, and bracketed Latin passages.
#include "engine_support.h"
#include "test_support.h"

#include "engine/test_access.h"

#include <cstring>

namespace {

std::unique_ptr<ConversionTable> bulgarianSample(char bounding = '~') {
    return commonTable({{"д", "d"},
                        {"у", "u"},
                        {"м", "m"},
                        {"а", "a"},
                        {"щ", "sht"},
                        {"и", "i"},
                        {"я", "ya"},
                        {"ия^", "ia^"},
                        {"л", "l"},
                        {"н", "n"}},
                       bounding);
}

struct TextCase {
    const char* text;
    const char* expected;
};

void expectTexts(ConversionTable& table, Direction direction, std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) {
        const auto out = convertText(table, direction, cp1251(c.text));
        ASSERT_TRUE(out.has_value()) << c.text;
        EXPECT_EQ(*out, cp1251(c.expected)) << c.text << " gave " << utf8(*out);
    }
}

} // namespace

TEST(TextConversion, CyrillicToLatinBracketsLatinPassages) {
    auto table = bulgarianSample();
    expectTexts(*table, CyrToLat,
                {{"", ""},
                 {"12, 34!\r\n", "12, 34!\r\n"},
                 {"дума, hello world! дума", "duma, ~hello world~! duma"},
                 {"abc 123", "~abc~ 123"},
                 {"abc", "~abc~"},
                 {"hello, world", "~hello, world~"},
                 {"ab д cd", "~ab~ d ~cd~"},
                 {"~дума~", "~duma~"},
                 {"a~b", "~a~b~"},
                 {"Линия ЩИ", "Linia SHTI"}});
    auto plain = bulgarianSample(0);
    expectTexts(*plain, CyrToLat, {{"дума abc", "duma abc"}});
}

TEST(TextConversion, LatinToCyrillicCopiesBracketedPassagesWithoutBrackets) {
    auto table = bulgarianSample();
    expectTexts(*table, LatToCyr,
                {{"", ""},
                 {"~abc~", "abc"},
                 {"~~", ""},
                 {"x~abc", "xabc"},
                 {"duma ~hello~ duma", "дума hello дума"},
                 {"Linia, 42", "Линия, 42"}});
}

TEST(TextConversion, RoundTripKeepsLatinPassages) {
    auto table = bulgarianSample();
    for (const char* text : {"дума, hello world! дума", "Wi-Fi мрежа и USB 3.0.", "дума (see p. 12)", "OK"}) {
        const auto latin = convertText(*table, CyrToLat, cp1251(text));
        ASSERT_TRUE(latin.has_value());
        const auto back = convertText(*table, LatToCyr, *latin);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, cp1251(text)) << text << " came back as " << utf8(*back);
    }
}

TEST(TextConversion, WordsSeeOnlyMaximalRunsWithANulAfterThem) {
    // A word-end rule applies at the end of each run, whatever follows it in the text.
    auto table = commonTable({{"ия^", "IA^"}, {"и", "i"}, {"я", "ya"}});
    expectTexts(*table, CyrToLat, {{"ия-ия", "ia-ia"}, {"ия1ия\n", "ia1ia\n"}, {"ияи", "iyai"}});
}

TEST(TextConversion, AWordsCaseIsCountedOverAllItsLettersWhateverTheRulesCover) {
    auto table = commonTable({{"дж", "dzh"}, {"д", "d"}, {"ж", "zh"}, {"а", "a"}, {"ь", ""}});
    for (bool indexed : {true, false}) {
        if (!indexed)
            ConversionTableTestAccess::dropIndexes(*table);
        expectTexts(*table, CyrToLat,
                    {{"дЖ", "dZH"}, {"ДЖ", "DZH"}, {"Джа", "Dzha"}, {"аДжа", "adZha"}, {"Ьа Ь", "A "}});
    }
}

// Wherever the output runs out of room, inside a word or not, each position keeps the letter before it.
TEST(TextConversion, AWordThatOutgrowsTheOutputKeepsItsContext) {
    auto table = commonTable({{"а", "aaaa"}, {"б", "b"}, {"$б", "vvvvv"}});
    for (int pairs = 100; pairs < 140; ++pairs) {
        std::string word, expected;
        for (int k = 0; k < pairs; ++k) {
            word += "аб";
            expected += "aaaavvvvv";
        }
        const auto out = convertText(*table, CyrToLat, cp1251((word + " " + word).c_str()));
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, expected + " " + expected) << pairs;
    }
}

TEST(TextConversion, SourceBlockKeepsEveryByteAndTextWithoutTerminatorIsRefused) {
    auto table = bulgarianSample();
    const std::string text = cp1251("дума и линия");
    MemoryBlock source = blockWithText(text);
    MemoryBlock result = nullptr;
    ASSERT_TRUE(table->convertText(source, &result, CyrToLat));
    EXPECT_EQ(textOfBlock(source), text);
    EXPECT_EQ(textOfBlock(result), "duma i linia");
    freeBlock(result);

    // A block whose text has no NUL anywhere inside it.
    auto* bytes = static_cast<char*>(lockBlock(source));
    std::memset(bytes, 'a', blockSize(source));
    unlockBlock(source);
    result = nullptr;
    EXPECT_FALSE(table->convertText(source, &result, LatToCyr));
    EXPECT_EQ(result, nullptr);
    freeBlock(source);
}

TEST(TextConversion, OutputBufferStartsAtElevenTenthsOfTheSourceBlock) {
    auto table = bulgarianSample();
    for (size_t size : {64u, 100u, 1000u}) {
        MemoryBlock source = allocBlock(size);
        static_cast<char*>(lockBlock(source))[0] = 0;
        unlockBlock(source);
        MemoryBlock result = nullptr;
        ASSERT_TRUE(table->convertText(source, &result, CyrToLat));
        EXPECT_GE(blockSize(result), blockSize(source) * 11 / 10) << size;
        freeBlock(result);
        freeBlock(source);
    }
}

// Whichever allocation fails, the conversion either succeeds with the right text or fails cleanly:
// the source unchanged, no result, nothing left allocated.
TEST(TextConversion, EveryFailedAllocationFailsCleanly) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    auto table = bulgarianSample();
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += cp1251("Щастие и линия, word ");
    const std::string expected = *convertText(*table, CyrToLat, text);
    MemoryBlock source = blockWithText(text);
    const size_t before = allocationsInUse();
    bool sawFailure = false;
    for (int skip = 0; skip < 40; ++skip) {
        failAllocations(Allocations::MemoryBlocks, skip);
        MemoryBlock result = nullptr;
        const bool converted = table->convertText(source, &result, CyrToLat);
        stopFailingAllocations();
        EXPECT_EQ(textOfBlock(source), text) << skip;
        if (converted) {
            EXPECT_EQ(textOfBlock(result), expected) << skip;
            freeBlock(result);
        } else {
            sawFailure = true;
            EXPECT_EQ(result, nullptr);
        }
        EXPECT_EQ(allocationsInUse(), before) << skip;
    }
    EXPECT_TRUE(sawFailure);
    freeBlock(source);
}
