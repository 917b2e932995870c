// engine/flow_rows.cpp: makes the text scan's rows from the rule index's actions.
#include "engine/flow_rows.h"

#include "platform/heap.h"

#include <cstring>

namespace {

// How the word a row stands in is cased, which is how its entries write: small letters, the word's
// first letter a capital, or all capitals.
enum Casing { Small = 0, FirstCapital = 1, Capitals = 2 };

constexpr uint32_t kFirstRows = 32;

FlowEntry slowEntry() {
    FlowEntry entry{};
    entry.length = kFlowSlow;
    return entry;
}

// The entry for `length` bytes written for `consumed` letters from the position's on, of which
// `letters` holds the first `known`. Rules write small letters (the scan does not flow otherwise), so a
// word of capitals writes their capitals, and a first capital writes its first byte as one, which is all
// the word's re-casing would change.
FlowEntry entryOf(const FlowRows& flow, const unsigned char* bytes, int32_t length, int32_t consumed,
                  Casing casing, const unsigned char (&letters)[3], int32_t known) {
    if (length < 0 || length > 4 || consumed < 1 || consumed > known)
        return slowEntry();
    bool capitals = casing == Capitals;
    int32_t upper = 0;
    for (int32_t k = 1; k < consumed; ++k) {
        if (flow.classes[letters[k]] == 0)
            return slowEntry();
        upper += (flow.classes[letters[k]] & CC_UPPER) != 0;
    }
    // A word of small letters with a capital inside, or of capitals with a small one, is re-cased the
    // long way; a first capital and capitals after it begin a word of capitals.
    const bool allUpper = upper == consumed - 1;
    if ((casing == Small && upper > 0) || (casing != Small && upper > 0 && !allUpper) ||
        (casing == Capitals && !allUpper))
        return slowEntry();
    if (casing == FirstCapital && consumed > 1)
        capitals = allUpper;
    const CharClassTable& classes = *flow.index->classes;
    FlowEntry entry{};
    std::memcpy(entry.bytes, bytes, static_cast<size_t>(length));
    entry.length = static_cast<int8_t>(length);
    entry.consumed = static_cast<uint8_t>(consumed);
    entry.rowAt = static_cast<uint16_t>(rowAfter(flow.classes[letters[consumed - 1]], capitals) * 256);
    if (capitals) {
        for (int k = 0; k < length; ++k)
            entry.bytes[k] = upperChar(classes, entry.bytes[k]);
    } else if (casing == FirstCapital) {
        if (length == 0) // nothing to carry the capital
            return slowEntry();
        entry.bytes[0] = upperChar(classes, entry.bytes[0]);
    }
    return entry;
}

// The same for a direct action at the letter `here`, with the letter `next` after it when `hasNext`.
FlowEntry entryOf(const FlowRows& flow, const DirectAction& action, Casing casing, unsigned char here,
                  unsigned char next, bool hasNext) {
    const unsigned char letters[3] = {here, next, 0};
    return entryOf(flow, action.bytes, action.length, action.consumed, casing, letters, hasNext ? 2 : 1);
}

Casing casingOf(uint16_t row, unsigned char letter) {
    if (row == kStartRow)
        return letter & CC_UPPER ? FirstCapital : Small;
    return isUpperRow(row) ? Capitals : Small;
}

// The letter before's classes a row stands for; 0 at a word's start.
unsigned char beforeOf(uint16_t row) {
    return row == kStartRow ? 0 : static_cast<unsigned char>((row - kSmallRows) & kNeighbourClasses);
}

bool roomForRow(FlowRows& flow) {
    if (flow.count < flow.capacity)
        return true;
    if (flow.capacity >= kMostFlowRows)
        return false;
    const uint32_t capacity = flow.capacity * 2;
    auto* rows = static_cast<FlowEntry*>(heapResize(flow.rows, capacity * 256 * sizeof(FlowEntry)));
    if (!rows)
        return false;
    flow.rows = rows;
    flow.capacity = capacity;
    return true;
}

} // namespace

FlowRows::~FlowRows() { heapFree(rows); }

bool openFlowRows(FlowRows& flow, const CharClassTable& classes, const RuleIndex& index, Direction direction,
                  unsigned char bounding) {
    flow.rows = static_cast<FlowEntry*>(heapAlloc(kFirstRows * 256 * sizeof(FlowEntry)));
    if (!flow.rows)
        return false;
    flow.index = &index;
    flow.script = direction == CyrToLat ? CC_CYRILLIC : CC_LATIN;
    flow.count = kMainRows;
    flow.capacity = kFirstRows;
    std::memset(flow.byNext, 0, sizeof flow.byNext);
    const unsigned char script = direction == CyrToLat ? CC_CYRILLIC : CC_LATIN;
    for (int b = 0; b < 256; ++b) {
        const unsigned char flags = classOf(classes, static_cast<unsigned char>(b));
        flow.classes[b] = flags & script ? flags : 0;
    }
    for (uint16_t row = 0; row < kMainRows; ++row) {
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const unsigned char flags = flow.classes[b];
            FlowEntry& entry = flow.rows[row * 256 + b];
            if (flags == 0) {
                const bool passage =
                    bounding != 0 &&
                    (direction == CyrToLat ? hasClass(classes, byte, CC_LATIN) : b == bounding);
                entry = slowEntry();
                if (b != 0 && !passage && !classes.joins[b])
                    entry = FlowEntry{{byte, 0, 0, 0}, 1, 1, kStartRow};
                continue;
            }
            const bool upper = (flags & CC_UPPER) != 0;
            const bool startsRule = row == kStartRow && index.wordStartsWith[b];
            if (startsRule || (row != kStartRow && upper != isUpperRow(row))) {
                entry = slowEntry();
                continue;
            }
            const uint32_t slot = index.actionSlots[b];
            if ((slot & ((1u << kActionKeyBits) - 1)) == 0) {
                entry = entryOf(flow, index.actions[slot >> kActionKeyBits].action, casingOf(row, flags),
                                byte, 0, false);
            } else {
                entry = slowEntry();
                entry.length = kFlowUnmade;
            }
        }
    }
    return true;
}

// Where `next` after `here` leaves the candidates to decide and none of them reads further than the
// byte after `next`, nor looks behind unless `before` is known: the row for that byte, each entry what
// the candidates give there. False when there is none, or no room for it.
bool makeThirdRow(FlowRows& flow, const PositionAction& position, Casing casing, unsigned char before,
                  bool beforeKnown, unsigned char here, unsigned char next, uint16_t& made) {
    const RuleIndex& index = *flow.index;
    const Candidates candidates = candidatesAt(index, here, next);
    const int32_t* first = candidates.first + position.skip * candidates.stride;
    if (candidates.last - first > 32 * candidates.stride)
        return false;
    for (const int32_t* candidate = first; candidate < candidates.last; candidate += candidates.stride) {
        const PreparedRule& rule = index.prepared[*candidate];
        if (rule.keyLength - keyByteAtPosition(rule) > 3 ||
            (rule.form == KeyForm::LookBehind && !beforeKnown))
            return false;
    }
    // A letter of the classes before, for the keys that look behind.
    unsigned char word[5] = {0, here, next, 0, 0};
    int32_t p = 1;
    if (before == 0) {
        word[0] = here;
        word[1] = next;
        p = 0;
    } else {
        for (int b = 1; b < 256 && word[0] == 0; ++b)
            if ((flow.classes[b] & kNeighbourClasses) == before)
                word[0] = static_cast<unsigned char>(b);
    }
    if (!roomForRow(flow))
        return false;
    FlowEntry* third = flow.rows + flow.count * 256;
    const LetterRun end{index.classes, flow.script};
    auto entryAfter = [&](unsigned char then) {
        word[p + 2] = then;
        const PreparedRule* applied = firstMatchingCandidate(index, position, word, end, p, next);
        const unsigned char letters[3] = {here, next, then};
        return applied ? entryOf(flow, applied->emitted, applied->emittedLength, applied->consumed, casing,
                                 letters, flow.classes[then] ? 3 : 2)
                       : entryOf(flow, &here, 1, 1, casing, letters, 1);
    };
    const FlowEntry afterWord = entryAfter(0);
    for (int t = 0; t < 256; ++t)
        third[t] = flow.classes[t] == 0 ? afterWord : entryAfter(static_cast<unsigned char>(t));
    made = static_cast<uint16_t>(flow.count++);
    return true;
}

bool makeByNextRow(FlowRows& flow, uint16_t row, unsigned char here) {
    const RuleIndex& index = *flow.index;
    const uint32_t slot = index.actionSlots[here];
    const Casing casing = casingOf(row, flow.classes[here]);
    // A byte whose action does not look behind has one row for the byte after, whatever came before.
    const bool looksBehind = (slot & ((1u << kActionKeyBits) - 1)) > 0xFF;
    const unsigned char before = looksBehind ? beforeOf(row) : 0;
    uint16_t& made = flow.byNext[casing][before][here];
    if (made == 0) {
        if (!roomForRow(flow)) {
            flow.rows[row * 256 + here] = slowEntry();
            return false;
        }
        FlowEntry* next = flow.rows + flow.count * 256;
        const FlowEntry afterWord =
            entryOf(flow, actionAt(index.actions, slot, before, 0).action, casing, here, 0, true);
        for (int n = 0; n < 256; ++n) {
            const auto byte = static_cast<unsigned char>(n);
            next[n] = flow.classes[n] == 0 ? afterWord
                                           : entryOf(flow, actionAt(index.actions, slot, before, byte).action,
                                                     casing, here, byte, true);
        }
        made = static_cast<uint16_t>(flow.count++);
        // Where the byte after leaves the candidates to decide, the byte after that may.
        for (int n = 0; n < 256; ++n) {
            const auto byte = static_cast<unsigned char>(n);
            const PositionAction& position = actionAt(index.actions, slot, before, byte);
            if (flow.classes[n] == 0 || position.action.length != kTryCandidates)
                continue;
            uint16_t third = 0;
            if (makeThirdRow(flow, position, casing, before, looksBehind, here, byte, third)) {
                FlowEntry& entry = flow.rows[made * 256 + n]; // the rows may have moved
                entry.length = kFlowByNext;
                entry.rowAt = static_cast<uint16_t>(third * 256);
            }
        }
    }
    FlowEntry& entry = flow.rows[row * 256 + here]; // the rows may have moved
    entry.length = kFlowByNext;
    entry.rowAt = static_cast<uint16_t>(made * 256);
    return true;
}
