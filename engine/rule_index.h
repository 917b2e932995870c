// engine/rule_index.h: for each byte value, the rules of one sorted list that can apply where a word has it.
//
// The scan then tries only those, in list order, instead of every rule; what it finds is the same first
// match, because a rule left out cannot match there.
//
// Keys that share their first bytes would still be tried one by one, so that a file of many such keys
// made the work at a position grow with them. A crowded pair of bytes therefore keeps its rules in
// groups of one shape (form, length, and where the key holds # $ ^), each sorted by its letters folded:
// a binary search finds a group's first match. The groups are searched in the order of their first rule
// and no further than the best match found. For keys of letters the shapes are bounded by the keys'
// lengths (127 at most); # and $ inside keys make more shapes, each one test of a few bytes. A crowded
// byte too costly to split (many keys with # or $ after it) keeps its rules in such groups as a whole,
// their shapes and letters taken from the byte after it on. Chosen over
// a trie, whose walk the pattern characters would make branch, and over a deeper split, because any
// depth can be shared.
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
    int32_t* byNext = nullptr;      // owned
    int32_t* nextOffsets = nullptr; // owned: every split byte's 257 offsets, then its 257 group offsets
    // A split byte's candidates for a next byte n, when more than kGroupAbove, are also kept in groups:
    // splitBy[b][257 + n] to splitBy[b][257 + n + 1] - 1 of `groups`, ordered by their first rule.
    struct Group {
        int32_t first, last; // into groupRules
        int32_t firstRule;   // the least rule number in it
    };
    Group* groups = nullptr;       // owned
    int32_t* groupRules = nullptr; // owned: each group's rules, by their folded letters, then by number
    // A crowded byte that stays whole (its split would hold too much: keys with # or $ after it stand in
    // the list of every letter of their class) keeps its candidates in groups too, found from the byte
    // after the position on: byteGroups[b] to byteGroups[b + 1] - 1 of `groups`. Null when no byte has.
    int32_t* byteGroups = nullptr;     // owned: 257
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
// A split byte's candidates for one next byte are grouped when they are more than this.
constexpr int32_t kGroupAbove = 32;

// How many key bytes past the position a group's lookup has matched already: a split pair's groups were
// found for the byte at the position and the one after it, a whole byte's for the first alone.
constexpr int32_t kPairGroupDepth = 2;
constexpr int32_t kByteGroupDepth = 1;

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

inline bool isPatternChar(unsigned char c) { return c == '#' || c == '$' || c == '^'; }

// The order of a group's rules: the key's bytes from `from` on, letters folded, the pattern characters
// passed over (every rule of the group has them at the same places); a word that ends first comes before.
template <typename End>
int compareGroupKey(const RuleIndex& index, const PreparedRule& rule, int32_t from, const unsigned char* word,
                    const End& end, int32_t at) {
    for (int32_t k = from; k < rule.keyLength; ++k, ++at) {
        if (isPatternChar(rule.key[k]))
            continue;
        if (end.endsAt(word, at))
            return 1;
        const unsigned char key = lowerChar(*index.classes, rule.key[k]);
        const unsigned char here = lowerChar(*index.classes, word[at]);
        if (key != here)
            return key < here ? -1 : 1;
    }
    return 0;
}

// Whether the word at p has what the group's shape asks past its letters: the letter before a
// look-behind key, the classes of # and $, and the word's end for ^.
template <typename End>
bool fitsGroupShape(const RuleIndex& index, const PreparedRule& rule, int32_t from, const unsigned char* word,
                    const End& end, int32_t p, bool wordGoesOn) {
    if (rule.form == KeyForm::LookBehind &&
        (p < 1 || !patternCharMatches(*index.classes, rule.key[0], word[p - 1])))
        return false;
    if (from < rule.keyLength && !wordGoesOn)
        return false;
    int32_t at = p + (from - keyByteAtPosition(rule));
    for (int32_t k = from; k < rule.keyLength; ++k, ++at) {
        if (end.endsAt(word, at))
            return k + 1 == rule.keyLength && rule.key[k] == '^';
        if (isPatternChar(rule.key[k]) && !patternCharMatches(*index.classes, rule.key[k], word[at]))
            return false;
    }
    return true;
}

// The first rule in list order of those groups that matches at p, whose first `depth` bytes the groups
// were found for; null when none does. `wordGoesOn`: whether the word has a byte after p, which a split
// pair's groups were found for. Out of line, so that the split byte's own loop stays small.
template <typename End>
[[gnu::noinline]] const PreparedRule*
firstMatchInGroups(const RuleIndex& index, const RuleIndex::Group* group, const RuleIndex::Group* last,
                   const unsigned char* word, const End& end, int32_t p, bool wordGoesOn, int32_t depth) {
    int32_t best = INT32_MAX;
    for (; group < last && group->firstRule < best; ++group) {
        const PreparedRule& shape = index.prepared[index.groupRules[group->first]];
        const int32_t from = keyByteAtPosition(shape) + depth;
        if (!fitsGroupShape(index, shape, from, word, end, p, wordGoesOn))
            continue;
        // The first rule whose letters are not below the word's.
        const int32_t* low = index.groupRules + group->first;
        int32_t count = group->last - group->first;
        while (count > 0) {
            const int32_t half = count / 2;
            if (compareGroupKey(index, index.prepared[low[half]], from, word, end, p + depth) < 0) {
                low += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        if (low < index.groupRules + group->last &&
            compareGroupKey(index, index.prepared[*low], from, word, end, p + depth) == 0 && *low < best)
            best = *low;
    }
    return best == INT32_MAX ? nullptr : &index.prepared[best];
}

// firstMatchingCandidate for a split byte; out of line, so that the scan of a table without one stays
// as lean as it was.
template <typename End>
[[gnu::noinline]] const PreparedRule*
firstMatchingSplitCandidate(const RuleIndex& index, const PositionAction& position, const unsigned char* word,
                            const End& end, int32_t p, unsigned char next) {
    const Candidates candidates = candidatesAt(index, word[p], next);
    // Only a crowded pair has groups, so the test needs nothing more read.
    if (candidates.last - candidates.first > 2 * kGroupAbove) {
        const int32_t* groupAt = index.splitBy[word[p]] + 257;
        return firstMatchInGroups(index, index.groups + groupAt[next], index.groups + groupAt[next + 1], word,
                                  end, p, next != 0, kPairGroupDepth);
    }
    // A split byte's rules are many: the byte two places on turns most of them away before their keys
    // are read. Past the word's end nothing but 0 stands there.
    const int32_t then = next ? lowerChar(*index.classes, word[p + 2]) : 0;
    for (const int32_t* candidate = candidates.first + 2 * position.skip; candidate < candidates.last;
         candidate += 2)
        if ((candidate[1] == 0 || candidate[1] == then) &&
            keyMatchesAfterPosition(*index.classes, index.prepared[candidate[0]], word, end, p))
            return &index.prepared[candidate[0]];
    return nullptr;
}

// The first rule after those the action skips that matches at p; null when none does. `next` is the
// byte the action was found for: the word's byte after p, or 0 past its end.
template <typename End>
const PreparedRule* firstMatchingCandidate(const RuleIndex& index, const PositionAction& position,
                                           const unsigned char* word, const End& end, int32_t p,
                                           unsigned char next) {
    const Candidates candidates = candidatesAt(index, word[p], next);
    if (candidates.stride != 1)
        return firstMatchingSplitCandidate(index, position, word, end, p, next);
    if (candidates.last - candidates.first > kSplitAbove && index.byteGroups) {
        const int32_t* groupAt = index.byteGroups + word[p];
        if (groupAt[1] > groupAt[0])
            return firstMatchInGroups(index, index.groups + groupAt[0], index.groups + groupAt[1], word, end,
                                      p, true, kByteGroupDepth);
    }
    for (const int32_t* candidate = candidates.first + position.skip; candidate < candidates.last;
         ++candidate)
        if (keyMatchesAfterPosition(*index.classes, index.prepared[*candidate], word, end, p))
            return &index.prepared[*candidate];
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
