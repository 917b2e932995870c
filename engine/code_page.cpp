// engine/code_page.cpp: the mapping of code page 1251 both ways, as tables made from one list.
#include "engine/code_page.h"

namespace {

// Bytes 0x80 to 0xBF; 0 where the code page leaves a byte unmapped. Bytes below are ASCII, bytes
// from 0xC0 are А to я in alphabet order. Every table below is made from this list.
constexpr uint16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
};

constexpr uint32_t kLowEnd = 0x800;       // the characters of one- and two-byte UTF-8
constexpr uint32_t kPunctuation = 0x2010; // dashes, quotes, the euro sign, numero, trade mark
constexpr uint32_t kPunctuationEnd = 0x2123;

struct Tables {
    uint16_t unicodeOf[256] = {};                                         // 0 for kHeldPlace
    unsigned char byteOfLow[kLowEnd] = {};                                // 0 where none, save U+0000
    unsigned char byteOfPunctuation[kPunctuationEnd - kPunctuation] = {}; // 0 where none

    constexpr Tables() {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const uint16_t unicode = byte < 0x80   ? static_cast<uint16_t>(byte)
                                     : byte < 0xC0 ? kHighHalf[byte - 0x80]
                                                   : static_cast<uint16_t>(0x0410 + (byte - 0xC0));
            unicodeOf[byte] = unicode;
            if (unicode < kLowEnd)
                byteOfLow[unicode] = static_cast<unsigned char>(byte);
            else if (unicode >= kPunctuation && unicode < kPunctuationEnd)
                byteOfPunctuation[unicode - kPunctuation] = static_cast<unsigned char>(byte);
        }
        byteOfLow[0] = 0; // kHeldPlace's 0 would have landed here
    }
};

constexpr Tables kTables;

} // namespace

int32_t unicodeOfByte(unsigned char byte) { return byte == kHeldPlace ? -1 : kTables.unicodeOf[byte]; }

int32_t byteOfUnicode(uint32_t codePoint) {
    const unsigned char byte = codePoint < kLowEnd ? kTables.byteOfLow[codePoint]
                               : codePoint >= kPunctuation && codePoint < kPunctuationEnd
                                   ? kTables.byteOfPunctuation[codePoint - kPunctuation]
                                   : 0;
    return byte != 0 || codePoint == 0 ? byte : -1;
}
