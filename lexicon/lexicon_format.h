// lexicon/lexicon_format.h: the layout of MORVANE.LEX, our Bulgarian word list with word frequencies.
//
// lexicon/make_lexicon.py writes it at build time; lexicon/lexicon.cpp reads it. All numbers are
// unsigned 32-bit little-endian.
//
//   offset 0   8 bytes   magic "MORVLEX" and the format's version as one byte, '1' here
//          8   words     how many words the file holds
//         12   buckets   how many hash buckets; a power of two, at least 1
//         16   textSize  the bytes of the word records
//         20   checksum  Adler-32 of every byte after the header (bucket table and records)
//         24   flags     bit 0: the words carry counted frequencies; the other bits are 0
//         28   0         reserved
//         32   (buckets + 1) numbers: where each bucket's records start in the records, the last one
//              equal to textSize; never decreasing
//        ...   textSize bytes of records, bucket after bucket. A record is one byte of length (1 to
//              255), one byte of frequency class, then the word's bytes.
//
// Words are code page 1251, folded to lower case by the program's own case mapping (A-Z and А-Я plus
// 32), each once. A word lies in bucket CRC-32(word) & (buckets - 1), CRC-32 being zlib's.
// The frequency class is 0 for a word of the word list that was never counted, else
// 1 + floor(16 * log2(count)), at most 255: classes compare as the counts do, 16 steps to a doubling.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexicon_format {

constexpr char kMagic[7] = {'M', 'O', 'R', 'V', 'L', 'E', 'X'};
constexpr unsigned char kVersion = '1';
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kFlagFrequencies = 1;
constexpr int32_t kLongestWord = 255;
constexpr int32_t kHighestClass = 255;

// The bucket hash, as zlib computes its CRC-32.
uint32_t crc32(const unsigned char* bytes, size_t length);
// The file's checksum, as zlib computes Adler-32.
uint32_t adler32(const unsigned char* bytes, size_t length);

inline uint32_t readNumber(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace lexicon_format
