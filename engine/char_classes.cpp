// engine/char_classes.cpp: builds the character classes and the small operations over them.
#include "engine/char_classes.h"

#include <cstring>
#include <initializer_list>

CharClassTable charClasses;

void initCharClasses() {
    unsigned char* f = charClasses.flags;
    std::memset(f, 0, sizeof charClasses.flags);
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
}

namespace {

unsigned char foldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// How many bytes of `a` agree with `b` once both are folded; it stops at the end of `a`. No byte
// folds to NUL, so it never runs past the end of `b` either.
template <unsigned char (*fold)(unsigned char)>
size_t foldedAgreement(const char* a, const char* b) {
    size_t i = 0;
    while (a[i] != 0 && fold(static_cast<unsigned char>(a[i])) == fold(static_cast<unsigned char>(b[i])))
        ++i;
    return i;
}

} // namespace

bool equalsIgnoreCase(const char* a, const char* b) {
    const size_t n = foldedAgreement<lowerChar>(a, b);
    return a[n] == 0 && b[n] == 0;
}

bool startsWithIgnoreCase(const char* text, const char* prefix) {
    return prefix[foldedAgreement<lowerChar>(prefix, text)] == 0;
}

bool equalsAsciiIgnoreCase(const char* a, const char* b) {
    const size_t n = foldedAgreement<foldAscii>(a, b);
    return a[n] == 0 && b[n] == 0;
}

WordCase classifyWordCase(const unsigned char* word, int32_t length) {
    int32_t upper = 0;
    int32_t lower = 0;
    for (int32_t i = 0; i < length; ++i) {
        upper += hasClass(word[i], CC_UPPER);
        lower += hasClass(word[i], CC_LOWER);
    }
    return wordCaseOf(word[0], upper, lower);
}

void restoreCase(unsigned char* out, uint32_t n, WordCase wordCase, const unsigned char* word,
                 int32_t length) {
    switch (wordCase) {
    case WC_LOWER:
        for (uint32_t j = 0; j < n; ++j)
            out[j] = lowerChar(out[j]);
        break;
    case WC_CAPITAL:
    case WC_INVERSE: {
        const bool capital = wordCase == WC_CAPITAL;
        for (uint32_t j = 0; j < n; ++j)
            out[j] = (j == 0) == capital ? upperChar(out[j]) : lowerChar(out[j]);
        break;
    }
    case WC_MIXED: {
        // Each output byte follows the source letter at the proportional place.
        const uint64_t d = n >= 2 ? n - 1 : 1;
        for (uint32_t j = 0; j < n; ++j) {
            unsigned char source = word[static_cast<uint64_t>(j) * static_cast<uint64_t>(length - 1) / d];
            if (hasClass(source, CC_LOWER))
                out[j] = lowerChar(out[j]);
            else if (hasClass(source, CC_UPPER))
                out[j] = upperChar(out[j]);
        }
        break;
    }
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

unsigned char classesOf(const unsigned char* bytes, uint32_t length) {
    unsigned char all = 0;
    for (uint32_t i = 0; i < length; ++i)
        all |= classOf(bytes[i]);
    return all;
}
