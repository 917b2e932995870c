// engine/unicode_letters.h: what kind of letter a Unicode character is, for the tables' own alphabets.
//
// The letters a table may use: Latin (ASCII, Latin-1, Latin Extended-A and -B, Latin Extended
// Additional, and the modifier letters ʹ ʺ that romanisations write for the signs), Cyrillic
// (U+0400 to U+052F), and the combining marks U+0300 to U+036F, which belong to the letter before them.
// A character of code page 1251 is the kind it is under CyrillicLetters=All, so a letter reads alike in
// a code-page table and a UTF-8 one; a letter beyond it is a vowel when its base letter is one there
// (ѝ as и, ë as e), otherwise a consonant. Case pairs are Unicode's simple ones where both halves are
// precomposed; a letter without one (ß, ǰ) has no case.
#pragma once

#include <cstdint>

struct UnicodeLetter {
    unsigned char flags; // CC_* of engine/char_classes.h; 0 for no letter
    uint32_t pair;       // the other case; the character itself when it has none
    bool mark;           // a combining mark: no letter, but part of the word it follows
};

// initCharClasses must have run.
UnicodeLetter unicodeLetterOf(uint32_t codePoint);
