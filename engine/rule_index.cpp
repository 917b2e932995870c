// engine/rule_index.cpp: builds the per-byte candidate lists of a sorted rule list.
#include "engine/rule_index.h"

#include "engine/char_classes.h"
#include "platform/heap.h"

#include <cstring>

namespace {

// Whether the rule can apply in the scan where the word has `byte` at the position.
bool canStartAt(const CharClassTable& classes, const PreparedRule& rule, unsigned char byte) {
    if (!rule.usable || rule.form == KeyForm::WordStart)
        return false;
    return patternCharMatches(classes, rule.key[keyByteAtPosition(rule)], byte);
}

// Whether the rule can match where the byte after the position is `next`.
bool mayMatchBefore(const CharClassTable& classes, const PreparedRule& rule, unsigned char next) {
    const int32_t k = keyByteAtPosition(rule) + 1;
    return k >= rule.keyLength || patternCharMatches(classes, rule.key[k], next);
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
PositionAction actionFor(const RuleIndex& index, int b, int before, int next) {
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
    auto mayMatch = [&](const PreparedRule& rule) {
        return (next < 0 || mayMatchBefore(*index.classes, rule, static_cast<unsigned char>(next))) &&
               (before < 0 || mayMatchAfter(rule, static_cast<unsigned char>(before)));
    };
    // Skipping fewer than could be skipped only costs time, so the count stops where its field ends.
    const int32_t* first = candidates.first;
    int32_t skip = 0;
    for (; first < candidates.last && skip < UINT16_MAX && !mayMatch(index.prepared[*first]);
         first += candidates.stride)
        ++skip;
    position.skip = static_cast<uint16_t>(skip);
    if (first < candidates.last && mayMatch(index.prepared[*first]) &&
        decidedBy(index.prepared[*first], before >= 0, next >= 0))
        position.action = directActionOf(index.prepared[*first]);
    return position;
}

bool hasLookBehindCandidate(const RuleIndex& index, int b) {
    for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c)
        if (index.prepared[index.byByte[c]].form == KeyForm::LookBehind)
            return true;
    return false;
}

// The key byte that must match the byte after the position, or -1 when the key ends at the position.
int nextKeyByte(const PreparedRule& rule) {
    const int32_t k = keyByteAtPosition(rule) + 1;
    return k < rule.keyLength ? rule.key[k] : -1;
}

// Splits the candidates of every crowded byte by the byte after the position; a byte whose split would
// hold too many entries stays whole. False when memory for it cannot be had.
bool splitCrowdedBytes(RuleIndex& index) {
    // accepts[p * 256 + n]: a key byte p matches n after the position.
    auto* accepts = static_cast<unsigned char*>(heapAlloc(256 * 256));
    if (!accepts)
        return false;
    int32_t acceptCount[256] = {};
    for (int p = 0; p < 256; ++p)
        for (int n = 0; n < 256; ++n)
            acceptCount[p] += accepts[p * 256 + n] = patternCharMatches(
                *index.classes, static_cast<unsigned char>(p), static_cast<unsigned char>(n));
    bool chosen[256] = {};
    int64_t total = 0;
    int32_t splitCount = 0;
    for (int b = 0; b < 256; ++b) {
        const int32_t candidates = index.start[b + 1] - index.start[b];
        if (candidates <= kSplitAbove || actionFor(index, b, -1, -1).action.length >= 0)
            continue;
        int64_t entries = 0;
        for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c) {
            const int k = nextKeyByte(index.prepared[index.byByte[c]]);
            entries += k < 0 ? 256 : acceptCount[k];
        }
        if (entries > int64_t{kSplitGrowth} * candidates + kSplitSlack || total + entries > INT32_MAX)
            continue;
        chosen[b] = true;
        total += entries;
        ++splitCount;
    }
    if (splitCount > 0) {
        index.byNext = static_cast<int32_t*>(heapAlloc(2 * sizeof(int32_t) * static_cast<size_t>(total)));
        index.nextOffsets =
            static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * 257 * static_cast<size_t>(splitCount)));
    }
    if (splitCount > 0 && (!index.byNext || !index.nextOffsets)) {
        heapFree(accepts);
        return false;
    }
    int32_t* offsets = index.nextOffsets;
    int32_t filled = 0;
    for (int b = 0; b < 256; ++b) {
        if (!chosen[b])
            continue;
        // Count each next byte's candidates, then place them in list order.
        int32_t at[257] = {};
        for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c) {
            const int k = nextKeyByte(index.prepared[index.byByte[c]]);
            for (int n = 0; n < 256; ++n)
                at[n + 1] += k < 0 || accepts[k * 256 + n];
        }
        at[0] = filled;
        for (int n = 1; n <= 256; ++n)
            at[n] += at[n - 1];
        std::memcpy(offsets, at, sizeof at);
        for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c) {
            const PreparedRule& rule = index.prepared[index.byByte[c]];
            const int k = nextKeyByte(rule);
            const int32_t after = keyByteAtPosition(rule) + 2;
            const int32_t then = after < rule.keyLength && !hasClass(rule.key[after], CC_META)
                                     ? lowerChar(*index.classes, rule.key[after])
                                     : 0;
            for (int n = 0; n < 256; ++n) {
                if (k >= 0 && !accepts[k * 256 + n])
                    continue;
                index.byNext[2 * at[n]] = index.byByte[c];
                index.byNext[2 * at[n] + 1] = then;
                ++at[n];
            }
        }
        filled = offsets[256];
        index.splitBy[b] = offsets;
        offsets += 257;
    }
    heapFree(accepts);
    return true;
}

bool buildActions(RuleIndex& index) {
    uint32_t entries = 0; // at most 256 * 1024, which the slots hold shifted by kActionKeyBits
    for (int b = 0; b < 256; ++b) {
        const int32_t candidates = index.start[b + 1] - index.start[b];
        const uint32_t mask = candidates == 0 || actionFor(index, b, -1, -1).action.length >= 0 ? 0
                              : hasLookBehindCandidate(index, b)                                ? 0x3FF
                                                                                                : 0xFF;
        index.actionSlots[b] = entries << kActionKeyBits | mask;
        entries += mask + 1;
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
            *first = actionFor(index, b, -1, -1);
        for (uint32_t key = 0; mask != 0 && key <= mask; ++key)
            first[key] = actionFor(index, b, mask == 0xFF ? -1 : static_cast<int>(key >> 8),
                                   static_cast<int>(key & 0xFF));
    }
    return true;
}

} // namespace

bool buildRuleIndex(RuleIndex& index, const ConversionRule* rules, int32_t count, bool keyIsLatin,
                    const CharClassTable& classes) {
    freeRuleIndex(index);
    index.classes = &classes;
    const size_t slots = static_cast<size_t>(count);
    index.prepared = static_cast<PreparedRule*>(heapAlloc(sizeof(PreparedRule) * slots));
    index.wordStart = static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * slots));
    if (!index.prepared || !index.wordStart) {
        freeRuleIndex(index);
        return false;
    }
    int32_t entries = 0;
    for (int32_t r = 0; r < count; ++r) {
        const ConversionRule& rule = rules[r];
        PreparedRule& prepared = index.prepared[r];
        prepared = keyIsLatin ? prepareRule(classes, rule.latin, rule.cyrillic)
                              : prepareRule(classes, rule.cyrillic, rule.latin);
        index.emitsUpper |= prepared.usable && prepared.emitsUpper;
        if (prepared.usable && prepared.form == KeyForm::WordStart) {
            index.wordStart[index.wordStartCount++] = r;
            for (int b = 0; b < 256; ++b)
                index.wordStartsWith[b] |=
                    patternCharMatches(classes, prepared.key[1], static_cast<unsigned char>(b));
        }
        for (int b = 0; b < 256; ++b)
            entries += canStartAt(classes, prepared, static_cast<unsigned char>(b));
    }
    index.byByte = static_cast<int32_t*>(heapAlloc(sizeof(int32_t) * static_cast<size_t>(entries)));
    if (!index.byByte) {
        freeRuleIndex(index);
        return false;
    }
    int32_t next = 0;
    for (int b = 0; b < 256; ++b) {
        index.start[b] = next;
        for (int32_t r = 0; r < count; ++r)
            if (canStartAt(classes, index.prepared[r], static_cast<unsigned char>(b)))
                index.byByte[next++] = r;
    }
    index.start[256] = next;
    if (!splitCrowdedBytes(index) || !buildActions(index)) {
        freeRuleIndex(index);
        return false;
    }
    return true;
}

void freeRuleIndex(RuleIndex& index) {
    heapFree(index.prepared);
    heapFree(index.byByte);
    heapFree(index.wordStart);
    heapFree(index.actions);
    heapFree(index.byNext);
    heapFree(index.nextOffsets);
    index = RuleIndex{};
}
