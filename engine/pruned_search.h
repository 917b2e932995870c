// engine/pruned_search.h: the search for a word's spelling that leaves out the candidates no word of the
// dictionary begins like.
//
// It walks the same tree of rule coverings as VariantTree, in the same order (the first alternative first,
// the deepest level changing fastest), but holds one path at a time and follows a match only while the
// dictionary's prefix filter says a word may begin with the letters written so far. A branch left out holds
// no candidate the dictionary accepts, so the choice is exactly that of the whole tree; the work is that of
// the branches words begin like, a few dozen steps for a real word rather than the whole tree.
//
// The matches at a position do not depend on the path that reaches it (but for the word's start, where
// word-start rules come first), so each position's are made once, when a path first reaches it, and every
// path through it walks that list. The matches made and the steps taken are each bounded as the tree's
// nodes are, for a filter that leaves out nothing; the test bounds the candidates it asks.
//
// Like the tree, the search knows nothing of rules, words or spellings: they come in as functions.
#pragma once

#include "engine/prefix_filter.h"
#include "engine/variant_tree.h"

#include <cstdint>

// A match of a rule, or of a letter no rule covers, copied, at a position of the word.
struct Match {
    int32_t ruleIndex; // in the LatToCyr list; the list's count for a copied byte
    int32_t consumed;  // word bytes covered; 0 only for a word-start key that covers nothing
    int32_t position;
    const unsigned char* text; // what it writes: the rule's, or the word's byte; lives as long as they do
    int32_t textLength;
};

// One level of the path: which match, and how far the candidate's bytes go with it.
struct PathStep {
    int32_t list;   // the position's list of matches: 0 the word's start, p + 1 position p after a match
    int32_t which;  // the match's place in it
    int32_t end;    // the candidate's bytes up to and with this match
    uint32_t state; // the prefix filter's state after them
};

// Every match at word position p, after a match unless `wordStart`, in the tree's order: writes the first
// `room` of them to `out` and tells how many there are (0 only at the end of the word).
using MatchesAt = int32_t (*)(int32_t p, bool wordStart, Match* out, int32_t room);
// Judges a whole candidate: its bytes (a NUL after them) and the matches of its path, one a level.
using JoinedTest = CandidateCheck (*)(const unsigned char* bytes, int32_t length, const Match* const* path,
                                      int32_t levels, CandidateText** accepted);

struct PrunedSearch {
    MatchesAt matchesAt;
    JoinedTest test;
    bool (*stop)();          // whether the test stopped the search
    void (*shortOfMemory)(); // told when the search's own memory cannot be had; the search ends
    void (*bounded)();       // told when the search made its most matches or took its most steps; it ends
    int32_t mostSteps;

    // The candidate of the first path the test accepted, or null (none accepted, the search stopped, or
    // the test keeps its choice itself).
    CandidateText* findAccepted(const PrefixFilter& filter, int32_t wordLength) const;
};
