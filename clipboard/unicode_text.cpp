// clipboard/unicode_text.cpp: the UTF-16 block of the clipboard in and out of the engine's conversion;
// no Windows call, so it builds and is tested on both targets.
#include "clipboard/unicode_text.h"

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

} // namespace

bool convertUnicodeText(ConversionTable& table, MemoryBlock source, MemoryBlock* result, Direction direction,
                        UnicodeOutcome* why) {
    const UnicodeOutcome outcome = Convert(table, source, result, direction);
    if (why)
        *why = outcome;
    return outcome == UnicodeOutcome::Converted;
}
