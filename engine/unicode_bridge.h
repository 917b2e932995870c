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

// A text on its way into the engine: a block with room for a known number of characters, and the
// characters set aside.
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
    // ones drop it), and what they leave of it comes back as ’. Elsewhere it keeps its held place.
    void readApostrophesInWords(MemoryBlock engineText, const CharClassTable& classes, unsigned char script);

    const uint32_t* held() const { return held_; }
    size_t heldCount() const { return heldCount_; }

private:
    MemoryBlock block_ = nullptr;
    unsigned char* bytes_ = nullptr;
    uint32_t* held_ = nullptr; // owned
    size_t heldCount_ = 0;
    size_t heldCapacity_ = 0;
};

// Gives back the characters of a converted text, byte by byte.
class EngineToUnicode {
public:
    EngineToUnicode(const uint32_t* held, size_t count) : held_(held), count_(count) {}

    // True when the text's held places are exactly as many as the characters set aside. Only a table
    // that writes kHeldPlace itself, or drops it, makes them differ.
    bool pairsWith(const unsigned char* bytes, size_t length) const;

    // The character of the byte; -1 for a held place with no character left for it.
    int64_t characterOf(unsigned char byte) {
        if (byte != kHeldPlace)
            return unicodeOfByte(byte);
        if (next_ == count_) {
            overrun_ = true;
            return -1;
        }
        return held_[next_++];
    }
    // The character of the next held place; there must be one left.
    uint32_t nextHeld() { return held_[next_++]; }
    // True when every held place got its character and every character set aside was given back.
    bool complete() const { return !overrun_ && next_ == count_; }

private:
    const uint32_t* held_;
    size_t count_;
    size_t next_ = 0;
    bool overrun_ = false;
};
