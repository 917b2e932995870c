// tables/text_index.cpp: open addressing over a power of two of slots, the texts kept in one buffer.
#include "tables/text_index.h"

#include "platform/heap.h"
#include "platform/heap_array.h"

namespace {

uint64_t hashOf(const char* text, size_t length, TextIndex::Fold fold) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ fold[static_cast<unsigned char>(text[i])]) * 1099511628211ull;
    return hash;
}

} // namespace

bool TextIndex::sameText(const Slot& slot, const char* text, size_t length) const {
    if (slot.length != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(texts_[slot.offset + i]) != fold_[static_cast<unsigned char>(text[i])])
            return false;
    return true;
}

TextIndex::~TextIndex() {
    heapFree(slots_);
    heapFree(texts_);
}

void TextIndex::clear() {
    for (size_t i = 0; i < slotCount_; ++i)
        slots_[i].value = -1;
    used_ = 0;
    textsUsed_ = 0;
}

size_t TextIndex::slotOf(uint64_t hash, const char* text, size_t length) const {
    size_t i = static_cast<size_t>(hash) & (slotCount_ - 1);
    while (slots_[i].value >= 0 && (slots_[i].hash != hash || !sameText(slots_[i], text, length)))
        i = (i + 1) & (slotCount_ - 1);
    return i;
}

int64_t TextIndex::find(const char* text, size_t length) const {
    if (used_ == 0)
        return -1;
    return slots_[slotOf(hashOf(text, length, fold_), text, length)].value;
}

bool TextIndex::grow() { return growTo(slotCount_ ? 2 * slotCount_ : 64); }

bool TextIndex::reserve(size_t count) {
    size_t slots = slotCount_ ? slotCount_ : 64;
    while (slots / 2 < count)
        slots *= 2;
    return slots == slotCount_ || growTo(slots);
}

void TextIndex::prefetch(const char* text, size_t length) const {
    if (slotCount_ != 0)
        __builtin_prefetch(&slots_[static_cast<size_t>(hashOf(text, length, fold_)) & (slotCount_ - 1)]);
}

bool TextIndex::growTo(size_t count) {
    Slot* slots = static_cast<Slot*>(heapAlloc(sizeof(Slot) * count));
    if (!slots)
        return false;
    for (size_t i = 0; i < count; ++i)
        slots[i].value = -1;
    for (size_t i = 0; i < slotCount_; ++i) {
        if (slots_[i].value < 0)
            continue;
        size_t j = static_cast<size_t>(slots_[i].hash) & (count - 1);
        while (slots[j].value >= 0)
            j = (j + 1) & (count - 1);
        slots[j] = slots_[i];
    }
    heapFree(slots_);
    slots_ = slots;
    slotCount_ = count;
    return true;
}

bool TextIndex::add(const char* text, size_t length, int64_t value) {
    if (value < 0)
        return false;
    // At most half the slots are used, so that a search ends soon.
    if ((used_ + 1) * 2 > slotCount_ && !grow())
        return false;
    const uint64_t hash = hashOf(text, length, fold_);
    const size_t slot = slotOf(hash, text, length);
    if (slots_[slot].value >= 0)
        return true;
    if (!growArray(texts_, textsSize_, textsUsed_ + length, 1024))
        return false;
    for (size_t i = 0; i < length; ++i)
        texts_[textsUsed_ + i] = static_cast<char>(fold_[static_cast<unsigned char>(text[i])]);
    slots_[slot] = Slot{hash, textsUsed_, length, value};
    textsUsed_ += length;
    ++used_;
    return true;
}
