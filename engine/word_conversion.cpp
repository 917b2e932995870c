// engine/word_conversion.cpp: converts one word with the first matching rules, then restores its case.
#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "engine/dictionary.h"
#include "engine/spelling_variants.h"

#include <cstring>

namespace {

Dictionary* dictionary = nullptr;

} // namespace

void installDictionary(Dictionary* installed) { dictionary = installed; }

Dictionary* installedDictionary() { return dictionary; }

bool ConversionTable::convertWordCyrToLat(const unsigned char* word, int32_t length, TextBuffer& buffer) {
    return convertWordOfCase(CyrToLat, word, length, classifyWordCase(word, length), buffer);
}

bool ConversionTable::convertWordLatToCyr(const unsigned char* word, int32_t length, TextBuffer& buffer) {
    return convertWordOfCase(LatToCyr, word, length, classifyWordCase(word, length), buffer);
}

bool ConversionTable::appendDefaultSpelling(const unsigned char* word, int32_t length, TextBuffer& buffer) {
    bool upperEmitted = false;
    return scanWord(latToCyrRules, latToCyrCount, true, latToCyrIndex, word, length, buffer, upperEmitted);
}

bool ConversionTable::convertWordOfCase(Direction direction, const unsigned char* word, int32_t length,
                                        WordCase wordCase, TextBuffer& buffer) {
    // The dictionary is asked at every word whether it is in force.
    if (direction == LatToCyr && dictionary && dictionary->inForce())
        return spellWithDictionary(*dictionary, word, length, wordCase, buffer);
    const uint32_t start = buffer.length;
    bool upperEmitted = false;
    const bool toLatin = direction == CyrToLat;
    if (!scanWord(toLatin ? cyrToLatRules : latToCyrRules, toLatin ? cyrToLatCount : latToCyrCount, !toLatin,
                  toLatin ? cyrToLatIndex : latToCyrIndex, word, length, buffer, upperEmitted))
        return false;
    // A lower-case word copies no upper-case letter, so only rules can have written one.
    if (wordCase != WC_LOWER || upperEmitted)
        restoreCase(buffer.data + start, buffer.length - start, wordCase, word, length);
    return true;
}

bool ConversionTable::spellWithDictionary(Dictionary& speller, const unsigned char* word, int32_t length,
                                          WordCase wordCase, TextBuffer& buffer) {
    const uint32_t start = buffer.length;
    if (!appendDictionarySpelling(*this, speller, word, length, buffer))
        return false;
    restoreCase(buffer.data + start, buffer.length - start, wordCase, word, length);
    return true;
}

namespace {

bool appendBytes(TextBuffer& buffer, const unsigned char* bytes, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (!buffer.append(bytes[i]))
            return false;
    return true;
}

enum class Step { NoMatch, Applied, Failed };

Step applyRule(const PreparedRule& rule, int32_t& p, TextBuffer& out, bool& upperEmitted) {
    if (!appendBytes(out, rule.emitted, rule.emittedLength))
        return Step::Failed;
    p += rule.consumed;
    upperEmitted |= rule.emitsUpper;
    return Step::Applied;
}

// The reference scan: every rule of the list is tried at every position.
bool scanEveryRule(const ConversionRule* rules, int32_t count, bool keyIsLatin, const unsigned char* word,
                   int32_t length, TextBuffer& out, bool& upperEmitted) {
    auto prepared = [&](int32_t r) {
        return keyIsLatin ? prepareRule(rules[r].latin, rules[r].cyrillic)
                          : prepareRule(rules[r].cyrillic, rules[r].latin);
    };
    int32_t p = 0;
    Step step = Step::NoMatch;
    // At most one word-start rule, before anything else.
    for (int32_t r = 0; r < count && step == Step::NoMatch; ++r) {
        const PreparedRule rule = prepared(r);
        if (rule.form == KeyForm::WordStart && rule.usable && keyMatchesAt(rule, word, WordLength{length}, 0))
            step = applyRule(rule, p, out, upperEmitted);
    }
    if (step == Step::Failed)
        return false;
    while (p < length) {
        step = Step::NoMatch;
        for (int32_t r = 0; r < count && step == Step::NoMatch; ++r) {
            const PreparedRule rule = prepared(r);
            if (rule.form != KeyForm::WordStart && rule.usable &&
                keyMatchesAt(rule, word, WordLength{length}, p))
                step = applyRule(rule, p, out, upperEmitted);
        }
        if (step == Step::Failed || (step == Step::NoMatch && !out.append(word[p++])))
            return false;
    }
    return true;
}

// The same scan through the index: at each position only the rules that can apply to the byte there, in
// list order, so the first match is the same; where the neighbouring bytes decide the first of them, its
// text is written at once.
bool scanIndexed(const RuleIndex& index, const unsigned char* word, int32_t length, TextBuffer& buffer,
                 bool& upperEmitted) {
    OutputSpan out = spanOf(buffer);
    int32_t p = 0;
    // At most one word-start rule, before anything else.
    if (const PreparedRule* rule = matchingWordStart(index, word, WordLength{length})) {
        if (!put(buffer, out, rule->emitted, rule->emittedLength))
            return false;
        p = rule->consumed;
    }
    while (p < length) {
        const PositionAction& position =
            actionAt(index, p > 0 ? classOf(word[p - 1]) : 0, word[p], word[p + 1]);
        const DirectAction& action = position.action;
        if (action.length >= 0) {
            if (!putPadded(buffer, out, action.bytes, action.length))
                return false;
            p += action.consumed;
            continue;
        }
        if (const PreparedRule* applied =
                firstMatchingCandidate(index, position, word, WordLength{length}, p)) {
            if (!put(buffer, out, applied->emitted, applied->emittedLength))
                return false;
            p += applied->consumed;
        } else if (!put(buffer, out, word + p++, 1)) {
            return false;
        }
    }
    buffer.length = static_cast<uint32_t>(out.at - buffer.data);
    // Whether any rule of the list can write an upper-case letter stands for whether one did: re-casing
    // a lower-case word that got none changes nothing.
    upperEmitted = index.emitsUpper;
    return true;
}

} // namespace

bool ConversionTable::scanWord(const ConversionRule* rules, int32_t count, bool keyIsLatin,
                               const RuleIndex& index, const unsigned char* word, int32_t length,
                               TextBuffer& buffer, bool& upperEmitted) const {
    upperEmitted = false;
    if (indexed)
        return scanIndexed(index, word, length, buffer, upperEmitted);
    return scanEveryRule(rules, count, keyIsLatin, word, length, buffer, upperEmitted);
}
