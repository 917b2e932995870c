// engine/unicode_bridge.cpp: the engine's block of a Unicode text and the characters set aside.
#include "engine/unicode_bridge.h"

#include "platform/heap.h"
#include "platform/heap_array.h"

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
    // By half again: a text that holds every character ends with little room to spare.
    if (!growArray(held_, heldCapacity_, heldSize_ + 4, 64))
        return false;
    heldSize_ += putUtf8(codePoint, reinterpret_cast<char*>(held_ + heldSize_));
    ++heldCount_;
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
                                             unsigned char script, unsigned char bounding,
                                             unsigned char apostrophe) {
    constexpr uint32_t kModifierApostrophe = 0x02BC;
    if (apostrophe == kHeldPlace || !classes.joins[apostrophe] || heldCount_ == 0)
        return;
    auto* bytes = static_cast<unsigned char*>(lockBlock(engineText));
    if (!bytes)
        return;
    size_t next = 0; // where the next held character's form starts
    size_t kept = 0; // where the next one kept goes: never past `next`
    size_t keptCount = 0;
    auto betweenLetters = [&](size_t i) {
        return i > 0 && hasClass(classes, bytes[i - 1], script) && hasClass(classes, bytes[i + 1], script);
    };
    bool inPassage = false;
    for (size_t i = 0; bytes[i] != 0; ++i) {
        // A bounding byte opens or closes a passage, as the conversion reads it, unless it joins a word.
        if (bounding != 0 && bytes[i] == bounding &&
            (inPassage || !classes.joins[bounding] || !betweenLetters(i)))
            inPassage = !inPassage;
        if (bytes[i] != kHeldPlace)
            continue;
        const size_t length = heldLength(held_[next]);
        const uint32_t character = heldCodePoint(held_ + next, length);
        if (character == kModifierApostrophe && !inPassage && betweenLetters(i)) {
            bytes[i] = apostrophe;
        } else {
            std::memmove(held_ + kept, held_ + next, length);
            kept += length;
            ++keptCount;
        }
        next += length;
    }
    heldSize_ = kept;
    heldCount_ = keptCount;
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

size_t putUtf8(uint32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}
