// engine/code_page_text.cpp: the bytes code page text holds in their places, through the conversion.
#include "engine/code_page_text.h"

#include "engine/unicode_conversion.h"
#include "platform/heap.h"

#include <cstring>

namespace {

bool toHold(const Alphabet* alphabet, unsigned char byte) {
    return byte == 0 || byte == kHeldPlace || (alphabet && alphabet->gaveAway(byte));
}

} // namespace

bool holdsBytesToHold(const ConversionTable& table, const unsigned char* bytes, size_t length) {
    const Alphabet* alphabet = table.alphabet();
    if (!alphabet || alphabet->beyondCodePage() == 0)
        return std::memchr(bytes, 0, length) != nullptr;
    // One search for all of them, which a NUL ends too: a table gives few bytes away.
    char given[256];
    size_t count = 0;
    for (int byte = 1; byte < 256; ++byte)
        if (alphabet->gaveAway(static_cast<unsigned char>(byte)))
            given[count++] = static_cast<char>(byte);
    given[count] = 0;
    return std::strcspn(reinterpret_cast<const char*>(bytes), given) < length;
}

CodePageOutcome convertCodePageText(ConversionTable& table, Direction direction, const unsigned char* bytes,
                                    size_t length, MemoryBlock* result, size_t* resultLength) {
    const Alphabet* alphabet = table.alphabet();
    size_t heldCount = 0;
    for (size_t i = 0; i < length; ++i)
        heldCount += toHold(alphabet, bytes[i]) ? 1 : 0;
    if (heldCount > 0 && mayMoveHeldPlaces(table, direction))
        return CodePageOutcome::HeldPlaceMoved;
    // The byte each held place stands for, in order.
    auto* held = static_cast<unsigned char*>(heapAlloc(heldCount + 1));
    MemoryBlock source = held ? allocBlock(length + 1) : nullptr;
    auto* text = static_cast<unsigned char*>(source ? lockBlock(source) : nullptr);
    if (!text) {
        freeBlock(source);
        heapFree(held);
        return CodePageOutcome::NoMemory;
    }
    size_t next = 0;
    for (size_t i = 0; i < length; ++i) {
        const bool hold = toHold(alphabet, bytes[i]);
        if (hold)
            held[next++] = bytes[i];
        text[i] = hold ? kHeldPlace : bytes[i];
    }
    text[length] = 0;
    unlockBlock(source);
    MemoryBlock converted = nullptr;
    const bool done = table.convertText(source, &converted, direction);
    freeBlock(source);
    auto* out = static_cast<unsigned char*>(done ? lockBlock(converted) : nullptr);
    if (!out) {
        freeBlock(converted);
        heapFree(held);
        return CodePageOutcome::NoMemory;
    }
    const size_t outLength = std::strlen(reinterpret_cast<const char*>(out));
    size_t places = 0;
    for (size_t i = 0; i < outLength; ++i)
        places += out[i] == kHeldPlace ? 1 : 0;
    const bool paired = places == heldCount;
    next = 0;
    for (size_t i = 0; paired && i < outLength; ++i)
        if (out[i] == kHeldPlace)
            out[i] = held[next++];
    unlockBlock(converted);
    heapFree(held);
    if (!paired) {
        freeBlock(converted);
        return CodePageOutcome::HeldPlaceMoved;
    }
    *result = converted;
    *resultLength = outLength;
    return CodePageOutcome::Converted;
}

CodePageOutcome convertCodePageBlock(ConversionTable& table, Direction direction, MemoryBlock source,
                                     MemoryBlock* result) {
    const auto* bytes = static_cast<const unsigned char*>(lockBlock(source));
    if (!bytes)
        return CodePageOutcome::NoMemory;
    const size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
    if (!table.alphabet() || !holdsBytesToHold(table, bytes, length)) {
        unlockBlock(source);
        return table.convertText(source, result, direction) ? CodePageOutcome::Converted
                                                            : CodePageOutcome::NoMemory;
    }
    size_t resultLength = 0;
    const CodePageOutcome outcome =
        convertCodePageText(table, direction, bytes, length, result, &resultLength);
    unlockBlock(source);
    return outcome;
}
