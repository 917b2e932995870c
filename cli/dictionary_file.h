// cli/dictionary_file.h: --dictionary, a MORVANE.LEX lexicon or a word list, told by its first bytes.
#pragma once

#include "cli/cli_error.h"
#include "cli/word_list.h"
#include "lexicon/lexicon.h"

#include <string>

// Loads the file at `path` into `lexicon` or `words`, whichever it is, and returns that one; null with
// `failure` set when it is unusable. A word list is read as code page 1251 bytes with `cp1251`, its
// words compared in any case of the table's `letters`, and in UTF-8 in the codes of a table's own
// `alphabet` when it has one.
Dictionary* loadDictionary(const std::string& path, bool cp1251, const CharClassTable& letters,
                           WordList& words, Lexicon& lexicon, Failure& failure,
                           const Alphabet* alphabet = nullptr);
