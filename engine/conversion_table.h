// engine/conversion_table.h: one named table of rules, both directions, and its conversions.
//
// Its methods live in three files: conversion_table.cpp builds the rule lists and puts them in order,
// word_conversion.cpp converts one word, text_conversion.cpp a whole text (convertText).
#pragma once

#include "engine/alphabet.h"
#include "engine/char_classes.h"
#include "engine/conversion_rule.h"
#include "engine/rule_index.h"
#include "engine/text_buffer.h"
#include "platform/memory_block.h"

#include <cstddef>
#include <cstdint>

// Called when a rule list cannot be allocated or grow; the default does nothing.
using OutOfMemoryReporter = void (*)();
void setOutOfMemoryReporter(OutOfMemoryReporter reporter);

// Calls the installed reporter: for the table loader, when the tables themselves cannot be had.
void reportOutOfMemory();

enum Direction { LatToCyr = 0, CyrToLat = 1 };

// Room for the file name of a table's dictionary and its NUL.
constexpr int32_t kDictionaryFileBuffer = 64;

struct ConversionTable {
    int32_t cyrToLatCapacity;
    int32_t latToCyrCapacity;
    int32_t cyrToLatCount;
    int32_t latToCyrCount;
    unsigned char boundingChar;    // 0: none
    ConversionRule* cyrToLatRules; // keys: the cyrillic texts
    ConversionRule* latToCyrRules; // keys: the latin texts
    // The letters the table reads texts and rules with: charClasses, or allCyrillicClasses when the
    // table asks for every Cyrillic letter of the code page.
    const CharClassTable* classes;
    // The file name of the table's own dictionary, a lexicon beside the table file; empty for none.
    char dictionaryFile[kDictionaryFileBuffer];
    // A word of mixed case takes its case piece by piece, each rule's output that of the letters it
    // covers (casePiece), rather than in proportion: MixedCase=Pieces in the table file.
    bool casesPieces = false;
    // While the dictionary ranks spellings: what a spelling that the table's own Cyrillic-to-Latin rules
    // would not write as the word was typed pays against its frequency class (UnusualSpelling= in the
    // table file). 0: none.
    int32_t unusualSpellingCost = 0;

    // Both lists empty with room for 256 rules. A list whose array cannot be had is reported and
    // left empty with no room; its first addition then allocates afresh.
    ConversionTable();
    ~ConversionTable();
    ConversionTable(const ConversionTable&) = delete;
    ConversionTable& operator=(const ConversionTable&) = delete;

    // Append copies of the texts. When the list cannot grow or a text cannot be copied, the
    // shortage is reported and the list stays as it was. The first text is the list's key; `line` is
    // where in the table file the rule stands, kept only to tell the table's author.
    void addCyrToLatRule(const char* cyrillic, const char* latin, int32_t priority, int32_t line = 0);
    void addLatToCyrRule(const char* latin, const char* cyrillic, int32_t priority, int32_t line = 0);

    // Remove every rule of that one list whose two texts equal these under equalsIgnoreCase.
    void removeCyrToLatRule(const char* cyrillic, const char* latin);
    void removeLatToCyrRule(const char* latin, const char* cyrillic);

    // Chooses the table's letters. Best before the rules are added: removing a pair folds case with
    // them. The indexes follow.
    void useClasses(const CharClassTable& letters);

    // Makes this a table of its own letters (a table in UTF-8): a copy of `letters`, and the classes
    // they have over those of `codePage`. Before the rules are added, which are then in the alphabet's
    // codes. False, with the table unchanged, when memory cannot be had.
    bool useAlphabet(const Alphabet& letters, const CharClassTable& codePage);
    // For code page text alone, which holds no character beyond the page: drops the rules that name one
    // and the alphabet's codes for them (the bounding character too, when it is one), so that every
    // byte reads as the code page's and the text converts as it stands, as with the same table in the
    // code page. Nothing changes in a table of the code page.
    void keepCodePageLetters();
    // The table's own letters; null for a table of code page 1251, whose codes are the code page's bytes.
    const Alphabet* alphabet() const { return ownLetters ? &ownLetters->alphabet : nullptr; }

    // Puts both lists into matching order: longer keys first, then by comparePatternChars byte by
    // byte, then the higher priority; rules that are still equal keep the order they were added in.
    void sortRules();

    // The Latin-to-Cyrillic rule scan of the word, not re-cased unless `byPieces`, which cases each
    // rule's output as casePiece does: the default spelling.
    bool appendDefaultSpelling(const unsigned char* word, int32_t length, TextBuffer& buffer,
                               bool byPieces = false);

    // Whether the Cyrillic-to-Latin rules write the Cyrillic word (the byte after it NUL) as the Latin
    // one, letters compared without case. The word is written into `scratch` after its length, which is
    // put back; an installed trace is told nothing. True when `scratch` cannot grow: no spelling is then
    // held against.
    bool writesAs(const unsigned char* cyrillic, int32_t length, const unsigned char* latin,
                  int32_t latinLength, TextBuffer& scratch);

    // Append the converted word, whose case pattern the caller has classified, to the buffer. The byte
    // after the word must be NUL for the call. False as soon as an append fails; the word's output is
    // then left as far as it got, not re-cased.
    bool convertWordOfCase(Direction direction, const unsigned char* word, int32_t length, WordCase wordCase,
                           TextBuffer& buffer);

    // Converts a NUL-terminated text held in `source` (which is locked meanwhile and keeps every
    // byte). True with `result` set to a new block with the NUL-terminated converted text, owned by
    // the caller; false with `result` untouched and nothing left allocated. With a `passageEnd` byte,
    // no passage runs over one: it ends there as at the end of the text, which lets pieces of text that
    // stand apart convert in one call with that byte between them.
    bool convertText(MemoryBlock source, MemoryBlock* result, int direction, unsigned char passageEnd = 0);

    // The index of the LatToCyr list, for the spelling variants' generators; null while there is none.
    const RuleIndex* latToCyrRuleIndex() const { return ruleIndex(LatToCyr); }

private:
    friend struct ConversionTableTestAccess; // engine/test_access.h

    // A direction's index is built when it is first asked for, so that a table loaded and never used,
    // or used one way, costs no index it does not use. None: the rules are not sorted, or there was no
    // memory for it; the plain scan then serves, with the same result, until the next sortRules.
    enum class IndexState : unsigned char { None, Wanted, Built };
    mutable RuleIndex cyrToLatIndex;
    mutable RuleIndex latToCyrIndex;
    mutable IndexState indexState[2] = {IndexState::None, IndexState::None}; // by Direction

    // The direction's index, built now if it is wanted; null when there is none. Asked at every match
    // of the spelling variants, so the built index is had inline.
    const RuleIndex* ruleIndex(Direction direction) const {
        if (indexState[direction] == IndexState::Built)
            return direction == CyrToLat ? &cyrToLatIndex : &latToCyrIndex;
        return indexNow(direction);
    }
    const RuleIndex* indexNow(Direction direction) const;
    struct OwnLetters {
        Alphabet alphabet;
        CharClassTable classes;
        const CharClassTable* codePage; // the classes the alphabet's were filled over
    };
    OwnLetters* ownLetters = nullptr; // owned
    // The slots each list's array really holds, at least its count: the capacity is had as rules come.
    int32_t cyrToLatReserved = 0;
    int32_t latToCyrReserved = 0;

    // Frees the indexes: the plain scan serves until the next sortRules.
    void dropIndexes();

    // The rule scan of one word, through the index when there is one; `upperEmitted` tells whether a rule
    // wrote an upper-case letter. With `byPieces` each rule's output is cased as casePiece does.
    bool scanWord(const ConversionRule* rules, int32_t count, bool keyIsLatin, const RuleIndex* index,
                  const unsigned char* word, int32_t length, TextBuffer& buffer, bool& upperEmitted,
                  bool byPieces) const;
    bool scanWordByPieces(const ConversionRule* rules, int32_t count, bool keyIsLatin, const RuleIndex* index,
                          const unsigned char* word, int32_t length, TextBuffer& buffer,
                          bool& upperEmitted) const;
};
