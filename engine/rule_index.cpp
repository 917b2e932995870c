// engine/rule_index.cpp: builds the per-byte candidate lists of a sorted rule list.
#include "engine/rule_index.h"

#include "engine/char_classes.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>

namespace {

// The bytes that each key byte matches, in ascending order, worked out once for each key byte that the
// list uses: the index is then built in time linear in the rules.
class ByteMatches {
public:
    explicit ByteMatches(const CharClassTable& classes) : classes_(classes) {
        for (int16_t& n : count_)
            n = -1;
    }
    const unsigned char* of(unsigned char p, int32_t& n) {
        if (count_[p] < 0) {
            count_[p] = 0;
            for (int t = 0; t < 256; ++t)
                if (patternCharMatches(classes_, p, static_cast<unsigned char>(t)))
                    bytes_[p][count_[p]++] = static_cast<unsigned char>(t);
        }
        n = count_[p];
        return bytes_[p];
    }

private:
    const CharClassTable& classes_;
    int16_t count_[256];
    unsigned char bytes_[256][256];
};

// The key bytes the index is built from, read once for each rule: in list order the keys lie all
// over the heap, so each pass that read them again would wait on memory at every rule.
struct KeyBytes {
    unsigned char atPosition; // the key byte tested against the position's
    unsigned char next;       // the one after it, when `hasNext`
    unsigned char then;       // the one after that, folded; 0 when there is none or it is a class
    bool hasNext;
};

KeyBytes keyBytesOf(const CharClassTable& classes, const PreparedRule& rule) {
    const int32_t k = keyByteAtPosition(rule);
    KeyBytes bytes{};
    if (k < rule.keyLength)
        bytes.atPosition = rule.key[k];
    if (k + 1 < rule.keyLength) {
        bytes.next = rule.key[k + 1];
        bytes.hasNext = true;
    }
    if (k + 2 < rule.keyLength && !hasClass(rule.key[k + 2], CC_META))
        bytes.then = lowerChar(classes, rule.key[k + 2]);
    return bytes;
}

// Whether the rule can match where the byte after the position is `next`.
bool mayMatchBefore(const CharClassTable& classes, const KeyBytes& key, unsigned char next) {
    return !key.hasNext || patternCharMatches(classes, key.next, next);
}

// Whether a look-behind rule can match after a letter of these consonant and vowel classes.
bool mayMatchAfter(const PreparedRule& rule, unsigned char before) {
    if (rule.form != KeyForm::LookBehind)
        return true;
    return (before & (rule.key[0] == '#' ? CC_CONSONANT : CC_VOWEL)) != 0;
}

// Whether the rule, found for the byte at the position, is sure to match when the byte after it (if
// `next` is known) and the letter before (if `before` is) can match: it then tests nothing else.
bool decidedBy(const PreparedRule& rule, bool before, bool next) {
    if (rule.emittedLength > 4)
        return false;
    const int32_t known = 1 + (next ? 1 : 0);
    switch (rule.form) {
    case KeyForm::Plain: return rule.keyLength <= known;
    case KeyForm::LookBehind: return before && rule.keyLength <= known + 1;
    case KeyForm::WordStart: break;
    }
    return false;
}

DirectAction directActionOf(const PreparedRule& rule) {
    DirectAction action{};
    std::memcpy(action.bytes, rule.emitted, static_cast<size_t>(rule.emittedLength));
    action.length = static_cast<int8_t>(rule.emittedLength);
    action.consumed = static_cast<uint8_t>(rule.consumed);
    return action;
}

// The action for byte b after a letter of classes `before` and before byte `next`; -1 for either when the
// entry serves every value of it.
PositionAction actionFor(const RuleIndex& index, const KeyBytes* keys, int b, int before, int next) {
    const Candidates candidates =
        next < 0 ? Candidates{index.byByte + index.start[b], index.byByte + index.start[b + 1], 1}
                 : candidatesAt(index, static_cast<unsigned char>(b), static_cast<unsigned char>(next));
    PositionAction position{};
    position.action.length = kTryCandidates;
    if (index.start[b + 1] == index.start[b]) {
        // No rule: the letter is copied.
        position.action = DirectAction{{static_cast<unsigned char>(b), 0, 0, 0}, 1, 1};
        return position;
    }
    auto mayMatch = [&](int32_t rule) {
        return (next < 0 || mayMatchBefore(*index.classes, keys[rule], static_cast<unsigned char>(next))) &&
               (before < 0 || mayMatchAfter(index.prepared[rule], static_cast<unsigned char>(before)));
    };
    // Skipping fewer than could be skipped only costs time, so the count stops where its field ends.
    const int32_t* first = candidates.first;
    int32_t skip = 0;
    for (; first < candidates.last && skip < UINT16_MAX && !mayMatch(*first); first += candidates.stride)
        ++skip;
    position.skip = static_cast<uint16_t>(skip);
    if (first < candidates.last && mayMatch(*first) &&
        decidedBy(index.prepared[*first], before >= 0, next >= 0))
        position.action = directActionOf(index.prepared[*first]);
    return position;
}

// Whether rule a's key comes before b's in a group's order, the group's shape first: the form, the
// letter a look-behind key tests, the length and the places of the pattern characters past `from`; then
// the letters there, folded; then the list order.
bool comesBeforeInGroup(const RuleIndex& index, int32_t a, int32_t b, int32_t depth) {
    const PreparedRule& x = index.prepared[a];
    const PreparedRule& y = index.prepared[b];
    if (x.form != y.form)
        return x.form < y.form;
    if (x.form == KeyForm::LookBehind && x.key[0] != y.key[0])
        return x.key[0] < y.key[0];
    if (x.keyLength != y.keyLength)
        return x.keyLength < y.keyLength;
    const int32_t from = keyByteAtPosition(x) + depth;
    for (int32_t k = from; k < x.keyLength; ++k) {
        const unsigned char p = isPatternChar(x.key[k]) ? x.key[k] : 0;
        const unsigned char q = isPatternChar(y.key[k]) ? y.key[k] : 0;
        if (p != q)
            return p < q;
    }
    for (int32_t k = from; k < x.keyLength; ++k) {
        if (isPatternChar(x.key[k]))
            continue;
        const unsigned char p = lowerChar(*index.classes, x.key[k]);
        const unsigned char q = lowerChar(*index.classes, y.key[k]);
        if (p != q)
            return p < q;
    }
    return a < b;
}

bool sameShape(const RuleIndex& index, int32_t a, int32_t b, int32_t depth) {
    const PreparedRule& x = index.prepared[a];
    const PreparedRule& y = index.prepared[b];
    if (x.form != y.form || x.keyLength != y.keyLength ||
        (x.form == KeyForm::LookBehind && x.key[0] != y.key[0]))
        return false;
    for (int32_t k = keyByteAtPosition(x) + depth; k < x.keyLength; ++k)
        if ((isPatternChar(x.key[k]) ? x.key[k] : 0) != (isPatternChar(y.key[k]) ? y.key[k] : 0))
            return false;
    return true;
}

// Where a split byte's group offsets lie: after its next bytes' offsets, in the block the index owns.
int32_t* groupOffsetsOf(RuleIndex& index, int b) {
    return index.nextOffsets + (index.splitBy[b] - index.nextOffsets) + 257;
}

// Sorts rules into groups of one shape, ordered by their first rule; `groups` counts those made so far.
void makeGroups(RuleIndex& index, int32_t* first, int32_t* last, int32_t depth, int32_t& groups) {
    std::sort(first, last, [&](int32_t x, int32_t y) { return comesBeforeInGroup(index, x, y, depth); });
    RuleIndex::Group* bucket = index.groups + groups;
    for (int32_t* at = first; at < last; ++groups) {
        RuleIndex::Group& group = index.groups[groups];
        group.first = static_cast<int32_t>(at - index.groupRules);
        group.firstRule = *at;
        for (++at; at < last && sameShape(index, at[-1], *at, depth); ++at)
            group.firstRule = std::min(group.firstRule, *at);
        group.last = static_cast<int32_t>(at - index.groupRules);
    }
    std::sort(bucket, index.groups + groups,
              [](const RuleIndex::Group& x, const RuleIndex::Group& y) { return x.firstRule < y.firstRule; });
}

bool groupedWhole(const RuleIndex& index, int b) {
    return !index.splitBy[b] && index.start[b + 1] - index.start[b] > kSplitAbove;
}

// Groups the candidates of every split byte's crowded next bytes, and of every crowded byte left whole.
// False when memory for it cannot be had.
bool groupCrowdedPairs(RuleIndex& index) {
    int64_t grouped = 0;
    bool anyWhole = false;
    for (int b = 0; b < 256; ++b) {
        if (groupedWhole(index, b)) {
            anyWhole = true;
            grouped += index.start[b + 1] - index.start[b];
        }
        if (!index.splitBy[b])
            continue;
        std::fill_n(groupOffsetsOf(index, b), 257, 0);
        for (int n = 0; n < 256; ++n)
            if (index.splitBy[b][n + 1] - index.splitBy[b][n] > kGroupAbove)
                grouped += index.splitBy[b][n + 1] - index.splitBy[b][n];
    }
    if (grouped == 0)
        return true;
    const auto size = static_cast<size_t>(grouped);
    index.groupRules = static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * size));
    index.groups = static_cast<RuleIndex::Group*>(heapAlloc(sizeof(RuleIndex::Group) * size));
    index.byteGroups = anyWhole ? static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * 257)) : nullptr;
    if (!index.groupRules || !index.groups || (anyWhole && !index.byteGroups))
        return false;
    int32_t rules = 0;
    int32_t groups = 0;
    for (int b = 0; b < 256; ++b) {
        if (index.byteGroups) {
            index.byteGroups[b] = groups;
            if (groupedWhole(index, b)) {
                int32_t* first = index.groupRules + rules;
                for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c)
                    index.groupRules[rules++] = index.byByte[c];
                makeGroups(index, first, index.groupRules + rules, kByteGroupDepth, groups);
            }
        }
        if (!index.splitBy[b])
            continue;
        const int32_t* split = index.splitBy[b];
        int32_t* groupAt = groupOffsetsOf(index, b);
        for (int n = 0; n < 256; ++n) {
            groupAt[n] = groups;
            if (split[n + 1] - split[n] <= kGroupAbove)
                continue;
            int32_t* first = index.groupRules + rules;
            for (int32_t e = split[n]; e < split[n + 1]; ++e)
                index.groupRules[rules++] = index.byNext[2 * e];
            makeGroups(index, first, index.groupRules + rules, kPairGroupDepth, groups);
        }
        groupAt[256] = groups;
    }
    if (index.byteGroups)
        index.byteGroups[256] = groups;
    return true;
}

// Splits the candidates of every crowded byte by the byte after the position; a byte whose split would
// hold too many entries stays whole. False when memory for it cannot be had.
bool splitCrowdedBytes(RuleIndex& index, const KeyBytes* keys, ByteMatches& matches) {
    bool chosen[256] = {};
    int64_t total = 0;
    int32_t splitCount = 0;
    for (int b = 0; b < 256; ++b) {
        const int32_t candidates = index.start[b + 1] - index.start[b];
        if (candidates <= kSplitAbove || actionFor(index, keys, b, -1, -1).action.length >= 0)
            continue;
        int64_t entries = 0;
        for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c) {
            const KeyBytes& key = keys[index.byByte[c]];
            int32_t n = 256;
            if (key.hasNext)
                matches.of(key.next, n);
            entries += n;
        }
        if (entries > int64_t{kSplitGrowth} * candidates + kSplitSlack || total + entries > INT32_MAX)
            continue;
        chosen[b] = true;
        total += entries;
        ++splitCount;
    }
    if (splitCount == 0)
        return groupCrowdedPairs(index);
    index.byNext = static_cast<int32_t*>(heapAlloc(2 * sizeof(int32_t) * static_cast<size_t>(total)));
    index.nextOffsets =
        static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * 2 * 257 * static_cast<size_t>(splitCount)));
    if (!index.byNext || !index.nextOffsets)
        return false;
    unsigned char every[256];
    for (int n = 0; n < 256; ++n)
        every[n] = static_cast<unsigned char>(n);
    // The bytes after the position that a candidate can match: its key byte's, or any when it ends.
    auto nextBytesOf = [&](const KeyBytes& key, int32_t& n) {
        n = 256;
        return key.hasNext ? matches.of(key.next, n) : every;
    };
    int32_t* offsets = index.nextOffsets;
    int32_t filled = 0;
    for (int b = 0; b < 256; ++b) {
        if (!chosen[b])
            continue;
        // Count each next byte's candidates, then place them in list order.
        int32_t at[257] = {};
        for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c) {
            int32_t n = 0;
            const unsigned char* bytes = nextBytesOf(keys[index.byByte[c]], n);
            for (int32_t i = 0; i < n; ++i)
                ++at[bytes[i] + 1];
        }
        at[0] = filled;
        for (int n = 1; n <= 256; ++n)
            at[n] += at[n - 1];
        std::memcpy(offsets, at, sizeof at);
        for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c) {
            const KeyBytes& key = keys[index.byByte[c]];
            int32_t n = 0;
            const unsigned char* bytes = nextBytesOf(key, n);
            for (int32_t i = 0; i < n; ++i) {
                index.byNext[2 * at[bytes[i]]] = index.byByte[c];
                index.byNext[2 * at[bytes[i]] + 1] = key.then;
                ++at[bytes[i]];
            }
        }
        filled = offsets[256];
        index.splitBy[b] = offsets;
        offsets += 2 * 257;
    }
    return groupCrowdedPairs(index);
}

// `lookBehind[b]`: whether a look-behind rule is among byte b's candidates.
bool buildActions(RuleIndex& index, const KeyBytes* keys, const bool* lookBehind) {
    // What each byte would take, then within kMostActions: first every byte its entries by the byte
    // after, in byte order, then look-behind bytes theirs by the letter before too.
    uint32_t masks[256];
    uint32_t wanted[256];
    uint32_t entries = 256;
    for (int b = 0; b < 256; ++b) {
        const int32_t candidates = index.start[b + 1] - index.start[b];
        wanted[b] = candidates == 0 || actionFor(index, keys, b, -1, -1).action.length >= 0 ? 0
                    : lookBehind[b]                                                         ? 0x3FF
                                                                                            : 0xFF;
        masks[b] = 0;
    }
    for (uint32_t step : {0xFFu, 0x3FFu})
        for (int b = 0; b < 256; ++b)
            if (wanted[b] >= step && masks[b] < step && entries + step - masks[b] <= kMostActions) {
                entries += step - masks[b];
                masks[b] = step;
            }
    entries = 0;
    for (int b = 0; b < 256; ++b) {
        index.actionSlots[b] = entries << kActionKeyBits | masks[b];
        entries += masks[b] + 1;
    }
    index.copyActions = entries;
    index.leaveAction = entries + 256;
    index.actions = static_cast<PositionAction*>(heapAlloc(sizeof(PositionAction) * (entries + 257)));
    if (!index.actions)
        return false;
    for (int b = 0; b < 256; ++b)
        index.actions[index.copyActions + b] =
            PositionAction{{{static_cast<unsigned char>(b), 0, 0, 0}, 1, 1}, 0};
    index.actions[index.leaveAction] = PositionAction{{{0, 0, 0, 0}, kLeaveToWords, 0}, 0};
    for (int b = 0; b < 256; ++b) {
        PositionAction* first = index.actions + (index.actionSlots[b] >> kActionKeyBits);
        const uint32_t mask = index.actionSlots[b] & 0x3FF;
        if (mask == 0)
            *first = actionFor(index, keys, b, -1, -1);
        for (uint32_t key = 0; mask != 0 && key <= mask; ++key)
            first[key] = actionFor(index, keys, b, mask == 0xFF ? -1 : static_cast<int>(key >> 8),
                                   static_cast<int>(key & 0xFF));
    }
    return true;
}

} // namespace

constexpr int32_t kReadAhead = 16;

namespace {

// The per-byte arrays of one index, in one block.
struct PerByte {
    int32_t start[257];
    uint32_t actionSlots[256];
    const int32_t* splitBy[256];
    bool wordStartsWith[256];
};

// The index of every empty list: each byte copied. Made once, in static storage, never freed.
struct EmptyIndex {
    PerByte perByte;
    PositionAction actions[256 + 257];
    EmptyIndex() : perByte(), actions() {
        for (int b = 0; b < 256; ++b) {
            perByte.actionSlots[b] = static_cast<uint32_t>(b) << kActionKeyBits;
            actions[b] = actions[256 + b] =
                PositionAction{{{static_cast<unsigned char>(b), 0, 0, 0}, 1, 1}, 0};
        }
        actions[512] = PositionAction{{{0, 0, 0, 0}, kLeaveToWords, 0}, 0};
    }
};

void usePerByte(RuleIndex& index, PerByte& perByte) {
    index.start = perByte.start;
    index.actionSlots = perByte.actionSlots;
    index.splitBy = perByte.splitBy;
    index.wordStartsWith = perByte.wordStartsWith;
}

void useEmptyIndex(RuleIndex& index) {
    static EmptyIndex empty;
    usePerByte(index, empty.perByte);
    index.actions = empty.actions;
    index.copyActions = 256;
    index.leaveAction = 512;
}

} // namespace

bool buildRuleIndex(RuleIndex& index, const ConversionRule* rules, int32_t count, bool keyIsLatin,
                    const CharClassTable& classes) {
    freeRuleIndex(index);
    index.classes = &classes;
    if (count == 0) {
        useEmptyIndex(index);
        return true;
    }
    index.perByte = heapAlloc(sizeof(PerByte));
    if (!index.perByte)
        return false;
    usePerByte(index, *new (index.perByte) PerByte());
    const size_t slots = static_cast<size_t>(count);
    void* matchesMemory = heapAlloc(sizeof(ByteMatches));
    auto* keys = static_cast<KeyBytes*>(heapAlloc(sizeof(KeyBytes) * slots));
    index.prepared = static_cast<PreparedRule*>(heapAlloc(sizeof(PreparedRule) * slots));
    index.wordStart = static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * slots));
    if (!matchesMemory || !keys || !index.prepared || !index.wordStart) {
        heapFree(matchesMemory);
        heapFree(keys);
        freeRuleIndex(index);
        return false;
    }
    ByteMatches& matches = *new (matchesMemory) ByteMatches(classes);
    // Where the rule can apply in the scan: the bytes that its key byte at the position matches.
    auto startBytesOf = [&](int32_t r, int32_t& n) -> const unsigned char* {
        n = 0;
        if (!index.prepared[r].usable || index.prepared[r].form == KeyForm::WordStart)
            return nullptr;
        return matches.of(keys[r].atPosition, n);
    };
    int32_t at[257] = {};
    bool lookBehind[256] = {};
    for (int32_t r = 0; r < count; ++r) {
        const ConversionRule& rule = rules[r];
        // Sorted, the rules' texts lie all over the heap: those a few rules on are asked for now, so
        // that they have come when their turn does.
        if (r + kReadAhead < count) {
            __builtin_prefetch(rules[r + kReadAhead].cyrillic);
            __builtin_prefetch(rules[r + kReadAhead].latin);
        }
        PreparedRule& prepared = index.prepared[r];
        prepared = keyIsLatin ? prepareRule(classes, rule.latin, rule.cyrillic)
                              : prepareRule(classes, rule.cyrillic, rule.latin);
        keys[r] = keyBytesOf(classes, prepared);
        index.emitsUpper |= prepared.usable && prepared.emitsUpper;
        int32_t n = 0;
        if (prepared.usable && prepared.form == KeyForm::WordStart) {
            index.wordStart[index.wordStartCount++] = r;
            const unsigned char* bytes = matches.of(prepared.key[1], n);
            for (int32_t i = 0; i < n; ++i)
                index.wordStartsWith[bytes[i]] = true;
        }
        const unsigned char* bytes = startBytesOf(r, n);
        for (int32_t i = 0; i < n; ++i) {
            ++at[bytes[i] + 1];
            lookBehind[bytes[i]] |= prepared.form == KeyForm::LookBehind;
        }
    }
    for (int b = 1; b <= 256; ++b)
        at[b] += at[b - 1];
    std::memcpy(index.start, at, sizeof at);
    index.byByte = static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * static_cast<size_t>(at[256])));
    bool built = index.byByte != nullptr;
    // Each byte's rules in list order.
    for (int32_t r = 0; built && r < count; ++r) {
        int32_t n = 0;
        const unsigned char* bytes = startBytesOf(r, n);
        for (int32_t i = 0; i < n; ++i)
            index.byByte[at[bytes[i]]++] = r;
    }
    built = built && splitCrowdedBytes(index, keys, matches) && buildActions(index, keys, lookBehind);
    matches.~ByteMatches();
    heapFree(matchesMemory);
    heapFree(keys);
    if (!built)
        freeRuleIndex(index);
    return built;
}

void freeRuleIndex(RuleIndex& index) {
    // Every added rule drops the indexes: an index that holds nothing is left as it is, not cleared.
    if (!index.prepared && !index.byByte && !index.wordStart && !index.actions && !index.byNext &&
        !index.nextOffsets && !index.groups && !index.groupRules && !index.byteGroups && !index.perByte)
        return;
    const bool shared = index.actions && !index.perByte;
    heapFree(index.perByte);
    if (shared)
        index.actions = nullptr;
    heapFree(index.prepared);
    heapFree(index.byByte);
    heapFree(index.wordStart);
    heapFree(index.actions);
    heapFree(index.byNext);
    heapFree(index.nextOffsets);
    heapFree(index.groups);
    heapFree(index.groupRules);
    heapFree(index.byteGroups);
    index = RuleIndex{};
}
