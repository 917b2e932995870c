// engine/spelling_memo.cpp: a direct-mapped table of words and their spellings, one word a slot.
#include "engine/spelling_memo.h"

#include "platform/heap.h"

#include <cstring>

namespace {

// Enough for the words that repeat in prose; a longer word is rarely met twice.
constexpr int32_t kLongestWord = 23;
constexpr uint32_t kLongestSpelling = 38;
constexpr uint32_t kSlots = 16384;

SpellingMemo* active = nullptr;

uint32_t slotOf(const unsigned char* word, int32_t length) {
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < length; ++i)
        hash = (hash ^ word[i]) * 16777619u;
    return (hash ^ hash >> 15) & (kSlots - 1);
}

} // namespace

struct SpellingMemo::Slot {
    unsigned char wordLength; // 0: empty
    unsigned char spellingLength;
    unsigned char word[kLongestWord];
    unsigned char spelling[kLongestSpelling];
};

SpellingMemo::~SpellingMemo() { heapFree(slots_); }

bool SpellingMemo::appendRemembered(const unsigned char* word, int32_t length, TextBuffer& buffer,
                                    bool& appendFailed) {
    appendFailed = false;
    if (!slots_ || length <= 0 || length > kLongestWord)
        return false;
    const Slot& slot = slots_[slotOf(word, length)];
    if (slot.wordLength != length || std::memcmp(slot.word, word, static_cast<size_t>(length)) != 0)
        return false;
    appendFailed = !buffer.append(slot.spelling, slot.spellingLength);
    return !appendFailed;
}

void SpellingMemo::remember(const unsigned char* word, int32_t length, const unsigned char* spelling,
                            uint32_t spellingLength) {
    if (length <= 0 || length > kLongestWord || spellingLength > kLongestSpelling || failed_)
        return;
    if (!slots_) {
        slots_ = static_cast<Slot*>(heapAlloc(sizeof(Slot) * kSlots));
        failed_ = !slots_;
        if (failed_)
            return;
        for (uint32_t s = 0; s < kSlots; ++s)
            slots_[s].wordLength = 0;
    }
    Slot& slot = slots_[slotOf(word, length)];
    slot.wordLength = static_cast<unsigned char>(length);
    slot.spellingLength = static_cast<unsigned char>(spellingLength);
    std::memcpy(slot.word, word, static_cast<size_t>(length));
    std::memcpy(slot.spelling, spelling, spellingLength);
}

SpellingMemo* activeSpellingMemo() { return active; }

ActiveSpellingMemo::ActiveSpellingMemo(SpellingMemo* memo) : previous_(active) { active = memo; }

ActiveSpellingMemo::~ActiveSpellingMemo() { active = previous_; }
