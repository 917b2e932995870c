// tests/unit/cp1251.cpp: the one place in the tests that knows how text is encoded, through the
// program's own codec.
#include "engine/code_page.h"
#include "engine/utf8.h"
#include "test_support.h"

#include <stdexcept>

std::string cp1251(const std::string& utf8Text) {
    std::string bytes(utf8Text.size() + 1, '\0');
    size_t length = 0;
    size_t bad = 0;
    if (cp1251OfUtf8(utf8Text.data(), utf8Text.size(), &bytes[0], length, bad) != ShortText::Converted)
        throw std::invalid_argument("not UTF-8 in code page 1251: " + utf8Text);
    bytes.resize(length);
    return bytes;
}

std::string utf8(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        char character[4];
        const int32_t c = unicodeOfByte(byte);
        if (c < 0)
            text += "\\x98";
        else
            text.append(character, putUtf8(static_cast<uint32_t>(c), character));
    }
    return text;
}
