// clipboard/unicode_text.h: the clipboard's UTF-16 text through the engine's Unicode conversion.
#pragma once

#include "engine/conversion_table.h"
#include "engine/unicode_conversion.h"
#include "platform/memory_block.h"

// Converts the NUL-terminated UTF-16 text in `source` (left as it was). True with `result` set to a new
// block of NUL-terminated UTF-16, owned by the caller. Surrogate pairs are one character; a lone
// surrogate passes through as it stands. False with `result` untouched when memory runs out, when the
// text does not end inside its block, or when the table writes or moves the byte that holds a place;
// `why`, when given, then tells which (InvalidText for the text without its end).
bool convertUnicodeText(ConversionTable& table, MemoryBlock source, MemoryBlock* result, Direction direction,
                        UnicodeOutcome* why = nullptr);

// The same for the NUL-terminated code page 1251 text in `source`: each byte its character (0x98,
// which has none, U+0098), converted as Unicode, `result` UTF-16. For a table that writes letters
// beyond the code page, whose result single bytes cannot hold.
bool convertCodePageTextAsUnicode(ConversionTable& table, MemoryBlock source, MemoryBlock* result,
                                  Direction direction, UnicodeOutcome* why = nullptr);
