// engine/utf8.cpp: a strict UTF-8 decoder that takes ASCII and the two-byte block in one lookup, and
// an encoder that writes each byte from a table of encodings.
#include "engine/utf8.h"

#include <cstring>

namespace {

// The UTF-8 form of a byte's character and its length, laid out so that one store of four bytes writes
// it (the byte after it is written over next).
struct Encoding {
    unsigned char bytes[3];
    unsigned char length; // 0 for kHeldPlace, whose character is the next one set aside
};

// Made once, at the first use, from the code page's own tables.
struct Tables {
    // What two bytes in a row start with, for the characters most text is made of: the engine's byte
    // and how many of the two bytes it takes (1 for ASCII, 2 for the two-byte block) above it; 0
    // where the careful decoder decides: NUL, longer or invalid sequences, characters set aside.
    // Indexed by the first byte plus 256 times the second.
    uint16_t pairs[1 << 16];
    Encoding encodings[256];

    // Only the pairs that start a character of one or two bytes are worked out: an ASCII byte's entry is
    // the same whatever follows it.
    Tables() {
        std::memset(pairs, 0, sizeof pairs);
        for (uint32_t lead = 0; lead < 0x80; ++lead) {
            const unsigned char byte = engineByteOf(lead);
            // A control byte may be a letter's code in a table's own alphabet: the careful decoder
            // asks the alphabet. Text hardly ever holds one.
            const bool control = lead < 0x20 && !(lead >= 9 && lead <= 13);
            const auto entry = static_cast<uint16_t>(byte != kHeldPlace && !control ? byte | 1u << 8 : 0);
            for (uint32_t next = 0; next < 256; ++next)
                pairs[lead | next << 8] = entry;
        }
        for (uint32_t lead = 0xC2; lead <= 0xDF; ++lead)
            for (uint32_t next = 0x80; next <= 0xBF; ++next) {
                const unsigned char byte = engineByteOf(((lead & 0x1F) << 6) | (next & 0x3F));
                pairs[lead | next << 8] = static_cast<uint16_t>(byte != kHeldPlace ? byte | 2u << 8 : 0);
            }
        for (uint32_t byte = 0; byte < 256; ++byte) {
            const int32_t unicode = unicodeOfByte(static_cast<unsigned char>(byte));
            char utf8[4] = {};
            const size_t length = unicode < 0 ? 0 : putUtf8(static_cast<uint32_t>(unicode), utf8);
            encodings[byte] = {{static_cast<unsigned char>(utf8[0]), static_cast<unsigned char>(utf8[1]),
                                static_cast<unsigned char>(utf8[2])},
                               static_cast<unsigned char>(length)};
        }
    }
};

const Tables& tables() {
    static const Tables made;
    return made;
}

uint32_t pairAt(const unsigned char* p) { return p[0] | static_cast<uint32_t>(p[1]) << 8; }

// Whether eight bytes are ASCII without a NUL, or with `kOwnLetters` without a byte below 0x20: a
// control byte may be a letter's code in a table's own alphabet (a blank then takes the round's steps).
template <bool kOwnLetters>
bool plainAscii(uint64_t eight) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    return ((eight | (eight - (kOwnLetters ? 0x20 : 1) * kOnes)) & 0x80 * kOnes) == 0;
}

// Decodes into `out`, which has room for `size` bytes; the characters set aside go to `text`.
// The length written, or SIZE_MAX with `badOffset` set. With `kOwnLetters`, for an `alphabet` that gives
// control bytes only, whose other characters are their code page bytes, the characters the quick steps
// leave are its codes.
template <bool kOwnLetters>
size_t decodeInto(const char* utf8, size_t size, unsigned char* out, UnicodeToEngine& text, size_t& badOffset,
                  const Alphabet* alphabet) {
    const uint16_t* pairs = tables().pairs;
    unsigned char* const start = out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const auto* const end = p + size;
    // One character of ASCII or the two-byte block, written at out[k]: its table entry. Any other
    // character has the entry 0, which leaves `p` where it is, so every later step stops there too.
    auto step = [&](size_t k) {
        const size_t entry = pairs[pairAt(p)]; // of the pointer's width, which spares a widening a step
        out[k] = static_cast<unsigned char>(entry);
        p += entry >> 8;
        return entry;
    };
    auto quick = [&]() {
        if (step(0) == 0)
            return false;
        ++out;
        return true;
    };
    while (p != end) {
        // Eight characters a round, unchecked, while no round can read past the end: when the last
        // step found its character, so did every one before it. Otherwise the round is taken again
        // step by step up to the character that stopped it.
        while (end - p >= 16) {
            // Eight bytes of ASCII without a NUL are their own engine bytes.
            uint64_t eight;
            std::memcpy(&eight, p, 8);
            if (*p < 0x80 && plainAscii<kOwnLetters>(eight)) {
                std::memcpy(out, &eight, 8);
                out += 8;
                p += 8;
                continue;
            }
            const unsigned char* const round = p;
            step(0), step(1), step(2), step(3), step(4), step(5), step(6);
            if (step(7) != 0) {
                out += 8;
                continue;
            }
            p = round;
            while (quick()) {
            }
            break;
        }
        if (p == end)
            break;
        if (end - p >= 2 && quick())
            continue;
        uint32_t codePoint = 0;
        const size_t length = utf8SequenceAt(p, end, codePoint);
        if (length == 0) {
            badOffset = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(utf8));
            return SIZE_MAX;
        }
        const unsigned char byte = kOwnLetters ? alphabet->codeOf(codePoint) : engineByteOf(codePoint);
        if (kOwnLetters && alphabet->gaveAway(byte))
            text.sawCodeBeyondCodePage();
        if (byte == kHeldPlace && !text.hold(codePoint)) {
            badOffset = SIZE_MAX;
            return SIZE_MAX;
        }
        *out++ = byte;
        p += length;
    }
    return static_cast<size_t>(out - start);
}

// The same for a table of its own letters: each character its code in the alphabet.
size_t decodeInAlphabet(const char* utf8, size_t size, unsigned char* out, UnicodeToEngine& text,
                        size_t& badOffset, const Alphabet& alphabet) {
    unsigned char* const start = out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const auto* const end = p + size;
    while (p != end) {
        uint32_t codePoint = 0;
        const size_t length = utf8SequenceAt(p, end, codePoint);
        if (length == 0) {
            badOffset = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(utf8));
            return SIZE_MAX;
        }
        const unsigned char code = alphabet.codeOf(codePoint);
        if (alphabet.gaveAway(code))
            text.sawCodeBeyondCodePage();
        if (code == kHeldPlace && !text.hold(codePoint)) {
            badOffset = SIZE_MAX;
            return SIZE_MAX;
        }
        *out++ = code;
        p += length;
    }
    return static_cast<size_t>(out - start);
}

} // namespace

// Not inlined: its loads would be hoisted into the quick loop.
[[gnu::noinline]] size_t utf8SequenceAt(const unsigned char* p, const unsigned char* end,
                                        uint32_t& codePoint) {
    const unsigned char lead = p[0];
    const size_t length = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || length > static_cast<size_t>(end - p))
        return 0;
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (p[k] & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

MemoryBlock decodeUtf8(const char* utf8, size_t size, UnicodeToEngine& text, size_t& badOffset,
                       const Alphabet* alphabet) {
    unsigned char* room = text.open(size);
    if (!room) {
        badOffset = SIZE_MAX;
        return nullptr;
    }
    const size_t length = !alphabet ? decodeInto<false>(utf8, size, room, text, badOffset, nullptr)
                          : alphabet->givesControlBytesOnly()
                              ? decodeInto<true>(utf8, size, room, text, badOffset, alphabet)
                              : decodeInAlphabet(utf8, size, room, text, badOffset, *alphabet);
    return length == SIZE_MAX ? nullptr : text.finish(length);
}

namespace {

// By the code page's table of encodings; with `kOwnLetters`, for an `alphabet` that gives control bytes
// only, a control byte is its character there.
template <bool kOwnLetters>
size_t encodeQuickly(const unsigned char* bytes, size_t length, EngineToUnicode& characters, char* out,
                     const Alphabet* alphabet) {
    const Encoding* encodings = tables().encodings;
    char* const start = out;
    auto one = [&](unsigned char byte) {
        if (kOwnLetters && byte < 0x20 && alphabet->gaveAway(byte)) {
            out += putUtf8(characterOfCode(*alphabet, byte), out);
            return;
        }
        const Encoding& encoding = encodings[byte];
        const size_t n = encoding.length;
        if (n == 0) {
            out += characters.putNextHeld(out);
            return;
        }
        std::memcpy(out, &encoding, 4); // within utf8Room: no character takes more than three
        out += n;
    };
    const unsigned char* const end = bytes + length;
    for (; end - bytes >= 8; bytes += 8) {
        uint64_t eight;
        std::memcpy(&eight, bytes, 8);
        // ASCII, as it stands; with an alphabet, a round with a byte below 0x20 is taken byte by byte.
        constexpr uint64_t kHigh = 0x8080808080808080u;
        if ((kOwnLetters ? (eight | (eight - 0x2020202020202020u)) & kHigh : eight & kHigh) == 0) {
            std::memcpy(out, &eight, 8);
            out += 8;
        } else {
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k)
                one(bytes[k]);
        }
    }
    for (; bytes != end; ++bytes)
        one(*bytes);
    return static_cast<size_t>(out - start);
}

} // namespace

size_t encodeUtf8(const unsigned char* bytes, size_t length, EngineToUnicode& characters, char* out,
                  const Alphabet* alphabet) {
    if (!alphabet)
        return encodeQuickly<false>(bytes, length, characters, out, nullptr);
    if (alphabet->givesControlBytesOnly())
        return encodeQuickly<true>(bytes, length, characters, out, alphabet);
    char* const start = out;
    for (size_t i = 0; i < length; ++i)
        out += bytes[i] == kHeldPlace ? characters.putNextHeld(out)
                                      : putUtf8(characterOfCode(*alphabet, bytes[i]), out);
    return static_cast<size_t>(out - start);
}

ShortText cp1251OfUtf8(const char* utf8, size_t size, char* out, size_t& length, size_t& badOffset) {
    UnicodeToEngine text; // only for the characters set aside
    const size_t decoded =
        decodeInto<false>(utf8, size, reinterpret_cast<unsigned char*>(out), text, badOffset, nullptr);
    length = decoded == SIZE_MAX ? 0 : decoded;
    out[length] = 0;
    if (decoded == SIZE_MAX)
        return badOffset == SIZE_MAX ? ShortText::NoMemory : ShortText::Invalid;
    return text.heldCount() == 0 ? ShortText::Converted : ShortText::NotInCodePage;
}
