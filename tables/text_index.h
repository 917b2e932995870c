// tables/text_index.h: finds a number by a text in constant time: the loader's section headers, the
// registry's names and a section's rule pairs.
//
// Texts compare after each byte went through the index's fold, the one their own comparison uses: a
// map of 256 bytes, such as a class table's lower-case forms.
#pragma once

#include <cstddef>
#include <cstdint>

class TextIndex {
public:
    using Fold = const unsigned char*;
    explicit TextIndex(Fold fold) : fold_(fold) {}
    ~TextIndex();
    TextIndex(const TextIndex&) = delete;
    TextIndex& operator=(const TextIndex&) = delete;

    // The value of the first text added that equals these bytes, or -1.
    int64_t find(const char* text, size_t length) const;

    // Adds the text with its value (0 or more) unless it is there already: the first value stays.
    // False when memory for it cannot be had; the index then holds what it held.
    bool add(const char* text, size_t length, int64_t value);

    // Makes room for `count` texts in all, so that adding them moves none; false when it cannot be had
    // (the index then grows as it goes).
    bool reserve(size_t count);

    // Asks for the memory that finding or adding the text will read first, ahead of its turn.
    void prefetch(const char* text, size_t length) const;

    // Forgets every text, keeping the memory.
    void clear();

    // The slots that finding and adding have looked at so far: the index's work.
    size_t probes() const { return probes_; }

private:
    struct Slot {
        uint64_t hash;
        size_t offset; // of the folded text in `texts_`
        size_t length;
        int64_t value; // -1: an empty slot
    };
    bool grow();
    bool growTo(size_t count);
    bool sameText(const Slot& slot, const char* text, size_t length) const;
    size_t slotOf(uint64_t hash, const char* text, size_t length) const;

    Fold fold_;
    Slot* slots_ = nullptr;
    size_t slotCount_ = 0; // a power of two, or 0
    size_t used_ = 0;
    char* texts_ = nullptr;
    size_t textsUsed_ = 0;
    size_t textsSize_ = 0;
    mutable size_t probes_ = 0;
};
