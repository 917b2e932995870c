// engine/unicode_bridge.cpp: the engine's block of a Unicode text and the characters set aside.
#include "engine/unicode_bridge.h"

#include "platform/heap.h"

#include <cstring>

UnicodeToEngine::~UnicodeToEngine() {
    if (block_) {
        unlockBlock(block_);
        freeBlock(block_);
    }
    heapFree(held_);
}

unsigned char* UnicodeToEngine::open(size_t characters) {
    block_ = allocBlock(characters + 1);
    bytes_ = block_ ? static_cast<unsigned char*>(lockBlock(block_)) : nullptr;
    return bytes_;
}

bool UnicodeToEngine::hold(uint32_t codePoint) {
    if (heldCount_ == heldCapacity_) {
        const size_t capacity = heldCapacity_ * 2 + 16;
        void* grown = heapResize(held_, capacity * sizeof(uint32_t));
        if (!grown)
            return false;
        held_ = static_cast<uint32_t*>(grown);
        heldCapacity_ = capacity;
    }
    held_[heldCount_++] = codePoint;
    return true;
}

MemoryBlock UnicodeToEngine::finish(size_t length) {
    if (!bytes_)
        return nullptr;
    bytes_[length] = 0;
    unlockBlock(block_);
    MemoryBlock finished = block_;
    block_ = nullptr;
    bytes_ = nullptr;
    return finished;
}

void UnicodeToEngine::readApostrophesInWords(MemoryBlock engineText, const CharClassTable& classes,
                                             unsigned char script) {
    constexpr uint32_t kModifierApostrophe = 0x02BC;
    constexpr unsigned char kApostrophe = 0x92; // ’
    if (!classes.joins[kApostrophe] || heldCount_ == 0)
        return;
    auto* bytes = static_cast<unsigned char*>(lockBlock(engineText));
    if (!bytes)
        return;
    size_t next = 0;
    size_t kept = 0;
    for (size_t i = 0; bytes[i] != 0; ++i) {
        if (bytes[i] != kHeldPlace)
            continue;
        const uint32_t character = held_[next++];
        if (character == kModifierApostrophe && i > 0 && hasClass(classes, bytes[i - 1], script) &&
            hasClass(classes, bytes[i + 1], script))
            bytes[i] = kApostrophe;
        else
            held_[kept++] = character;
    }
    heldCount_ = kept;
    unlockBlock(engineText);
}

bool EngineToUnicode::pairsWith(const unsigned char* bytes, size_t length) const {
    size_t places = 0;
    for (const unsigned char* end = bytes + length;
         (bytes = static_cast<const unsigned char*>(std::memchr(bytes, kHeldPlace, end - bytes))) != nullptr;
         ++bytes)
        ++places;
    return places == count_;
}
