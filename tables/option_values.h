// tables/option_values.h: the values of a table's options that take a word or a number, read alike by
// the loader and by the check.
#pragma once

#include <cstdint>

// MixedCase=Pieces: whether a word of mixed case is cased rule by rule. `known` tells whether the value
// is one the reader knows: Pieces in any case, or none.
bool mixedCaseByPieces(const char* value, bool* known = nullptr);

// UnusualSpelling=N (or N%), 1 to 100: a spelling that the table would not write as the word was typed
// ranks as if its word were N% as common. The cost in frequency classes (16 to a doubling); 0 for 100,
// for none, and for a value the reader does not know, which `known` tells.
int32_t unusualSpellingCost(const char* value, bool* known = nullptr);
