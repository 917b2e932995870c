// cli/word_list.cpp: the word list as one folded text and a sorted index into it.
#include "cli/word_list.h"

#include "cli/utf8.h"
#include "engine/char_classes.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

std::string_view wordAt(const std::string& words, uint32_t offset) {
    const size_t end = words.find('\n', offset);
    return std::string_view(words).substr(offset, end - offset);
}

// One line's word in folded code page 1251; false when the code page cannot hold it.
bool foldedWord(const std::string& line, bool cp1251, std::string& word, std::string& error,
                size_t lineStart) {
    word.clear();
    if (cp1251) {
        word = line;
    } else {
        size_t bad = 0;
        switch (cp1251OfUtf8(line, word, bad)) {
        case ShortText::Converted: break;
        case ShortText::NotInCodePage: word.clear(); return true; // left out
        case ShortText::Invalid:
            return (error = "invalid UTF-8 at byte offset " + std::to_string(lineStart + bad), false);
        case ShortText::NoMemory: return (error = "not enough memory", false);
        }
    }
    for (char& c : word)
        c = static_cast<char>(lowerChar(static_cast<unsigned char>(c)));
    return true;
}

} // namespace

bool WordList::load(const std::string& path, bool cp1251, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!file || !readToEnd(file, bytes)) {
        error = "cannot read the word list " + path + ": " + std::strerror(errno);
        if (file)
            std::fclose(file);
        return false;
    }
    std::fclose(file);

    std::string word;
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!foldedWord(line, cp1251, word, error, start))
            return (error = path + ": " + error, false);
        if (!word.empty() && word.find('\0') == std::string::npos) {
            offsets_.push_back(static_cast<uint32_t>(words_.size()));
            words_ += word;
            words_ += '\n';
        }
        start = end + 1;
    }
    std::sort(offsets_.begin(), offsets_.end(),
              [this](uint32_t a, uint32_t b) { return wordAt(words_, a) < wordAt(words_, b); });
    return true;
}

bool WordList::accepts(const unsigned char* word, int32_t length) {
    const unsigned char classes = classesOf(word, static_cast<uint32_t>(length));
    if ((classes & CC_LATIN) && (classes & CC_CYRILLIC))
        return false;
    std::string folded(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
    for (char& c : folded)
        c = static_cast<char>(lowerChar(static_cast<unsigned char>(c)));
    auto found = std::lower_bound(
        offsets_.begin(), offsets_.end(), folded,
        [this](uint32_t offset, const std::string& key) { return wordAt(words_, offset) < key; });
    return found != offsets_.end() && wordAt(words_, *found) == folded;
}
