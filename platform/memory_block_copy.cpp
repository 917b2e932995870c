// platform/memory_block_copy.cpp: what the memory blocks offer on top of the platform's own.
#include "platform/memory_block.h"

#include <cstring>

MemoryBlock copyBlock(MemoryBlock source) {
    const size_t size = blockSize(source);
    MemoryBlock copy = source ? allocBlock(size) : nullptr;
    const void* from = copy ? lockBlock(source) : nullptr;
    void* to = from ? lockBlock(copy) : nullptr;
    if (to) {
        std::memcpy(to, from, size);
        unlockBlock(copy);
    }
    if (from)
        unlockBlock(source);
    if (!to) {
        freeBlock(copy);
        return nullptr;
    }
    return copy;
}

MemoryBlock blockWithBytes(const void* bytes, size_t length) {
    MemoryBlock block = allocBlock(length + 1);
    void* data = block ? lockBlock(block) : nullptr;
    if (!data) {
        freeBlock(block);
        return nullptr;
    }
    std::memcpy(data, bytes, length);
    static_cast<char*>(data)[length] = 0;
    unlockBlock(block);
    return block;
}
