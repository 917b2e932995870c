// engine/text_cuts.h: where a text may be cut so that its pieces, converted one by one, give what the
// whole text gives.
//
// A word is converted by itself and what lies between words is copied, so a piece may end before a
// word: before a letter of the direction's source script that follows ASCII whitespace, which neither
// a word nor a joining byte takes in. On the way to Latin no passage is open there (a Latin passage
// ends at the next Cyrillic letter); on the way back a bracketed passage may be, and the next piece
// then begins with the bounding character, which opens it again as the whole text has it open.
#pragma once

#include "engine/conversion_table.h"

#include <cstddef>

class TextCuts {
public:
    // `utf8`: the text is UTF-8, else the engine's bytes (code page 1251), in which with
    // `passagesEndAtNul` a NUL ends a passage as the end of a text does (the pieces between NULs are
    // converted one by one).
    TextCuts(const ConversionTable& table, Direction direction, bool utf8, bool passagesEndAtNul);

    // The last cut c with from < c < size in `bytes` (the text going on after them), whose word's first
    // letter ends before `size`; 0 when there is none.
    size_t lastCut(const unsigned char* bytes, size_t from, size_t size) const;

    // A place to cut a text that has no cut for far too long: after its last ASCII whitespace, else
    // after its last whole character (anywhere in invalid UTF-8, whose fault then lies before it); 0
    // when neither is found. The pieces may give other than the whole there: a word cut in two, or a
    // Latin passage closed and opened again, which converts back to the same.
    size_t lastPlace(const unsigned char* bytes, size_t size) const;

    // Whether a bracketed passage is open after the bytes of a piece, which begins outside one.
    bool passageOpenAfter(const unsigned char* bytes, size_t size) const;

    // What a piece begins with to open the passage again: the bounding character as the text writes it.
    const char* opening() const { return opening_; }
    size_t openingSize() const { return openingSize_; }

private:
    // The engine's code of the character at `p`, which must end before `end`; false when it does not
    // or is invalid.
    bool codeAt(const unsigned char* p, const unsigned char* end, unsigned char& code) const;
    bool letterAt(const unsigned char* p, const unsigned char* end) const;
    bool letterBefore(const unsigned char* start, const unsigned char* p) const;

    const ConversionTable& table_;
    unsigned char script_;
    bool utf8_;
    bool passagesEndAtNul_;
    bool passages_ = false; // bracketed passages open and close in the text
    bool boundingJoins_ = false;
    char opening_[4] = {};
    size_t openingSize_ = 0;
};
