// engine/prefix_filter.h: the beginnings of a dictionary's words, for the search for a spelling to prune by.
//
// A word's candidates grow with the product of the alternatives along it, and almost all of them are no
// word: most go wrong in their first few letters. A dictionary that knows the beginnings of its words (each
// word's first letter, first two letters, ... up to the whole word) gives the search this filter, and the
// search follows a path only while the letters it has written so far are such a beginning. So it asks about
// few candidates and makes few matches, and it asks about every candidate the dictionary could accept, in
// the same order: it chooses exactly what a search of every candidate chooses.
//
// The set is held as a filter, not as the beginnings themselves: it answers "maybe" for every beginning of
// a word and for a few others (a few in a hundred at the builder's size), never "no" for a beginning. A
// damaged or crafted filter can only make the search ask more candidates or miss words, within the same
// bounds on the work for a word.
//
// The letters are folded by the dictionary's table `fold` and hashed as CRC-32 (zlib's) one byte at a time
// as the path grows: the state starts at kPrefixStart and the hash is the state's complement, so a beginning
// costs two table look-ups a byte and one group of the filter, whatever its length. With m = mixed(hash),
// a beginning sets two bits of group (m >> 12) & (groups - 1), groups of 8 bytes: m & 63 and (m >> 6) & 63
// (bit n of a group is bit n & 7 of its byte n >> 3).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr uint32_t kPrefixStart = 0xFFFFFFFFu;
// At most 2^20 groups: the bits of m above the two bit numbers.
constexpr uint32_t kMostPrefixGroups = 1u << 20;

constexpr std::array<uint32_t, 256> crc32Table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kCrc32Table = crc32Table();

// The state after one more byte.
inline uint32_t crc32Step(uint32_t state, unsigned char byte) {
    return kCrc32Table[(state ^ byte) & 0xFF] ^ state >> 8;
}

// Murmur3's finaliser: every bit of the hash moves every bit of the group and bit numbers.
inline uint32_t mixedPrefixHash(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    return h ^ h >> 16;
}

struct PrefixFilter {
    const unsigned char* groups; // 8 bytes each
    uint32_t mask;               // groups - 1, the groups a power of two
    const unsigned char* fold;   // 256 bytes: a byte as the dictionary compares it

    uint32_t after(uint32_t state, const unsigned char* bytes, int32_t length) const {
        for (int32_t i = 0; i < length; ++i)
            state = crc32Step(state, fold[bytes[i]]);
        return state;
    }
    // Whether some word may begin with the letters whose state this is.
    bool mayBegin(uint32_t state) const {
        const uint32_t m = mixedPrefixHash(~state);
        const unsigned char* group = groups + 8 * static_cast<size_t>(m >> 12 & mask);
        const uint32_t first = m & 63;
        const uint32_t second = m >> 6 & 63;
        return (group[first >> 3] >> (first & 7) & group[second >> 3] >> (second & 7) & 1) != 0;
    }
};
