// clipboard/unicode_text.cpp: UTF-16 straight into the engine's block and the result back, by the
// code page's tables; no Windows call, so it builds and is tested on both targets.
#include "clipboard/unicode_text.h"

#include "engine/unicode_bridge.h"

#include <cstdint>
#include <cstring>

namespace {

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The engine's text for `length` UTF-16 units; null when memory runs out.
MemoryBlock EngineTextOf(const uint16_t* units, size_t length, UnicodeToEngine& text) {
    unsigned char* const start = text.open(length);
    if (!start)
        return nullptr;
    unsigned char* out = start;
    for (size_t i = 0; i < length; ++i) {
        uint32_t codePoint = units[i];
        if (isHighSurrogate(codePoint) && i + 1 < length && isLowSurrogate(units[i + 1]))
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00);
        const unsigned char byte = engineByteOf(codePoint);
        if (byte == kHeldPlace && !text.hold(codePoint))
            return nullptr;
        *out++ = byte;
    }
    return text.finish(static_cast<size_t>(out - start));
}

// The number of UTF-16 units the converted bytes come back as; -1 when a held place has no character.
int64_t UnitsOf(const unsigned char* bytes, size_t length, EngineToUnicode characters) {
    int64_t units = 0;
    for (size_t i = 0; i < length; ++i) {
        // A held place with no character left comes back as -1.
        const int64_t character = characters.characterOf(bytes[i]);
        if (character < 0 || character > 0x10FFFF)
            return -1;
        units += character > 0xFFFF ? 2 : 1;
    }
    return characters.complete() ? units : -1;
}

void PutUnits(const unsigned char* bytes, size_t length, EngineToUnicode characters, uint16_t* out) {
    for (size_t i = 0; i < length; ++i) {
        const auto character = static_cast<uint32_t>(characters.characterOf(bytes[i]));
        if (character > 0xFFFF) {
            *out++ = static_cast<uint16_t>(0xD800 + ((character - 0x10000) >> 10));
            *out++ = static_cast<uint16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<uint16_t>(character);
        }
    }
    *out = 0;
}

// The UTF-16 block of the converted bytes, each held place given its character back; null on failure.
MemoryBlock UnicodeBlockOf(MemoryBlock converted, const UnicodeToEngine& text) {
    const auto* bytes = static_cast<const unsigned char*>(lockBlock(converted));
    if (!bytes)
        return nullptr;
    const size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
    const EngineToUnicode characters(text);
    const int64_t units = UnitsOf(bytes, length, characters);
    MemoryBlock block =
        units >= 0 ? allocBlock((static_cast<size_t>(units) + 1) * sizeof(uint16_t)) : nullptr;
    void* out = block ? lockBlock(block) : nullptr;
    if (out) {
        PutUnits(bytes, length, characters, static_cast<uint16_t*>(out));
        unlockBlock(block);
    } else {
        freeBlock(block);
        block = nullptr;
    }
    unlockBlock(converted);
    return block;
}

} // namespace

bool convertUnicodeText(ConversionTable& table, MemoryBlock source, MemoryBlock* result,
                        Direction direction) {
    const auto* units = static_cast<const uint16_t*>(lockBlock(source));
    if (!units)
        return false;
    const size_t capacity = blockSize(source) / sizeof(uint16_t);
    size_t length = 0;
    while (length < capacity && units[length] != 0)
        ++length;
    UnicodeToEngine text;
    // A text must end inside its block: one that does not is refused rather than read past its end.
    MemoryBlock engineText = length < capacity ? EngineTextOf(units, length, text) : nullptr;
    unlockBlock(source);
    if (!engineText)
        return false;
    text.readApostrophesInWords(engineText, *table.classes, direction == CyrToLat ? CC_CYRILLIC : CC_LATIN);
    MemoryBlock converted = nullptr;
    const bool done = table.convertText(engineText, &converted, direction);
    freeBlock(engineText);
    if (!done)
        return false;
    MemoryBlock block = UnicodeBlockOf(converted, text);
    freeBlock(converted);
    if (!block)
        return false;
    *result = block;
    return true;
}
