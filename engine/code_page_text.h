// engine/code_page_text.h: code page 1251 text through a table of either kind.
//
// A table of the code page reads the text's bytes as they are. A table in UTF-8 reads them too, since
// its code of each character of the code page is that character's byte, but for the bytes it gave to
// characters beyond the page (engine/alphabet.h): in code page text such a byte is its own character,
// so it holds its place as kHeldPlace, as a NUL does, and comes back as it was. Such text holds none
// of the table's characters beyond the page, so their rules never match it; a direction whose rules
// write none of them (writesInCodePage, engine/unicode_conversion.h) gives code page text back.
#pragma once

#include "engine/conversion_table.h"
#include "engine/unicode_conversion.h" // writesInCodePage

#include <cstddef>

// Whether `length` bytes of code page text, a NUL after them, hold a byte that would not convert as it
// stands: a NUL, or a byte the table's alphabet gave away. Text without one converts as it stands.
bool holdsBytesToHold(const ConversionTable& table, const unsigned char* bytes, size_t length);

enum class CodePageOutcome {
    Converted,
    NoMemory,
    HeldPlaceMoved, // the table writes the held place or brackets with it: nothing can be given back
};

// Converts `length` bytes of code page text, NULs among them, each NUL, kHeldPlace and byte given away
// held in its place: `*result` is then a new block, the caller's, with the `*resultLength` bytes of
// the converted text (NULs among them) and a NUL after them. The direction must write in the code page.
CodePageOutcome convertCodePageText(ConversionTable& table, Direction direction, const unsigned char* bytes,
                                    size_t length, MemoryBlock* result, size_t* resultLength);

// The same for the NUL-terminated text of a block, the clipboard's single-byte text: a text with no
// byte to hold converts straight from the block.
CodePageOutcome convertCodePageBlock(ConversionTable& table, Direction direction, MemoryBlock source,
                                     MemoryBlock* result);
