// lexicon/lexicon.h: MORVANE.LEX read into memory once, as a dictionary the conversion can ask.
//
// The whole file is one heap block: no word is allocated on its own, and a look-up reads one bucket.
// A file that fails any check is refused as a whole and the lexicon stays empty.
#pragma once

#include "engine/dictionary.h"

#include <cstddef>
#include <cstdint>

class Lexicon final : public Dictionary {
public:
    enum class Status { Loaded, CannotRead, NotALexicon, OtherVersion, Truncated, Damaged, NoMemory };

    Lexicon() = default;
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;
    ~Lexicon();

    // Reads and checks the file (format: lexicon/lexicon_format.h). Anything but Loaded leaves the
    // lexicon empty, whatever it held before.
    Status load(const char* path);
    // A short English phrase for a status, for the caller's message: "the file is truncated".
    static const char* describe(Status status);
    // Whether bytes that start a file are those of a lexicon (of any version).
    static bool hasMagic(const unsigned char* bytes, size_t length);

    bool loaded() const { return file_ != nullptr; }
    uint32_t wordCount() const { return words_; }
    // The memory the lexicon holds: the file's size.
    size_t memoryBytes() const { return file_ ? static_cast<size_t>(recordsEnd_ - file_) : 0; }
    // The frequency class of the word, in any case (0 for a listed word never counted, up to 255);
    // -1 when the lexicon does not hold it.
    int32_t frequencyOf(const unsigned char* word, int32_t length) const;

    // Calls `visit` for every word in the file's order, with its folded bytes and its class.
    template <typename Visit>
    void forEachWord(Visit visit) const {
        for (const unsigned char* at = records_; at < recordsEnd_; at += 3 + at[0])
            visit(at + 3, static_cast<int32_t>(at[0]), static_cast<int32_t>(at[1]));
    }

    bool inForce() override { return loaded(); }
    bool ranksSpellings() override { return frequencies_; }
    bool answersAreFixed() override { return true; }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override {
        const unsigned char* record = recordAgain(word, length);
        return record ? record[1] : 0;
    }
    bool holdsCapitalised(const unsigned char* word, int32_t length) override;
    // The file's filter of the beginnings of its words, folded as the words are; null when it has none.
    const PrefixFilter* prefixFilter() override { return hasPrefixes_ ? &prefixes_ : nullptr; }
    // Letters compare without regard to case; a word of both scripts (by the table's letters) is no word.
    bool accepts(const unsigned char* word, int32_t length) override;

private:
    void clear();
    uint32_t bucketStart(uint32_t bucket) const;
    // The word's record, or null.
    const unsigned char* recordOf(const unsigned char* word, int32_t length) const;
    // The same, from the record `accepts` found last when it holds the word: the ranking asks about a
    // spelling right after it was accepted.
    const unsigned char* recordAgain(const unsigned char* word, int32_t length) const;

    unsigned char* file_ = nullptr; // the whole file
    const unsigned char* starts_ = nullptr;
    const unsigned char* filter_ = nullptr;
    uint32_t filterBlocks_ = 0;
    PrefixFilter prefixes_{};
    bool hasPrefixes_ = false;
    const unsigned char* records_ = nullptr;
    const unsigned char* recordsEnd_ = nullptr;
    const unsigned char* accepted_ = nullptr; // the record `accepts` found last
    uint32_t words_ = 0;
    uint32_t mask_ = 0; // buckets - 1
    bool frequencies_ = false;
};
