// tests/unit/unicode_text_test.cpp: the clipboard's Unicode conversion on its own, including the
// blocks that a real clipboard never hands over (Wine's ends every text block with a NUL of its own).
#include "clipboard/unicode_text.h"
#include "engine/code_page_text.h"
#include "engine_support.h"
#include "test_support.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Without its NUL the text fills the whole block, however much a block's size was rounded up.
MemoryBlock blockOf(const std::u16string& units, bool terminated) {
    MemoryBlock block = allocBlock((units.size() + (terminated ? 1 : 0)) * sizeof(char16_t));
    const size_t room = blockSize(block) / sizeof(char16_t);
    auto* out = static_cast<char16_t*>(lockBlock(block));
    for (size_t i = 0; i < room; ++i)
        out[i] = terminated ? (i < units.size() ? units[i] : 0) : units[i % units.size()];
    unlockBlock(block);
    return block;
}

std::u16string unitsOf(MemoryBlock block) {
    std::u16string units(static_cast<const char16_t*>(lockBlock(block)));
    unlockBlock(block);
    return units;
}

// "ща", "shta", a check mark and an emoji, spelled in units so the test needs no encoding of its own.
const std::u16string kShta = u"\u0449\u0430";
const std::u16string kEmoji = u"\xD83D\xDE00";

TEST(UnicodeText, EveryCharacterKeepsItsPlace) {
    auto table = commonTable({{"щ", "sht"}, {"а", "a"}});
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {"letters, an emoji, a lone surrogate, a C1 control and a check mark",
         kShta + u" " + kEmoji + u" \xD800\x0098 a\x2713", u"shta " + kEmoji + u" \xD800\x0098 a\x2713"},
        {"a lone low surrogate, and a high one at the end", u"\xDC00\x0449\xD83D", u"\xDC00sht\xD83D"},
        {"the code page's own punctuation and letters beyond А–я",
         u"\x201E\x0449\x201C \x2116 \x0401\x0451 \x20AC", u"\x201Esht\x201C \x2116 \x0401\x0451 \x20AC"},
        {"characters the code page lacks, one at 0x98 in another code page", u"\x02DC\x0449\x0100",
         u"\x02DCsht\x0100"},
        {"an empty text", u"", u""},
    };
    for (const Case& c : cases) {
        MemoryBlock source = blockOf(c.text, true);
        MemoryBlock result = nullptr;
        ASSERT_TRUE(convertUnicodeText(*table, source, &result, CyrToLat)) << c.what;
        EXPECT_TRUE(unitsOf(result) == c.expected) << c.what;
        EXPECT_TRUE(unitsOf(source) == c.text) << c.what << ": the source is left as it was";
        freeBlock(result);
        freeBlock(source);
    }
}

namespace {

// к о р п а є, є at a word's start ye, and both apostrophes of the code page dropped; every Cyrillic
// letter of the code page when `allLetters`.
std::unique_ptr<ConversionTable> apostropheTable(bool allLetters, bool dropsApostrophes = true) {
    auto table = std::make_unique<ConversionTable>();
    if (allLetters)
        table->useClasses(allCyrillicClasses);
    const char* const rules[][2] = {{"к", "k"}, {"о", "o"},  {"р", "r"},   {"п", "p"},
                                    {"а", "a"}, {"є", "ie"}, {"^є", "^ye"}};
    for (const auto& rule : rules) {
        table->addCyrToLatRule(cp1251(rule[0]).c_str(), rule[1], 0);
        table->addLatToCyrRule(rule[1], cp1251(rule[0]).c_str(), 0);
    }
    if (dropsApostrophes) {
        table->addCyrToLatRule("'", "^", 1);
        table->addCyrToLatRule(cp1251("’").c_str(), "^", 1);
    }
    table->sortRules();
    return table;
}

} // namespace

// The modifier letter apostrophe (U+02BC), which Ukrainian text often has and the code page lacks.
TEST(UnicodeText, TheModifierApostropheInsideAWordIsTheWordsApostrophe) {
    auto allLetters = apostropheTable(true);
    auto baseLetters = apostropheTable(false);
    auto keeps = apostropheTable(true, false);
    auto tilde = apostropheTable(true);
    tilde->boundingChar = '~';
    auto apostrophe = apostropheTable(true);
    apostrophe->boundingChar = static_cast<unsigned char>(cp1251("’")[0]);
    struct Case {
        const char* what;
        ConversionTable* table;
        Direction direction;
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {"inside a word: dropped by the rule", allLetters.get(), CyrToLat, u"Коропʼє", u"Koropie"},
        {"around a word: kept in place", allLetters.get(), CyrToLat, u"ʼєʼ", u"ʼyeʼ"},
        {"two in a row: kept, and the word ends", allLetters.get(), CyrToLat, u"пʼʼє", u"pʼʼye"},
        {"the other characters set aside keep their places", allLetters.get(), CyrToLat, u"✓пʼє✓ ʼ",
         u"✓pie✓ ʼ"},
        {"the characters set aside, of every length, keep their places", allLetters.get(), CyrToLat,
         u"ѣпʼє😀пʼє\xDC00ʼ✓", u"ѣpie😀pie\xDC00ʼ✓"},
        {"in a Cyrillic word that Latin to Cyrillic leaves alone", allLetters.get(), LatToCyr, u"пʼє pie",
         u"пʼє пє"},
        {"a table without every Cyrillic letter: no apostrophe joins", baseLetters.get(), CyrToLat, u"пʼа",
         u"pʼa"},
        // No rule reads the apostrophe: no rule converts ʼ, and it comes back as it was.
        {"a table whose rules read no apostrophe gives it back", keeps.get(), CyrToLat, u"Коропʼє",
         u"Koropʼye"},
        // A passage is copied as it stands, and ’ as the bounding character is not closed by ʼ.
        {"in a bracketed passage: copied", tilde.get(), LatToCyr, u"~aʼb~ ~pʼa", u"aʼb pʼa"},
        {"in a passage bracketed by ’", apostrophe.get(), LatToCyr, u"’aʼb", u"aʼb"},
        {"in a passage bracketed by ’, closed", apostrophe.get(), LatToCyr, u"’aʼb’ ka", u"aʼb ка"},
        {"a Latin passage on the way to Latin", tilde.get(), CyrToLat, u"кʼа aʼb", u"ka ~aʼb~"},
    };
    for (const Case& c : cases) {
        MemoryBlock source = blockOf(c.text, true);
        MemoryBlock result = nullptr;
        ASSERT_TRUE(convertUnicodeText(*c.table, source, &result, c.direction)) << c.what;
        EXPECT_TRUE(unitsOf(result) == c.expected) << c.what;
        EXPECT_TRUE(unitsOf(source) == c.text) << c.what << ": the source is left as it was";
        freeBlock(result);
        freeBlock(source);
    }
}

TEST(UnicodeText, RefusesWhatItCannotGiveBackWhole) {
    auto table = commonTable({{"щ", "sht"}});
    ConversionTable writesHeldPlace; // a rule whose Latin side is the byte that holds a place
    writesHeldPlace.addCyrToLatRule(cp1251("щ").c_str(), "\x98", 0);
    writesHeldPlace.sortRules();
    // Brackets with the held place and writes it for q: "😀a😀qq" would come back as "a😀😀".
    ConversionTable bracketsAndWrites;
    bracketsAndWrites.addLatToCyrRule("q", "\x98", 0);
    bracketsAndWrites.boundingChar = kHeldPlace;
    bracketsAndWrites.sortRules();
    struct Case {
        const char* what;
        ConversionTable* table;
        Direction direction;
        std::u16string text;
        bool terminated;
        UnicodeOutcome why;
    } cases[] = {
        {"no NUL inside the block", table.get(), CyrToLat, u"\x0449\x0449\x0449\x0449", false,
         UnicodeOutcome::InvalidText},
        {"the table writes the held-place byte", &writesHeldPlace, CyrToLat, u"\x0449 \x2713", true,
         UnicodeOutcome::HeldPlaceMoved},
        {"the table brackets with the held place and writes it", &bracketsAndWrites, LatToCyr,
         kEmoji + u"a" + kEmoji + u"qq", true, UnicodeOutcome::HeldPlaceMoved},
    };
    for (const Case& c : cases) {
        MemoryBlock source = blockOf(c.text, c.terminated);
        MemoryBlock result = reinterpret_cast<MemoryBlock>(1);
        UnicodeOutcome why = UnicodeOutcome::Converted;
        EXPECT_FALSE(convertUnicodeText(*c.table, source, &result, c.direction, &why)) << c.what;
        EXPECT_EQ(result, reinterpret_cast<MemoryBlock>(1)) << c.what << ": result untouched";
        EXPECT_EQ(why, c.why) << c.what;
        freeBlock(source);
    }
}

} // namespace

// Single-byte text through a table in UTF-8 whose way to Latin writes č, which the code page lacks:
// converted as Unicode, every byte its character, the control byte that č's code shares among them.
// The other way writes in the code page and gives bytes back, the control byte in its place.
TEST(UnicodeText, SingleBytesThroughATableThatWritesBeyondTheCodePage) {
    Alphabet letters;
    ASSERT_TRUE(letters.add(0x010D)); // č, with Č
    ConversionTable table;
    ASSERT_TRUE(table.useAlphabet(letters, charClasses));
    const std::string caron(1, static_cast<char>(table.alphabet()->codeOf(0x010D)));
    ASSERT_TRUE(caron[0] > 0 && caron[0] < 0x20) << "a control byte";
    table.addCyrToLatRule(cp1251("ч").c_str(), caron.c_str(), 1);
    table.addLatToCyrRule(caron.c_str(), cp1251("ч").c_str(), 1);
    table.addLatToCyrRule("c", cp1251("ц").c_str(), 1);
    table.sortRules();
    EXPECT_FALSE(writesInCodePage(table, CyrToLat));
    EXPECT_TRUE(writesInCodePage(table, LatToCyr));

    MemoryBlock bytes = blockWithText(cp1251("Чача") + caron);
    MemoryBlock result = nullptr;
    ASSERT_TRUE(convertCodePageTextAsUnicode(table, bytes, &result, CyrToLat));
    EXPECT_TRUE(unitsOf(result) == u"\x010C\x0430\x010D\x0430" + std::u16string(1, caron[0]));
    freeBlock(result);
    freeBlock(bytes);

    bytes = blockWithText(caron + "ca" + caron);
    result = nullptr;
    ASSERT_EQ(convertCodePageBlock(table, LatToCyr, bytes, &result), CodePageOutcome::Converted);
    EXPECT_EQ(textOfBlock(result), caron + cp1251("ц") + "a" + caron);
    freeBlock(result);
    freeBlock(bytes);
}
