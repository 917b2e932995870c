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

// The entry for an action at the letter `here`, with the letter `next` after it when `hasNext`. Rules
// write small letters (the scan does not flow otherwise), so a word of capitals writes their capitals,
// and a first capital writes its first byte as one, which is all the word's re-casing would change.
FlowEntry entryOf(const FlowRows& flow, const DirectAction& action, Casing casing, unsigned char here,
                  unsigned char next, bool hasNext) {
    const int32_t consumed = action.consumed;
    if (action.length < 0 || consumed < 1 || consumed > 2 || (consumed == 2 && !hasNext))
        return slowEntry();
    bool capitals = casing == Capitals;
    unsigned char last = flow.classes[here];
    if (consumed == 2) {
        last = flow.classes[next];
        const bool upper = (last & CC_UPPER) != 0;
        // A word of small letters with a capital inside, or of capitals with a small one, is re-cased
        // the long way.
        if (last == 0 || (casing == Small && upper) || (casing == Capitals && !upper))
            return slowEntry();
        // A first capital and a second: the word's first two letters are capitals.
        if (casing == FirstCapital)
            capitals = upper;
    }
    const CharClassTable& classes = *flow.index->classes;
    FlowEntry entry{};
    std::memcpy(entry.bytes, action.bytes, 4);
    entry.length = action.length;
    entry.consumed = static_cast<uint8_t>(consumed);
    entry.rowAt = static_cast<uint16_t>(rowAfter(last, capitals) * 256);
    if (capitals) {
        for (int k = 0; k < action.length; ++k)
            entry.bytes[k] = upperChar(classes, entry.bytes[k]);
    } else if (casing == FirstCapital) {
        if (action.length == 0) // nothing to carry the capital
            return slowEntry();
        entry.bytes[0] = upperChar(classes, entry.bytes[0]);
    }
    return entry;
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
    }
    FlowEntry& entry = flow.rows[row * 256 + here]; // the rows may have moved
    entry.length = kFlowByNext;
    entry.rowAt = static_cast<uint16_t>(made * 256);
    return true;
}
