// tests/unit/unicode_conversion_test.cpp: the one Unicode conversion, taken in as UTF-8 and as UTF-16:
// both give the same text or the same refusal.
#include "engine/unicode_conversion.h"
#include "engine_support.h"
#include "test_support.h"

#include <memory>
#include <string>

namespace {

// The UTF-8 form of a text without lone surrogates.
std::string utf8Of(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
        char bytes[4];
        out.append(bytes, putUtf8(c, bytes));
    }
    return out;
}

struct Result {
    UnicodeOutcome outcome;
    std::string utf8;
};

bool append(const char* bytes, size_t size, void* context) {
    static_cast<std::string*>(context)->append(bytes, size);
    return true;
}

Result throughUtf8(ConversionTable& table, Direction direction, const std::string& text) {
    UnicodeConversion conversion(table, direction);
    size_t bad = 0;
    Result result{conversion.takeUtf8(text.data(), text.size(), bad), ""};
    if (result.outcome == UnicodeOutcome::Converted)
        result.outcome = conversion.convert();
    if (result.outcome == UnicodeOutcome::Converted)
        result.outcome = conversion.writeUtf8(append, &result.utf8);
    return result;
}

Result throughUtf16(ConversionTable& table, Direction direction, const std::u16string& text) {
    UnicodeConversion conversion(table, direction);
    Result result{conversion.takeUtf16(reinterpret_cast<const uint16_t*>(text.data()), text.size()), ""};
    if (result.outcome == UnicodeOutcome::Converted)
        result.outcome = conversion.convert();
    if (result.outcome != UnicodeOutcome::Converted)
        return result;
    MemoryBlock block = conversion.utf16Block();
    if (!block)
        return {UnicodeOutcome::NoMemory, ""};
    result.utf8 = utf8Of(std::u16string(static_cast<const char16_t*>(lockBlock(block))));
    unlockBlock(block);
    freeBlock(block);
    return result;
}

std::unique_ptr<ConversionTable> tableOf(Direction direction, const char* from, const char* to,
                                         unsigned char boundingChar = 0) {
    auto table = std::make_unique<ConversionTable>();
    if (direction == CyrToLat)
        table->addCyrToLatRule(from, to, 0);
    else
        table->addLatToCyrRule(to, from, 0);
    table->boundingChar = boundingChar;
    table->sortRules();
    return table;
}

std::u16string repeated(const std::u16string& text, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(UnicodeConversion, BothCodecsGiveTheSameTextOrTheSameRefusal) {
    auto plain = commonTable({{"щ", "sht"}, {"а", "a"}});
    const std::string shta = cp1251("щ");
    auto writesHeldPlace = tableOf(CyrToLat, shta.c_str(), "\x98");
    // Brackets its passages with the held place and writes it for q: the characters set aside would
    // come back moved ("😀a😀qq" as "a😀😀") if the counts alone were asked.
    auto bracketsAndWrites = tableOf(LatToCyr, "\x98", "q", kHeldPlace);
    auto brackets = tableOf(LatToCyr, cp1251("а").c_str(), "a", kHeldPlace);
    struct Case {
        const char* what;
        ConversionTable* table;
        Direction direction;
        std::u16string text;
        UnicodeOutcome outcome;
        std::u16string expected;
    } cases[] = {
        {"letters and characters set aside", plain.get(), CyrToLat, u"ща 😀 ✓", UnicodeOutcome::Converted,
         u"shta 😀 ✓"},
        {"longer than a piece of the output", plain.get(), CyrToLat, repeated(u"щ😀ѣ", 7000),
         UnicodeOutcome::Converted, repeated(u"sht😀ѣ", 7000)},
        {"brackets with the held place and writes it", bracketsAndWrites.get(), LatToCyr, u"😀a😀qq",
         UnicodeOutcome::HeldPlaceMoved, u""},
        {"writes the held place", writesHeldPlace.get(), CyrToLat, u"щ ✓", UnicodeOutcome::HeldPlaceMoved,
         u""},
        {"writes the held place, nothing set aside", writesHeldPlace.get(), CyrToLat, u"щ",
         UnicodeOutcome::HeldPlaceMoved, u""},
        {"brackets with it, a character set aside", brackets.get(), LatToCyr, u"a😀b",
         UnicodeOutcome::HeldPlaceMoved, u""},
        {"brackets with it, nothing set aside", brackets.get(), LatToCyr, u"ab", UnicodeOutcome::Converted,
         u"аb"},
    };
    for (const Case& c : cases) {
        const Result fromUtf8 = throughUtf8(*c.table, c.direction, utf8Of(c.text));
        const Result fromUtf16 = throughUtf16(*c.table, c.direction, c.text);
        EXPECT_EQ(fromUtf8.outcome, c.outcome) << c.what << ", UTF-8";
        EXPECT_EQ(fromUtf16.outcome, c.outcome) << c.what << ", UTF-16";
        EXPECT_EQ(fromUtf8.utf8, utf8Of(c.expected)) << c.what << ", UTF-8";
        EXPECT_EQ(fromUtf16.utf8, utf8Of(c.expected)) << c.what << ", UTF-16";
    }
}

TEST(UnicodeConversion, AWriterThatRefusesEndsTheOutput) {
    auto plain = commonTable({{"щ", "sht"}});
    UnicodeConversion conversion(*plain, CyrToLat);
    const std::string text = utf8Of(repeated(u"щ", 20000));
    size_t bad = 0;
    ASSERT_EQ(conversion.takeUtf8(text.data(), text.size(), bad), UnicodeOutcome::Converted);
    ASSERT_EQ(conversion.convert(), UnicodeOutcome::Converted);
    int pieces = 0;
    auto refuseSecond = [](const char*, size_t, void* context) { return ++*static_cast<int*>(context) < 2; };
    EXPECT_EQ(conversion.writeUtf8(refuseSecond, &pieces), UnicodeOutcome::NotWritten);
    EXPECT_EQ(pieces, 2) << "nothing offered after the refusal";
}

} // namespace
