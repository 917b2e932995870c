// engine/utf16.h: UTF-16 text into the engine's bytes and back, every character kept.
#pragma once

#include "engine/alphabet.h"
#include "engine/unicode_bridge.h"

#include <cstddef>
#include <cstdint>

// The engine's text of `length` UTF-16 units, written straight into `text`, which this opens: a
// NUL-terminated block that the caller then owns, with `text` keeping the characters set aside. A
// surrogate pair is one character; a lone surrogate is set aside as it stands. Null when memory runs out.
// The engine's bytes are code page 1251, or with `alphabet` its codes.
MemoryBlock decodeUtf16(const uint16_t* units, size_t length, UnicodeToEngine& text,
                        const Alphabet* alphabet = nullptr);

// The number of UTF-16 units that `length` of the engine's bytes come back as, their held places
// paired with the characters of `text` (EngineToUnicode::pairsWith).
size_t utf16Length(size_t length, const UnicodeToEngine& text);

// Writes the UTF-16 form of `length` of the engine's bytes to `out` (utf16Length units), each held
// place as the next character of `characters`, which must have one for each.
void encodeUtf16(const unsigned char* bytes, size_t length, EngineToUnicode& characters, uint16_t* out,
                 const Alphabet* alphabet = nullptr);
