// lexicon/lexicon_format.cpp: the two checksums of the file format, as zlib defines them.
//
// Written out rather than linked from zlib: these are the only two of its functions we would use, and
// the Windows build would need a cross-built zlib for them.
#include "lexicon/lexicon_format.h"

#include "engine/prefix_filter.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace lexicon_format {

uint32_t crc32(const unsigned char* bytes, size_t length) {
    uint32_t c = kPrefixStart;
    for (size_t i = 0; i < length; ++i)
        c = crc32Step(c, bytes[i]);
    return ~c;
}

uint32_t adler32(const unsigned char* bytes, size_t length) {
    constexpr uint32_t kBase = 65521;
    // The most bytes, in whole groups of 8, before the sums can overflow 32 bits.
    constexpr size_t kRun = 5552 / 8 * 8;
    uint32_t a = 1;
    uint32_t b = 0;
    // Eight bytes at a time: b gains 8 times a at each group's start, and the group's bytes weighted
    // 8, 7, ... 1 by their place; a gains their sum. The loads of a long lexicon are most of this.
    while (length >= 8) {
        size_t run = length < kRun ? length / 8 * 8 : kRun;
        length -= run;
        uint32_t starts = 0;
        uint32_t weighted = 0;
        for (; run > 0; run -= 8, bytes += 8) {
            starts += a;
#if SIZE_MAX > 0xFFFFFFFFu
            // In 16-bit lanes: each pair of bytes summed, then the lanes summed or weighted by one
            // multiplication whose top lane gathers them (no lane below carries into it).
            constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
            constexpr uint64_t kOnes = 0x0001000100010001ull;
            constexpr uint64_t kPairWeights = 1 | 3ull << 16 | 5ull << 32 | 7ull << 48;
            uint64_t group;
            std::memcpy(&group, bytes, 8);
            const uint64_t evens = group & kLowBytes;
            const uint64_t pairs = evens + (group >> 8 & kLowBytes);
            a += static_cast<uint32_t>(pairs * kOnes >> 48);
            weighted += static_cast<uint32_t>(pairs * kPairWeights >> 48) +
                        static_cast<uint32_t>(evens * kOnes >> 48);
#else
            // A 32-bit build multiplies 64-bit numbers slowly: byte by byte.
            weighted += 8u * bytes[0] + 7u * bytes[1] + 6u * bytes[2] + 5u * bytes[3] + 4u * bytes[4] +
                        3u * bytes[5] + 2u * bytes[6] + bytes[7];
            a += 0u + bytes[0] + bytes[1] + bytes[2] + bytes[3] + bytes[4] + bytes[5] + bytes[6] + bytes[7];
#endif
        }
        b += 8 * starts + weighted; // may wrap: the true sum fits in 32 bits, as for a byte at a time
        a %= kBase;
        b %= kBase;
    }
    for (size_t i = 0; i < length; ++i) {
        a += bytes[i];
        b += a;
    }
    return b % kBase << 16 | a % kBase;
}

} // namespace lexicon_format
