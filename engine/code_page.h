// engine/code_page.h: code page 1251 and Unicode, one character at a time, by table.
#pragma once

#include <cstdint>

// The byte that no character maps to in code page 1251. A text on its way through the engine holds
// the place of each character the code page lacks with it (engine/unicode_bridge.h).
constexpr unsigned char kHeldPlace = 0x98;

// The character of a byte; -1 for kHeldPlace.
int32_t unicodeOfByte(unsigned char byte);

// The byte of a character; -1 when code page 1251 cannot hold it.
int32_t byteOfUnicode(uint32_t codePoint);
