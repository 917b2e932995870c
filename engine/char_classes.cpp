// engine/char_classes.cpp: builds the character classes and the small operations over them.
#include "engine/char_classes.h"

#include <cstring>
#include <initializer_list>

CharClassTable charClasses;
CharClassTable allCyrillicClasses;

namespace {

void fillCaseMapping(CharClassTable& classes) {
    for (int c = 0; c < 256; ++c) {
        const unsigned char f = classes.flags[c];
        classes.lower[c] = static_cast<unsigned char>(f & CC_UPPER ? c + 32 : c);
        classes.upper[c] = static_cast<unsigned char>(f & CC_LOWER ? c - 32 : c);
    }
}

// The program's own letters: the 64 of А to я, with A to Z and a to z.
void fillBaseClasses(CharClassTable& classes) {
    unsigned char* f = classes.flags;
    std::memset(&classes, 0, sizeof classes);
    for (unsigned char blank : {9, 10, 11, 12, 13, 32})
        f[blank] |= CC_BLANK;
    for (int c = 'a'; c <= 'z'; ++c)
        f[c] |= CC_LATIN | CC_LOWER;
    for (int c = 224; c <= 255; ++c)
        f[c] |= CC_CYRILLIC | CC_LOWER;
    for (int c = 'A'; c <= 'Z'; ++c)
        f[c] |= CC_LATIN | CC_UPPER;
    for (int c = 192; c <= 223; ++c)
        f[c] |= CC_CYRILLIC | CC_UPPER;
    // а ъ о у е и, А Ъ О У Е И, then the Latin vowels.
    for (unsigned char vowel : {224, 250, 238, 243, 229, 232, 192, 218, 206, 211, 197,
                                200, 97,  101, 105, 111, 117, 65,  69,  73,  79,  85})
        f[vowel] |= CC_VOWEL;
    // After the vowels: every other letter is a consonant, y and й included.
    for (int c = 0; c < 256; ++c)
        if ((f[c] & (CC_UPPER | CC_LOWER)) && !(f[c] & CC_VOWEL))
            f[c] |= CC_CONSONANT;
    for (unsigned char meta : {94, 35, 36})
        f[meta] |= CC_META;
    fillCaseMapping(classes);
}

// The Cyrillic letters of code page 1251 outside А-я, as (upper, lower) bytes; their pairs lie at no
// fixed distance, so the case mapping is a table.
struct CasePair {
    unsigned char upper;
    unsigned char lower;
    bool vowel;
};
constexpr CasePair kOtherCyrillic[] = {
    {0xA8, 0xB8, true},  // Ё ё
    {0xAA, 0xBA, true},  // Є є
    {0xB2, 0xB3, true},  // І і
    {0xAF, 0xBF, true},  // Ї ї
    {0xA5, 0xB4, false}, // Ґ ґ
    {0xA1, 0xA2, false}, // Ў ў, which makes no syllable
    {0xA3, 0xBC, false}, // Ј ј
    {0xBD, 0xBE, false}, // Ѕ ѕ
    {0x80, 0x90, false}, // Ђ ђ
    {0x81, 0x83, false}, // Ѓ ѓ
    {0x8A, 0x9A, false}, // Љ љ
    {0x8C, 0x9C, false}, // Њ њ
    {0x8D, 0x9D, false}, // Ќ ќ
    {0x8E, 0x9E, false}, // Ћ ћ
    {0x8F, 0x9F, false}, // Џ џ
};

void fillAllCyrillicClasses(CharClassTable& classes) {
    fillBaseClasses(classes);
    for (const CasePair& pair : kOtherCyrillic) {
        const unsigned char kind = pair.vowel ? CC_VOWEL : CC_CONSONANT;
        classes.flags[pair.upper] = CC_CYRILLIC | CC_UPPER | kind;
        classes.flags[pair.lower] = CC_CYRILLIC | CC_LOWER | kind;
        classes.lower[pair.upper] = pair.lower;
        classes.upper[pair.lower] = pair.upper;
    }
    // ' and ’: Ukrainian and Belarusian write an apostrophe inside words (Короп'є).
    classes.joins[0x27] = 1;
    classes.joins[0x92] = 1;
}

} // namespace

void initCharClasses() {
    fillBaseClasses(charClasses);
    fillAllCyrillicClasses(allCyrillicClasses);
}

namespace {

// How many bytes of `a` agree with `b` once both are folded; it stops at the end of `a`. No byte
// folds to NUL, so it never runs past the end of `b` either.
template <typename Fold>
size_t foldedAgreement(const char* a, const char* b, Fold fold) {
    size_t i = 0;
    while (a[i] != 0 && fold(static_cast<unsigned char>(a[i])) == fold(static_cast<unsigned char>(b[i])))
        ++i;
    return i;
}

} // namespace

bool equalsIgnoreCase(const CharClassTable& classes, const char* a, const char* b) {
    const size_t n = foldedAgreement(a, b, [&classes](unsigned char c) { return lowerChar(classes, c); });
    return a[n] == 0 && b[n] == 0;
}

bool startsWithIgnoreCase(const char* text, const char* prefix) {
    return prefix[foldedAgreement(prefix, text, [](unsigned char c) { return lowerChar(c); })] == 0;
}

bool equalsAsciiIgnoreCase(const char* a, const char* b) {
    const size_t n = foldedAgreement(a, b, foldAscii);
    return a[n] == 0 && b[n] == 0;
}

WordCase classifyWordCase(const CharClassTable& classes, const unsigned char* word, int32_t length) {
    int32_t upper = 0;
    int32_t lower = 0;
    for (int32_t i = 0; i < length; ++i) {
        upper += hasClass(classes, word[i], CC_UPPER);
        lower += hasClass(classes, word[i], CC_LOWER);
    }
    return wordCaseOf(classes, word[0], upper, lower);
}

namespace {

// Each output letter follows the source letter at the proportional place.
void followInProportion(const CharClassTable& classes, unsigned char* out, uint32_t n,
                        const unsigned char* word, int32_t length) {
    // Each output letter follows the source letter at the proportional place; bytes without case (an
    // apostrophe, written or dropped) take no share on either side. A letter without case (ʹ for ь in
    // a table of its own letters; every letter of the code page has one) takes its share, and
    // follows the nearest letter with case; a combining mark, of both scripts, takes none.
    const auto cased = [&classes](unsigned char c) {
        const unsigned char script = classOf(classes, c) & (CC_LATIN | CC_CYRILLIC);
        return hasClass(classes, c, CC_UPPER | CC_LOWER) || script == CC_LATIN || script == CC_CYRILLIC;
    };
    const auto lowerAt = [&](int32_t i) {
        for (int32_t k = i; k >= 0; --k)
            if (hasClass(classes, word[k], CC_UPPER | CC_LOWER))
                return hasClass(classes, word[k], CC_LOWER);
        for (int32_t k = i + 1; k < length; ++k)
            if (hasClass(classes, word[k], CC_UPPER | CC_LOWER))
                return hasClass(classes, word[k], CC_LOWER);
        return true;
    };
    uint64_t outLetters = 0;
    for (uint32_t j = 0; j < n; ++j)
        outLetters += cased(out[j]);
    uint64_t sourceLetters = 0;
    for (int32_t i = 0; i < length; ++i)
        sourceLetters += cased(word[i]);
    if (sourceLetters == 0)
        return;
    const uint64_t d = outLetters >= 2 ? outLetters - 1 : 1;
    // The places only grow, so one walk over the source finds them all.
    int32_t at = -1;
    uint64_t reached = 0; // how many source letters lie at or before `at`
    uint64_t k = 0;
    for (uint32_t j = 0; j < n; ++j) {
        if (!cased(out[j]))
            continue;
        const uint64_t wanted = k++ * (sourceLetters - 1) / d + 1;
        while (reached < wanted)
            reached += cased(word[++at]);
        const bool lower = hasClass(classes, word[at], CC_UPPER | CC_LOWER)
                               ? hasClass(classes, word[at], CC_LOWER)
                               : lowerAt(at);
        out[j] = lower ? lowerChar(classes, out[j]) : upperChar(classes, out[j]);
    }
}

} // namespace

void restoreCase(const CharClassTable& classes, unsigned char* out, uint32_t n, WordCase wordCase,
                 const unsigned char* word, int32_t length) {
    switch (wordCase) {
    case WC_LOWER:
        for (uint32_t j = 0; j < n; ++j)
            out[j] = lowerChar(classes, out[j]);
        break;
    case WC_CAPITAL:
    case WC_INVERSE: {
        const bool capital = wordCase == WC_CAPITAL;
        for (uint32_t j = 0; j < n; ++j)
            out[j] = (j == 0) == capital ? upperChar(classes, out[j]) : lowerChar(classes, out[j]);
        break;
    }
    case WC_MIXED: followInProportion(classes, out, n, word, length); break;
    }
}

namespace {

enum class PieceCase { Small, Capitals, FirstCapital };

// Whether the word's letter nearest the piece, the next one first, is a capital; false when it has none.
bool neighbourIsCapital(const CharClassTable& classes, const unsigned char* word, int32_t length, int32_t p,
                        int32_t consumed) {
    for (int32_t i = p + consumed; i < length; ++i)
        if (hasClass(classes, word[i], CC_UPPER | CC_LOWER))
            return hasClass(classes, word[i], CC_UPPER);
    for (int32_t i = p - 1; i >= 0; --i)
        if (hasClass(classes, word[i], CC_UPPER | CC_LOWER))
            return hasClass(classes, word[i], CC_UPPER);
    return false;
}

} // namespace

void casePiece(const CharClassTable& classes, unsigned char* out, uint32_t n, const unsigned char* word,
               int32_t length, int32_t p, int32_t consumed) {
    int32_t upper = 0;
    int32_t lower = 0;
    int32_t first = -1; // the piece's first letter
    for (int32_t i = p; i < p + consumed; ++i) {
        const bool isUpper = hasClass(classes, word[i], CC_UPPER);
        const bool isLower = hasClass(classes, word[i], CC_LOWER);
        if (first < 0 && (isUpper || isLower))
            first = i;
        upper += isUpper;
        lower += isLower;
    }
    PieceCase pieceCase = PieceCase::Small;
    if (upper == 0 && lower == 0)
        pieceCase =
            neighbourIsCapital(classes, word, length, p, consumed) ? PieceCase::Capitals : PieceCase::Small;
    else if (lower == 0)
        pieceCase = upper > 1 || neighbourIsCapital(classes, word, length, p, consumed)
                        ? PieceCase::Capitals
                        : PieceCase::FirstCapital;
    else if (upper == 1 && hasClass(classes, word[first], CC_UPPER))
        pieceCase = PieceCase::FirstCapital;
    else if (upper > 0) {
        followInProportion(classes, out, n, word + p, consumed);
        return;
    }
    bool firstLetter = true;
    for (uint32_t j = 0; j < n; ++j) {
        if (!hasClass(classes, out[j], CC_UPPER | CC_LOWER))
            continue;
        const bool capital =
            pieceCase == PieceCase::Capitals || (pieceCase == PieceCase::FirstCapital && firstLetter);
        out[j] = capital ? upperChar(classes, out[j]) : lowerChar(classes, out[j]);
        firstLetter = false;
    }
}

int comparePatternChars(unsigned char a, unsigned char b) {
    if (a == '^')
        return b == '^' ? 0 : -1;
    if (a == '#')
        return b == '#' ? 0 : 1;
    if (a == '$')
        return b == '$' ? 0 : b == '#' ? -1 : 1;
    if (b == '#' || b == '$')
        return -1;
    if (b == '^')
        return 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

unsigned char classesOf(const CharClassTable& classes, const unsigned char* bytes, uint32_t length) {
    unsigned char all = 0;
    for (uint32_t i = 0; i < length; ++i)
        all |= classOf(classes, bytes[i]);
    return all;
}
