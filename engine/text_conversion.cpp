// engine/text_conversion.cpp: converts a whole text with one conversion table. Words and the bytes between
// them flow through the rule index's actions; passages, words with capitals inside and what else the actions
// cannot decide go through the word conversion.
#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "engine/conversion_trace.h"
#include "engine/dictionary.h"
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

// What the scan of a text needs to run over words and what lies between them alike, for one conversion.
struct Flow {
    const RuleIndex* index;
    uint32_t slots[256];        // into the index's actions: a letter's own, a copy, or the leave action
    unsigned char classes[256]; // a letter's classes; 0 for a byte that is no letter of the source script
};

// Letters have their actions; the NUL, the bytes that begin a passage and those that may join a word's
// letters are left to the word-by-word scan, and every other byte is copied.
void prepareFlow(const CharClassTable& classes, const RuleIndex& index, Direction direction,
                 unsigned char bounding, Flow& flow) {
    const unsigned char script = direction == CyrToLat ? CC_CYRILLIC : CC_LATIN;
    flow.index = &index;
    for (int b = 0; b < 256; ++b) {
        const unsigned char flags = classOf(classes, static_cast<unsigned char>(b));
        const bool passage =
            bounding != 0 && (direction == CyrToLat ? (flags & CC_LATIN) != 0 : b == bounding);
        const bool leave = b == 0 || passage || classes.joins[b];
        flow.classes[b] = flags & script ? flags : 0;
        flow.slots[b] = flags & script ? index.actionSlots[b]
                        : leave        ? index.leaveAction << kActionKeyBits
                                       : (index.copyActions + b) << kActionKeyBits;
    }
}

// Whether the letters a rule covers after the one at p hold an upper-case one.
bool coversUpper(const Flow& flow, const unsigned char* text, size_t p, int32_t consumed) {
    for (int32_t k = 1; k < consumed; ++k)
        if (flow.classes[text[p + static_cast<size_t>(k)]] & CC_UPPER)
            return true;
    return false;
}

// Converts from p, a word's start or a byte between words, until a position the word-by-word scan has
// to take, and returns it: the end, a passage, a word that a word-start rule may begin, too little room
// left in the output, or a word with an upper-case letter anywhere but first (its start, with the output
// put back to where it was there). Words and the bytes between them go through the same actions, so
// that where a word ends costs no guess. A word with only its first letter upper case gets its first
// byte written upper case, which is all that re-casing would change: the rules write lower case.
template <unsigned char script>
size_t flowFrom(const Flow& flow, const unsigned char* text, size_t p, OutputSpan& out) {
    const RuleIndex& index = *flow.index;
    unsigned char* at = out.at;
    unsigned char* const end = out.end;
    const PositionAction* const actions = index.actions;
    // A local: the bytes written through `at` could alias the index's pointer, which would then be read
    // again at every position.
    const bool* const wordStartsWith = index.wordStartsWith;
    size_t wordIn = p;
    unsigned char* wordOut = at;
    unsigned char before = 0; // the classes of the letter before; 0 at a word's start
    unsigned char hereFlags = flow.classes[text[p]];
    bool redo = false;
    for (;;) {
        const unsigned char here = text[p];
        wordIn = before ? wordIn : p;
        wordOut = before ? wordOut : at;
        if (here == 0 || (before == 0 && hereFlags && wordStartsWith[here]))
            break;
        const unsigned char next = text[p + 1];
        const unsigned char nextFlags = flow.classes[next];
        const unsigned char known = nextFlags ? next : 0;
        const PositionAction& position = actionAt(actions, flow.slots[here], before, known);
        int32_t consumed = position.action.consumed;
        if (position.action.length >= 0 && end - at >= 4) {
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
        if (hereFlags & CC_UPPER) {
            // A capital: its first byte is the word's first, unless the word is not one.
            if (before != 0 || at == wordOut) {
                redo = true;
                break;
            }
            *wordOut = upperChar(*index.classes, *wordOut);
        }
        // A branch rather than an addition: the next position is then known before the action is
        // read, which is what keeps this loop fast.
        if (consumed == 1) {
            ++p;
            before = hereFlags;
            hereFlags = nextFlags;
        } else {
            if (coversUpper(flow, text, p, consumed)) {
                redo = true;
                break;
            }
            p += static_cast<size_t>(consumed);
            before = flow.classes[text[p - 1]];
            hereFlags = flow.classes[text[p]];
        }
    }
    if (redo) {
        at = wordOut;
        p = wordIn;
    }
    out.at = at;
    return p;
}

// The scan of a text word by word; with a flow, the stretches that can flow through the actions first.
bool scanText(ConversionTable& table, Direction direction, unsigned char passageEnd, unsigned char* text,
              TextBuffer& out, const Flow* flow) {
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
    Flow flow;
    // A trace is told every word, so it keeps the whole text word by word too.
    const bool flowing = index && !(toward == LatToCyr && installedDictionary()) && !index->emitsUpper &&
                         !installedConversionTrace();
    if (flowing)
        prepareFlow(*classes, *index, toward, boundingChar, flow);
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
