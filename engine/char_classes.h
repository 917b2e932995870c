// engine/char_classes.h: what kind of character each code page 1251 byte is, and the case mapping.
//
// Every test of a text byte goes through a table of 256 flag bytes; no locale takes part. There are two
// tables: the program's own letters, and the same with every Cyrillic letter of the code page, which a
// conversion table may choose. The operations without a table argument read the first.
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
    unsigned char lower[256]; // a byte's lower-case form: its pair for an upper-case letter, else itself
    unsigned char upper[256]; // and its upper-case form
    unsigned char
        joins[256]; // kJoinsBetween for an apostrophe, which belongs to a word between two of its letters
};

// The values of CharClassTable::joins besides 0. kJoinsAfter marks a combining mark of a table's own
// alphabet (engine/alphabet.h), which belongs to the word of the letter before it.
enum : unsigned char { kJoinsBetween = 1, kJoinsAfter = 2 };

// A-Z, a-z and А-я: Ё, ё and the other letters of the code page are no letters here, and no byte joins.
extern CharClassTable charClasses;
// The same bytes with the same classes, and besides them every other Cyrillic letter of the
// code page with its case pair (Ё Є І Ї Ґ Ў Ј Ѕ Ђ Ѓ Љ Њ Ќ Ћ Џ; Ё Є І Ї are vowels), and the apostrophes
// ' and ’ joining the letters either side of them into one word.
extern CharClassTable allCyrillicClasses;

// Fills both tables; called once at start-up, before any text is read. Read-only afterwards.
void initCharClasses();

inline unsigned char classOf(const CharClassTable& classes, unsigned char c) { return classes.flags[c]; }
inline bool hasClass(const CharClassTable& classes, unsigned char c, unsigned char flags) {
    return (classes.flags[c] & flags) != 0;
}
inline unsigned char lowerChar(const CharClassTable& classes, unsigned char c) { return classes.lower[c]; }
inline unsigned char upperChar(const CharClassTable& classes, unsigned char c) { return classes.upper[c]; }

inline unsigned char classOf(unsigned char c) { return classOf(charClasses, c); }
inline bool hasClass(unsigned char c, unsigned char flags) { return hasClass(charClasses, c, flags); }
// c + 32 for an upper-case letter, c - 32 for a lower-case one; every other byte stays.
inline unsigned char lowerChar(unsigned char c) { return lowerChar(charClasses, c); }
inline unsigned char upperChar(unsigned char c) { return upperChar(charClasses, c); }
// The fold of table names and flag values: A to Z only.
constexpr unsigned char foldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// Comparisons without regard to case come in two kinds, both here:
// - rule texts and the table file's section header lines fold with lowerChar (Cyrillic letters too);
// - table names and flag values fold only A to Z, every other byte must be equal.
// Profile section and key names are the platform reader's, which keeps its own rule (platform/profile.h).

// True when the two NUL-terminated texts are equal under lowerChar; a prefix never counts.
bool equalsIgnoreCase(const CharClassTable& classes, const char* a, const char* b);
inline bool equalsIgnoreCase(const char* a, const char* b) { return equalsIgnoreCase(charClasses, a, b); }
// True when `text` begins with `prefix` under lowerChar.
bool startsWithIgnoreCase(const char* text, const char* prefix);
// True when the two texts are equal with only A to Z folded.
bool equalsAsciiIgnoreCase(const char* a, const char* b);

WordCase classifyWordCase(const CharClassTable& classes, const unsigned char* word, int32_t length);
inline WordCase classifyWordCase(const unsigned char* word, int32_t length) {
    return classifyWordCase(charClasses, word, length);
}

// The same from the word's first byte and its counts of upper- and lower-case letters.
inline WordCase wordCaseOf(const CharClassTable& classes, unsigned char first, int32_t upper, int32_t lower) {
    if (upper == 0)
        return WC_LOWER;
    if (hasClass(classes, first, CC_UPPER) && upper == 1)
        return WC_CAPITAL;
    if (hasClass(classes, first, CC_LOWER) && lower == 1)
        return WC_INVERSE;
    return WC_MIXED;
}

// Gives the n bytes written for a word the case pattern of that source word. In a word of mixed case the
// letters written follow its letters in proportion; a byte without case (an apostrophe) takes no share.
void restoreCase(const CharClassTable& classes, unsigned char* out, uint32_t n, WordCase wordCase,
                 const unsigned char* word, int32_t length);
inline void restoreCase(unsigned char* out, uint32_t n, WordCase wordCase, const unsigned char* word,
                        int32_t length) {
    restoreCase(charClasses, out, n, wordCase, word, length);
}

// For a table that cases a mixed-case word piece by piece: gives the n bytes one rule wrote for the
// `consumed` bytes of the word at p the case of those bytes. A piece of capitals writes capitals, one of
// a capital and small letters a first capital, one of small letters small ones. A lone capital writes
// capitals when the word's next letter is one (at the word's end, its letter before), else a first
// capital; a piece without a letter (an apostrophe) follows the word's next letter (at its end, the one
// before). Any other piece ("tS") follows its own letters in proportion.
void casePiece(const CharClassTable& classes, unsigned char* out, uint32_t n, const unsigned char* word,
               int32_t length, int32_t p, int32_t consumed);

// The order of key bytes: ^ first, then ordinary bytes by unsigned value, then $, then # last.
// Returns -1, 0 or 1.
int comparePatternChars(unsigned char a, unsigned char b);

// Whether key byte p matches text byte t: # any consonant, $ any vowel, ^ the NUL after a word,
// a letter either case of itself, any other byte only itself.
inline bool patternCharMatches(const CharClassTable& classes, unsigned char p, unsigned char t) {
    switch (p) {
    case '#': return hasClass(classes, t, CC_CONSONANT);
    case '$': return hasClass(classes, t, CC_VOWEL);
    case '^': return t == 0;
    default: return lowerChar(classes, p) == lowerChar(classes, t);
    }
}
inline bool patternCharMatches(unsigned char p, unsigned char t) {
    return patternCharMatches(charClasses, p, t);
}

// The OR of the flags of `length` bytes; 0 for none.
unsigned char classesOf(const CharClassTable& classes, const unsigned char* bytes, uint32_t length);
inline unsigned char classesOf(const unsigned char* bytes, uint32_t length) {
    return classesOf(charClasses, bytes, length);
}
