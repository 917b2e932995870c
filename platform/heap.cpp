// platform/heap.cpp: what the heap offers on top of the platform's own allocation.
#include "platform/heap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kReserveBytes = 1 << 20;
void* reserve = nullptr;

// The exception that a failed `new` throws is allocated too. When that fails as well, the runtime falls
// back on a pool of its own behind a lock whose first use needs the heap (MinGW's threads), fails again,
// and dies of it. So small blocks are held for the exceptions alone, and each throw gives a round of
// them back. One of every size up to 512 bytes: the heap serves a small allocation from blocks of its
// own size, so a block of another size would not do.
constexpr int kExceptionRounds = 8;
constexpr size_t kExceptionSizeStep = 8;
constexpr int kExceptionSizes = 64;
void* exceptionBlocks[kExceptionRounds][kExceptionSizes] = {};
int exceptionRoundsHeld = 0;

[[noreturn]] void onNewFailure() {
    releaseHeapReserve();
    if (exceptionRoundsHeld > 0) {
        void** round = exceptionBlocks[--exceptionRoundsHeld];
        for (int i = 0; i < kExceptionSizes; ++i) {
            std::free(round[i]);
            round[i] = nullptr;
        }
    }
    throw std::bad_alloc();
}

bool takeExceptionRound() {
    void** round = exceptionBlocks[exceptionRoundsHeld];
    for (int i = 0; i < kExceptionSizes; ++i)
        if (!(round[i] = std::malloc(kExceptionSizeStep * static_cast<size_t>(i + 1)))) {
            while (i > 0) {
                std::free(round[--i]);
                round[i] = nullptr;
            }
            return false;
        }
    ++exceptionRoundsHeld;
    return true;
}

} // namespace

// The C library's own allocations: the reserve is no allocation of the program's, for the leak counts.
void keepHeapReserve() {
    std::set_new_handler(onNewFailure);
    while (exceptionRoundsHeld < kExceptionRounds && takeExceptionRound()) {
    }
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
