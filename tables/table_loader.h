// tables/table_loader.h: fills one table from its sections of the table file.
#pragma once

#include "engine/conversion_table.h"

#include <cstdio>

// Adds the rule lines of the table's "Common", "Cyr2Lat" and "Lat2Cyr" sections, each looked for from
// the first line of `stream` (only the first section of a header counts), takes the bounding character
// from its "Options" section through the profile reader on `path`, then sorts the rules. Sections that
// are missing add nothing.
void LoadTable(FILE* stream, const char* path, const char* name, ConversionTable& table);
