// engine/text_buffer.cpp: a growing byte buffer in a movable memory block.
#include "engine/text_buffer.h"

namespace {

constexpr uint32_t kMinimumGrowth = 1024;

// At least 1024 bytes, and half the capacity for a large text: Windows may copy a large block on
// every growth, and fixed steps would then make the cost grow with the square of the text's length.
uint32_t growthStep(uint32_t capacity) {
    return capacity / 2 > kMinimumGrowth ? capacity / 2 : kMinimumGrowth;
}

} // namespace

void TextBuffer::open(uint32_t initialSize) {
    handle = allocBlock(initialSize);
    data = handle ? static_cast<unsigned char*>(lockBlock(handle)) : nullptr;
    if (!data) {
        freeBlock(handle);
        handle = nullptr;
    }
    length = 0;
    capacity = 0;
    if (handle) {
        size_t size = blockSize(handle);
        capacity = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
    }
}

bool TextBuffer::appendAfterGrowing(unsigned char byte) {
    const uint32_t step = growthStep(capacity);
    if (!handle || capacity > UINT32_MAX - step)
        return false;
    unlockBlock(handle);
    MemoryBlock grown = reallocBlock(handle, capacity + step);
    unsigned char* bytes = grown ? static_cast<unsigned char*>(lockBlock(grown)) : nullptr;
    if (!bytes) {
        // The old block is still ours and unchanged (or, after a failed lock, the grown one is).
        if (grown)
            handle = grown;
        data = static_cast<unsigned char*>(lockBlock(handle));
        return false;
    }
    handle = grown;
    data = bytes;
    size_t size = blockSize(grown);
    capacity = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
    data[length++] = byte;
    return true;
}

bool TextBuffer::finish() {
    bool terminated = append(0);
    if (handle)
        unlockBlock(handle);
    data = nullptr;
    return terminated;
}

OutputSpan putGrowing(TextBuffer& buffer, unsigned char* at, const unsigned char* bytes, int32_t n) {
    buffer.length = static_cast<uint32_t>(at - buffer.data);
    if (!buffer.append(bytes, static_cast<size_t>(n)))
        return {nullptr, nullptr};
    return spanOf(buffer);
}
