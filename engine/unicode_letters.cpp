// engine/unicode_letters.cpp: the letter kinds of the Latin and Cyrillic blocks, from ranges.
#include "engine/unicode_letters.h"

#include "engine/char_classes.h"
#include "engine/code_page.h"

#include <cstddef>

namespace {

struct Range {
    uint32_t first;
    uint32_t last;
};

template <size_t N>
bool within(const Range (&ranges)[N], uint32_t c) {
    for (const Range& range : ranges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// Case pairs that alternate: in each range the upper-case letter has the even code point, or the odd
// one where `oddUpper`.
struct Alternating {
    uint32_t first;
    uint32_t last;
    bool oddUpper;
};

constexpr Alternating kLatinPairs[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},  {0x014A, 0x0177, false},
    {0x0179, 0x017E, true},  {0x01CD, 0x01DC, true},  {0x01DE, 0x01EF, false}, {0x01F4, 0x01F5, false},
    {0x01F8, 0x021F, false}, {0x0222, 0x0233, false}, {0x1E00, 0x1E95, false}, {0x1EA0, 0x1EFF, false},
};
constexpr Alternating kCyrillicPairs[] = {
    {0x0460, 0x0481, false},
    {0x048A, 0x04BF, false},
    {0x04C1, 0x04CE, true},
    {0x04D0, 0x052F, false},
};

// Latin letters beyond ASCII whose base letter is a e i o u (y is a consonant, as it is in ASCII).
constexpr Range kLatinVowels[] = {
    {0x00C0, 0x00C6}, {0x00C8, 0x00CF}, {0x00D2, 0x00D6}, {0x00D8, 0x00DC}, {0x00E0, 0x00E6},
    {0x00E8, 0x00EF}, {0x00F2, 0x00F6}, {0x00F8, 0x00FC}, {0x0100, 0x0105}, {0x0112, 0x011B},
    {0x0128, 0x0133}, {0x014C, 0x0153}, {0x0168, 0x0173}, {0x01CD, 0x01DC}, {0x01DE, 0x01E3},
    {0x01EA, 0x01ED}, {0x01FA, 0x020F}, {0x0214, 0x0217}, {0x0226, 0x0231}, {0x1E00, 0x1E01},
    {0x1E14, 0x1E1D}, {0x1E2C, 0x1E2F}, {0x1E4C, 0x1E53}, {0x1E72, 0x1E7B}, {0x1EA0, 0x1EF1},
};
// Cyrillic letters beyond the code page whose base letter is a vowel in it: ѐ ѝ and the letters with
// a breve or diaeresis over а е и о у, and ӕ.
constexpr Range kCyrillicVowels[] = {
    {0x0400, 0x0400}, {0x040D, 0x040D}, {0x0450, 0x0450}, {0x045D, 0x045D},
    {0x04D0, 0x04D7}, {0x04E2, 0x04E7}, {0x04EE, 0x04F3},
};
// Letters with a case but no precomposed other half.
constexpr Range kLatinLowerOnly[] = {{0x00DF, 0x00DF}, {0x0138, 0x0138}, {0x0149, 0x0149},
                                     {0x017F, 0x0180}, {0x01F0, 0x01F0}, {0x1E96, 0x1E9D}};

UnicodeLetter letter(unsigned char script, bool upper, uint32_t pair, bool vowel) {
    const unsigned char kind = vowel ? CC_VOWEL : CC_CONSONANT;
    return UnicodeLetter{static_cast<unsigned char>(script | kind | (upper ? CC_UPPER : CC_LOWER)), pair,
                         false};
}

// A letter of the alternating ranges, or none.
template <size_t N>
bool alternating(const Alternating (&ranges)[N], uint32_t c, bool& upper, uint32_t& pair) {
    for (const Alternating& range : ranges) {
        if (c < range.first || c > range.last)
            continue;
        upper = ((c & 1) != 0) == range.oddUpper;
        pair = upper ? c + 1 : c - 1;
        // An upper-case letter last in its range, or a lower-case one first, has no other half there.
        if (pair < range.first || pair > range.last)
            pair = c;
        return true;
    }
    return false;
}

UnicodeLetter latinLetter(uint32_t c) {
    const bool vowel = within(kLatinVowels, c);
    if (within(kLatinLowerOnly, c))
        return UnicodeLetter{
            static_cast<unsigned char>(CC_LATIN | CC_LOWER | (vowel ? CC_VOWEL : CC_CONSONANT)), c, false};
    if (c == 0x00FF)
        return letter(CC_LATIN, false, 0x0178, false);
    if (c == 0x0178)
        return letter(CC_LATIN, true, 0x00FF, false);
    if (c >= 0x00C0 && c <= 0x00DE)
        return letter(CC_LATIN, true, c + 0x20, vowel);
    if (c >= 0x00E0 && c <= 0x00FE)
        return letter(CC_LATIN, false, c - 0x20, vowel);
    // İ and ı pair with ASCII letters, which keep their own pairs.
    if (c == 0x0130)
        return letter(CC_LATIN, true, c, true);
    if (c == 0x0131)
        return letter(CC_LATIN, false, c, true);
    // The digraph letters DŽ Dž dž, LJ Lj lj, NJ Nj nj and DZ Dz dz: the title form counts as upper case.
    if ((c >= 0x01C4 && c <= 0x01CC) || (c >= 0x01F1 && c <= 0x01F3)) {
        const uint32_t first = c >= 0x01F1 ? 0x01F1 : 0x01C4 + (c - 0x01C4) / 3 * 3;
        return c == first + 2 ? letter(CC_LATIN, false, first, false)
                              : letter(CC_LATIN, true, first + 2, false);
    }
    bool upper = false;
    uint32_t pair = c;
    if (alternating(kLatinPairs, c, upper, pair))
        return letter(CC_LATIN, upper, pair, vowel);
    // The rest of Latin Extended-B: letters without a case here.
    return UnicodeLetter{static_cast<unsigned char>(CC_LATIN | (vowel ? CC_VOWEL : CC_CONSONANT)), c, false};
}

UnicodeLetter cyrillicLetter(uint32_t c) {
    const bool vowel = within(kCyrillicVowels, c);
    if (c <= 0x040F)
        return letter(CC_CYRILLIC, true, c + 0x50, vowel);
    if (c >= 0x0450 && c <= 0x045F)
        return letter(CC_CYRILLIC, false, c - 0x50, vowel);
    bool upper = false;
    uint32_t pair = c;
    if (alternating(kCyrillicPairs, c, upper, pair))
        return letter(CC_CYRILLIC, upper, pair, vowel);
    // U+0482 to U+0489 are signs and marks of numbers; Ӏ and ӏ have no case here.
    if (c >= 0x0482 && c <= 0x0489)
        return UnicodeLetter{0, c, c >= 0x0483};
    return UnicodeLetter{CC_CYRILLIC | CC_CONSONANT, c, false};
}

} // namespace

UnicodeLetter unicodeLetterOf(uint32_t c) {
    const int32_t byte = c == 0 ? -1 : byteOfUnicode(c);
    if (byte >= 0) {
        const CharClassTable& classes = allCyrillicClasses;
        const unsigned char b = static_cast<unsigned char>(byte);
        const unsigned char other =
            hasClass(classes, b, CC_UPPER) ? lowerChar(classes, b) : upperChar(classes, b);
        return UnicodeLetter{classOf(classes, b), static_cast<uint32_t>(unicodeOfByte(other)), false};
    }
    if (c >= 0x0300 && c <= 0x036F)
        return UnicodeLetter{0, c, true};
    // ʹ ʺ: letters of the romanisations (for ь and ъ) with no case and no sound of their own.
    if (c == 0x02B9 || c == 0x02BA)
        return UnicodeLetter{CC_LATIN, c, false};
    if ((c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x1E00 && c <= 0x1EFF))
        return latinLetter(c);
    if (c >= 0x0400 && c <= 0x052F)
        return cyrillicLetter(c);
    return UnicodeLetter{0, c, false};
}
