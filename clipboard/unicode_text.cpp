// clipboard/unicode_text.cpp: the UTF-16 block of the clipboard in and out of the engine's conversion;
// no Windows call, so it builds and is tested on both targets.
#include "clipboard/unicode_text.h"

#include "engine/code_page.h"

#include <cstdint>

namespace {

UnicodeOutcome Convert(ConversionTable& table, MemoryBlock source, MemoryBlock* result, Direction direction) {
    const auto* units = static_cast<const uint16_t*>(lockBlock(source));
    if (!units)
        return UnicodeOutcome::NoMemory;
    const size_t capacity = blockSize(source) / sizeof(uint16_t);
    size_t length = 0;
    while (length < capacity && units[length] != 0)
        ++length;
    UnicodeConversion conversion(table, direction);
    // A text must end inside its block: one that does not is refused rather than read past its end.
    UnicodeOutcome outcome =
        length < capacity ? conversion.takeUtf16(units, length) : UnicodeOutcome::InvalidText;
    unlockBlock(source);
    if (outcome == UnicodeOutcome::Converted)
        outcome = conversion.convert();
    if (outcome != UnicodeOutcome::Converted)
        return outcome;
    MemoryBlock block = conversion.utf16Block();
    if (!block)
        return UnicodeOutcome::NoMemory;
    *result = block;
    return UnicodeOutcome::Converted;
}

// The UTF-16 form of the code page text in `source`, NUL-terminated; null when memory runs out or the
// text does not end inside its block.
MemoryBlock Utf16OfCodePage(MemoryBlock source) {
    const auto* bytes = static_cast<const unsigned char*>(lockBlock(source));
    if (!bytes)
        return nullptr;
    const size_t capacity = blockSize(source);
    size_t length = 0;
    while (length < capacity && bytes[length] != 0)
        ++length;
    MemoryBlock block = length < capacity ? allocBlock((length + 1) * sizeof(uint16_t)) : nullptr;
    auto* units = static_cast<uint16_t*>(block ? lockBlock(block) : nullptr);
    if (units) {
        for (size_t i = 0; i < length; ++i) {
            const int32_t character = unicodeOfByte(bytes[i]);
            units[i] = static_cast<uint16_t>(character < 0 ? bytes[i] : character);
        }
        units[length] = 0;
        unlockBlock(block);
    } else {
        freeBlock(block);
        block = nullptr;
    }
    unlockBlock(source);
    return block;
}

} // namespace

bool convertCodePageTextAsUnicode(ConversionTable& table, MemoryBlock source, MemoryBlock* result,
                                  Direction direction, UnicodeOutcome* why) {
    MemoryBlock units = Utf16OfCodePage(source);
    const UnicodeOutcome outcome =
        units ? Convert(table, units, result, direction) : UnicodeOutcome::NoMemory;
    freeBlock(units);
    if (why)
        *why = outcome;
    return outcome == UnicodeOutcome::Converted;
}

bool convertUnicodeText(ConversionTable& table, MemoryBlock source, MemoryBlock* result, Direction direction,
                        UnicodeOutcome* why) {
    const UnicodeOutcome outcome = Convert(table, source, result, direction);
    if (why)
        *why = outcome;
    return outcome == UnicodeOutcome::Converted;
}
