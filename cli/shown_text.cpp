// cli/shown_text.cpp: names and messages in the output's encoding.
#include "cli/shown_text.h"

#include "engine/code_page.h"
#include "engine/utf8.h"

#include <cstdint>
#include <cstdio>

std::string shownText(const char* bytes, size_t length, bool cp1251, const Alphabet* alphabet) {
    if (cp1251)
        return std::string(bytes, length);
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const int32_t unicode = alphabet ? alphabet->characterOf(byte) : unicodeOfByte(byte);
        char utf8[4];
        out.append(utf8, putUtf8(unicode < 0 ? 0xFFFD : static_cast<uint32_t>(unicode), utf8));
    }
    return out;
}

std::string shownEscaped(const char* bytes, size_t length) {
    std::string out;
    for (size_t from = 0; from < length;) {
        size_t to = from;
        while (to < length && static_cast<unsigned char>(bytes[to]) >= 0x20 && bytes[to] != 0x7F)
            ++to;
        out += shownText(bytes + from, to - from, false);
        if (to < length) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[to]));
            out += escape;
        }
        from = to + 1;
    }
    return out;
}

std::string shownUtf8Escaped(const char* bytes, size_t length) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + length;
    while (p != end) {
        uint32_t codePoint = 0;
        const size_t sequence = utf8SequenceAt(p, end, codePoint);
        if (sequence == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            ++p;
        } else if (codePoint < 0x20 || codePoint == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(codePoint));
            out += escape;
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(p), sequence);
            p += sequence;
        }
    }
    return out;
}
