// engine/rule_index.h: for each byte value, the rules of one sorted list that can apply where a word has it.
//
// The scan then tries only those, in list order, instead of every rule; what it finds is the same first
// match, because a rule left out cannot match there.
#pragma once

#include "engine/char_classes.h"
#include "engine/conversion_rule.h"
#include "engine/rule_matching.h"

#include <cstdint>

// What to write where a rule is sure to apply, known from the byte at the position, the byte after it
// and the consonant and vowel classes of the letter before it.
struct DirectAction {
    unsigned char bytes[4]; // the emitted text, zero-padded
    int8_t length;          // or kTryCandidates, or kLeaveToWords
    uint8_t consumed;       // word bytes covered
};

constexpr int8_t kTryCandidates = -1; // no direct action: try the candidates
constexpr int8_t kLeaveToWords = -2;  // only in a text scan: the word-by-word scan takes over here

// The scan's first step at a position: a direct action where the first rule that can match there is
// decided by those bytes, and otherwise how many candidates cannot match before that next byte.
struct PositionAction {
    DirectAction action;
    uint16_t skip;
};
static_assert(sizeof(PositionAction) == 8, "an action is found by a shift");

// The index into the actions keeps ten bits for the key: the letter before's classes and the next byte.
constexpr uint32_t kActionKeyBits = 10;
constexpr unsigned char kNeighbourClasses = CC_CONSONANT | CC_VOWEL;

struct RuleIndex {
    const CharClassTable* classes = &charClasses; // the table's, which the rules match with
    PreparedRule* prepared = nullptr;             // owned: one per rule of the list, in list order
    int32_t* byByte = nullptr;                    // owned: rule numbers, byte value after byte value
    int32_t* start = nullptr;     // 257: rules for byte b: byByte[start[b]] to byByte[start[b + 1] - 1]
    int32_t* wordStart = nullptr; // owned: the usable word-start rules, in list order
    int32_t wordStartCount = 0;
    bool* wordStartsWith = nullptr; // 256: whether any word-start rule can match a word that begins with it
    bool emitsUpper = false;        // whether any rule writes an upper-case letter
    // The action for byte b, the letter before it and the byte n after it: a byte that decides alone (one
    // candidate first, or none) has one entry, a byte without look-behind candidates 256, one for each n,
    // and any other 1024: for the letter before's classes (0 before the word's first letter) times 256
    // plus n. actionSlots[b] holds where they start, shifted up by kActionKeyBits, and below that the
    // mask for that key: 0, 0xFF or 0x3FF.
    PositionAction* actions = nullptr; // owned
    uint32_t* actionSlots = nullptr;   // 256
    // After the letters' actions: 256 that copy their byte whatever it is, then one kLeaveToWords.
    uint32_t copyActions = 0;
    uint32_t leaveAction = 0;
    // A byte with many candidates has them split once more by the byte after it, so that a position
    // tries only those that can match before that byte: splitBy[b], when not null, holds 257 offsets
    // into byNext, the candidates for each next byte n from splitBy[b][n], in list order. An entry of
    // byNext is two numbers: the rule, and the key byte it needs two places on (folded), 0 for any.
    int32_t* byNext = nullptr;         // owned
    int32_t* nextOffsets = nullptr;    // owned: every split byte's 257 offsets
    const int32_t** splitBy = nullptr; // 256, into nextOffsets
    // The arrays of 256 or 257 above lie in one block of their own; the index of an empty list shares
    // one that no list owns, so that a table without rules costs next to nothing.
    void* perByte = nullptr; // owned, or null for the shared one
};

// The most action entries an index holds: a byte whose first step would need the letter before and
// the byte after gets 1,024 entries, one that needs the byte after 256. Past this many, bytes take
// fewer (their candidates are then tried at the position), so that what a table's rules can cost is
// bounded whatever the file holds; the shipped tables need about 5,500.
constexpr uint32_t kMostActions = 8192;

// A byte is split when it has more candidates than this, and when the split lists hold no more than
// kSplitGrowth entries per candidate (short keys and classes stand in many of them) and kSplitSlack.
constexpr int32_t kSplitAbove = 64;
constexpr int32_t kSplitGrowth = 8;
constexpr int32_t kSplitSlack = 1 << 16;

// False, with nothing left allocated, when memory for it cannot be had.
bool buildRuleIndex(RuleIndex& index, const ConversionRule* rules, int32_t count, bool keyIsLatin,
                    const CharClassTable& classes);

void freeRuleIndex(RuleIndex& index);

// The first step at a position whose byte has this slot, after a letter of classes `before` (0 at the
// word's start) and before the byte `next` (0 past the word's end).
inline const PositionAction& actionAt(const PositionAction* actions, uint32_t slot, unsigned char before,
                                      unsigned char next) {
    const uint32_t key = static_cast<uint32_t>(before & kNeighbourClasses) << 8 | next;
    return actions[(slot >> kActionKeyBits) + (key & slot)];
}

// The rules a position with byte `here` and byte `next` after it tries, in list order: every `stride`-th
// number from `first`.
struct Candidates {
    const int32_t* first;
    const int32_t* last;
    int32_t stride;
};

inline Candidates candidatesAt(const RuleIndex& index, unsigned char here, unsigned char next) {
    if (const int32_t* split = index.splitBy[here])
        return {index.byNext + 2 * split[next], index.byNext + 2 * split[next + 1], 2};
    return {index.byByte + index.start[here], index.byByte + index.start[here + 1], 1};
}

// The first rule after those the action skips that matches at p; null when none does. `next` is the
// byte the action was found for: the word's byte after p, or 0 past its end.
template <typename End>
const PreparedRule* firstMatchingCandidate(const RuleIndex& index, const PositionAction& position,
                                           const unsigned char* word, const End& end, int32_t p,
                                           unsigned char next) {
    const Candidates candidates = candidatesAt(index, word[p], next);
    const int32_t* candidate = candidates.first + candidates.stride * position.skip;
    if (candidates.stride == 1) {
        for (; candidate < candidates.last; ++candidate)
            if (keyMatchesAfterPosition(*index.classes, index.prepared[*candidate], word, end, p))
                return &index.prepared[*candidate];
        return nullptr;
    }
    // A split byte's rules are many: the byte two places on turns most of them away before their keys
    // are read. Past the word's end nothing but 0 stands there.
    const int32_t then = next ? lowerChar(*index.classes, word[p + 2]) : 0;
    for (; candidate < candidates.last; candidate += 2)
        if ((candidate[1] == 0 || candidate[1] == then) &&
            keyMatchesAfterPosition(*index.classes, index.prepared[candidate[0]], word, end, p))
            return &index.prepared[candidate[0]];
    return nullptr;
}

// The first word-start rule that matches the word; null when none does.
template <typename End>
const PreparedRule* matchingWordStart(const RuleIndex& index, const unsigned char* word, const End& end) {
    if (!index.wordStartsWith[word[0]])
        return nullptr;
    for (int32_t i = 0; i < index.wordStartCount; ++i)
        if (keyMatchesAt(*index.classes, index.prepared[index.wordStart[i]], word, end, 0))
            return &index.prepared[index.wordStart[i]];
    return nullptr;
}
