// engine/unicode_conversion.h: the one way of a Unicode text through the byte engine.
//
// Decoded into the engine's bytes (each character the code page lacks set aside, engine/unicode_bridge.h),
// the words' apostrophes read, converted, checked that every character set aside comes back in its own
// place, and encoded. The converter's UTF-8 and the clipboard's UTF-16 both go this way, so the two give
// the same text or the same refusal.
#pragma once

#include "engine/conversion_table.h"
#include "engine/unicode_bridge.h"

#include <cstddef>
#include <cstdint>

enum class UnicodeOutcome {
    Converted,
    NoMemory,
    InvalidText,    // UTF-8 that is not valid
    HeldPlaceMoved, // the table writes the held place or brackets with it: nothing can be given back
    NotWritten,     // the writer of the UTF-8 refused a piece
};

// Whether the direction's rules write kHeldPlace, or the table brackets passages with it. Equal counts
// of held places before and after do not prove then that each character kept its place.
bool mayMoveHeldPlaces(const ConversionTable& table, Direction direction);

// Whether no rule of the direction writes a character beyond the code page (nor, to Latin, brackets
// passages with one): always so for a table of the code page. Code page text goes through such a
// direction as it stands (engine/code_page_text.h).
bool writesInCodePage(const ConversionTable& table, Direction direction);

// Whether a held place may come out other than it went in: mayMoveHeldPlaces, or the words may take it
// in (it is a letter or joins them) or a rule's key holds it. Otherwise a text's held places are all
// written back in their places, and only the conversion can tell.
bool mayLoseHeldPlaces(const ConversionTable& table, Direction direction);

// One text, taken in one of the codecs, converted once and given out in either.
class UnicodeConversion {
public:
    UnicodeConversion(ConversionTable& table, Direction direction) : table_(table), direction_(direction) {}
    ~UnicodeConversion();
    UnicodeConversion(const UnicodeConversion&) = delete;
    UnicodeConversion& operator=(const UnicodeConversion&) = delete;

    // The text in, decoded and its apostrophes read: Converted, NoMemory, or for UTF-8 InvalidText
    // with `badOffset` the byte offset of the first invalid sequence. Taken once.
    UnicodeOutcome takeUtf8(const char* utf8, size_t size, size_t& badOffset);
    UnicodeOutcome takeUtf16(const uint16_t* units, size_t length);

    // The engine's text as taken, for a caller that examines it in place of converting it (who then
    // owns it); null when none was taken.
    MemoryBlock releaseEngineText();
    // The characters set aside from the text taken.
    const UnicodeToEngine& characters() const { return text_; }

    // Converts the text taken: Converted, NoMemory, or HeldPlaceMoved when a character set aside could
    // not be given back in its place; nothing is given out then.
    UnicodeOutcome convert();

    // The converted text as UTF-8, handed to `write` a piece at a time: Converted, NoMemory, or
    // NotWritten as soon as `write` returns false.
    UnicodeOutcome writeUtf8(bool (*write)(const char* bytes, size_t size, void* context), void* context);
    // The converted text as a new block of NUL-terminated UTF-16, owned by the caller; null when
    // memory runs out.
    MemoryBlock utf16Block();

private:
    // ʼ between two letters as the word's apostrophe ’, where the table's rules read one.
    void readApostrophes();
    // The alphabet the result is given out by: null for the code page's.
    const Alphabet* outputAlphabet() const;

    ConversionTable& table_;
    Direction direction_;
    UnicodeToEngine text_;
    MemoryBlock engineText_ = nullptr;
    MemoryBlock result_ = nullptr;
    const unsigned char* bytes_ = nullptr; // the result's, locked while it is held
    size_t length_ = 0;
};
