// platform/win32/heap.cpp: the C runtime's heap.
#include "platform/heap.h"

#include <cstdlib>

// A failure releases the reserve, for whoever tells of it.
void* heapAlloc(size_t bytes) {
    void* memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (!memory)
        releaseHeapReserve();
    return memory;
}

void* heapResize(void* memory, size_t bytes) {
    void* grown = std::realloc(memory, bytes == 0 ? 1 : bytes);
    if (!grown)
        releaseHeapReserve();
    return grown;
}

void heapFree(void* memory) { std::free(memory); }
