// engine/spelling_variants.cpp: the generators of rule coverings, the candidate test, and the choice.
#include "engine/spelling_variants.h"

#include "engine/rule_matching.h"
#include "platform/heap.h"

#include <cstddef>
#include <cstring>

WordContext wordContext;

namespace {

PreparedRule latinRule(int32_t index) {
    const ConversionRule& rule = wordContext.table->latToCyrRules[index];
    return prepareRule(*wordContext.table->classes, rule.latin, rule.cyrillic);
}

MatchNode* makeNode(int32_t ruleIndex, int32_t consumed, int32_t position, const unsigned char* text,
                    int32_t textLength) {
    if (wordContext.nodes >= kMaxVariantNodes) {
        wordContext.stopped = true;
        return nullptr;
    }
    auto* node = static_cast<MatchNode*>(heapAlloc(sizeof(MatchNode)));
    auto* copy = node ? static_cast<unsigned char*>(heapAlloc(static_cast<size_t>(textLength) + 1)) : nullptr;
    if (!copy) {
        heapFree(node);
        wordContext.stopped = true;
        return nullptr;
    }
    std::memcpy(copy, text, static_cast<size_t>(textLength));
    copy[textLength] = 0;
    *node = MatchNode{nullptr, nullptr, ruleIndex, consumed, position, copy, textLength};
    ++wordContext.nodes;
    return node;
}

// The first usable rule after index `after` that matches at p: a word-start rule when `wordStart`,
// otherwise any other; -1 when none.
int32_t firstRuleMatching(int32_t after, int32_t p, bool wordStart, PreparedRule& found) {
    const int32_t count = wordContext.table->latToCyrCount;
    for (int32_t r = after + 1; r < count; ++r) {
        found = latinRule(r);
        if (found.usable && (found.form == KeyForm::WordStart) == wordStart &&
            keyMatchesAt(*wordContext.table->classes, found, wordContext.word, WordLength{wordContext.length},
                         p))
            return r;
    }
    return -1;
}

MatchNode* nodeOfRule(int32_t r, int32_t p, const PreparedRule& rule) {
    return makeNode(r, rule.consumed, p, rule.emitted, rule.emittedLength);
}

} // namespace

MatchNode* firstMatchAfter(MatchNode* previous) {
    const int32_t p = previous ? previous->position + previous->consumed : 0;
    if (p >= wordContext.length)
        return nullptr;
    PreparedRule rule;
    int32_t r = previous ? -1 : firstRuleMatching(-1, 0, true, rule);
    if (r < 0)
        r = firstRuleMatching(-1, p, false, rule);
    if (r >= 0)
        return nodeOfRule(r, p, rule);
    // No rule covers the letter: it is copied as it stands.
    return makeNode(wordContext.table->latToCyrCount, 1, p, wordContext.word + p, 1);
}

MatchNode* nextAlternative(MatchNode* node) {
    const int32_t a = node->ruleIndex;
    const int32_t p = node->position;
    const int32_t count = wordContext.table->latToCyrCount;
    if (p >= wordContext.length || a >= count)
        return nullptr;
    PreparedRule rule;
    int32_t r = latinRule(a).form == KeyForm::WordStart ? firstRuleMatching(a, p, true, rule) : -1;
    if (r < 0)
        r = firstRuleMatching(a, p, false, rule);
    return r >= 0 ? nodeOfRule(r, p, rule) : nullptr;
}

CandidateText* joinPath(MatchNode** path) {
    int64_t length = 0;
    for (MatchNode** node = path; *node; ++node)
        length += (*node)->textLength;
    if (length > INT32_MAX - 16)
        return nullptr;
    auto* joined = static_cast<CandidateText*>(
        heapAlloc(offsetof(CandidateText, bytes) + static_cast<size_t>(length) + 1));
    if (!joined)
        return nullptr;
    joined->length = static_cast<int32_t>(length);
    unsigned char* at = joined->bytes;
    for (MatchNode** node = path; *node; ++node) {
        std::memcpy(at, (*node)->text, static_cast<size_t>((*node)->textLength));
        at += (*node)->textLength;
    }
    *at = 0;
    return joined;
}

CandidateCheck checkCandidate(MatchNode** path, CandidateText** accepted) {
    if (wordContext.checks >= kMaxCandidateChecks) {
        wordContext.stopped = true;
        return CandidateCheck::Stop;
    }
    ++wordContext.checks;
    CandidateText* candidate = joinPath(path);
    if (!candidate) {
        wordContext.stopped = true;
        return CandidateCheck::Stop;
    }
    Dictionary& dictionary = *wordContext.dictionary;
    if (!dictionary.accepts(candidate->bytes, candidate->length)) {
        heapFree(candidate);
        return CandidateCheck::Rejected;
    }
    if (!wordContext.ranking) {
        *accepted = candidate;
        return CandidateCheck::Accepted;
    }
    // Ranking: the walk goes on, and only a higher class takes the place, so ties keep the earlier.
    const int32_t frequencyClass = dictionary.frequencyClass(candidate->bytes, candidate->length);
    if (frequencyClass > wordContext.bestClass) {
        heapFree(wordContext.best);
        wordContext.best = candidate;
        wordContext.bestClass = frequencyClass;
    } else {
        heapFree(candidate);
    }
    // No later candidate can beat the highest class.
    return wordContext.bestClass >= kHighestFrequencyClass ? CandidateCheck::Stop : CandidateCheck::Rejected;
}

void releaseNode(MatchNode* node) {
    if (!node)
        return;
    heapFree(node->text);
    heapFree(node);
}

bool appendDictionarySpelling(ConversionTable& table, Dictionary& dictionary, const unsigned char* word,
                              int32_t length, TextBuffer& buffer) {
    wordContext =
        WordContext{&table, word, length, &dictionary, 0, 0, false, dictionary.ranksSpellings(), nullptr, -1};
    VariantTree tree;
    CandidateText* chosen = nullptr;
    if (tree.build(nextAlternative, firstMatchAfter, [] { return wordContext.stopped; })) {
        chosen = tree.findAccepted(checkCandidate); // never one while ranking: the walk keeps the best
        if (!chosen) {
            chosen = wordContext.best;
            wordContext.best = nullptr;
        }
        if (!chosen && !wordContext.stopped)
            chosen = tree.firstPath(joinPath);
    }
    tree.destroy(releaseNode);
    if (!chosen)
        return table.appendDefaultSpelling(word, length, buffer);
    bool appended = true;
    for (int32_t i = 0; i < chosen->length && appended; ++i)
        appended = buffer.append(chosen->bytes[i]);
    heapFree(chosen);
    return appended;
}
