// Growing an array on the heap: the counts it grows to, the bounds it refuses, and a growth that fails.
#include "platform/fault_injection.h"
#include "platform/heap_array.h"
#include "test_support.h"

#include <cstdint>
#include <limits>

TEST(HeapArray, GrowsByHalfAtLeastByTheStepOrByTheStepAlone) {
    struct Case {
        size_t slots, needed, step;
        Growth growth;
        size_t grown;
    };
    const Case cases[] = {
        {0, 1, 64, Growth::ByHalf, 64},         {64, 65, 64, Growth::ByHalf, 128},
        {1000, 1001, 64, Growth::ByHalf, 1500}, {100, 5000, 64, Growth::ByHalf, 5000},
        {0, 1, 10, Growth::BySteps, 10},        {10, 11, 10, Growth::BySteps, 20},
        {10, 25, 10, Growth::BySteps, 30},      {1000, 1001, 256, Growth::BySteps, 1256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grownSlots<int>(c.slots, c.needed, c.step, c.growth), c.grown)
            << c.slots << " for " << c.needed << " by " << c.step;
    }
}

TEST(HeapArray, ACountOrSizeThatCannotBeExpressedIsRefused) {
    constexpr size_t most = std::numeric_limits<size_t>::max();
    struct Big {
        char bytes[4096];
    };
    // Past the Count, past the bytes of size_t, and a step that would pass the Count.
    EXPECT_EQ(grownSlots<char>(int32_t{0}, size_t{INT32_MAX} + 1, 10, Growth::ByHalf), 0u);
    EXPECT_EQ(grownSlots<Big>(size_t{0}, most / 4096 + 1, 10, Growth::ByHalf), 0u);
    EXPECT_EQ(grownSlots<char>(int32_t{INT32_MAX - 5}, size_t{INT32_MAX}, 10, Growth::BySteps), 0u);
    // By half near the top ends at the top.
    EXPECT_EQ(grownSlots<char>(int32_t{INT32_MAX - 5}, size_t{INT32_MAX - 4}, 10, Growth::ByHalf),
              size_t{INT32_MAX});

    int32_t* items = nullptr;
    int32_t slots = 0;
    EXPECT_FALSE(growArray(items, slots, size_t{INT32_MAX} + 1, 64));
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(slots, 0);
}

TEST(HeapArray, KeepsTheElementsAndLeavesAllAsItWasWhenGrowthFails) {
    int32_t* items = nullptr;
    size_t slots = 0;
    ASSERT_TRUE(growArray(items, slots, 3, 4));
    ASSERT_EQ(slots, 4u);
    for (int32_t i = 0; i < 4; ++i)
        items[i] = 10 * i;
    EXPECT_TRUE(growArray(items, slots, 4, 4)) << "room enough: nothing to do";
    EXPECT_EQ(slots, 4u);
    ASSERT_TRUE(growArray(items, slots, 100, 4));
    EXPECT_EQ(slots, 100u);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(items[i], 10 * i);
    if (faultInjectionSupported()) {
        FaultInjectionGuard guard;
        int32_t* before = items;
        failAllocations(Allocations::Heap, 0);
        EXPECT_FALSE(growArray(items, slots, 101, 4));
        EXPECT_EQ(items, before);
        EXPECT_EQ(slots, 100u);
        EXPECT_EQ(items[3], 30);
    }
    heapFree(items);
}
