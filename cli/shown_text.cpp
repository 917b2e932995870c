// cli/shown_text.cpp: names and messages in the output's encoding.
#include "cli/shown_text.h"

#include "engine/code_page.h"
#include "engine/utf8.h"

#include <cstdint>

std::string shownText(const char* bytes, size_t length, bool cp1251) {
    if (cp1251)
        return std::string(bytes, length);
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const int32_t unicode = unicodeOfByte(static_cast<unsigned char>(bytes[i]));
        char utf8[4];
        out.append(utf8, putUtf8(unicode < 0 ? 0xFFFD : static_cast<uint32_t>(unicode), utf8));
    }
    return out;
}
