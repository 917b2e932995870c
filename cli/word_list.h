// cli/word_list.h: a speller for the command line, backed by a plain word list: one word a line, or a
// word, a tab and how often it was counted.
#pragma once

#include "cli/cli_error.h"
#include "engine/alphabet.h"
#include "engine/char_classes.h"
#include "engine/dictionary.h"

#include <cstdint>
#include <string>
#include <vector>

class WordList : public Dictionary {
public:
    // Reads the list, UTF-8 or code page 1251 bytes, its words compared in any case of the table's
    // `letters`. A table in UTF-8 (its `alphabet`) reads a list in UTF-8 in its own codes, so that its
    // letters beyond the code page (Č č, Ǆ ǅ ǆ) are words' letters too, each folded to its small form.
    // Words with a character the table's codes cannot hold are left out. False with `failure` set when
    // the file cannot be read, is not valid UTF-8 or has a count that is no number.
    bool load(const std::string& path, bool cp1251, const CharClassTable& letters, Failure& failure,
              const Alphabet* alphabet = nullptr);

    bool inForce() override { return true; }
    // Letters compare without regard to case; a word of both scripts (by the table's letters) is no word.
    bool accepts(const unsigned char* word, int32_t length) override;
    // With a count on any line, the words rank by it (a word without one as never counted).
    bool ranksSpellings() override { return counted_; }
    bool answersAreFixed() override { return true; }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override;
    bool holdsCapitalised(const unsigned char* word, int32_t length) override;

private:
    struct Entry {
        uint32_t offset; // in words_
        uint32_t length;
        int32_t frequencyClass;
        bool capitalised; // every line of the word holds it with a capital first letter
    };
    // The entry of the word (folded into `folded_`), or -1.
    int32_t find(const unsigned char* word, int32_t length);
    void add(const std::string& word, int32_t frequencyClass);
    // The lines of a list in code page 1251, leaving out those with a held place when `heldPlaces`
    // (characters the code page lacks); false with `failure` set for a count that is no number.
    bool addLines(const char* bytes, size_t size, bool heldPlaces, const std::string& path, Failure& failure);

    std::string words_;           // the folded words one after the other
    std::vector<Entry> entries_;  // in the list's order, each word once
    std::vector<uint32_t> slots_; // open addressing by the word's hash: entry number + 1, 0 for none
    std::string folded_;
    const CharClassTable* letters_ = &charClasses;
    bool counted_ = false;
};
