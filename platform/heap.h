// platform/heap.h: the program's heap, for rule lists, names and other small owned objects.
//
// One door for every heap allocation below the tool window, so that tests can make any of them fail.
#pragma once

#include <cstddef>

// At least `bytes` bytes; null when they cannot be had.
void* heapAlloc(size_t bytes);

// Resizes an allocation (null allocates afresh), keeping its bytes; null on failure, the old one then
// unchanged.
void* heapResize(void* memory, size_t bytes);

// A null pointer is ignored.
void heapFree(void* memory);

// Some heap held back for the moment memory runs out: taken at the program's start, released by the
// first allocation that fails (a `new` that fails then throws std::bad_alloc), so that whatever tells of
// the shortage (a message box, the exception itself, whose making needs the heap) still finds room.
// Small blocks beside it are given back, a round at each failed `new`, for the exception alone. Taken
// again, as far as memory allows, once the shortage has been told.
void keepHeapReserve();
void releaseHeapReserve();

// A heap copy of a NUL-terminated text; null when it cannot be had.
char* heapCopyText(const char* text);
