// engine/flow_rows.h: the text scan's table of what each byte does, one row for each kind of position.
//
// A row stands for what the scan knows before a byte: at a word's start or between words, or after a
// letter of one of the four consonant and vowel classes in a word of small letters (its first maybe a
// capital) or of capitals. Its entry for the byte there holds the bytes to write, already cased for
// that word, how many bytes of the text they cover, and the row of the position after. Where the byte
// after decides, the entry names a row of its own indexed by that byte, and where the candidates there
// read no further than the byte after that, a row indexed by that one. Everything else is "slow" and
// goes the long way (engine/text_conversion.cpp): word-start rules, candidates, a change of the word's
// case, passages, joining bytes, the NUL and rules that cover more than three bytes.
//
// The rows are made from the rule index's actions, so they give what the actions give; the rows for
// the byte after are made when a text first needs them.
#pragma once

#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "engine/rule_index.h"

#include <cstdint>

struct FlowEntry {
    unsigned char bytes[4]; // what to write, zero-padded
    int8_t length;          // how many of them, or one of the kFlow values below
    uint8_t consumed;       // text bytes covered: 1 or 2
    uint16_t rowAt; // where the row of the next position starts (for kFlowByNext, that of the byte after)
};
static_assert(sizeof(FlowEntry) == 8, "an entry is found by a shift");

constexpr int8_t kFlowSlow = -1; // the long way
constexpr int8_t kFlowByNext =
    -2; // look the byte after up in `rowAt` (in a row for the byte after, the one after that)
constexpr int8_t kFlowUnmade = -3; // the same once that row is made: the long way makes it
constexpr uint16_t kStartRow = 0;  // a word's start, or between words
constexpr uint16_t kSmallRows = 1; // + the letter before's classes & kNeighbourClasses
constexpr uint16_t kUpperRows = 5; // the same in a word of capitals
constexpr uint16_t kMainRows = 9;
// A byte's actions past its first, 255 for each letter before, make at most two rows for the byte after
// (a small letter's; a capital's at a word's start and in a word of capitals), so the index's bound on
// actions bounds those. The rows for the byte after that are made while there is room; past it, their
// positions go the long way.
constexpr uint32_t kMostFlowRows = 256; // 512 KB, so that a row's place fits rowAt
static_assert(kMainRows + 2 * (kMostActions / 255) <= kMostFlowRows, "the rows for the byte after fit");

struct FlowRows {
    const RuleIndex* index = nullptr;
    unsigned char script = 0;   // CC_CYRILLIC or CC_LATIN: the letters converted
    unsigned char classes[256]; // a letter's classes; 0 for a byte that is no letter of the source script
    FlowEntry* rows = nullptr;  // owned: rows after rows, 256 entries each
    uint32_t count = 0;
    uint32_t capacity = 0;
    // The rows made for the byte after, by kind of row (small, first capital, capitals), the letter
    // before's classes and the byte; 0 while not made.
    uint16_t byNext[3][4][256];

    FlowRows() = default;
    ~FlowRows();
    FlowRows(const FlowRows&) = delete;
    FlowRows& operator=(const FlowRows&) = delete;
};

// Fills the main rows for a conversion the way of `direction`: letters have their actions, the NUL,
// the bytes that begin a passage and those that may join a word's letters go the long way, and every
// other byte is copied. False when memory cannot be had; the scan then goes the long way throughout.
bool openFlowRows(FlowRows& flow, const CharClassTable& classes, const RuleIndex& index, Direction direction,
                  unsigned char bounding);

// Makes the row for the byte after `here` that `row`'s entry for it waits on, and sets that entry. False
// when no more rows can be had: the entry is then kFlowSlow.
bool makeByNextRow(FlowRows& flow, uint16_t row, unsigned char here);

inline bool isUpperRow(uint16_t row) { return row >= kUpperRows; }

// The row after a letter of these classes, in a word of capitals or not.
inline uint16_t rowAfter(unsigned char letter, bool capitals) {
    return static_cast<uint16_t>((capitals ? kUpperRows : kSmallRows) + (letter & kNeighbourClasses));
}
