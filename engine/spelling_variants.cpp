// engine/spelling_variants.cpp: the generators of rule coverings, the candidate test, and the choice.
#include "engine/spelling_variants.h"

#include "engine/conversion_trace.h"
#include "engine/rule_matching.h"
#include "engine/spelling_memo.h"
#include "platform/heap.h"
#include "platform/heap_array.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

WordContext wordContext;
void (*casePiecesOfPath)(unsigned char* bytes) = nullptr;

namespace {
// Above every frequency class.
constexpr int32_t kCapitalisedScore = kHighestFrequencyClass + 1;
} // namespace

namespace {

PreparedRule latinRule(int32_t index) {
    const ConversionRule& rule = wordContext.table->latToCyrRules[index];
    return prepareRule(*wordContext.table->classes, rule.latin, rule.cyrillic);
}

// The nodes are carved out of blocks that hold many, freed together when the last node in them is
// released: a word's tree makes a node at every match, and a heap allocation for each cost more than
// the rest of the node's making.
struct NodeBlock {
    NodeBlock* previous;
    size_t used;
    size_t size; // the bytes after this header
};
NodeBlock* nodeBlocks = nullptr;
size_t nodesHeld = 0; // made and not yet released

constexpr size_t kFirstNodeBlock = 4096 - sizeof(NodeBlock);
constexpr size_t kLargestNodeBlock = (1u << 20) - sizeof(NodeBlock);

void* nodeMemory(size_t bytes) {
    bytes = (bytes + alignof(MatchNode) - 1) / alignof(MatchNode) * alignof(MatchNode);
    NodeBlock* block = nodeBlocks;
    if (!block || block->size - block->used < bytes) {
        size_t size =
            block ? std::min(block->size * 2 + sizeof(NodeBlock), kLargestNodeBlock) : kFirstNodeBlock;
        size = std::max(size, bytes);
        auto* grown = static_cast<NodeBlock*>(heapAlloc(sizeof(NodeBlock) + size));
        if (!grown)
            return nullptr;
        *grown = NodeBlock{block, 0, size};
        nodeBlocks = block = grown;
    }
    void* at = reinterpret_cast<unsigned char*>(block + 1) + block->used;
    block->used += bytes;
    ++nodesHeld;
    return at;
}

MatchNode* makeNode(int32_t ruleIndex, int32_t consumed, int32_t position, const unsigned char* text,
                    int32_t textLength) {
    if (wordContext.nodes >= kMaxVariantNodes) {
        wordContext.stopped = true;
        return nullptr;
    }
    // The node and its text together.
    auto* node = static_cast<MatchNode*>(nodeMemory(sizeof(MatchNode) + static_cast<size_t>(textLength) + 1));
    if (!node) {
        wordContext.stopped = wordContext.shortOfMemory = true;
        return nullptr;
    }
    auto* copy = reinterpret_cast<unsigned char*>(node + 1);
    std::memcpy(copy, text, static_cast<size_t>(textLength));
    copy[textLength] = 0;
    *node = MatchNode{nullptr, nullptr, ruleIndex, consumed, position, copy, textLength};
    ++wordContext.nodes;
    return node;
}

// The first usable rule after index `after` that matches at p: a word-start rule when `wordStart`,
// otherwise any other; -1 when none. The reference: every rule prepared and tried.
int32_t firstRuleMatchingPlain(int32_t after, int32_t p, bool wordStart, PreparedRule& found) {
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

// The same through the table's index: only the rules that can match the byte at p (or the usable
// word-start rules), prepared once, in list order.
int32_t firstRuleMatchingIndexed(const RuleIndex& index, int32_t after, int32_t p, bool wordStart,
                                 PreparedRule& found) {
    const unsigned char* word = wordContext.word;
    const WordLength end{wordContext.length};
    const int32_t* r = wordStart ? index.wordStart : index.byByte + index.start[word[p]];
    const int32_t* const last =
        wordStart ? r + index.wordStartCount : index.byByte + index.start[word[p] + 1];
    // The lists are in ascending rule order: the rules after `after` start where it would stand.
    for (r = std::upper_bound(r, last, after); r < last; ++r) {
        const PreparedRule& rule = index.prepared[*r];
        if (wordStart ? keyMatchesAt(*index.classes, rule, word, end, p)
                      : keyMatchesAfterPosition(*index.classes, rule, word, end, p)) {
            found = rule;
            return *r;
        }
    }
    return -1;
}

int32_t firstRuleMatching(int32_t after, int32_t p, bool wordStart, PreparedRule& found) {
    if (wordStart && p != 0)
        return -1;
    const RuleIndex* index = wordContext.table->latToCyrRuleIndex();
    return index ? firstRuleMatchingIndexed(*index, after, p, wordStart, found)
                 : firstRuleMatchingPlain(after, p, wordStart, found);
}

bool isWordStartRule(int32_t r) {
    const RuleIndex* index = wordContext.table->latToCyrRuleIndex();
    return (index ? index->prepared[r] : latinRule(r)).form == KeyForm::WordStart;
}

} // namespace

bool firstMatchAt(int32_t p, bool wordStart, Match& match) {
    if (p >= wordContext.length)
        return false;
    PreparedRule rule;
    int32_t r = wordStart ? firstRuleMatching(-1, 0, true, rule) : -1;
    if (r < 0)
        r = firstRuleMatching(-1, p, false, rule);
    if (r >= 0)
        match = Match{r, rule.consumed, p, rule.emitted, rule.emittedLength};
    else // no rule covers the letter: it is copied as it stands
        match = Match{wordContext.table->latToCyrCount, 1, p, wordContext.word + p, 1};
    return true;
}

int32_t matchesAt(int32_t p, bool wordStart, Match* out, int32_t room) {
    int32_t count = 0;
    auto add = [&](const Match& match) {
        if (count < room)
            out[count] = match;
        ++count;
    };
    const RuleIndex* index = wordContext.table->latToCyrRuleIndex();
    if (!index || p >= wordContext.length) {
        Match match;
        for (bool more = firstMatchAt(p, wordStart, match); more;) {
            add(match);
            const Match previous = match;
            more = nextMatch(previous, match);
        }
        return count;
    }
    // One pass over the candidates of the index, as the chain of firstMatchAt and nextMatch would go: at
    // the word's start the word-start rules, then the others after the last of them that matched.
    const unsigned char* word = wordContext.word;
    const WordLength end{wordContext.length};
    int32_t lastWordStart = -1;
    if (wordStart && p == 0)
        for (int32_t i = 0; i < index->wordStartCount; ++i) {
            const int32_t r = index->wordStart[i];
            const PreparedRule& rule = index->prepared[r];
            if (keyMatchesAt(*index->classes, rule, word, end, p)) {
                add(Match{r, rule.consumed, p, rule.emitted, rule.emittedLength});
                lastWordStart = r;
            }
        }
    const int32_t* r = index->byByte + index->start[word[p]];
    const int32_t* const last = index->byByte + index->start[word[p] + 1];
    if (lastWordStart >= 0)
        r = std::upper_bound(r, last, lastWordStart);
    for (; r < last; ++r) {
        const PreparedRule& rule = index->prepared[*r];
        if (keyMatchesAfterPosition(*index->classes, rule, word, end, p))
            add(Match{*r, rule.consumed, p, rule.emitted, rule.emittedLength});
    }
    if (count == 0) // no rule covers the letter: it is copied as it stands
        add(Match{wordContext.table->latToCyrCount, 1, p, word + p, 1});
    return count;
}

bool nextMatch(const Match& match, Match& next) {
    const int32_t a = match.ruleIndex;
    const int32_t p = match.position;
    if (p >= wordContext.length || a >= wordContext.table->latToCyrCount)
        return false;
    PreparedRule rule;
    int32_t r = isWordStartRule(a) ? firstRuleMatching(a, p, true, rule) : -1;
    if (r < 0)
        r = firstRuleMatching(a, p, false, rule);
    if (r < 0)
        return false;
    next = Match{r, rule.consumed, p, rule.emitted, rule.emittedLength};
    return true;
}

namespace {

MatchNode* nodeOf(const Match& match) {
    return makeNode(match.ruleIndex, match.consumed, match.position, match.text, match.textLength);
}

} // namespace

MatchNode* firstMatchAfter(MatchNode* previous) {
    Match match;
    return firstMatchAt(previous ? previous->position + previous->consumed : 0, !previous, match)
               ? nodeOf(match)
               : nullptr;
}

MatchNode* nextAlternative(MatchNode* node) {
    const Match match{node->ruleIndex, node->consumed, node->position, node->text, node->textLength};
    Match next;
    return nextMatch(match, next) ? nodeOf(next) : nullptr;
}

namespace {

// The path in test, kept here rather than in a register through the dictionary's calls: a candidate is
// cased by it only when the word is cased by pieces, and every other word should not pay for it.
MatchNode** pathInTest = nullptr;

// Cases the joined text of the path node by node, when the word is cased by pieces.
void casePath(MatchNode** path, unsigned char* bytes) {
    if (!wordContext.byPieces)
        return;
    for (MatchNode** node = path; *node; bytes += (*node++)->textLength)
        casePiece(*wordContext.table->classes, bytes, static_cast<uint32_t>((*node)->textLength),
                  wordContext.word, wordContext.length, (*node)->position, (*node)->consumed);
}

} // namespace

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
    casePath(path, joined->bytes);
    return joined;
}

namespace {

// Joins the path into the word's scratch bytes, which grow as needed; null when they cannot.
const unsigned char* joinIntoScratch(MatchNode** path, int32_t& length) {
    int64_t total = 0;
    for (MatchNode** node = path; *node; ++node)
        total += (*node)->textLength;
    if (total > INT32_MAX - 16)
        return nullptr;
    if (!growArray(wordContext.scratch, wordContext.scratchCapacity, static_cast<size_t>(total) + 1, 64))
        return nullptr;
    unsigned char* at = wordContext.scratch;
    for (MatchNode** node = path; *node; ++node) {
        std::memcpy(at, (*node)->text, static_cast<size_t>((*node)->textLength));
        at += (*node)->textLength;
    }
    *at = 0;
    length = static_cast<int32_t>(total);
    return wordContext.scratch;
}

CandidateText* candidateOf(const unsigned char* bytes, int32_t length) {
    auto* candidate = static_cast<CandidateText*>(
        heapAlloc(offsetof(CandidateText, bytes) + static_cast<size_t>(length) + 1));
    if (candidate) {
        candidate->length = length;
        std::memcpy(candidate->bytes, bytes, static_cast<size_t>(length) + 1);
    }
    return candidate;
}

} // namespace

CandidateCheck weighCandidate(const unsigned char* joined, int32_t length, CandidateText** accepted) {
    Dictionary& dictionary = *wordContext.dictionary;
    if (!dictionary.accepts(joined, length))
        return CandidateCheck::Rejected;
    // Ranking: the walk goes on, and only a higher score takes the place, so ties keep the earlier. A
    // capitalised word prefers the spellings held capitalised, names, whatever their classes.
    const int32_t frequencyClass = wordContext.ranking ? dictionary.frequencyClass(joined, length) : 0;
    int32_t score = frequencyClass + (wordContext.ranking && wordContext.capitalised &&
                                              dictionary.holdsCapitalised(joined, length)
                                          ? kCapitalisedScore
                                          : 0);
    // A spelling the table would write otherwise in Latin needed an unusual one (i for й in chat).
    ConversionTable& table = *wordContext.table;
    if (wordContext.ranking && table.unusualSpellingCost > 0 &&
        !table.writesAs(joined, length, wordContext.word, wordContext.length, *wordContext.output))
        score -= table.unusualSpellingCost;
    if (wordContext.ranking && score <= wordContext.bestScore)
        return CandidateCheck::Rejected;
    CandidateText* candidate = candidateOf(joined, length);
    if (!candidate) {
        wordContext.stopped = wordContext.shortOfMemory = true;
        return CandidateCheck::Stop;
    }
    if (wordContext.byPieces)
        casePiecesOfPath(candidate->bytes);
    if (!wordContext.ranking) {
        *accepted = candidate;
        return CandidateCheck::Accepted;
    }
    heapFree(wordContext.best);
    wordContext.best = candidate;
    wordContext.bestClass = frequencyClass;
    wordContext.bestScore = score;
    // No later candidate can beat the highest score.
    const int32_t highest = kHighestFrequencyClass + (wordContext.capitalised ? kCapitalisedScore : 0);
    return score >= highest ? CandidateCheck::Stop : CandidateCheck::Rejected;
}

// The candidate is joined into scratch bytes kept for the word, and becomes a CandidateText of its own
// only when it is accepted: most are not.
CandidateCheck checkCandidate(MatchNode** path, CandidateText** accepted) {
    pathInTest = path;
    if (wordContext.checks >= kMaxCandidateChecks) {
        wordContext.stopped = true;
        return CandidateCheck::Stop;
    }
    ++wordContext.checks;
    int32_t length = 0;
    const unsigned char* joined = joinIntoScratch(path, length);
    if (!joined) {
        wordContext.stopped = wordContext.shortOfMemory = true;
        return CandidateCheck::Stop;
    }
    return weighCandidate(joined, length, accepted);
}

namespace {

const Match* const* pathOfTest = nullptr;
int32_t levelsOfTest = 0;

void caseMatches(unsigned char* bytes) {
    for (int32_t level = 0; level < levelsOfTest; ++level) {
        const Match& match = *pathOfTest[level];
        casePiece(*wordContext.table->classes, bytes, static_cast<uint32_t>(match.textLength),
                  wordContext.word, wordContext.length, match.position, match.consumed);
        bytes += match.textLength;
    }
}

} // namespace

const PrunedSearch prunedSpellingSearch{
    matchesAt,
    [](const unsigned char* bytes, int32_t length, const Match* const* path, int32_t levels,
       CandidateText** accepted) {
        if (wordContext.checks >= kMaxCandidateChecks) {
            wordContext.stopped = true;
            return CandidateCheck::Stop;
        }
        ++wordContext.checks;
        pathOfTest = path;
        levelsOfTest = levels;
        casePiecesOfPath = caseMatches;
        return weighCandidate(bytes, length, accepted);
    },
    [] { return wordContext.stopped; },
    [] { wordContext.stopped = wordContext.shortOfMemory = true; },
    [] { wordContext.stopped = true; },
    kMaxVariantNodes,
};

void releaseNode(MatchNode* node) {
    if (!node || --nodesHeld > 0)
        return;
    while (nodeBlocks) {
        NodeBlock* previous = nodeBlocks->previous;
        heapFree(nodeBlocks);
        nodeBlocks = previous;
    }
}

namespace {

// Why the choice came out as it did: `built` false when the tree's build stopped short, `accepted` when a
// spelling the dictionary took is written rather than the default.
SpellingChoice choiceMade(bool built, bool accepted) {
    SpellingReason reason = SpellingReason::NoneAccepted;
    if (wordContext.stopped || !built)
        reason = wordContext.shortOfMemory || !wordContext.stopped ? SpellingReason::Memory
                                                                   : SpellingReason::CheckBound;
    else if (accepted)
        reason = wordContext.ranking ? SpellingReason::HighestClass : SpellingReason::FirstAccepted;
    const bool ranked = accepted && wordContext.ranking;
    return SpellingChoice{reason, !accepted, ranked ? wordContext.bestClass : -1};
}

bool appendChosenSpelling(ConversionTable& table, Dictionary& dictionary, const unsigned char* word,
                          int32_t length, TextBuffer& buffer, bool byPieces) {
    dictionary.useLetters(*table.classes);
    wordContext = WordContext{&table,   word,
                              length,   &dictionary,
                              0,        0,
                              false,    dictionary.ranksSpellings(),
                              nullptr,  -1,
                              nullptr,  0,
                              false,    classifyWordCase(*table.classes, word, length) == WC_CAPITAL,
                              kNoScore, byPieces,
                              &buffer};
    casePiecesOfPath = [](unsigned char* bytes) { casePath(pathInTest, bytes); };
    CandidateText* chosen = nullptr;
    bool accepted = false; // `chosen` is a spelling the dictionary took
    bool built = true;
    if (const PrefixFilter* filter = dictionary.prefixFilter()) {
        // No tree: the default spelling, when it comes to that, is the plain scan's, which is its first path.
        chosen = prunedSpellingSearch.findAccepted(*filter, length);
        if (!chosen) {
            chosen = wordContext.best;
            wordContext.best = nullptr;
        }
        accepted = chosen != nullptr;
    } else {
        VariantTree tree;
        built = tree.build(nextAlternative, firstMatchAfter, [] { return wordContext.stopped; });
        if (built) {
            chosen = tree.findAccepted(checkCandidate); // never one while ranking: the walk keeps the best
            if (!chosen) {
                chosen = wordContext.best;
                wordContext.best = nullptr;
            }
            accepted = chosen != nullptr;
            if (!chosen && !wordContext.stopped)
                chosen = tree.firstPath(joinPath);
        }
        tree.destroy(releaseNode);
    }
    heapFree(wordContext.scratch);
    wordContext.scratch = nullptr;
    const uint32_t start = buffer.length;
    bool appended = false;
    if (!chosen) {
        appended = table.appendDefaultSpelling(word, length, buffer, byPieces);
    } else {
        appended = buffer.append(chosen->bytes, static_cast<size_t>(chosen->length));
        heapFree(chosen);
    }
    ConversionTrace* const trace = installedConversionTrace();
    if (appended && trace)
        trace->spellingChosen(buffer.data + start, static_cast<int32_t>(buffer.length - start),
                              choiceMade(built, accepted));
    return appended;
}

} // namespace

bool appendDictionarySpelling(ConversionTable& table, Dictionary& dictionary, const unsigned char* word,
                              int32_t length, TextBuffer& buffer, bool byPieces) {
    SpellingMemo* memo = dictionary.answersAreFixed() ? activeSpellingMemo() : nullptr;
    bool appendFailed = false;
    const uint32_t start = buffer.length;
    if (memo && memo->appendRemembered(word, length, buffer, appendFailed)) {
        if (ConversionTrace* const trace = installedConversionTrace())
            trace->spellingChosen(buffer.data + start, static_cast<int32_t>(buffer.length - start),
                                  SpellingChoice{SpellingReason::Remembered, false, -1});
        return true;
    }
    if (appendFailed)
        return false;
    if (!appendChosenSpelling(table, dictionary, word, length, buffer, byPieces))
        return false;
    // A word whose choice ran out of memory may fare better when it comes again.
    if (memo && !wordContext.stopped)
        memo->remember(word, length, buffer.data + start, buffer.length - start);
    return true;
}
