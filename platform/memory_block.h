// platform/memory_block.h: movable memory blocks that can later be handed to the clipboard.
//
// On Windows a MemoryBlock is the global memory handle itself, allocated movable and shareable,
// so a finished text goes to the clipboard without a copy. Elsewhere it is a block of our own
// that keeps the same contract.
#pragma once

#include <cstddef>

using MemoryBlock = void*;

// A new block of at least `bytes` bytes; null when it cannot be had.
MemoryBlock allocBlock(size_t bytes);

// Resizes an unlocked block to at least `bytes` bytes, keeping its bytes. The block may move:
// the result is the block to use from then on. Null on failure, and the old block is then unchanged.
MemoryBlock reallocBlock(MemoryBlock block, size_t bytes);

// The usable size in bytes, which may exceed what was asked for; 0 for a null block.
size_t blockSize(MemoryBlock block);

// A pointer to the block's bytes, valid until the matching unlockBlock; null on failure.
void* lockBlock(MemoryBlock block);
void unlockBlock(MemoryBlock block);

// Frees a block that nobody else owns; a null block is ignored.
void freeBlock(MemoryBlock block);

// A new block with a byte copy of the whole of `source` (null yields null); null when it cannot be had.
MemoryBlock copyBlock(MemoryBlock source);

// A new block holding `length` bytes from `bytes` and a NUL after them; null when it cannot be had.
MemoryBlock blockWithBytes(const void* bytes, size_t length);
