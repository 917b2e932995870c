// engine/word_conversion.cpp: converts one word with the first matching rules, then restores its case.
#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "engine/conversion_trace.h"
#include "engine/dictionary.h"
#include "engine/spelling_variants.h"

#include <cstring>

namespace {

Dictionary* dictionary = nullptr;
ConversionTrace* trace = nullptr;

} // namespace

void ConversionTrace::beginWord(const unsigned char*, int32_t, WordCase) {}
void ConversionTrace::ruleApplied(const ConversionRule&, int32_t, int32_t) {}
void ConversionTrace::letterCopied(int32_t) {}
void ConversionTrace::spellingChosen(const unsigned char*, int32_t, const SpellingChoice&) {}
void ConversionTrace::endWord(const unsigned char*, int32_t) {}
void ConversionTrace::copied(const unsigned char*, size_t, bool) {}

void installDictionary(Dictionary* installed) { dictionary = installed; }

Dictionary* installedDictionary() { return dictionary; }

void installConversionTrace(ConversionTrace* installed) { trace = installed; }

ConversionTrace* installedConversionTrace() { return trace; }

bool ConversionTable::appendDefaultSpelling(const unsigned char* word, int32_t length, TextBuffer& buffer,
                                            bool byPieces) {
    bool upperEmitted = false;
    return scanWord(latToCyrRules, latToCyrCount, true, ruleIndex(LatToCyr), word, length, buffer,
                    upperEmitted, byPieces);
}

bool ConversionTable::writesAs(const unsigned char* cyrillic, int32_t length, const unsigned char* latin,
                               int32_t latinLength, TextBuffer& scratch) {
    const uint32_t start = scratch.length;
    ConversionTrace* const told = trace;
    trace = nullptr;
    bool upperEmitted = false;
    const bool written = scanWord(cyrToLatRules, cyrToLatCount, false, ruleIndex(CyrToLat), cyrillic, length,
                                  scratch, upperEmitted, false);
    trace = told;
    bool same = !written || scratch.length - start == static_cast<uint32_t>(latinLength);
    for (int32_t i = 0; written && same && i < latinLength; ++i)
        same = lowerChar(*classes, scratch.data[start + static_cast<uint32_t>(i)]) ==
               lowerChar(*classes, latin[i]);
    scratch.length = start;
    return same;
}

bool ConversionTable::convertWordOfCase(Direction direction, const unsigned char* word, int32_t length,
                                        WordCase wordCase, TextBuffer& buffer) {
    const uint32_t start = buffer.length;
    if (trace)
        trace->beginWord(word, length, wordCase);
    // Only a word of mixed case is cased by pieces: one of a single capital or none reads alike either way.
    const bool byPieces = casesPieces && wordCase == WC_MIXED;
    // The dictionary is asked at every word whether it is in force.
    if (direction == LatToCyr && dictionary && dictionary->inForce()) {
        if (!appendDictionarySpelling(*this, *dictionary, word, length, buffer, byPieces))
            return false;
        if (!byPieces)
            restoreCase(*classes, buffer.data + start, buffer.length - start, wordCase, word, length);
    } else {
        bool upperEmitted = false;
        const bool toLatin = direction == CyrToLat;
        if (!scanWord(toLatin ? cyrToLatRules : latToCyrRules, toLatin ? cyrToLatCount : latToCyrCount,
                      !toLatin, ruleIndex(direction), word, length, buffer, upperEmitted, byPieces))
            return false;
        // A lower-case word copies no upper-case letter, so only rules can have written one.
        if (!byPieces && (wordCase != WC_LOWER || upperEmitted))
            restoreCase(*classes, buffer.data + start, buffer.length - start, wordCase, word, length);
    }
    if (trace)
        trace->endWord(buffer.data + start, static_cast<int32_t>(buffer.length - start));
    return true;
}

namespace {

enum class Step { NoMatch, Applied, Failed };

Step applyRule(const ConversionRule& source, const PreparedRule& rule, int32_t& p, TextBuffer& out,
               bool& upperEmitted) {
    if (!out.append(rule.emitted, static_cast<size_t>(rule.emittedLength)))
        return Step::Failed;
    if (trace)
        trace->ruleApplied(source, p, rule.consumed);
    p += rule.consumed;
    upperEmitted |= rule.emitsUpper;
    return Step::Applied;
}

// The reference scan: every rule of the list is tried at every position.
bool scanEveryRule(const CharClassTable& classes, const ConversionRule* rules, int32_t count, bool keyIsLatin,
                   const unsigned char* word, int32_t length, TextBuffer& out, bool& upperEmitted,
                   bool byPieces) {
    // Each step's output, from `from` on, takes the case of the `consumed` letters at `at`.
    auto casePieceOf = [&](uint32_t from, int32_t at, int32_t consumed) {
        if (byPieces)
            casePiece(classes, out.data + from, out.length - from, word, length, at, consumed);
    };
    auto prepared = [&](int32_t r) {
        return keyIsLatin ? prepareRule(classes, rules[r].latin, rules[r].cyrillic)
                          : prepareRule(classes, rules[r].cyrillic, rules[r].latin);
    };
    int32_t p = 0;
    Step step = Step::NoMatch;
    const uint32_t wordFrom = out.length;
    // At most one word-start rule, before anything else.
    for (int32_t r = 0; r < count && step == Step::NoMatch; ++r) {
        const PreparedRule rule = prepared(r);
        if (rule.form == KeyForm::WordStart && rule.usable &&
            keyMatchesAt(classes, rule, word, WordLength{length}, 0))
            step = applyRule(rules[r], rule, p, out, upperEmitted);
    }
    if (step == Step::Failed)
        return false;
    if (step == Step::Applied)
        casePieceOf(wordFrom, 0, p);
    while (p < length) {
        step = Step::NoMatch;
        const uint32_t from = out.length;
        const int32_t at = p;
        for (int32_t r = 0; r < count && step == Step::NoMatch; ++r) {
            const PreparedRule rule = prepared(r);
            if (rule.form != KeyForm::WordStart && rule.usable &&
                keyMatchesAt(classes, rule, word, WordLength{length}, p))
                step = applyRule(rules[r], rule, p, out, upperEmitted);
        }
        if (step == Step::NoMatch && trace)
            trace->letterCopied(p);
        if (step == Step::Failed || (step == Step::NoMatch && !out.append(word[p++])))
            return false;
        casePieceOf(from, at, p - at);
    }
    return true;
}

// The same scan through the index: at each position only the rules that can apply to the byte there, in
// list order, so the first match is the same; where the neighbouring bytes decide the first of them, its
// text is written at once.
// With `byPieces` each step's output is cased as the letters it covers (casePiece): a branch the compiler
// drops from the scan of every other word.
template <bool byPieces>
bool scanIndexed(const RuleIndex& index, const unsigned char* word, int32_t length, TextBuffer& buffer,
                 bool& upperEmitted) {
    const CharClassTable& classes = *index.classes;
    OutputSpan out = spanOf(buffer);
    int32_t p = 0;
    size_t from = 0; // where the step's output begins, from the buffer's start: a put may move it
    // At most one word-start rule, before anything else.
    if (const PreparedRule* rule = matchingWordStart(index, word, WordLength{length})) {
        from = static_cast<size_t>(out.at - buffer.data);
        if (!put(buffer, out, rule->emitted, rule->emittedLength))
            return false;
        p = rule->consumed;
        if (byPieces)
            casePiece(classes, buffer.data + from, static_cast<uint32_t>(out.at - buffer.data - from), word,
                      length, 0, p);
    }
    unsigned char before = p > 0 ? classOf(classes, word[p - 1]) : 0;
    while (p < length) {
        if (byPieces)
            from = static_cast<size_t>(out.at - buffer.data);
        const PositionAction& position =
            actionAt(index.actions, index.actionSlots[word[p]], before, word[p + 1]);
        int32_t consumed = position.action.consumed;
        if (position.action.length >= 0) {
            if (!putPadded(buffer, out, position.action.bytes, position.action.length))
                return false;
        } else {
            const PreparedRule* applied =
                firstMatchingCandidate(index, position, word, WordLength{length}, p, word[p + 1]);
            if (applied ? !put(buffer, out, applied->emitted, applied->emittedLength)
                        : !put(buffer, out, word + p, 1))
                return false;
            consumed = applied ? applied->consumed : 1;
        }
        if (byPieces)
            casePiece(classes, buffer.data + from, static_cast<uint32_t>(out.at - buffer.data - from), word,
                      length, p, consumed);
        // A branch rather than an addition: the next position is then known before the action is
        // read, so the scan does not wait on the action at every letter.
        if (consumed == 1) {
            before = classOf(classes, word[p]);
            ++p;
        } else {
            p += consumed;
            before = classOf(classes, word[p - 1]);
        }
    }
    buffer.length = static_cast<uint32_t>(out.at - buffer.data);
    // Whether any rule of the list can write an upper-case letter stands for whether one did: re-casing
    // a lower-case word that got none changes nothing.
    upperEmitted = index.emitsUpper;
    return true;
}

} // namespace

// Inline in both its callers, as it was before the scan by pieces came beside it: a call of its own costs
// each word that the text scan leaves to the word conversion.
[[gnu::always_inline]] inline bool ConversionTable::scanWord(const ConversionRule* rules, int32_t count,
                                                             bool keyIsLatin, const RuleIndex* index,
                                                             const unsigned char* word, int32_t length,
                                                             TextBuffer& buffer, bool& upperEmitted,
                                                             bool byPieces) const {
    upperEmitted = false;
    if (byPieces)
        return scanWordByPieces(rules, count, keyIsLatin, index, word, length, buffer, upperEmitted);
    // A trace is told every rule by the plain scan, which applies the same ones.
    if (index && !trace)
        return scanIndexed<false>(*index, word, length, buffer, upperEmitted);
    return scanEveryRule(*classes, rules, count, keyIsLatin, word, length, buffer, upperEmitted, false);
}

// Out of line, so that the scan of every other word stays as small as it was.
[[gnu::noinline]] bool ConversionTable::scanWordByPieces(const ConversionRule* rules, int32_t count,
                                                         bool keyIsLatin, const RuleIndex* index,
                                                         const unsigned char* word, int32_t length,
                                                         TextBuffer& buffer, bool& upperEmitted) const {
    if (index && !trace)
        return scanIndexed<true>(*index, word, length, buffer, upperEmitted);
    return scanEveryRule(*classes, rules, count, keyIsLatin, word, length, buffer, upperEmitted, true);
}
