// platform/heap_array.h: growing an array on the program's heap, the one way every owner of one does it.
//
// The owner keeps the pointer and its count of slots; they grow together or not at all. The elements
// are moved as bytes, so they must be plain data.
#pragma once

#include "platform/heap.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

// How a full array grows: by half again and at least by the step, so that a long array is not copied
// at every step; or by the step alone, where the count of slots is seen from outside.
enum class Growth { ByHalf, BySteps };

// The count of slots that holds `needed` elements when `slots` do not; 0 when it cannot be expressed
// as a Count or in bytes.
template <typename T, typename Count>
size_t grownSlots(Count slots, size_t needed, size_t step, Growth growth) {
    static_assert(std::is_trivially_copyable<T>::value, "the elements move as bytes");
    constexpr auto countMax = static_cast<uintmax_t>(std::numeric_limits<Count>::max());
    constexpr size_t bytesMax = std::numeric_limits<size_t>::max() / sizeof(T);
    const size_t most = countMax < bytesMax ? static_cast<size_t>(countMax) : bytesMax;
    const auto now = static_cast<size_t>(slots);
    if (step == 0 || needed > most || now > most)
        return 0;
    if (growth == Growth::BySteps) {
        const size_t steps = (needed - now + step - 1) / step;
        return steps > (most - now) / step ? 0 : now + steps * step;
    }
    const size_t by = now / 2 > step ? now / 2 : step;
    const size_t grown = by > most - now ? most : now + by;
    return grown > needed ? grown : needed;
}

// Makes room for at least `needed` elements in `items`, which has `slots` of them now (null for none),
// keeping the elements. False when the memory cannot be had; `items` and `slots` are then unchanged.
template <typename T, typename Count>
bool growArray(T*& items, Count& slots, size_t needed, size_t step, Growth growth = Growth::ByHalf) {
    if (needed <= static_cast<size_t>(slots))
        return true;
    const size_t count = grownSlots<T>(slots, needed, step, growth);
    if (count == 0)
        return false;
    void* grown = heapResize(items, sizeof(T) * count);
    if (!grown)
        return false;
    items = static_cast<T*>(grown);
    slots = static_cast<Count>(count);
    return true;
}
