// tables/text_index.cpp: open addressing over a power of two of slots, the texts kept in one buffer.
#include "tables/text_index.h"

#include "platform/heap.h"
#include "platform/heap_array.h"

#include <chrono>

namespace {

// The texts come from files anyone may write, so their hash is keyed (SipHash-1-3) with a key that no
// file can know: texts made to fall into one run of slots would make every search walk it.
struct HashKey {
    uint64_t k0;
    uint64_t k1;
};

uint64_t mixed(uint64_t x) { // splitmix64's finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Made once per process from the clock and where the process lies in memory.
const HashKey& hashKey() {
    static const HashKey key = [] {
        const int here = 0;
        const auto place = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&here));
        const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        return HashKey{mixed(now ^ place), mixed(wall + mixed(place))};
    }();
    return key;
}

inline uint64_t rotated(uint64_t x, int by) { return x << by | x >> (64 - by); }

struct SipState {
    uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1;
        v1 = rotated(v1, 13) ^ v0;
        v0 = rotated(v0, 32);
        v2 += v3;
        v3 = rotated(v3, 16) ^ v2;
        v0 += v3;
        v3 = rotated(v3, 21) ^ v0;
        v2 += v1;
        v1 = rotated(v1, 17) ^ v2;
        v2 = rotated(v2, 32);
    }
    void take(uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

uint64_t hashOf(const char* text, size_t length, TextIndex::Fold fold) {
    const HashKey& key = hashKey();
    SipState s{0x736F6D6570736575ull ^ key.k0, 0x646F72616E646F6Dull ^ key.k1, 0x6C7967656E657261ull ^ key.k0,
               0x7465646279746573ull ^ key.k1};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t m = 0;
        for (size_t k = 0; k < 8; ++k)
            m |= static_cast<uint64_t>(fold[bytes[i + k]]) << (8 * k);
        s.take(m);
    }
    uint64_t last = static_cast<uint64_t>(length) << 56;
    for (size_t k = 0; i + k < length; ++k)
        last |= static_cast<uint64_t>(fold[bytes[i + k]]) << (8 * k);
    s.take(last);
    s.v2 ^= 0xFF;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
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
    ++probes_;
    while (slots_[i].value >= 0 && (slots_[i].hash != hash || !sameText(slots_[i], text, length))) {
        i = (i + 1) & (slotCount_ - 1);
        ++probes_;
    }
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
