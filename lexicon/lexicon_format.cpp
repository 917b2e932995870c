// lexicon/lexicon_format.cpp: the two checksums of the file format, as zlib defines them.
//
// Written out rather than linked from zlib: these are the only two of its functions we would use, and
// the Windows build would need a cross-built zlib for them.
#include "lexicon/lexicon_format.h"

#include <array>

namespace lexicon_format {

namespace {

constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = crcTable();

} // namespace

uint32_t crc32(const unsigned char* bytes, size_t length) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const unsigned char* bytes, size_t length) {
    constexpr uint32_t kBase = 65521;
    constexpr size_t kRun = 5552; // the most bytes before the sums can overflow 32 bits
    uint32_t a = 1;
    uint32_t b = 0;
    while (length > 0) {
        const size_t run = length < kRun ? length : kRun;
        for (size_t i = 0; i < run; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kBase;
        b %= kBase;
        bytes += run;
        length -= run;
    }
    return b << 16 | a;
}

} // namespace lexicon_format
