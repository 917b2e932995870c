// lexicon/lexicon_format.cpp: the two checksums of the file format, as zlib defines them.
//
// Written out rather than linked from zlib: these are the only two of its functions we would use, and
// the Windows build would need a cross-built zlib for them.
#include "lexicon/lexicon_format.h"

#include "engine/prefix_filter.h"

#include <array>
#include <cstdint>
#include <cstring>

// x86 processors since the Pentium 4 sum 16 bytes in a few instructions. The 32-bit build targets older
// ones too, so it asks the processor before it takes that way.
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <emmintrin.h>
#define MORVANE_SSE2_CHECKSUM 1
#endif

namespace lexicon_format {

uint32_t crc32(const unsigned char* bytes, size_t length) {
    uint32_t c = kPrefixStart;
    for (size_t i = 0; i < length; ++i)
        c = crc32Step(c, bytes[i]);
    return ~c;
}

uint32_t adler32Portable(const unsigned char* bytes, size_t length) {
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

#if MORVANE_SSE2_CHECKSUM

namespace {

// Sixteen bytes at a time: their sum by one psadbw (in the low 32 bits of each half), their sum weighted
// 16, 15, ... 1 by their place by two pmaddwd; b gains 16 times a at each block's start, gathered in
// `starts` as the sums before each block. Runs of 4 KB keep every lane and the 64-bit total from
// overflowing.
__attribute__((target("sse2"))) uint32_t adler32Sse2(const unsigned char* bytes, size_t length) {
    constexpr uint32_t kBase = 65521;
    constexpr size_t kRunBlocks = 256;
    uint32_t a = 1;
    uint32_t b = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowWeights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i highWeights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    while (length >= 16) {
        size_t blocks = length / 16 < kRunBlocks ? length / 16 : kRunBlocks;
        length -= 16 * blocks;
        const uint64_t run = 16 * static_cast<uint64_t>(blocks);
        __m128i sums = zero;
        __m128i starts = zero;
        __m128i weighted = zero;
        for (; blocks > 0; --blocks, bytes += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            starts = _mm_add_epi32(starts, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(block, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(block, zero), lowWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(block, zero), highWeights));
        }
        // Through memory: a vector handed to a function needs SSE in the whole build.
        uint32_t lanes[3][4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[0]), sums);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[1]), starts);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[2]), weighted);
        uint64_t total[3];
        for (int k = 0; k < 3; ++k)
            total[k] = static_cast<uint64_t>(lanes[k][0]) + lanes[k][1] + lanes[k][2] + lanes[k][3];
        b = static_cast<uint32_t>((b + run * a + 16 * total[1] + total[2]) % kBase);
        a = static_cast<uint32_t>((a + total[0]) % kBase);
    }
    for (size_t i = 0; i < length; ++i) {
        a += bytes[i];
        b += a;
    }
    return b % kBase << 16 | a % kBase;
}

bool hasSse2() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx >> 26 & 1) != 0;
}

} // namespace

uint32_t adler32(const unsigned char* bytes, size_t length) {
    static const bool sse2 = hasSse2();
    return sse2 ? adler32Sse2(bytes, length) : adler32Portable(bytes, length);
}

#else

uint32_t adler32(const unsigned char* bytes, size_t length) { return adler32Portable(bytes, length); }

#endif

} // namespace lexicon_format
