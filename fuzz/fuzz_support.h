// fuzz/fuzz_support.h: what both fuzz targets check on every conversion they make.
#pragma once

#include "engine/conversion_table.h"

#include <cstddef>
#include <string>

// Converts the text both ways with the table and checks what must always hold: the source keeps every
// byte, the output is terminated, the indexed rule scan gives exactly what the plain scan gives, and a
// table of every Cyrillic letter converts a text and rules of the letters А to я only as a table
// without them would. Aborts on a violation, so the fuzzer reports it.
void checkConversions(ConversionTable& table, const std::string& text);

// The text converted in the direction (CyrToLat or LatToCyr); aborts when the conversion fails or
// harms its source.
std::string convertForFuzz(ConversionTable& table, const std::string& text, int direction);

// For a table in UTF-8 and the same table with its letters beyond the code page let go
// (keepCodePageLetters): code page text, the bytes the first gave away held in their places, converts
// alike through both wherever the first writes in the code page, as --cp1251 and the clipboard's single
// bytes take it.
void checkCodePageText(ConversionTable& table, ConversionTable& codePageOnly, const std::string& text);

// A UTF-8 text through the Unicode conversion both ways: refused only where the table may move held
// places, and given out as valid UTF-8.
void checkUnicodeText(ConversionTable& table, const std::string& utf8);

// Runs once per process.
void initOnce();
