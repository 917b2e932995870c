// engine/text_conversion.cpp: converts a whole text with one conversion table. Words and the bytes between
// them flow through the rule index's actions; passages, words with capitals inside and what else the actions
// cannot decide go through the word conversion.
#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "engine/conversion_trace.h"
#include "engine/dictionary.h"
#include "engine/flow_rows.h"
#include "engine/rule_index.h"
#include "engine/spelling_memo.h"

#include <cstring>

namespace {

// A Latin passage in a Cyrillic text runs from the Latin letter at text[i] to the last Latin letter before
// the next Cyrillic letter, the passage end or the end; what follows its last letter stays outside the
// brackets.
bool copyLatinPassage(const CharClassTable& classes, unsigned char bounding, unsigned char passageEnd,
                      const unsigned char* text, size_t& i, TextBuffer& out, ConversionTrace* trace) {
    if (!out.append(bounding) || !out.append(text[i]))
        return false;
    size_t lastLatin = i;
    size_t j = i + 1;
    for (; text[j] != 0 && text[j] != passageEnd && !hasClass(classes, text[j], CC_CYRILLIC); ++j) {
        if (hasClass(classes, text[j], CC_LATIN)) {
            if (!out.append(text + lastLatin + 1, j - lastLatin))
                return false;
            lastLatin = j;
        }
    }
    if (!out.append(bounding) || !out.append(text + lastLatin + 1, j - lastLatin - 1))
        return false;
    if (trace) {
        trace->copied(text + i, lastLatin + 1 - i, true);
        trace->copied(text + lastLatin + 1, j - lastLatin - 1, false);
    }
    i = j;
    return true;
}

// A bracketed passage at text[i] is copied as it stands, without its brackets; an unclosed one runs to
// the passage end or the end of the text.
bool copyBracketedPassage(unsigned char bounding, unsigned char passageEnd, const unsigned char* text,
                          size_t& i, TextBuffer& out, ConversionTrace* trace) {
    size_t j = i + 1;
    while (text[j] != 0 && text[j] != bounding && text[j] != passageEnd)
        ++j;
    if (!out.append(text + i + 1, j - i - 1))
        return false;
    if (trace)
        trace->copied(text + i + 1, j - i - 1, true);
    i = text[j] == bounding ? j + 1 : j;
    return true;
}

// The word at a letter: its letters, and a joining byte (an apostrophe) wherever a letter follows it.
int32_t lettersOf(const CharClassTable& classes, const unsigned char* word, unsigned char script) {
    int32_t n = 0;
    for (;;) {
        if (hasClass(classes, word[n], script))
            ++n;
        else if (classes.joins[word[n]] && hasClass(classes, word[n + 1], script))
            n += 2;
        else
            return n;
    }
}

// Converts the run of letters of the direction's source script at text[i] with the word conversion: the
// word sees a NUL right after itself for the call, and the byte there is put back before anything else
// happens.
bool convertRun(ConversionTable& table, Direction direction, unsigned char* text, size_t& i,
                TextBuffer& out) {
    unsigned char* const word = text + i;
    const CharClassTable& classes = *table.classes;
    const int32_t length = lettersOf(classes, word, direction == CyrToLat ? CC_CYRILLIC : CC_LATIN);
    const unsigned char saved = word[length];
    word[length] = 0;
    const bool converted =
        table.convertWordOfCase(direction, word, length, classifyWordCase(classes, word, length), out);
    word[length] = saved;
    i += static_cast<size_t>(length);
    return converted;
}

// Rules for the positions the neighbouring bytes leave undecided, kept out of the letter loop, which
// they would otherwise crowd.
[[gnu::noinline]] const PreparedRule* candidateInRun(const RuleIndex& index, const PositionAction& position,
                                                     const unsigned char* word, unsigned char script,
                                                     int32_t p, unsigned char next) {
    return firstMatchingCandidate(index, position, word, LetterRun{index.classes, script}, p, next);
}

// Whether the letters a rule covers after the one at p hold an upper-case one.
bool coversUpper(const FlowRows& flow, const unsigned char* text, size_t p, int32_t consumed) {
    for (int32_t k = 1; k < consumed; ++k)
        if (flow.classes[text[p + static_cast<size_t>(k)]] & CC_UPPER)
            return true;
    return false;
}

// Whether every letter from `from` up to `to` is a capital.
bool allCapitals(const FlowRows& flow, const unsigned char* text, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k)
        if (!(flow.classes[text[k]] & CC_UPPER))
            return false;
    return true;
}

// Where the word whose letters run up to p begins, no further back than `first`: a word that flows
// holds nothing but letters.
size_t wordStartBefore(const FlowRows& flow, const unsigned char* text, size_t first, size_t p) {
    while (p > first && flow.classes[text[p - 1]])
        --p;
    return p;
}

void toCapitals(const CharClassTable& classes, unsigned char* from, const unsigned char* to) {
    for (; from < to; ++from)
        *from = upperChar(classes, *from);
}

// The word-start rule that the word at p begins with, if any, into `rule`; false when the word goes on
// past a joining byte, which the word-by-word scan then takes with the word.
[[gnu::noinline]] bool wordStartRule(const FlowRows& flow, const unsigned char* text, size_t p,
                                     unsigned char script, const PreparedRule*& rule) {
    const RuleIndex& index = *flow.index;
    size_t end = p;
    while (flow.classes[text[end]])
        ++end;
    if (index.classes->joins[text[end]])
        return false;
    rule = matchingWordStart(index, text + p, LetterRun{index.classes, script});
    return !rule || rule->consumed > 0;
}

// Where the rows alone have come in the text and the output, and the row they are in.
struct FlowRun {
    const unsigned char* text;
    unsigned char* at;
    const FlowEntry* row;
};

// Runs the rows from `run` until an entry that goes the long way or too little room for four positions:
// the room is checked once for a stretch, each position writes at most four bytes. Out of line, so
// that its few variables have the registers to themselves.
[[gnu::noinline]] FlowRun runRows(const FlowEntry* rows, FlowRun run, const unsigned char* end) {
    const unsigned char* s = run.text;
    unsigned char* at = run.at;
    const FlowEntry* current = run.row;
    // Each position takes at least one byte of the text: four more before the limit fit in the room.
    const ptrdiff_t positions = (end - at) / 4 - 3;
    const unsigned char* const limit = s + (positions > 0 ? positions : 0);
    // One position; false at an entry that goes the long way.
    auto step = [&]() {
        const FlowEntry* entry = current + *s;
        int32_t length = entry->length;
        if (length < 0) {
            if (length != kFlowByNext)
                return false;
            entry = rows + entry->rowAt + s[1];
            length = entry->length;
            if (length < 0) {
                if (length != kFlowByNext)
                    return false;
                entry = rows + entry->rowAt + s[2];
                length = entry->length;
                if (length < 0)
                    return false;
            }
        }
        std::memcpy(at, entry->bytes, 4);
        at += length;
        s += entry->consumed;
        current = rows + entry->rowAt;
        return true;
    };
    while (s < limit && step() && step() && step() && step()) {
    }
    return {s, at, current};
}

// How many bytes the rows wrote for the word from `from` up to p, which they took from its start.
size_t writtenByRows(const FlowEntry* rows, const unsigned char* text, size_t from, size_t p) {
    const FlowEntry* current = rows;
    size_t written = 0;
    for (size_t s = from; s < p;) {
        const FlowEntry* entry = current + text[s];
        if (entry->length == kFlowByNext)
            entry = rows + entry->rowAt + text[s + 1];
        if (entry->length == kFlowByNext)
            entry = rows + entry->rowAt + text[s + 2];
        if (entry->length < 0) // not taken by the rows: cannot be, and must not loop
            break;
        written += static_cast<size_t>(entry->length);
        s += entry->consumed;
        current = rows + entry->rowAt;
    }
    return written;
}

// Converts from p, a word's start or a byte between words, until a position the word-by-word scan has
// to take, and returns it: the end, a passage, a word that a word-start rule may begin, too little room
// left in the output, or a word of mixed case (its start, with the output put back to where it was
// there). Words and the bytes between them go through the same rows, so that where a word ends costs no
// guess. A word with only its first letter upper case gets its first byte written upper case, and a word
// of capitals all its bytes, which is all that re-casing would change: the rules write lower case.
template <unsigned char script>
size_t flowFrom(FlowRows& flow, const unsigned char* text, size_t p, OutputSpan& out) {
    const RuleIndex& index = *flow.index;
    const size_t first = p;
    unsigned char* at = out.at;
    unsigned char* const end = out.end;
    size_t wordIn = p;
    // Where the word's output began, worked out only when it is needed: the rows alone took the word up
    // to the first position the long way took in it, where it wrote from `firstOut`.
    unsigned char* wordOut = at;
    size_t wordOutOf = p;
    size_t firstIn = p;
    unsigned char* firstOut = at;
    size_t firstOf = SIZE_MAX;
    auto wordOutNow = [&]() {
        if (wordIn != wordOutOf) {
            wordOut = firstOut - writtenByRows(flow.rows, text, wordIn, firstIn);
            wordOutOf = wordIn;
        }
        return wordOut;
    };
    uint16_t row = kStartRow;
    bool redo = false;
    for (;;) {
        {
            FlowRun run{text + p, at, flow.rows + row * 256};
            run = runRows(flow.rows, run, end);
            p = static_cast<size_t>(run.text - text);
            at = run.at;
            row = static_cast<uint16_t>((run.row - flow.rows) / 256);
        }
        const unsigned char here = text[p];
        if (flow.rows[row * 256 + here].length == kFlowUnmade) {
            makeByNextRow(flow, row, here);
            continue;
        }
        // The long way, for one position.
        bool capitals = isUpperRow(row);
        const unsigned char before = row == kStartRow ? 0 : flow.classes[text[p - 1]];
        wordIn = row == kStartRow ? p : wordStartBefore(flow, text, first, p);
        if (wordIn != firstOf) {
            firstOf = wordIn;
            firstIn = p;
            firstOut = at;
        }
        const unsigned char hereFlags = flow.classes[here];
        if (here == 0)
            break;
        if (hereFlags == 0) { // a byte that leaves the flow, or no room to copy it
            redo = before != 0;
            break;
        }
        const PreparedRule* opening = nullptr;
        if (before == 0 && index.wordStartsWith[here] && !wordStartRule(flow, text, p, script, opening))
            break;
        const unsigned char next = text[p + 1];
        const unsigned char known = flow.classes[next] ? next : 0;
        const PositionAction& position = actionAt(index.actions, index.actionSlots[here], before, known);
        int32_t consumed = position.action.consumed;
        unsigned char* const from = at;
        if (opening) {
            if (end - at < opening->emittedLength)
                break;
            std::memcpy(at, opening->emitted, static_cast<size_t>(opening->emittedLength));
            at += opening->emittedLength;
            consumed = opening->consumed;
        } else if (position.action.length >= 0 && end - at >= 4) {
            std::memcpy(at, position.action.bytes, 4);
            at += position.action.length;
        } else if (position.action.length == kTryCandidates) {
            const PreparedRule* applied = candidateInRun(index, position, text + wordIn, script,
                                                         static_cast<int32_t>(p - wordIn), known);
            const unsigned char* bytes = applied ? applied->emitted : text + p;
            const int32_t n = applied ? applied->emittedLength : 1;
            if (end - at < n) {
                redo = before != 0;
                break;
            }
            std::memcpy(at, bytes, static_cast<size_t>(n));
            at += n;
            consumed = applied ? applied->consumed : 1;
        } else {
            redo = before != 0;
            break;
        }
        const size_t covered = p + static_cast<size_t>(consumed);
        if (capitals) {
            if (!allCapitals(flow, text, p, covered)) {
                redo = true;
                break;
            }
            toCapitals(*index.classes, from, at);
        } else if (hereFlags & CC_UPPER || coversUpper(flow, text, p, consumed)) {
            if (before == 0 && hereFlags & CC_UPPER && !coversUpper(flow, text, p, consumed)) {
                // A capital: its first byte is the word's first, unless the word is not one.
                if (at == wordOutNow()) {
                    redo = true;
                    break;
                }
                *wordOut = upperChar(*index.classes, *wordOut);
            } else if (covered - wordIn >= 2 && allCapitals(flow, text, wordIn, covered)) {
                // Two capitals and no small letter: a word of capitals so far.
                toCapitals(*index.classes, wordOutNow(), at);
                capitals = true;
            } else {
                redo = true;
                break;
            }
        }
        p = covered;
        row = rowAfter(flow.classes[text[p - 1]], capitals);
    }
    if (redo) {
        at = wordOutNow();
        p = wordIn;
    }
    out.at = at;
    return p;
}

// The scan of a text word by word; with a flow, the stretches that can flow through the actions first.
bool scanText(ConversionTable& table, Direction direction, unsigned char passageEnd, unsigned char* text,
              TextBuffer& out, FlowRows* flow) {
    const CharClassTable& classes = *table.classes;
    const unsigned char script = direction == CyrToLat ? CC_CYRILLIC : CC_LATIN;
    const unsigned char bounding = table.boundingChar;
    ConversionTrace* const trace = installedConversionTrace(); // once a text: it is no call per byte
    size_t i = 0;
    for (;;) {
        if (flow) {
            OutputSpan span = spanOf(out);
            i = direction == CyrToLat ? flowFrom<CC_CYRILLIC>(*flow, text, i, span)
                                      : flowFrom<CC_LATIN>(*flow, text, i, span);
            out.length = static_cast<uint32_t>(span.at - out.data);
        }
        const unsigned char c = text[i];
        if (c == 0)
            break;
        bool done = true;
        if (hasClass(classes, c, script))
            done = convertRun(table, direction, text, i, out);
        else if (bounding != 0 && direction == CyrToLat && hasClass(classes, c, CC_LATIN))
            done = copyLatinPassage(classes, bounding, passageEnd, text, i, out, trace);
        else if (bounding != 0 && direction == LatToCyr && c == bounding)
            done = copyBracketedPassage(bounding, passageEnd, text, i, out, trace);
        else {
            done = out.append(c);
            if (trace)
                trace->copied(text + i, 1, false);
            ++i;
        }
        if (!done)
            return false;
    }
    return true;
}

} // namespace

bool ConversionTable::convertText(MemoryBlock source, MemoryBlock* result, int direction,
                                  unsigned char passageEnd) {
    unsigned char* text = static_cast<unsigned char*>(lockBlock(source));
    if (!text)
        return false;
    const size_t size = blockSize(source);
    // A text must end inside its block: one that does not is refused rather than read past its end.
    if (size > UINT32_MAX / 2 || !std::memchr(text, 0, size)) {
        unlockBlock(source);
        return false;
    }
    TextBuffer out;
    out.open(static_cast<uint32_t>(static_cast<uint64_t>(size) * 11 / 10));
    if (!out.handle) {
        unlockBlock(source);
        return false;
    }
    const Direction toward = direction != 0 ? CyrToLat : LatToCyr;
    const RuleIndex* index = ruleIndex(toward);
    // The speller is asked at every word, and re-casing may have to undo a rule's capitals: either
    // keeps the whole text word by word.
    FlowRows flow;
    // A trace is told every word, so it keeps the whole text word by word too.
    const bool flowing = index && !(toward == LatToCyr && installedDictionary()) && !index->emitsUpper &&
                         !installedConversionTrace() &&
                         openFlowRows(flow, *classes, *index, toward, boundingChar);
    SpellingMemo memo; // takes memory only when a dictionary of fixed answers chooses spellings
    ActiveSpellingMemo remembering(&memo);
    const bool converted = scanText(*this, toward, passageEnd, text, out, flowing ? &flow : nullptr);
    unlockBlock(source);
    const bool terminated = out.finish();
    if (!converted || !terminated) {
        freeBlock(out.handle);
        return false;
    }
    *result = out.handle;
    return true;
}
