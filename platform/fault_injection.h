// platform/fault_injection.h: lets tests make allocations fail on purpose, where the platform allows it.
//
// Only the test programs have it (the library platform_test_hooks). The host build supports it; on
// Windows the real services run and these calls do nothing, so tests that need a failure skip themselves
// there.
#pragma once

#include <cstddef>

enum class Allocations { Heap, MemoryBlocks, Any };

// True when failAllocations takes effect.
bool faultInjectionSupported();

// Of the allocations (and reallocations) of the given kind from now on, the one after `skip`
// successful ones fails, and so do the `count - 1` after it.
void failAllocations(Allocations kind, int skip, int count = 1);

// Every allocation succeeds again, as far as memory lasts.
void stopFailingAllocations();

// Heap allocations and memory blocks in use, for leak checks; 0 where it is not tracked.
size_t allocationsInUse();
