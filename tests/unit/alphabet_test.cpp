// A table's own alphabet: the codes of its characters, their case pairs and classes, and its limit.
#include "engine/alphabet.h"
#include "engine/code_page.h"
#include "engine/unicode_letters.h"
#include "test_support.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Serbian Latin and Cyrillic letters beyond ASCII, a few of each kind, in lower case.
const std::vector<uint32_t> kSerbian = {0x010D, 0x0107, 0x0111, 0x0161, 0x017E,  // č ć đ š ž
                                        0x0430, 0x0458, 0x0459, 0x045A, 0x045B}; // а ј љ њ ћ

Alphabet alphabetOf(const std::vector<uint32_t>& characters) {
    Alphabet alphabet;
    for (uint32_t c : characters)
        EXPECT_TRUE(alphabet.add(c)) << std::hex << c;
    return alphabet;
}

} // namespace

TEST(Alphabet, EveryCharacterHasOneCodeThatGivesItBack) {
    const Alphabet alphabet = alphabetOf(kSerbian);
    EXPECT_EQ(alphabet.size(), 2 * kSerbian.size()); // with the capitals
    std::vector<unsigned char> seen;
    for (uint32_t c : kSerbian)
        for (uint32_t character : {c, unicodeLetterOf(c).pair}) {
            const unsigned char code = alphabet.codeOf(character);
            EXPECT_GE(code, 0x80) << std::hex << character; // the first codes are the upper half
            EXPECT_NE(code, kHeldPlace);
            EXPECT_EQ(alphabet.characterOf(code), static_cast<int32_t>(character));
            seen.push_back(code);
        }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // ASCII keeps its bytes but for NUL and the control bytes; what the alphabet lacks is held.
    const struct {
        uint32_t character;
        int code;
    } cases[] = {{'a', 'a'},
                 {'Z', 'Z'},
                 {'^', '^'},
                 {'#', '#'},
                 {' ', ' '},
                 {'\t', '\t'},
                 {'\r', '\r'},
                 {0x7F, 0x7F},
                 {0, kHeldPlace},
                 {1, kHeldPlace},
                 {0x1F, kHeldPlace},
                 {0x0448, kHeldPlace},
                 {0x98, kHeldPlace},
                 {0x1F600, kHeldPlace},
                 {0x10FFFF, kHeldPlace}};
    for (const auto& c : cases)
        EXPECT_EQ(alphabet.codeOf(c.character), c.code) << std::hex << c.character;
    EXPECT_EQ(alphabet.characterOf(kHeldPlace), -1);
    EXPECT_EQ(alphabet.characterOf(0), -1);
    EXPECT_EQ(alphabet.characterOf(0xFF), -1); // no character has it yet
}

TEST(Alphabet, CodesFollowTheCodePointsWhateverTheOrderOfAdding) {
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
    // Ascending code points, ascending codes: Č before č before Ђ.
    EXPECT_LT(first.codeOf(0x010C), first.codeOf(0x010D));
    EXPECT_LT(first.codeOf(0x010D), first.codeOf(0x0402));
}

TEST(Alphabet, AFullAlphabetRefusesACharacterAndStaysAsItWas) {
    Alphabet alphabet;
    // Characters without a case, one code each: the combining marks and the arrows.
    uint32_t next = 0x0300;
    size_t added = 0;
    while (added < kAlphabetCodes - 1) {
        ASSERT_TRUE(alphabet.add(next++));
        ++added;
        if (next == 0x0370)
            next = 0x2190;
    }
    // One code left: a letter with its capital needs two.
    EXPECT_FALSE(alphabet.add(0x010D));
    EXPECT_EQ(alphabet.codeOf(0x010D), kHeldPlace);
    EXPECT_EQ(alphabet.codeOf(0x010C), kHeldPlace);
    EXPECT_EQ(alphabet.size(), kAlphabetCodes - 1);
    EXPECT_TRUE(alphabet.add(0x2500));
    EXPECT_FALSE(alphabet.add(0x2501));
    EXPECT_TRUE(alphabet.add(0x0300)); // already in
    EXPECT_TRUE(alphabet.add('a'));    // its own code
    EXPECT_FALSE(alphabet.add(0));
    // Every code is used once, none is the held place, and the control bytes come last.
    std::vector<unsigned char> codes;
    for (int code = 0; code < 256; ++code)
        if (alphabet.characterOf(static_cast<unsigned char>(code)) >= 0 &&
            !Alphabet::isOwnCode(static_cast<uint32_t>(code)))
            codes.push_back(static_cast<unsigned char>(code));
    EXPECT_EQ(codes.size(), kAlphabetCodes);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kHeldPlace), 0);
    EXPECT_EQ(alphabet.codeOf(0x0300), 0x80);
    EXPECT_EQ(alphabet.codeOf(0x2501 - 1), 0x1F);
}

TEST(Alphabet, ClassesAreTheCharactersOwnWithPairsInTheAlphabet) {
    initCharClasses();
    const Alphabet alphabet = alphabetOf(
        {0x010D, 0x00EB, 0x045D, 0x0436, 0x02B9, 0x0300, 0x2019, 0x01C6, 0x01C5, 0x0454, 0x00DF, 0x2014});
    CharClassTable classes;
    alphabet.fillClasses(classes);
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
        {0x0454, CC_CYRILLIC | CC_LOWER | CC_VOWEL, 0x0454, 0x0404},     // є, as under CyrillicLetters=All
        {0x02B9, CC_LATIN, 0x02B9, 0x02B9},                              // ʹ
        {0x01C6, CC_LATIN | CC_LOWER | CC_CONSONANT, 0x01C6, 0x01C4},    // dž
        {0x01C5, CC_LATIN | CC_UPPER | CC_CONSONANT, 0x01C6, 0x01C5},    // Dž
        {0x00DF, CC_LATIN | CC_LOWER | CC_CONSONANT, 0x00DF, 0x00DF},    // ß
        {0x0300, 0, 0x0300, 0x0300},
        {0x2019, 0, 0x2019, 0x2019},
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
    EXPECT_EQ(classes.joins[code(0x2019)], kJoinsBetween);
    EXPECT_EQ(classes.joins[static_cast<unsigned char>('\'')], kJoinsBetween);
    EXPECT_EQ(classes.joins[code(0x0300)], kJoinsAfter);
    EXPECT_EQ(classes.joins[code(0x010D)], 0);
    EXPECT_EQ(classOf(classes, kHeldPlace), 0);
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
