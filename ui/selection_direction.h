// ui/selection_direction.h: which way the convert hot key turns a selection, told by its letters.
#pragma once

#include "engine/conversion_table.h"

#include <cstddef>
#include <cstdint>

// More Cyrillic letters than Latin ones: Cyrillic to Latin; otherwise Latin to Cyrillic. False when the
// text holds no letter at all; it is then left as it is. Letters are those `table` reads texts with.
bool directionOfText(const ConversionTable& table, const unsigned char* text, size_t length,
                     Direction* direction);

// The same for UTF-16 text: a character is a letter where the table reads it as one, so a table in
// UTF-8 counts its letters beyond the code page (č, ǆ) and no other character the page lacks.
bool directionOfUnicodeText(const ConversionTable& table, const uint16_t* units, size_t length,
                            Direction* direction);
