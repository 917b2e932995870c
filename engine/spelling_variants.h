// engine/spelling_variants.h: chooses among the Cyrillic spellings the rules allow for a Latin word:
// the first one the dictionary accepts or, when it knows how common words are, the commonest.
#pragma once

#include "engine/conversion_table.h"
#include "engine/dictionary.h"
#include "engine/pruned_search.h"
#include "engine/variant_tree.h"

#include <cstdint>

// The word in work, for the generators and the test, which receive nothing but nodes and paths.
struct WordContext {
    ConversionTable* table;
    const unsigned char* word; // the byte after the word is NUL
    int32_t length;
    Dictionary* dictionary;
    int32_t nodes;          // made so far for this word
    int32_t checks;         // candidates tried so far
    bool stopped;           // a node could not be had, or a limit was reached
    bool ranking;           // the dictionary ranks the accepted spellings
    CandidateText* best;    // while ranking: the first accepted spelling of the highest class so far, owned
    int32_t bestClass;      // its class; -1 while there is none
    unsigned char* scratch; // owned: where each candidate is joined to be asked about
    int32_t scratchCapacity;
    bool shortOfMemory; // stopped because memory could not be had, not by a limit
    bool capitalised;   // the Latin word has a capital first letter and no other capital
    int32_t bestScore;  // while ranking: the best's class, above every class when held capitalised, less
                        // the table's cost of an unusual spelling; kNoScore while there is none
    bool byPieces;      // each candidate kept is cased piece by piece (casePiece)
    TextBuffer* output; // where the word is written: room to write a candidate back in Latin, then let go
};

constexpr int32_t kNoScore = INT32_MIN;

extern WordContext wordContext;
// Cases a kept candidate by the pieces of the path in test, when the word is cased by pieces: each search
// sets its own.
extern void (*casePiecesOfPath)(unsigned char* bytes);

// A word's tree grows with the product of the alternatives along it (a 60-letter word of "sh" under
// rules for s, h and sh has 2^30 paths), so the work per word is bounded; real words stay far below.
constexpr int32_t kMaxVariantNodes = 100000;
constexpr int32_t kMaxCandidateChecks = 10000;

// The first match at word position p, word-start rules first when `wordStart` (no match before it); false
// at the end of the word. Nothing is made or counted.
bool firstMatchAt(int32_t p, bool wordStart, Match& match);
// The alternative after `match` at its position; false when there is none.
bool nextMatch(const Match& match, Match& next);
// The pruned search's generator: every match at p as the two above give them (PrunedSearch's MatchesAt).
int32_t matchesAt(int32_t p, bool wordStart, Match* out, int32_t room);

MatchNode* firstMatchAfter(MatchNode* previous);
MatchNode* nextAlternative(MatchNode* node);
CandidateText* joinPath(MatchNode** path);
CandidateCheck checkCandidate(MatchNode** path, CandidateText** accepted);
// The test of a candidate's bytes, joined (NUL after them), after the bound on checks: accepted (and kept,
// cased by casePiecesOfPath when by pieces), rejected, or the search stops.
CandidateCheck weighCandidate(const unsigned char* joined, int32_t length, CandidateText** accepted);
// The pruned search's generators and test over wordContext, within the same bounds as the tree's.
extern const PrunedSearch prunedSpellingSearch;
// Lets the node go, its text with it; their memory is freed once every node made is let go. A null
// node is ignored.
void releaseNode(MatchNode* node);

// Appends the chosen spelling of the word, not yet re-cased unless `byPieces`, which cases the output of
// each rule of its path as casePiece does (the dictionary is asked about it as the rules wrote it). When the
// tree or a candidate cannot be had, or a limit is reached, before a spelling was accepted, the default
// spelling is written: what the plain rule scan gives; while ranking, the best accepted so far is. An
// installed trace is told the choice and why. False when the buffer cannot take it.
bool appendDictionarySpelling(ConversionTable& table, Dictionary& dictionary, const unsigned char* word,
                              int32_t length, TextBuffer& buffer, bool byPieces = false);
