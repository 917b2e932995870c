// engine/spelling_memo.h: the spellings chosen for the words of one text conversion, so that a word met
// again takes its spelling without building its tree and asking the dictionary again.
//
// Only for a dictionary whose answers stay the same for the whole conversion (Dictionary::answersAreFixed);
// a speller whose every call counts is asked as often as before.
#pragma once

#include "engine/text_buffer.h"

#include <cstdint>

class SpellingMemo {
public:
    SpellingMemo() = default;
    ~SpellingMemo();
    SpellingMemo(const SpellingMemo&) = delete;
    SpellingMemo& operator=(const SpellingMemo&) = delete;

    // Appends the spelling remembered for exactly these word bytes; false when there is none (nothing
    // is appended then) or the buffer cannot take it (`appendFailed` then set).
    bool appendRemembered(const unsigned char* word, int32_t length, TextBuffer& buffer, bool& appendFailed);
    // Remembers the spelling, replacing what the slot held; words or spellings too long for a slot, or
    // a memo without memory, remember nothing.
    void remember(const unsigned char* word, int32_t length, const unsigned char* spelling,
                  uint32_t spellingLength);

private:
    struct Slot;
    Slot* slots_ = nullptr; // allocated at the first word
    bool failed_ = false;
};

// The memo of the text conversion in progress; null outside one. The text conversion installs its own
// for its duration.
SpellingMemo* activeSpellingMemo();

class ActiveSpellingMemo {
public:
    explicit ActiveSpellingMemo(SpellingMemo* memo);
    ~ActiveSpellingMemo();
    ActiveSpellingMemo(const ActiveSpellingMemo&) = delete;
    ActiveSpellingMemo& operator=(const ActiveSpellingMemo&) = delete;

private:
    SpellingMemo* previous_;
};
