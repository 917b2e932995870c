// standin/lexicon.cpp: reads and checks the stand-in's "vokab.lex"; a word is found by binary search.
#include "standin/lexicon.h"

#include <cstdio>
#include <cstring>

namespace {
const char HEADER[] = "VOKAB STAND-IN LEXICON 1\n";

// Its own reader, not platform/whole_file.h: the stand-in takes none of the program's code, as the
// sibling's library would not.
bool readFile(const char* path, std::string* bytes) {
    std::string filePath = path;
    for (char& c : filePath)
        if (c == '\\')
            c = '/'; // Windows takes either; the host only this one
    std::FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file)
        return false;
    bool done = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes->resize(static_cast<size_t>(size));
            done = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
        }
    }
    std::fclose(file);
    return done;
}

// Compares `length` bytes at `a` with `bLength` bytes at `b`, as unsigned bytes, the shorter first on a tie.
int compareWords(const char* a, size_t aLength, const char* b, size_t bLength) {
    const int bytes = std::memcmp(a, b, aLength < bLength ? aLength : bLength);
    if (bytes != 0)
        return bytes;
    return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}
} // namespace

bool Lexicon::load(const char* path) {
    text.clear();
    count = 0;
    std::string bytes;
    const size_t headerLength = sizeof HEADER - 1;
    if (!readFile(path, &bytes) || bytes.compare(0, headerLength, HEADER) != 0)
        return false;
    if (bytes.size() > headerLength && bytes.back() != '\n')
        return false;
    // One pass that every later search relies on: every word non-empty, each above the one before.
    size_t words = 0;
    size_t previous = 0;
    size_t previousLength = 0;
    for (size_t start = headerLength; start < bytes.size();) {
        const size_t stop = bytes.find('\n', start);
        const size_t length = stop - start;
        if (length == 0 ||
            (words > 0 && compareWords(&bytes[previous], previousLength, &bytes[start], length) >= 0))
            return false;
        previous = start;
        previousLength = length;
        ++words;
        start = stop + 1;
    }
    text.swap(bytes);
    first = headerLength;
    count = words;
    return true;
}

bool Lexicon::contains(const unsigned char* word, size_t length) const {
    std::string folded(length, '\0');
    for (size_t i = 0; i < length; ++i)
        folded[i] = static_cast<char>(foldByte(word[i]));
    // Both ends are always the start of a line; the middle is moved back to the start of its line.
    size_t low = first;
    size_t high = count == 0 ? first : text.size();
    while (low < high) {
        size_t start = low + (high - low) / 2;
        while (start > low && text[start - 1] != '\n')
            --start;
        const size_t stop = text.find('\n', start);
        const int order = compareWords(&text[start], stop - start, folded.data(), folded.size());
        if (order == 0)
            return true;
        if (order < 0)
            low = stop + 1;
        else
            high = start;
    }
    return false;
}
