// platform/host/fault_injection.cpp: counts the heap's and the memory blocks' allocations and fails the
// ones a test has chosen, in the test programs only.
//
// The test programs are linked with ld's --wrap for each service below (platform/CMakeLists.txt), so
// every call to the service from another file reaches the wrapper here, which calls the plain service
// through its __real_ name. The names are the services' mangled ones; a name that does not match the
// link options fails the link.
#include "platform/fault_injection.h"

#include "platform/heap.h"
#include "platform/memory_block.h"

void* realHeapAlloc(size_t bytes) __asm__("__real__Z9heapAllocm");
void* realHeapResize(void* memory, size_t bytes) __asm__("__real__Z10heapResizePvm");
void realHeapFree(void* memory) __asm__("__real__Z8heapFreePv");
MemoryBlock realAllocBlock(size_t bytes) __asm__("__real__Z10allocBlockm");
MemoryBlock realReallocBlock(MemoryBlock block, size_t bytes) __asm__("__real__Z12reallocBlockPvm");
void realFreeBlock(MemoryBlock block) __asm__("__real__Z9freeBlockPv");

void* countedHeapAlloc(size_t bytes) __asm__("__wrap__Z9heapAllocm");
void* countedHeapResize(void* memory, size_t bytes) __asm__("__wrap__Z10heapResizePvm");
void countedHeapFree(void* memory) __asm__("__wrap__Z8heapFreePv");
MemoryBlock countedAllocBlock(size_t bytes) __asm__("__wrap__Z10allocBlockm");
MemoryBlock countedReallocBlock(MemoryBlock block, size_t bytes) __asm__("__wrap__Z12reallocBlockPvm");
void countedFreeBlock(MemoryBlock block) __asm__("__wrap__Z9freeBlockPv");

namespace {
Allocations failingKind = Allocations::Any;
int successesBeforeFailure = -1; // -1: nothing is armed
int failuresLeft = 0;
size_t inUse = 0;

// True when the allocation of this kind that is being made now must fail.
bool injectedFailure(Allocations kind) {
    if (successesBeforeFailure < 0 || (failingKind != Allocations::Any && failingKind != kind))
        return false;
    if (successesBeforeFailure > 0) {
        --successesBeforeFailure;
        return false;
    }
    if (--failuresLeft == 0)
        successesBeforeFailure = -1;
    return true;
}
} // namespace

bool faultInjectionSupported() { return true; }

void failAllocations(Allocations kind, int skip, int count) {
    failingKind = kind;
    successesBeforeFailure = skip < 0 ? 0 : skip;
    failuresLeft = count < 1 ? 1 : count;
}

void stopFailingAllocations() {
    successesBeforeFailure = -1;
    failuresLeft = 0;
}

size_t allocationsInUse() { return inUse; }

void* countedHeapAlloc(size_t bytes) {
    if (injectedFailure(Allocations::Heap))
        return nullptr;
    void* memory = realHeapAlloc(bytes);
    if (memory)
        ++inUse;
    return memory;
}

void* countedHeapResize(void* memory, size_t bytes) {
    if (!memory)
        return countedHeapAlloc(bytes);
    if (injectedFailure(Allocations::Heap))
        return nullptr;
    return realHeapResize(memory, bytes);
}

void countedHeapFree(void* memory) {
    if (memory)
        --inUse;
    realHeapFree(memory);
}

MemoryBlock countedAllocBlock(size_t bytes) {
    if (injectedFailure(Allocations::MemoryBlocks))
        return nullptr;
    MemoryBlock block = realAllocBlock(bytes);
    if (block)
        ++inUse;
    return block;
}

MemoryBlock countedReallocBlock(MemoryBlock block, size_t bytes) {
    // A handle that is no live block fails by itself, without using up an armed failure.
    if (blockSize(block) > 0 && injectedFailure(Allocations::MemoryBlocks))
        return nullptr;
    return realReallocBlock(block, bytes);
}

void countedFreeBlock(MemoryBlock block) {
    if (blockSize(block) > 0) // a live block: freeing anything else does nothing
        --inUse;
    realFreeBlock(block);
}
