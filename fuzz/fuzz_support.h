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

// Runs once per process.
void initOnce();
