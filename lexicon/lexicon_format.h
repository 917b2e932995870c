// lexicon/lexicon_format.h: the layout of MORVANE.LEX, our Bulgarian word list with word frequencies.
//
// lexicon/make_lexicon.py writes it at build time; lexicon/lexicon.cpp reads it. All numbers are
// unsigned 32-bit little-endian.
//
//   offset 0   8 bytes   magic "MORVLEX" and the format's version as one byte, '4' here
//          8   words     how many words the file holds
//         12   buckets   how many hash buckets; a power of two, at least 1
//         16   textSize  the bytes of the word records
//         20   checksum  Adler-32 of every byte after the header (bucket table and records)
//         24   flags     bit 0: the words carry counted frequencies; the other bits are 0
//         28   groups    the groups of the prefix filter: 0 for none, else a power of two up to 2^20
//         32   (buckets + 1) numbers: where each bucket's records start in the records, the last one
//              equal to textSize; never decreasing
//        ...   the filter: filterBlocks(buckets) blocks of 64 bytes
//        ...   the prefix filter: groups groups of 8 bytes (engine/prefix_filter.h), which holds every
//              beginning of every word (its first letter, its first two, ... the whole word), folded; the
//              search for a spelling follows only the candidates that begin so. Versions 1 to 3 had none
//              (the field was 0)
//        ...   textSize bytes of records, bucket after bucket. A record is one byte of length (1 to
//              255), one byte of frequency class, one byte of marks, then the word's bytes. Marks: bit 0
//              set when the word lists hold the word only with a capital first letter (a name: Варна);
//              the other bits are 0.
//
// Words are code page 1251, folded to lower case, each once: A-Z and А-Я plus 32, and every other
// Cyrillic letter of the code page to its small form (Ё ё, Є є, І і, Ї ї, Ґ ґ, Ў ў, Ј ј, Ѕ ѕ, Ђ ђ, Ѓ ѓ,
// Љ љ, Њ њ, Ќ ќ, Ћ ћ, Џ џ), as a table that reads every Cyrillic letter folds them. Version 1 folded
// A-Z and А-Я only; versions 1 and 2 had no marks. With h = CRC-32(word), zlib's, a word lies in bucket h &
// (buckets - 1), and sets two bits of the filter: with f = h * 0x9E3779B1 (mod 2^32), in block (f >> 18) &
// (filterBlocks - 1) the bits f & 511 and (f >> 9) & 511 (bit n of a block is bit n & 7 of its byte n >> 3).
// A word whose two bits are not both set is not in the file, so most misses end in the filter, in one cache
// line. The frequency class is 0 for a word of the word list that was never counted, else 1 + floor(16 *
// log2(count)), at most 255: classes compare as the counts do, 16 steps to a doubling.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexicon_format {

constexpr char kMagic[7] = {'M', 'O', 'R', 'V', 'L', 'E', 'X'};
constexpr unsigned char kVersion = '4';
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kFlagFrequencies = 1;
constexpr unsigned char kMarkCapitalised = 1;
constexpr uint32_t kRecordHeader = 3; // length, class, marks
constexpr int32_t kLongestWord = 255;

// The most words one bucket may hold: every look-up walks one bucket, so a file that crowds its words
// into a few is refused rather than searched. The builder spreads the words over more buckets until
// none holds more (a few words a bucket is usual).
constexpr uint32_t kMostInBucket = 64;

// Blocks of the filter: one for every 32 buckets (16 bits a bucket, 8 or so a word), a power of two from
// 1 to 16384.
inline uint32_t filterBlocks(uint32_t buckets) {
    const uint32_t blocks = buckets / 32;
    return blocks < 1 ? 1 : blocks > 16384 ? 16384 : blocks;
}
constexpr size_t kFilterBlockBytes = 64;
constexpr size_t kPrefixGroupBytes = 8;

// Whether the filter has both bits of a word of hash h.
inline bool filterHas(const unsigned char* filter, uint32_t blocks, uint32_t h) {
    const uint32_t f = h * 0x9E3779B1u;
    const unsigned char* block = filter + kFilterBlockBytes * ((f >> 18) & (blocks - 1));
    const uint32_t first = f & 511;
    const uint32_t second = (f >> 9) & 511;
    return (block[first >> 3] >> (first & 7) & 1) != 0 && (block[second >> 3] >> (second & 7) & 1) != 0;
}

// The bucket hash, as zlib computes its CRC-32.
uint32_t crc32(const unsigned char* bytes, size_t length);
// The file's checksum, as zlib computes Adler-32: sixteen bytes at a time where the processor can.
uint32_t adler32(const unsigned char* bytes, size_t length);
// The same without the processor's vector instructions, eight bytes at a time: what a processor without
// them gets.
uint32_t adler32Portable(const unsigned char* bytes, size_t length);

inline uint32_t readNumber(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace lexicon_format
