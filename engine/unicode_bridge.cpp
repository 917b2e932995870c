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

bool EngineToUnicode::pairsWith(const unsigned char* bytes, size_t length) const {
    size_t places = 0;
    for (const unsigned char* end = bytes + length;
         (bytes = static_cast<const unsigned char*>(std::memchr(bytes, kHeldPlace, end - bytes))) != nullptr;
         ++bytes)
        ++places;
    return places == count_;
}
