// engine/rule_matching.h: how one rule's key matches at one place of a word, what it covers and writes.
//
// Shared by the word conversions and the spelling-variant generators, so both read rules the same way.
#pragma once

#include "engine/char_classes.h"

#include <cstdint>

// The first key byte decides: ^ anchors the key to the word's start, # or $ tests the letter before.
enum class KeyForm : unsigned char { Plain, LookBehind, WordStart };

struct PreparedRule {
    const unsigned char* key;
    int32_t keyLength;
    KeyForm form;
    int32_t consumed;             // word bytes the match covers
    const unsigned char* emitted; // the target without a pattern character at either end
    int32_t emittedLength;
    bool emitsUpper; // the emitted text holds an upper-case letter
    bool usable;     // false for keys that cannot move the scan forward (a lone ^, or # $ $# and the like)
};

// `classes` tells whether the emitted text holds an upper-case letter.
PreparedRule prepareRule(const CharClassTable& classes, const char* key, const char* target);

// The key byte that is tested against the word byte at the position itself (for a word-start key,
// against the word's first byte).
inline int32_t keyByteAtPosition(const PreparedRule& rule) { return rule.form == KeyForm::Plain ? 0 : 1; }

// Where a word ends for the matching of keys: the byte there reads as the NUL after the word, and no
// byte after it is ever read. A word of a known length...
struct WordLength {
    int32_t length;
    bool endsAt(const unsigned char*, int32_t at) const { return at >= length; }
};

// ...or the run of one script's letters from the word's start, as a text holds it: its end is found
// only where a key reaches it.
struct LetterRun {
    const CharClassTable* classes;
    unsigned char script;
    bool endsAt(const unsigned char* word, int32_t at) const { return !hasClass(*classes, word[at], script); }
};

// Whether key bytes from k on match the word from position `at` on. Only ^ matches at the end, and
// only as the key's last byte.
template <typename End>
bool keyTailMatches(const CharClassTable& classes, const unsigned char* key, int32_t k, int32_t n,
                    const unsigned char* word, const End& end, int32_t at) {
    for (; k < n; ++k, ++at) {
        if (end.endsAt(word, at))
            return k + 1 == n && key[k] == '^';
        if (!patternCharMatches(classes, key[k], word[at]))
            return false;
    }
    return true;
}

// Whether the key matches at position p of the word; no byte before the word is read.
template <typename End>
bool keyMatchesAt(const CharClassTable& classes, const PreparedRule& rule, const unsigned char* word,
                  const End& end, int32_t p) {
    switch (rule.form) {
    case KeyForm::WordStart:
        return p == 0 && keyTailMatches(classes, rule.key, 1, rule.keyLength, word, end, 0);
    case KeyForm::LookBehind:
        return p >= 1 && patternCharMatches(classes, rule.key[0], word[p - 1]) &&
               keyTailMatches(classes, rule.key, 1, rule.keyLength, word, end, p);
    case KeyForm::Plain: break;
    }
    return keyTailMatches(classes, rule.key, 0, rule.keyLength, word, end, p);
}

// keyMatchesAt for a rule known to match the byte at p already (it was found in the index for it).
template <typename End>
bool keyMatchesAfterPosition(const CharClassTable& classes, const PreparedRule& rule,
                             const unsigned char* word, const End& end, int32_t p) {
    if (rule.form == KeyForm::LookBehind && (p < 1 || !patternCharMatches(classes, rule.key[0], word[p - 1])))
        return false;
    const int32_t k = keyByteAtPosition(rule) + 1;
    return keyTailMatches(classes, rule.key, k, rule.keyLength, word, end, p + 1);
}
