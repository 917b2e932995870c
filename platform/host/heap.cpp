// platform/host/heap.cpp: the C heap.
#include "platform/heap.h"

#include <cstdlib>

void* heapAlloc(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void* heapResize(void* memory, size_t bytes) {
    if (!memory)
        return heapAlloc(bytes);
    return std::realloc(memory, bytes == 0 ? 1 : bytes);
}

void heapFree(void* memory) { std::free(memory); }
