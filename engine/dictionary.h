// engine/dictionary.h: the speller that the Latin-to-Cyrillic conversion may ask, as its caller installs it.
//
// The engine knows no window and no library: the tool window installs one that reads its check box
// and looks for the speller's product; the command-line converter one backed by a word list.
#pragma once

#include <cstdint>

class Dictionary {
public:
    // Asked once for every Latin word: whether its spelling is to be chosen by the dictionary.
    virtual bool inForce() = 0;
    // Whether the speller accepts the Cyrillic candidate spelling (in the case the rules wrote it).
    virtual bool accepts(const unsigned char* word, int32_t length) = 0;

protected:
    ~Dictionary() = default;
};

// With none installed (the default) every Latin word goes through the plain rule scan.
void installDictionary(Dictionary* dictionary);
// The installed one; null when there is none.
Dictionary* installedDictionary();
