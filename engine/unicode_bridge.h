// engine/unicode_bridge.h: Unicode text through the single-byte engine without losing a character.
//
// Every character that code page 1251 holds becomes its byte; every other one (and NUL, which would
// end the text) is set aside and its place held by kHeldPlace, a byte that no text has and that the
// conversion copies like punctuation. On the way back each such byte takes the next character set
// aside, so those characters come out unchanged and in place. The codecs (engine/utf8.h and the
// clipboard's UTF-16) write straight into the text's block and read straight from the result.
#pragma once

#include "engine/char_classes.h"
#include "engine/code_page.h"
#include "platform/memory_block.h"

#include <cstddef>
#include <cstdint>

// The byte of a character in the engine's text: its code page 1251 byte, else kHeldPlace.
inline unsigned char engineByteOf(uint32_t codePoint) {
    const int32_t byte = codePoint == 0 ? -1 : byteOfUnicode(codePoint);
    return byte < 0 ? kHeldPlace : static_cast<unsigned char>(byte);
}

// Writes the UTF-8 form of one code point (up to U+10FFFF; a lone surrogate as its three bytes) and
// returns its length, 1 to 4.
size_t putUtf8(uint32_t codePoint, char* out);

// A text on its way into the engine: a block with room for a known number of characters, and the
// characters set aside, in order, kept in their UTF-8 form (a lone surrogate of UTF-16 too): a NUL
// takes one byte, and a UTF-8 text's held characters never take more than the text.
class UnicodeToEngine {
public:
    UnicodeToEngine() = default;
    ~UnicodeToEngine();
    UnicodeToEngine(const UnicodeToEngine&) = delete;
    UnicodeToEngine& operator=(const UnicodeToEngine&) = delete;

    // Room for a text of at most `characters` characters, one byte each (engineByteOf), and its NUL;
    // null when memory cannot be had.
    unsigned char* open(size_t characters);
    // Sets aside the character whose place the next kHeldPlace byte holds. False when memory cannot
    // be had.
    bool hold(uint32_t codePoint);
    // Ends the text after `length` bytes: the NUL-terminated text, in a block that the caller then
    // owns; null when the text was not open.
    MemoryBlock finish(size_t length);

    // In a table whose classes join words at the apostrophe ’, the modifier letter apostrophe ʼ (U+02BC,
    // which the code page lacks) between two letters of `script` becomes ’ in the finished `engineText`
    // and is no longer held: it is the word's apostrophe, which the table's rules read (the shipped
    // ones drop it), and what they leave of it comes back as ’. Elsewhere it keeps its held place, and
    // so inside a passage of the `bounding` character (0 for none), which is copied as it stands.
    // `apostrophe` is the code of ’ in the engine's text: its code page byte, or its code in a table's
    // own alphabet (kHeldPlace when the alphabet has none: nothing is read then).
    void readApostrophesInWords(MemoryBlock engineText, const CharClassTable& classes, unsigned char script,
                                unsigned char bounding = 0, unsigned char apostrophe = 0x92);

    // Whether the text holds a code that a table's alphabet gave to a character beyond the code page:
    // told by the decoders, so that a text without one, converted by rules that write none, is given
    // out by the code page's quicker tables.
    void sawCodeBeyondCodePage() { beyondCodePage_ = true; }
    bool holdsCodeBeyondCodePage() const { return beyondCodePage_; }

    // The characters set aside, one after another in their UTF-8 form, `heldSize` bytes in all.
    const unsigned char* held() const { return held_; }
    size_t heldSize() const { return heldSize_; }
    // How many characters are set aside.
    size_t heldCount() const { return heldCount_; }

private:
    MemoryBlock block_ = nullptr;
    unsigned char* bytes_ = nullptr;
    unsigned char* held_ = nullptr; // owned
    size_t heldSize_ = 0;
    size_t heldCapacity_ = 0;
    size_t heldCount_ = 0;
    bool beyondCodePage_ = false;
};

// The length of the held character whose form starts with `lead`, 1 to 4.
inline size_t heldLength(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point of the held character at `form`, whose length is `length`. Reads only what hold
// wrote, so it checks nothing.
inline uint32_t heldCodePoint(const unsigned char* form, size_t length) {
    uint32_t codePoint = length == 1 ? form[0] : form[0] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        codePoint = (codePoint << 6) | (form[k] & 0x3F);
    return codePoint;
}

// Gives back the characters of a converted text, byte by byte.
class EngineToUnicode {
public:
    explicit EngineToUnicode(const UnicodeToEngine& text) : held_(text.held()), count_(text.heldCount()) {}

    // True when the text's held places are exactly as many as the characters set aside. Only a table
    // that writes kHeldPlace itself, or drops it, makes them differ.
    bool pairsWith(const unsigned char* bytes, size_t length) const;

    // The character of the byte; -1 for a held place with no character left for it.
    int64_t characterOf(unsigned char byte) {
        if (byte != kHeldPlace)
            return unicodeOfByte(byte);
        if (given_ == count_) {
            overrun_ = true;
            return -1;
        }
        return nextHeld();
    }
    // The character of the next held place; there must be one left.
    uint32_t nextHeld() {
        const size_t length = heldLength(held_[next_]);
        const uint32_t codePoint = heldCodePoint(held_ + next_, length);
        next_ += length;
        ++given_;
        return codePoint;
    }
    // Writes the UTF-8 form of the next held place's character to `out` (room for 4 bytes) and returns
    // its length; there must be one left.
    size_t putNextHeld(char* out) {
        const size_t length = heldLength(held_[next_]);
        for (size_t k = 0; k < length; ++k)
            out[k] = static_cast<char>(held_[next_ + k]);
        next_ += length;
        ++given_;
        return length;
    }
    // True when every held place got its character and every character set aside was given back.
    bool complete() const { return !overrun_ && given_ == count_; }

private:
    const unsigned char* held_;
    size_t count_;
    size_t next_ = 0;  // the byte where the next character's form starts
    size_t given_ = 0; // characters given back
    bool overrun_ = false;
};
