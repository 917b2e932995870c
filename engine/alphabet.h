// engine/alphabet.h: a table's own letters, each with a byte code of its own, for tables in UTF-8.
//
// The engine converts bytes. A table of code page 1251 (every table without Encoding=UTF-8) reads and
// writes code page bytes with the classes of engine/char_classes.h, exactly as it always has. A table
// in UTF-8 gets an Alphabet: the characters its rules and its bounding character hold, each given a
// byte code, with the classes of those characters (engine/unicode_letters.h). Its rules are stored in
// those codes, and everything below the edge of the engine is unchanged: matching, # and $, the rule
// index, the scan, case, removal, the variant tree, the dictionaries' fold and the direction of a
// selection all read the table's CharClassTable, which the alphabet fills.
//
// - Codes: ASCII is itself (the pattern characters ^ # $, the blanks, the digits and punctuation keep
//   their meaning), but for the control bytes other than the blanks. Every other character of the table
//   takes one of kAlphabetCodes codes: 0x80 to 0xFF without kHeldPlace, then the control bytes 0x01 to
//   0x08 and 0x0E to 0x1F, which are therefore no characters of their own here. Codes go by code point,
//   so an alphabet does not depend on the order of the lines. With every letter its case pair, so a rule
//   written in lower case reads a capital too.
// - The edge: text comes in as Unicode and each character becomes its code (codeOf); a character the
//   alphabet lacks (a control byte that the table does not name among them) is held by kHeldPlace as the
//   bridge holds every character the code page lacks (engine/unicode_bridge.h), and comes back as it was.
//   The converted codes go back through characterOf.
// - Text is matched as it stands: ѝ and и + U+0300 are two spellings, and a table that reads both names
//   both. A combining mark belongs to the word of the letter before it.
// - A table that names more characters than there are codes keeps the first kAlphabetCodes by code
//   point; a rule with a character left out is not loaded, and the table check names its line.
// - CyrillicLetters=All is the same idea over the code page: its codes are the code page's bytes, its
//   classes allCyrillicClasses; it stays the fast byte path.
#pragma once

#include "engine/char_classes.h"
#include "engine/code_page.h"

#include <cstddef>
#include <cstdint>

constexpr size_t kAlphabetCodes = 153;

class Alphabet {
public:
    Alphabet();

    // Adds a character and its case pair (one that is its own code is always in). False when there is
    // no code left for them, or for NUL; the alphabet is unchanged then. Codes follow the code points, so
    // they may move while characters are added: read them after.
    bool add(uint32_t codePoint);

    // Whether a character is its own code: ASCII but NUL and the control bytes other than the blanks.
    static bool isOwnCode(uint32_t codePoint) {
        return codePoint < 0x80 && (codePoint >= 0x20 || (codePoint >= 9 && codePoint <= 13));
    }
    // The code of a character; kHeldPlace when the alphabet lacks it, and for NUL.
    unsigned char codeOf(uint32_t codePoint) const {
        return isOwnCode(codePoint) ? static_cast<unsigned char>(codePoint) : codeBeyondAscii(codePoint);
    }
    // The character of a code; -1 for kHeldPlace and for a code no character has.
    int32_t characterOf(unsigned char code) const { return characters_[code]; }

    // How many characters that are not their own code the alphabet holds.
    size_t size() const { return count_; }

    // The classes of the alphabet's codes: ASCII as in allCyrillicClasses, every other code as its
    // character is (unicodeLetterOf), case pairs within the alphabet, and ' and ’ joining the letters
    // of a word. initCharClasses must have run.
    void fillClasses(CharClassTable& classes) const;

private:
    unsigned char codeBeyondAscii(uint32_t codePoint) const;
    void assignCodes();

    uint32_t
        sorted_[kAlphabetCodes]; // the characters not their own code, ascending; the i-th has the i-th code
    size_t count_ = 0;
    int32_t characters_[256];
};
