// platform/heap.cpp: what the heap offers on top of the platform's own allocation.
#include "platform/heap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kReserveBytes = 1 << 20;
void* reserve = nullptr;

[[noreturn]] void onNewFailure() {
    releaseHeapReserve();
    throw std::bad_alloc();
}

} // namespace

// The C library's own allocation: the reserve is no allocation of the program's, for the leak counts.
void keepHeapReserve() {
    std::set_new_handler(onNewFailure);
    if (!reserve)
        reserve = std::malloc(kReserveBytes);
}

void releaseHeapReserve() {
    std::free(reserve);
    reserve = nullptr;
}

char* heapCopyText(const char* text) {
    size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(heapAlloc(bytes));
    if (copy)
        std::memcpy(copy, text, bytes);
    return copy;
}
