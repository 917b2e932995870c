// engine/utf8.h: UTF-8 text into the engine's bytes and back, every character kept, by table.
#pragma once

#include "engine/alphabet.h"
#include "engine/unicode_bridge.h"

#include <cstddef>
#include <cstdint>

// The length of the UTF-8 sequence at `p` (1 to 4) with its code point; 0 when it is invalid (as
// below) or does not end before `end`.
size_t utf8SequenceAt(const unsigned char* p, const unsigned char* end, uint32_t& codePoint);

// The engine's text of `size` bytes of UTF-8, written straight into `text`, which this opens: a
// NUL-terminated block that the caller then owns, with `text` keeping the characters set aside (a NUL
// of the text among them, so that none ends the block's text early). Null
// with `badOffset` set to the byte offset of the first invalid sequence (overlong forms, surrogates
// and code points past U+10FFFF are invalid), or to SIZE_MAX when memory ran out. The engine's bytes
// are code page 1251, or with `alphabet` its codes.
MemoryBlock decodeUtf8(const char* utf8, size_t size, UnicodeToEngine& text, size_t& badOffset,
                       const Alphabet* alphabet = nullptr);

// The room that encodeUtf8 may write for `length` of the engine's bytes.
constexpr size_t utf8Room(size_t length) { return 4 * length + 8; }

// Writes the UTF-8 form of `length` of the engine's bytes to `out` (utf8Room(length) bytes), each
// held place as the next character of `characters`, and returns how many bytes it wrote. The held
// places must have their characters: the caller asks `characters.pairsWith` first.
size_t encodeUtf8(const unsigned char* bytes, size_t length, EngineToUnicode& characters, char* out,
                  const Alphabet* alphabet = nullptr);

// The code page 1251 bytes of a short UTF-8 text such as an argument or a line: `length` bytes
// written to `out`, which has room for `size` bytes and the NUL that always follows them. A NUL in the
// text, which would end it early, counts as a character the code page lacks: NotInCodePage. After
// Invalid or NoMemory `length` is 0.
enum class ShortText { Converted, NotInCodePage, Invalid, NoMemory };
ShortText cp1251OfUtf8(const char* utf8, size_t size, char* out, size_t& length, size_t& badOffset);
