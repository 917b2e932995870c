// engine/utf16.cpp: the UTF-16 codec of the engine's text, by the code page's tables.
#include "engine/utf16.h"

namespace {

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

MemoryBlock decodeUtf16(const uint16_t* units, size_t length, UnicodeToEngine& text,
                        const Alphabet* alphabet) {
    unsigned char* const start = text.open(length);
    if (!start)
        return nullptr;
    unsigned char* out = start;
    for (size_t i = 0; i < length; ++i) {
        uint32_t codePoint = units[i];
        if (isHighSurrogate(codePoint) && i + 1 < length && isLowSurrogate(units[i + 1]))
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00);
        const unsigned char byte = alphabet ? alphabet->codeOf(codePoint) : engineByteOf(codePoint);
        if (alphabet && alphabet->gaveAway(byte))
            text.sawCodeBeyondCodePage();
        if (byte == kHeldPlace && !text.hold(codePoint))
            return nullptr;
        *out++ = byte;
    }
    return text.finish(static_cast<size_t>(out - start));
}

// Every byte is one unit, but a held character past U+FFFF, whose UTF-8 form has four bytes, is two.
size_t utf16Length(size_t length, const UnicodeToEngine& text) {
    size_t units = length;
    for (size_t i = 0; i < text.heldSize(); i += heldLength(text.held()[i]))
        units += heldLength(text.held()[i]) == 4 ? 1 : 0;
    return units;
}

void encodeUtf16(const unsigned char* bytes, size_t length, EngineToUnicode& characters, uint16_t* out,
                 const Alphabet* alphabet) {
    for (size_t i = 0; i < length; ++i) {
        // Every byte but a held place is a character of the code page or the alphabet, all of which lie
        // below U+10000.
        const uint32_t character = bytes[i] == kHeldPlace ? characters.nextHeld()
                                   : alphabet             ? characterOfCode(*alphabet, bytes[i])
                                                          : static_cast<uint32_t>(unicodeOfByte(bytes[i]));
        if (character > 0xFFFF) {
            *out++ = static_cast<uint16_t>(0xD800 + ((character - 0x10000) >> 10));
            *out++ = static_cast<uint16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<uint16_t>(character);
        }
    }
}
