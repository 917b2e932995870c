// engine/alphabet.h: a table's own letters, each with a byte code, for tables in UTF-8.
//
// The engine converts bytes. A table of code page 1251 (every table without Encoding=UTF-8) reads and
// writes code page bytes with the classes of engine/char_classes.h, exactly as it always has. A table
// in UTF-8 gets an Alphabet: the code page, with the characters beyond it that the table's rules and
// bounding character name given bytes of their own. Its rules are stored in those codes, and everything
// below the edge of the engine is unchanged: matching, # and $, the rule index, the scan, case,
// removal, the variant tree, the dictionaries' fold and the direction of a selection all read the
// table's CharClassTable, which the alphabet fills.
//
// - Codes: every character of the code page is its byte, as in a table of the code page, so a table in
//   UTF-8 that names only such characters converts exactly as the same table in the code page, and a
//   word list or lexicon of code page bytes serves it as it stands. A character beyond the code page
//   takes a byte that the table does not use: first the control bytes 0x01 to 0x08 and 0x0E to 0x1F,
//   then the code page's signs (the rarest first: ‡ before ’ and the dashes), then its letters beyond
//   А to я, then А to я. A character whose byte was given away, like every character the alphabet does
//   not hold, is held in place by kHeldPlace at the edge (engine/unicode_bridge.h) and comes back as it
//   was. The characters beyond the code page take their bytes in the order of their code points, with
//   their case pairs, so a rule written in lower case reads a capital too.
// - Classes: those of the code page (all its Cyrillic letters when the table asks for them) for the
//   bytes that keep their character, but a character the table names is what it is among all the code
//   page's letters (a table that writes љ reads it as a letter, with its capital); each other byte as its
//   character is (engine/unicode_letters.h).
//   A combining mark counts as a letter of both scripts without case or sound, so that it stays in the
//   word of the letter before it.
// - Text is matched as it stands: ѝ and и + U+0300 are two spellings, and a table that reads both
//   names both.
// - There are kAlphabetCodes bytes to share among the characters a table names beyond ASCII. A table
//   that names more keeps those of its first lines (Common, then Cyr2Lat, then Lat2Cyr, then the
//   bounding character); a rule with a character left out is not loaded, and the table check says so.
#pragma once

#include "engine/char_classes.h"
#include "engine/code_page.h"

#include <cstddef>
#include <cstdint>

constexpr size_t kAlphabetCodes = 153;

class Alphabet {
public:
    // The code page alone.
    Alphabet();

    // Whether a character is its own code whatever the table: ASCII but NUL and the control bytes other
    // than the blanks.
    static bool isOwnCode(uint32_t codePoint) {
        return codePoint < 0x80 && (codePoint >= 0x20 || (codePoint >= 9 && codePoint <= 13));
    }

    // Adds a character that the table names, with its case pair. False when no byte is left for them,
    // and for NUL, a surrogate or a character past U+FFFF, which are always held (so that each code is
    // one UTF-16 unit); the alphabet is unchanged then. Codes move while characters are added: read
    // them after.
    bool add(uint32_t codePoint);

    // Lets go of the characters beyond the code page, whose bytes are the code page's again.
    void keepCodePage() {
        beyondCount_ = 0;
        assignCodes();
    }

    // The code of a character; kHeldPlace when the alphabet lacks it (its byte given to another
    // character, or beyond the code page and not named), and for NUL.
    unsigned char codeOf(uint32_t codePoint) const {
        if (isOwnCode(codePoint))
            return static_cast<unsigned char>(codePoint);
        const int32_t byte = codePoint == 0 ? -1 : byteOfUnicode(codePoint);
        if (byte >= 0)
            return given_[byte] ? kHeldPlace : static_cast<unsigned char>(byte);
        return codeBeyondCodePage(codePoint);
    }
    // The character of a code; -1 for kHeldPlace and NUL.
    int32_t characterOf(unsigned char code) const { return characters_[code]; }

    // How many characters beyond the code page the alphabet holds.
    size_t beyondCodePage() const { return beyondCount_; }
    // Whether the byte of a character of the code page was given to one beyond it: code page text
    // holds such a byte in its place, since it is not the character the table reads there.
    bool gaveAway(unsigned char byte) const { return given_[byte]; }
    // Whether every byte given away is a control byte below 0x20: every other character of the code
    // page is then its byte, as in a table of the code page, and the codecs take their quick paths.
    bool givesControlBytesOnly() const { return controlBytesOnly_; }

    // The classes of the alphabet's codes: `codePage`'s for the bytes that keep their character (those
    // of the characters named as under allCyrillicClasses), each other one's from its character, case
    // pairs within the alphabet. initCharClasses must have run.
    void fillClasses(CharClassTable& classes, const CharClassTable& codePage) const;

private:
    unsigned char codeBeyondCodePage(uint32_t codePoint) const;
    void assignCodes();

    // The characters named that take one of the kAlphabetCodes bytes: those of the code page outside
    // ASCII's own codes, and those beyond it, each list ascending.
    uint32_t inCodePage_[kAlphabetCodes];
    size_t inCodePageCount_ = 0;
    uint32_t beyond_[kAlphabetCodes];
    unsigned char beyondCodes_[kAlphabetCodes];
    size_t beyondCount_ = 0;
    bool given_[256]; // bytes given to a character beyond the code page
    bool controlBytesOnly_ = true;
    int32_t characters_[256];
};

// The character of a code in the engine's text of that alphabet: a code that no character has (which
// neither the alphabet's text nor its rules hold) comes back as U+FFFD.
inline uint32_t characterOfCode(const Alphabet& alphabet, unsigned char code) {
    const int32_t character = alphabet.characterOf(code);
    return character < 0 ? 0xFFFD : static_cast<uint32_t>(character);
}
