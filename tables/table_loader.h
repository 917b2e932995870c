// tables/table_loader.h: fills one table from its sections of the table file.
#pragma once

#include "engine/conversion_table.h"
#include "platform/profile.h"
#include "tables/section_index.h"

#include <cstdio>

// Adds the rule lines of the table's "Common", "Cyr2Lat" and "Lat2Cyr" sections, each the first section
// of its header as if looked for from the first line of `stream` (read from `sections` when it is not
// null, which then holds the stream's lines), takes the bounding character from its "Options" section through
// the profile reader (on `profile`, or when that is null on `path`), then sorts the rules. Sections that are
// missing add nothing.
void LoadTable(FILE* stream, const SectionIndex* sections, const ProfileSnapshot* profile, const char* path,
               const char* name, ConversionTable& table);
