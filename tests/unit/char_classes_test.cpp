// Character classes, the case mapping and the pattern order.
#include "engine/char_classes.h"
#include "engine/code_page.h"
#include "test_support.h"

namespace {
unsigned char b(const char* utf8Char) { return static_cast<unsigned char>(cp1251(utf8Char)[0]); }
} // namespace

TEST(CharClasses, TableHoldsExactlyTheStatedFlags) {
    int empty = 0;
    for (int c = 0; c < 256; ++c)
        empty += classOf(static_cast<unsigned char>(c)) == 0;
    EXPECT_EQ(empty, 131);
    const struct {
        const char* character;
        unsigned char flags;
    } cases[] = {{"a", 0x4A}, {"b", 0x49}, {"A", 0x46},  {"B", 0x45},  {"а", 0x2A}, {"б", 0x29}, {"А", 0x26},
                 {"Б", 0x25}, {" ", 0x10}, {"#", 0x80},  {"ъ", 0x2A},  {"Ъ", 0x26}, {"ю", 0x29}, {"я", 0x29},
                 {"й", 0x29}, {"ь", 0x29}, {"y", 0x49},  {"Y", 0x45},  {"1", 0},    {"-", 0},    {"'", 0},
                 {"Ё", 0},    {"ё", 0},    {"\t", 0x10}, {"\r", 0x10}, {"$", 0x80}, {"^", 0x80}};
    for (const auto& c : cases)
        EXPECT_EQ(classOf(b(c.character)), c.flags) << c.character;
}

TEST(CharClasses, CaseMappingFoldsOnlyLetters) {
    EXPECT_EQ(lowerChar(b("Я")), b("я"));
    EXPECT_EQ(upperChar(b("я")), b("Я"));
    EXPECT_EQ(lowerChar(b("Ё")), b("Ё"));
    EXPECT_EQ(upperChar('1'), '1');
    EXPECT_EQ(lowerChar('Z'), 'z');
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        if (hasClass(byte, CC_UPPER)) {
            EXPECT_EQ(upperChar(lowerChar(byte)), byte) << c;
        }
    }
}

TEST(CharClasses, EqualsIgnoreCaseFoldsCyrillicAndNeverTakesAPrefix) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {{"ЩА", "ща", true}, {"ab", "AB", true}, {"a", "ab", false},
                 {"ab", "a", false}, {"", "", true},     {"ё", "Ё", false}};
    for (const auto& c : cases)
        EXPECT_EQ(equalsIgnoreCase(cp1251(c.a).c_str(), cp1251(c.b).c_str()), c.equal) << c.a << " " << c.b;
}

TEST(CharClasses, ClassifyWordCase) {
    const struct {
        const char* word;
        WordCase wordCase;
    } cases[] = {{"дума", WC_LOWER}, {"Дума", WC_CAPITAL}, {"дУМА", WC_INVERSE}, {"дУ", WC_INVERSE},
                 {"ДУМА", WC_MIXED}, {"ДуМа", WC_MIXED},   {"ДУм", WC_MIXED},    {"Д", WC_CAPITAL},
                 {"д", WC_LOWER},    {"Word", WC_CAPITAL}, {"wORD", WC_INVERSE}};
    for (const auto& c : cases) {
        const std::string word = cp1251(c.word);
        EXPECT_EQ(classifyWordCase(reinterpret_cast<const unsigned char*>(word.data()),
                                   static_cast<int32_t>(word.size())),
                  c.wordCase)
            << c.word;
    }
}

TEST(CharClasses, PatternOrderPutsWordStartFirstAndClassesLast) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {{"^", "a", -1}, {"^", "^", 0}, {"a", "^", 1},  {"a", "$", -1}, {"$", "#", -1},
                 {"#", "$", 1},  {"#", "#", 0}, {"B", "a", -1}, {"a", "B", 1},  {"я", "a", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(comparePatternChars(b(c.a), b(c.b)), c.order) << c.a << " " << c.b;
}

TEST(CharClasses, PatternCharMatches) {
    const struct {
        const char* key;
        unsigned char text;
        bool matches;
    } cases[] = {{"#", 'b', true},  {"#", 'a', false},   {"#", b("й"), true}, {"$", b("ъ"), true},
                 {"$", 'y', false}, {"#", '1', false},   {"$", '1', false},   {"^", 0, true},
                 {"^", 'a', false}, {"Щ", b("щ"), true}, {"щ", b("Щ"), true}, {"-", '-', true},
                 {"#", 0, false},   {"a", 'A', true},    {"1", '1', true}};
    for (const auto& c : cases)
        EXPECT_EQ(patternCharMatches(b(c.key), c.text), c.matches) << c.key << " " << int(c.text);
}

TEST(CharClasses, ClassesOfAMixedWordHoldBothScripts) {
    const std::string mixed = cp1251("дaм");
    const unsigned char all = classesOf(reinterpret_cast<const unsigned char*>(mixed.data()), 3);
    EXPECT_TRUE(all & CC_LATIN);
    EXPECT_TRUE(all & CC_CYRILLIC);
    EXPECT_EQ(classesOf(reinterpret_cast<const unsigned char*>(mixed.data()), 0), 0);
}

namespace {

// The code page's own answer: whether the byte's character is a Cyrillic letter, and its case partner.
struct CodePageLetter {
    bool letter;
    bool upper;
    int32_t partner; // the byte of the other case
};

CodePageLetter codePageLetterOf(unsigned char byte) {
    const int32_t c = unicodeOfByte(byte);
    // Ѐ-Џ pair with ѐ-џ 0x50 above, А-Я with а-я 0x20 above, Ґ with ґ one above.
    if (c >= 0x0400 && c <= 0x040F)
        return {true, true, byteOfUnicode(static_cast<uint32_t>(c + 0x50))};
    if (c >= 0x0410 && c <= 0x042F)
        return {true, true, byteOfUnicode(static_cast<uint32_t>(c + 0x20))};
    if (c >= 0x0430 && c <= 0x044F)
        return {true, false, byteOfUnicode(static_cast<uint32_t>(c - 0x20))};
    if (c >= 0x0450 && c <= 0x045F)
        return {true, false, byteOfUnicode(static_cast<uint32_t>(c - 0x50))};
    if (c == 0x0490 || c == 0x0491)
        return {true, c == 0x0490, byteOfUnicode(static_cast<uint32_t>(c ^ 1))};
    return {false, false, -1};
}

} // namespace

TEST(CharClasses, AllCyrillicClassesKnowEveryCyrillicLetterOfTheCodePageWithItsCasePair) {
    int letters = 0;
    for (int c = 128; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const CodePageLetter expected = codePageLetterOf(byte);
        if (!expected.letter) {
            EXPECT_EQ(classOf(allCyrillicClasses, byte), classOf(byte)) << c;
            continue;
        }
        ++letters;
        ASSERT_GE(expected.partner, 0) << c;
        const auto partner = static_cast<unsigned char>(expected.partner);
        EXPECT_TRUE(hasClass(allCyrillicClasses, byte, CC_CYRILLIC)) << c;
        EXPECT_TRUE(hasClass(allCyrillicClasses, byte, expected.upper ? CC_UPPER : CC_LOWER)) << c;
        EXPECT_EQ(lowerChar(allCyrillicClasses, byte), expected.upper ? partner : byte) << c;
        EXPECT_EQ(upperChar(allCyrillicClasses, byte), expected.upper ? byte : partner) << c;
        // Vowel or consonant alike in both cases.
        EXPECT_EQ(classOf(allCyrillicClasses, byte) & (CC_VOWEL | CC_CONSONANT),
                  classOf(allCyrillicClasses, partner) & (CC_VOWEL | CC_CONSONANT))
            << c;
    }
    EXPECT_EQ(letters, 64 + 30);
}

TEST(CharClasses, AllCyrillicClassesLeaveEveryOtherByteAsTheBaseOnesHaveIt) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        if (c >= 128 && c < 192 && codePageLetterOf(byte).letter)
            continue;
        EXPECT_EQ(classOf(allCyrillicClasses, byte), classOf(byte)) << c;
        EXPECT_EQ(lowerChar(allCyrillicClasses, byte), lowerChar(byte)) << c;
        EXPECT_EQ(upperChar(allCyrillicClasses, byte), upperChar(byte)) << c;
    }
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(charClasses.joins[c], 0) << c;
        EXPECT_EQ(allCyrillicClasses.joins[c], c == '\'' || c == b("’")) << c;
    }
}

TEST(CharClasses, OtherCyrillicLettersAreVowelsOrConsonantsByWhatTheyWrite) {
    const struct {
        const char* letters;
        unsigned char kind;
    } cases[] = {{"ЁёЄєІіЇї", CC_VOWEL}, {"ҐґЎўЈјЅѕЂђЃѓЉљЊњЌќЋћЏџ", CC_CONSONANT}};
    for (const auto& c : cases)
        for (char letter : cp1251(c.letters)) {
            const auto byte = static_cast<unsigned char>(letter);
            EXPECT_EQ(classOf(allCyrillicClasses, byte) & (CC_VOWEL | CC_CONSONANT), c.kind)
                << utf8({letter});
            EXPECT_EQ(classOf(byte), 0) << utf8({letter});
        }
}

TEST(CharClasses, PatternsAndFoldingFollowTheClassesTheyAreGiven) {
    const struct {
        const char* key;
        const char* text;
        bool inAll;
        bool inBase;
    } cases[] = {{"#", "ґ", true, false},  {"$", "ї", true, false},  {"#", "ї", false, false},
                 {"Є", "є", true, false},  {"є", "Є", true, false},  {"є", "є", true, true},
                 {"#", "'", false, false}, {"$", "я", false, false}, {"а", "А", true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(patternCharMatches(allCyrillicClasses, b(c.key), b(c.text)), c.inAll) << c.key << c.text;
        EXPECT_EQ(patternCharMatches(b(c.key), b(c.text)), c.inBase) << c.key << c.text;
    }
    EXPECT_TRUE(equalsIgnoreCase(allCyrillicClasses, cp1251("ЄЇҐЁ").c_str(), cp1251("єїґё").c_str()));
    EXPECT_FALSE(equalsIgnoreCase(cp1251("ЄЇҐЁ").c_str(), cp1251("єїґё").c_str()));
}

TEST(CharClasses, WordCaseAndItsRestorationWithOtherLettersAndAnApostrophe) {
    const struct {
        const char* word;
        WordCase wordCase;
        const char* written; // as the rules wrote it, lower case
        const char* restored;
    } cases[] = {
        {"Їжак", WC_CAPITAL, "yizhak", "Yizhak"},
        {"ЇЖАК", WC_MIXED, "yizhak", "YIZHAK"},
        {"їЖАК", WC_INVERSE, "yizhak", "yIZHAK"},
        {"Короп'є", WC_CAPITAL, "koropie", "Koropie"},
        // The apostrophe has no case: the output byte it stands for follows the letter before.
        {"КОРОП'Є", WC_MIXED, "koropie", "KOROPIE"},
        {"КОРОП'є", WC_MIXED, "koropie", "KOROPIe"},
        // An apostrophe takes no share of the case pattern, dropped or written, on either side.
        {"О'Нілл", WC_MIXED, "onill", "ONill"},
        {"Д'Артаньян", WC_MIXED, "dartanian", "DArtanian"},
        {"О'Коннор", WC_MIXED, "okonnor", "OKonnor"},
        {"я'Кв", WC_MIXED, "якв", "яКв"},
        {"б'аЦА", WC_MIXED, "баца", "баЦА"},
        {"ONill", WC_MIXED, "о'нілл", "О'Нілл"},
        {"О'Нілл", WC_MIXED, "o'nill", "O'Nill"},
        {"ґанок", WC_LOWER, "ґанок", "ґанок"},
        {"ҐАНОК", WC_MIXED, "ґанок", "ҐАНОК"},
    };
    for (const auto& c : cases) {
        const std::string word = cp1251(c.word);
        const auto* bytes = reinterpret_cast<const unsigned char*>(word.data());
        const auto length = static_cast<int32_t>(word.size());
        EXPECT_EQ(classifyWordCase(allCyrillicClasses, bytes, length), c.wordCase) << c.word;
        std::string out = cp1251(c.written);
        restoreCase(allCyrillicClasses, reinterpret_cast<unsigned char*>(out.data()),
                    static_cast<uint32_t>(out.size()), c.wordCase, bytes, length);
        EXPECT_EQ(utf8(out), c.restored) << c.word;
    }
}

// The case pattern of a word gives a letter without case a share of its own (engine/alphabet.h): in the
// code page's classes there is none, so words of the code page keep their case as they always have.
TEST(CharClasses, EveryLetterOfTheCodePageHasACase) {
    initCharClasses();
    for (const CharClassTable* classes : {&charClasses, &allCyrillicClasses})
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            if (hasClass(*classes, byte, CC_LATIN | CC_CYRILLIC)) {
                EXPECT_TRUE(hasClass(*classes, byte, CC_UPPER | CC_LOWER)) << c;
            }
        }
}
