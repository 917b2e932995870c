// platform/host/memory_block.cpp: movable blocks of our own with the contract of the Windows ones.
//
// Every reallocation hands out a new handle, as a movable block may move, so code that keeps using
// the old handle is caught by the tests; sizes are rounded up the way a real heap reports them.
#include "platform/memory_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kLiveTag = 0x4b4c424d; // "MBLK"
constexpr size_t kGranule = 16;

struct Block {
    uint32_t tag;
    int locks;
    size_t size;
    unsigned char* bytes;
};

Block* blockOf(MemoryBlock handle) {
    Block* block = static_cast<Block*>(handle);
    return block && block->tag == kLiveTag ? block : nullptr;
}

size_t roundedSize(size_t bytes) { return (bytes + kGranule - 1) / kGranule * kGranule; }

} // namespace

MemoryBlock allocBlock(size_t bytes) {
    size_t size = roundedSize(bytes == 0 ? 1 : bytes);
    if (size < bytes)
        return nullptr;
    Block* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    unsigned char* storage = static_cast<unsigned char*>(std::malloc(size));
    if (!block || !storage) {
        std::free(block);
        std::free(storage);
        return nullptr;
    }
    *block = Block{kLiveTag, 0, size, storage};
    return block;
}

MemoryBlock reallocBlock(MemoryBlock handle, size_t bytes) {
    Block* old = blockOf(handle);
    size_t size = roundedSize(bytes == 0 ? 1 : bytes);
    if (!old || old->locks > 0 || size < bytes)
        return nullptr;
    Block* moved = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (!moved)
        return nullptr;
    unsigned char* storage = static_cast<unsigned char*>(std::realloc(old->bytes, size));
    if (!storage) {
        std::free(moved);
        return nullptr;
    }
    *moved = Block{kLiveTag, 0, size, storage};
    old->tag = 0;
    std::free(old);
    return moved;
}

size_t blockSize(MemoryBlock handle) {
    Block* block = blockOf(handle);
    return block ? block->size : 0;
}

void* lockBlock(MemoryBlock handle) {
    Block* block = blockOf(handle);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes;
}

void unlockBlock(MemoryBlock handle) {
    Block* block = blockOf(handle);
    if (block && block->locks > 0)
        --block->locks;
}

void freeBlock(MemoryBlock handle) {
    Block* block = blockOf(handle);
    if (!block)
        return;
    block->tag = 0;
    std::free(block->bytes);
    std::free(block);
}
