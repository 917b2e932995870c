// engine/rule_index.cpp: builds the per-byte candidate lists of a sorted rule list.
#include "engine/rule_index.h"

#include "engine/char_classes.h"
#include "platform/heap.h"

#include <cstring>

namespace {

// Whether the rule can apply in the scan where the word has `byte` at the position.
bool canStartAt(const PreparedRule& rule, unsigned char byte) {
    if (!rule.usable || rule.form == KeyForm::WordStart)
        return false;
    return patternCharMatches(rule.key[keyByteAtPosition(rule)], byte);
}

// Whether the rule can match where the byte after the position is `next`.
bool mayMatchBefore(const PreparedRule& rule, unsigned char next) {
    const int32_t k = keyByteAtPosition(rule) + 1;
    return k >= rule.keyLength || patternCharMatches(rule.key[k], next);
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
    const int32_t first = index.start[b];
    const int32_t candidates = index.start[b + 1] - first;
    PositionAction position{};
    position.action.length = kTryCandidates;
    if (candidates == 0) {
        // No rule: the letter is copied.
        position.action = DirectAction{{static_cast<unsigned char>(b), 0, 0, 0}, 1, 1};
        return position;
    }
    auto mayMatch = [&](const PreparedRule& rule) {
        return (next < 0 || mayMatchBefore(rule, static_cast<unsigned char>(next))) &&
               (before < 0 || mayMatchAfter(rule, static_cast<unsigned char>(before)));
    };
    int32_t skip = 0;
    while (skip < candidates && !mayMatch(index.prepared[index.byByte[first + skip]]))
        ++skip;
    position.skip = static_cast<uint16_t>(skip);
    if (skip < candidates) {
        const PreparedRule& rule = index.prepared[index.byByte[first + skip]];
        if (decidedBy(rule, before >= 0, next >= 0))
            position.action = directActionOf(rule);
    }
    return position;
}

bool hasLookBehindCandidate(const RuleIndex& index, int b) {
    for (int32_t c = index.start[b]; c < index.start[b + 1]; ++c)
        if (index.prepared[index.byByte[c]].form == KeyForm::LookBehind)
            return true;
    return false;
}

bool buildActions(RuleIndex& index) {
    uint32_t entries = 0; // at most 256 * 1024, which the slots hold shifted by kActionKeyBits
    for (int b = 0; b < 256; ++b) {
        const int32_t candidates = index.start[b + 1] - index.start[b];
        if (candidates > UINT16_MAX)
            return false; // not worth an index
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

bool buildRuleIndex(RuleIndex& index, const ConversionRule* rules, int32_t count, bool keyIsLatin) {
    freeRuleIndex(index);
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
        prepared =
            keyIsLatin ? prepareRule(rule.latin, rule.cyrillic) : prepareRule(rule.cyrillic, rule.latin);
        index.emitsUpper |= prepared.usable && prepared.emitsUpper;
        if (prepared.usable && prepared.form == KeyForm::WordStart) {
            index.wordStart[index.wordStartCount++] = r;
            for (int b = 0; b < 256; ++b)
                index.wordStartsWith[b] |= patternCharMatches(prepared.key[1], static_cast<unsigned char>(b));
        }
        for (int b = 0; b < 256; ++b)
            entries += canStartAt(prepared, static_cast<unsigned char>(b));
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
            if (canStartAt(index.prepared[r], static_cast<unsigned char>(b)))
                index.byByte[next++] = r;
    }
    index.start[256] = next;
    if (!buildActions(index)) {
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
    index = RuleIndex{};
}
