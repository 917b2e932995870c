// A table's own alphabet: the code page's bytes, the bytes of the characters beyond it, their case
// pairs and classes, and its limit.
#include "engine/alphabet.h"
#include "engine/code_page.h"
#include "engine/unicode_letters.h"
#include "test_support.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Serbian Latin letters beyond the code page and Cyrillic ones in it, in lower case.
const std::vector<uint32_t> kSerbian = {0x010D, 0x0107, 0x0111, 0x0161, 0x017E,  // č ć đ š ž
                                        0x0430, 0x0458, 0x0459, 0x045A, 0x045B}; // а ј љ њ ћ

Alphabet alphabetOf(const std::vector<uint32_t>& characters) {
    Alphabet alphabet;
    for (uint32_t c : characters)
        EXPECT_TRUE(alphabet.add(c)) << std::hex << c;
    return alphabet;
}

} // namespace

TEST(Alphabet, TheCodePageKeepsItsBytesAndEveryOtherCharacterHasOneCodeThatGivesItBack) {
    const Alphabet alphabet = alphabetOf(kSerbian);
    EXPECT_EQ(alphabet.beyondCodePage(), 10u); // č ć đ š ž with their capitals
    std::vector<unsigned char> seen;
    for (uint32_t c : kSerbian)
        for (uint32_t character : {c, unicodeLetterOf(c).pair}) {
            const unsigned char code = alphabet.codeOf(character);
            EXPECT_NE(code, kHeldPlace) << std::hex << character;
            EXPECT_EQ(alphabet.characterOf(code), static_cast<int32_t>(character));
            const int32_t byte = byteOfUnicode(character);
            if (byte >= 0) {
                EXPECT_EQ(code, byte) << std::hex << character;
            }
            seen.push_back(code);
        }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // The first bytes given are the control bytes; every other character of the code page keeps its
    // byte, and what the alphabet lacks is held.
    EXPECT_EQ(alphabet.codeOf(0x0106), 0x01); // Ć, the lowest code point beyond the code page
    const struct {
        uint32_t character;
        int code;
    } cases[] = {{'a', 'a'},
                 {'^', '^'},
                 {' ', ' '},
                 {'\t', '\t'},
                 {0x7F, 0x7F},
                 {0x0416, 0xC6},
                 {0x0451, 0xB8},
                 {0x2019, 0x92},
                 {0x2014, 0x97},
                 {0x11, 0x11},
                 {0, kHeldPlace},
                 {0x01, kHeldPlace},
                 {'\n', '\n'},
                 {0x98, kHeldPlace},
                 {0x045D, kHeldPlace},
                 {0x1F600, kHeldPlace},
                 {0x10FFFF, kHeldPlace}};
    for (const auto& c : cases)
        EXPECT_EQ(alphabet.codeOf(c.character), c.code) << std::hex << c.character;
    EXPECT_EQ(alphabet.characterOf(kHeldPlace), -1);
    EXPECT_EQ(alphabet.characterOf(0), -1);
    EXPECT_EQ(alphabet.characterOf(0xC6), 0x0416);
}

TEST(Alphabet, TheBytesGivenFollowTheCodePointsWhateverTheOrderOfAdding) {
    std::vector<uint32_t> characters = kSerbian;
    for (uint32_t c = 0x0300; c < 0x0310; ++c)
        characters.push_back(c);
    const Alphabet first = alphabetOf(characters);
    std::mt19937 random(21);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(characters.begin(), characters.end(), random);
        const Alphabet other = alphabetOf(characters);
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(other.characterOf(static_cast<unsigned char>(code)),
                      first.characterOf(static_cast<unsigned char>(code)))
                << code;
    }
    EXPECT_LT(first.codeOf(0x010C), first.codeOf(0x010D)); // Č before č
}

TEST(Alphabet, ABytePassesOverTheCharactersTheTableNames) {
    // The table names ‡ and the control byte 0x01: the characters beyond the code page take others.
    const Alphabet alphabet = alphabetOf({0x2021, 0x01, 0x0300, 0x0301});
    EXPECT_EQ(alphabet.codeOf(0x2021), 0x87);
    EXPECT_EQ(alphabet.codeOf(0x01), 0x01);
    EXPECT_EQ(alphabet.codeOf(0x0300), 0x02);
    EXPECT_EQ(alphabet.codeOf(0x0301), 0x03);
}

TEST(Alphabet, AFullAlphabetRefusesACharacterAndStaysAsItWas) {
    Alphabet alphabet;
    // Characters without a case, one byte each: the combining marks and the arrows.
    uint32_t next = 0x0300;
    for (size_t added = 0; added < kAlphabetCodes - 1; ++added) {
        ASSERT_TRUE(alphabet.add(next++));
        if (next == 0x0370)
            next = 0x2190;
    }
    // One byte left: a letter with its capital needs two.
    EXPECT_FALSE(alphabet.add(0x010D));
    EXPECT_EQ(alphabet.codeOf(0x010D), kHeldPlace);
    EXPECT_EQ(alphabet.codeOf(0x010C), kHeldPlace);
    EXPECT_EQ(alphabet.beyondCodePage(), kAlphabetCodes - 1);
    // The one byte left is я's, the last one to give; Я's was given, so я has lost its pair.
    EXPECT_EQ(alphabet.codeOf(0x044F), 0xFF);
    EXPECT_EQ(alphabet.codeOf(0x042F), kHeldPlace);
    initCharClasses();
    CharClassTable classes;
    alphabet.fillClasses(classes, allCyrillicClasses);
    EXPECT_EQ(upperChar(classes, 0xFF), 0xFF);
    EXPECT_EQ(classOf(classes, 0x80), CC_LATIN | CC_CYRILLIC); // a combining mark
    EXPECT_TRUE(alphabet.add(0x2500));
    EXPECT_EQ(alphabet.codeOf(0x044F), kHeldPlace);
    EXPECT_EQ(alphabet.codeOf(0x2500), 0xFF);
    EXPECT_FALSE(alphabet.add(0x2501));
    EXPECT_FALSE(alphabet.add(0x0436)); // ж's byte is given too
    EXPECT_TRUE(alphabet.add(0x0300));  // already in
    EXPECT_TRUE(alphabet.add('a'));     // its own code
    EXPECT_FALSE(alphabet.add(0));
    EXPECT_FALSE(alphabet.add(0x1F600));
    EXPECT_FALSE(alphabet.add(0xD800));
}

TEST(Alphabet, ClassesAreTheCodePagesAndTheCharactersOwnWithPairsInTheAlphabet) {
    initCharClasses();
    const Alphabet alphabet = alphabetOf(
        {0x010D, 0x00EB, 0x045D, 0x0436, 0x02B9, 0x0300, 0x02BC, 0x01C6, 0x01C5, 0x0454, 0x00DF, 0x2014});
    CharClassTable classes;
    alphabet.fillClasses(classes, charClasses);
    auto code = [&](uint32_t c) { return alphabet.codeOf(c); };
    const struct {
        uint32_t character;
        unsigned char flags;
        uint32_t lower;
        uint32_t upper;
    } cases[] = {
        {0x010D, CC_LATIN | CC_LOWER | CC_CONSONANT, 0x010D, 0x010C},    // č
        {0x010C, CC_LATIN | CC_UPPER | CC_CONSONANT, 0x010D, 0x010C},    // Č
        {0x00EB, CC_LATIN | CC_LOWER | CC_VOWEL, 0x00EB, 0x00CB},        // ë
        {0x045D, CC_CYRILLIC | CC_LOWER | CC_VOWEL, 0x045D, 0x040D},     // ѝ
        {0x040D, CC_CYRILLIC | CC_UPPER | CC_VOWEL, 0x045D, 0x040D},     // Ѝ
        {0x0436, CC_CYRILLIC | CC_LOWER | CC_CONSONANT, 0x0436, 0x0416}, // ж
        {0x0454, CC_CYRILLIC | CC_LOWER | CC_VOWEL, 0x0454, 0x0404},     // є, named: a letter
        {0x0451, 0, 0x0451, 0x0451},        // ё, not named: no letter, as in a table of the code page
        {0x02B9, CC_LATIN, 0x02B9, 0x02B9}, // ʹ
        {0x01C6, CC_LATIN | CC_LOWER | CC_CONSONANT, 0x01C6, 0x01C4}, // dž
        {0x01C5, CC_LATIN | CC_UPPER | CC_CONSONANT, 0x01C6, 0x01C5}, // Dž
        {0x00DF, CC_LATIN | CC_LOWER | CC_CONSONANT, 0x00DF, 0x00DF}, // ß
        {0x0300, CC_LATIN | CC_CYRILLIC, 0x0300, 0x0300},
        {0x2014, 0, 0x2014, 0x2014},
        {'e', CC_LATIN | CC_LOWER | CC_VOWEL, 'e', 'E'},
        {'$', CC_META, '$', '$'},
        {' ', CC_BLANK, ' ', ' '},
    };
    for (const auto& c : cases) {
        const unsigned char at = code(c.character);
        EXPECT_EQ(classOf(classes, at), c.flags) << std::hex << c.character;
        EXPECT_EQ(lowerChar(classes, at), code(c.lower)) << std::hex << c.character;
        EXPECT_EQ(upperChar(classes, at), code(c.upper)) << std::hex << c.character;
    }
    EXPECT_TRUE(classes.joins[code(0x02BC)]);
    EXPECT_FALSE(classes.joins[code(0x010D)]);
    EXPECT_EQ(classOf(classes, kHeldPlace), 0);
    // Over every Cyrillic letter of the code page, ё is one too.
    alphabet.fillClasses(classes, allCyrillicClasses);
    EXPECT_EQ(classOf(classes, code(0x0451)), CC_CYRILLIC | CC_LOWER | CC_VOWEL);
    EXPECT_TRUE(classes.joins[code(0x2019)]);
}

TEST(UnicodeLetters, CasePairsGoBothWaysAndKeepTheirKind) {
    initCharClasses();
    for (uint32_t c = 1; c < 0x2000; ++c) {
        const UnicodeLetter letter = unicodeLetterOf(c);
        const bool cased = (letter.flags & (CC_UPPER | CC_LOWER)) != 0;
        if (letter.pair != c) {
            ASSERT_TRUE(cased) << std::hex << c;
            const UnicodeLetter other = unicodeLetterOf(letter.pair);
            EXPECT_NE(other.flags & (CC_UPPER | CC_LOWER), letter.flags & (CC_UPPER | CC_LOWER))
                << std::hex << c;
            EXPECT_EQ(other.flags & (CC_VOWEL | CC_CONSONANT | CC_LATIN | CC_CYRILLIC),
                      letter.flags & (CC_VOWEL | CC_CONSONANT | CC_LATIN | CC_CYRILLIC))
                << std::hex << c;
            // A title-case digraph's lower case names the upper one.
            if (!(c == 0x01C5 || c == 0x01C8 || c == 0x01CB || c == 0x01F2)) {
                EXPECT_EQ(other.pair, c) << std::hex << c;
            }
        }
    }
}
