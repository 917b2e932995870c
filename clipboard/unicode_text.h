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
