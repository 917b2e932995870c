// engine/char_classes.h: what kind of character each code page 1251 byte is, and the case mapping.
//
// Every test of a text byte goes through the one table of 256 flag bytes; no locale takes part.
#pragma once

#include <cstdint>

enum : unsigned char {
    CC_CONSONANT = 0x01,
    CC_VOWEL = 0x02,
    CC_UPPER = 0x04,
    CC_LOWER = 0x08,
    CC_BLANK = 0x10,
    CC_CYRILLIC = 0x20,
    CC_LATIN = 0x40,
    CC_META = 0x80, // the pattern characters ^ # $
};

enum WordCase { WC_LOWER = 0, WC_CAPITAL = 1, WC_INVERSE = 2, WC_MIXED = 3 };

struct CharClassTable {
    unsigned char flags[256];
};

// Empty until initCharClasses has run; read-only afterwards.
extern CharClassTable charClasses;

// Fills the table; called once at start-up, before any text is read.
void initCharClasses();

inline unsigned char classOf(unsigned char c) { return charClasses.flags[c]; }
inline bool hasClass(unsigned char c, unsigned char flags) { return (charClasses.flags[c] & flags) != 0; }

inline unsigned char lowerChar(unsigned char c) {
    return hasClass(c, CC_UPPER) ? static_cast<unsigned char>(c + 32) : c;
}
inline unsigned char upperChar(unsigned char c) {
    return hasClass(c, CC_LOWER) ? static_cast<unsigned char>(c - 32) : c;
}

// Comparisons without regard to case come in two kinds, both here:
// - rule texts and the table file's section header lines fold with lowerChar (Cyrillic letters too);
// - table names and flag values fold only A to Z, every other byte must be equal.
// Profile section and key names are the platform reader's, which keeps its own rule (platform/profile.h).

// True when the two NUL-terminated texts are equal under lowerChar; a prefix never counts.
bool equalsIgnoreCase(const char* a, const char* b);
// True when `text` begins with `prefix` under lowerChar.
bool startsWithIgnoreCase(const char* text, const char* prefix);
// True when the two texts are equal with only A to Z folded.
bool equalsAsciiIgnoreCase(const char* a, const char* b);

WordCase classifyWordCase(const unsigned char* word, int32_t length);

// The same from the word's first byte and its counts of upper- and lower-case letters.
inline WordCase wordCaseOf(unsigned char first, int32_t upper, int32_t lower) {
    if (upper == 0)
        return WC_LOWER;
    if (hasClass(first, CC_UPPER) && upper == 1)
        return WC_CAPITAL;
    if (hasClass(first, CC_LOWER) && lower == 1)
        return WC_INVERSE;
    return WC_MIXED;
}

// Gives the n bytes written for a word the case pattern of that source word.
void restoreCase(unsigned char* out, uint32_t n, WordCase wordCase, const unsigned char* word,
                 int32_t length);

// The order of key bytes: ^ first, then ordinary bytes by unsigned value, then $, then # last.
// Returns -1, 0 or 1.
int comparePatternChars(unsigned char a, unsigned char b);

// Whether key byte p matches text byte t: # any consonant, $ any vowel, ^ the NUL after a word,
// a letter either case of itself, any other byte only itself.
inline bool patternCharMatches(unsigned char p, unsigned char t) {
    switch (p) {
    case '#': return hasClass(t, CC_CONSONANT);
    case '$': return hasClass(t, CC_VOWEL);
    case '^': return t == 0;
    default: return lowerChar(p) == lowerChar(t);
    }
}

// The OR of the flags of `length` bytes; 0 for none.
unsigned char classesOf(const unsigned char* bytes, uint32_t length);
