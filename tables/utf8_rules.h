// tables/utf8_rules.h: the rule texts of a table in UTF-8 (Encoding=UTF-8), in its alphabet's codes.
#pragma once

#include "engine/alphabet.h"

#include <cstddef>

// Adds every character of the NUL-terminated UTF-8 text to the alphabet. False when the text is not
// valid UTF-8 (nothing is added then) or a character found no code (the others are added).
bool addCharactersOf(Alphabet& alphabet, const char* utf8);

// The text in the alphabet's codes, NUL-terminated, into `out` of `size` bytes (a code is never
// longer than its character, so the text's own size will do). False, with `out` empty, when the text
// is not valid UTF-8 or holds a character the alphabet has no code for.
bool codesOf(const Alphabet& alphabet, const char* utf8, char* out, size_t size);

// Why the loader leaves out a rule line of a table in UTF-8 with these two texts, as a sentence for the
// table check; null when it reads it.
const char* utf8RuleProblem(const Alphabet& alphabet, const char* first, const char* second);
