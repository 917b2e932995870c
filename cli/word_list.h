// cli/word_list.h: a speller for the command line, backed by a plain word list (one word per line).
#pragma once

#include "engine/dictionary.h"

#include <cstdint>
#include <string>
#include <vector>

class WordList : public Dictionary {
public:
    // Reads the list, UTF-8 or code page 1251 bytes. Words that code page 1251 cannot hold are left
    // out. False with `error` set when the file cannot be read or is not valid UTF-8.
    bool load(const std::string& path, bool cp1251, std::string& error);

    bool inForce() override { return true; }
    // Letters compare without regard to case; a word of both scripts is never a word.
    bool accepts(const unsigned char* word, int32_t length) override;

private:
    std::string words_;             // folded words, each ended by a line feed
    std::vector<uint32_t> offsets_; // where each word starts, in byte order of the words
};
