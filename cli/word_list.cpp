// cli/word_list.cpp: the word list as one folded text and a hash table into it, built in one pass.
//
// A hash table rather than a sorted index: the converter starts with a list of nearly a million words,
// and sorting them cost more than all the rest of a run.
#include "cli/word_list.h"

#include "engine/char_classes.h"
#include "engine/utf8.h"
#include "lexicon/lexicon_format.h"
#include "platform/whole_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

uint32_t hashOf(const unsigned char* bytes, size_t length) { return lexicon_format::crc32(bytes, length); }

// The class of a count, as MORVANE.LEX has it (lexicon/lexicon_format.h).
int32_t classOfCount(unsigned long long count) {
    if (count == 0)
        return 0;
    const int32_t steps = 1 + static_cast<int32_t>(std::floor(16 * std::log2(static_cast<double>(count))));
    return steps < kHighestFrequencyClass ? steps : kHighestFrequencyClass;
}

// A count after the tab: decimal digits only.
bool parseCount(const char* from, const char* to, unsigned long long& count) {
    if (from == to)
        return false;
    count = 0;
    for (const char* c = from; c < to; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        count = count > 1000000000000ULL ? count : count * 10 + static_cast<unsigned>(*c - '0');
    }
    return true;
}

} // namespace

void WordList::add(const std::string& word, int32_t frequencyClass) {
    const int32_t found =
        find(reinterpret_cast<const unsigned char*>(word.data()), static_cast<int32_t>(word.size()));
    const bool capitalised = hasClass(*letters_, static_cast<unsigned char>(word[0]), CC_UPPER);
    if (found >= 0) {
        Entry& entry = entries_[static_cast<size_t>(found)];
        if (frequencyClass > entry.frequencyClass)
            entry.frequencyClass = frequencyClass;
        entry.capitalised &= capitalised;
        return;
    }
    entries_.push_back(Entry{static_cast<uint32_t>(words_.size()), static_cast<uint32_t>(folded_.size()),
                             frequencyClass, capitalised});
    words_ += folded_;
    // Kept at most half full, so that a miss ends soon.
    if (entries_.size() * 2 > slots_.size()) {
        std::vector<uint32_t> grown(slots_.empty() ? 1024 : slots_.size() * 2, 0);
        const uint32_t mask = static_cast<uint32_t>(grown.size() - 1);
        for (size_t e = 0; e < entries_.size(); ++e) {
            const Entry& entry = entries_[e];
            uint32_t slot =
                hashOf(reinterpret_cast<const unsigned char*>(&words_[entry.offset]), entry.length) & mask;
            while (grown[slot] != 0)
                slot = (slot + 1) & mask;
            grown[slot] = static_cast<uint32_t>(e + 1);
        }
        slots_.swap(grown);
    } else {
        const uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
        uint32_t slot = hashOf(reinterpret_cast<const unsigned char*>(folded_.data()), folded_.size()) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = static_cast<uint32_t>(entries_.size());
    }
}

int32_t WordList::find(const unsigned char* word, int32_t length) {
    folded_.resize(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        folded_[static_cast<size_t>(i)] = static_cast<char>(lowerChar(*letters_, word[i]));
    if (slots_.empty())
        return -1;
    const uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
    for (uint32_t slot =
             hashOf(reinterpret_cast<const unsigned char*>(folded_.data()), folded_.size()) & mask;
         slots_[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& entry = entries_[slots_[slot] - 1];
        if (entry.length == folded_.size() &&
            std::memcmp(&words_[entry.offset], folded_.data(), entry.length) == 0)
            return static_cast<int32_t>(slots_[slot] - 1);
    }
    return -1;
}

namespace {

constexpr size_t kMegabyte = 1 << 20;

// Reads the file's first megabyte into `bytes`: why it is no word list (no line end in it, or nothing
// but NUL bytes), or null. A file that is not one is refused before the rest of it is read.
const char* firstMegabyteRefusal(FILE* file, std::string& bytes) {
    bytes.resize(kMegabyte);
    bytes.resize(std::fread(&bytes[0], 1, kMegabyte, file));
    if (bytes.empty() || std::ferror(file))
        return nullptr;
    if (bytes.find_first_not_of('\0') == std::string::npos)
        return "the file holds nothing but NUL bytes: it is no word list";
    if (bytes.size() == kMegabyte && bytes.find('\n') == std::string::npos)
        return "no line ends in the file's first megabyte: it is no word list";
    return nullptr;
}

} // namespace

bool WordList::load(const std::string& path, bool cp1251, const CharClassTable& letters, Failure& failure,
                    const Alphabet* alphabet) {
    letters_ = &letters;
    FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes;
    const char* refusal = file ? firstMegabyteRefusal(file, bytes) : nullptr;
    if (!file || refusal || !readToEnd(file, bytes)) {
        failure = refusal ? Failure{CliError::NotAWordList, path, refusal}
                          : Failure{CliError::CannotReadWordList, path, std::strerror(errno)};
        if (file)
            std::fclose(file);
        return false;
    }
    std::fclose(file);
    if (cp1251)
        return addLines(bytes.data(), bytes.size(), false, path, failure);

    // The whole file at once: a character that code page 1251 lacks then holds its place with a byte
    // no word has, and its line is left out.
    UnicodeToEngine text;
    size_t bad = 0;
    MemoryBlock block = decodeUtf8(bytes.data(), bytes.size(), text, bad, alphabet);
    if (!block)
        return (failure = bad == SIZE_MAX ? Failure{CliError::NoMemoryFor, "the word list " + path, ""}
                                          : Failure{CliError::InvalidUtf8, path, std::to_string(bad)},
                false);
    const char* converted = static_cast<const char*>(lockBlock(block));
    const bool added = converted
                           ? addLines(converted, std::strlen(converted), true, path, failure)
                           : (failure = Failure{CliError::NoMemoryFor, "the word list " + path, ""}, false);
    unlockBlock(block);
    freeBlock(block);
    return added;
}

bool WordList::addLines(const char* bytes, size_t size, bool heldPlaces, const std::string& path,
                        Failure& failure) {
    size_t lines = 1;
    for (const char* at = bytes; (at = static_cast<const char*>(std::memchr(at, '\n', size - (at - bytes))));
         ++at)
        ++lines;
    size_t slots = 1024;
    while (slots < 2 * lines)
        slots *= 2;
    slots_.assign(slots, 0);
    entries_.reserve(lines);
    words_.reserve(size);

    size_t lineNumber = 0;
    std::string word;
    for (const char* begin = bytes; begin < bytes + size;) {
        ++lineNumber;
        const char* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', bytes + size - begin));
        if (!lineEnd)
            lineEnd = bytes + size;
        const char* end = lineEnd > begin && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        const char* tab =
            static_cast<const char*>(std::memchr(begin, '\t', static_cast<size_t>(end - begin)));
        unsigned long long count = 0;
        if (tab && !parseCount(tab + 1, end, count))
            return (failure = Failure{CliError::BadCount, path, std::to_string(lineNumber)}, false);
        counted_ |= tab != nullptr;
        word.assign(begin, tab ? tab : end);
        if (!word.empty() && word.find('\0') == std::string::npos &&
            (!heldPlaces || word.find(static_cast<char>(kHeldPlace)) == std::string::npos))
            add(word, classOfCount(count));
        begin = lineEnd + 1;
    }
    return true;
}

bool WordList::accepts(const unsigned char* word, int32_t length) {
    if (holdsBothScripts(word, length))
        return false;
    return find(word, length) >= 0;
}

int32_t WordList::frequencyClass(const unsigned char* word, int32_t length) {
    const int32_t found = find(word, length);
    return found >= 0 ? entries_[static_cast<size_t>(found)].frequencyClass : 0;
}

bool WordList::holdsCapitalised(const unsigned char* word, int32_t length) {
    const int32_t found = find(word, length);
    return found >= 0 && entries_[static_cast<size_t>(found)].capitalised;
}
