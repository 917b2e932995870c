// tables/table_loader.h: fills one table, its letters, rules and bounding character, from the table file.
#pragma once

#include "engine/conversion_table.h"
#include "platform/profile.h"
#include "tables/section_index.h"

#include <cstdio>

// Fills the table from its sections of the table file, each the first section of its header as if
// looked for from the first line of `stream` (read from `sections` when it is not null, which then holds
// the stream's lines). Its "Options" section, read through the profile reader (on `profile`, or when that
// is null on `path`), gives the letters first (Encoding=UTF-8: the table's lines are UTF-8 and its letters
// are its own, engine/alphabet.h; else CyrillicLetters=All: every Cyrillic letter of the code page; else
// only the 64 letters А to я) and then the bounding character; the rule lines of "Common",
// "Cyr2Lat" and "Lat2Cyr" come in between, compared in those letters, and the rules are sorted last. Sections
// that are missing add nothing.
void LoadTable(FILE* stream, const SectionIndex* sections, const ProfileSnapshot* profile, const char* path,
               const char* name, ConversionTable& table);
