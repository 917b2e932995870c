// lexicon/lexicon.cpp: reads MORVANE.LEX whole, checks every part of it once, and looks words up.
#include "lexicon/lexicon.h"

#include "engine/char_classes.h"
#include "lexicon/lexicon_format.h"
#include "platform/file_info.h"
#include "platform/heap.h"

#include <cstdio>
#include <cstring>

using namespace lexicon_format;

namespace {

// Larger than any Bulgarian word list could make; a header that claims more is damaged.
constexpr uint64_t kMostBytes = 1u << 30;

bool isPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Whether the bucket table and the records fit together: every bucket's records end where the next
// bucket starts, and there are `words` records in all.
bool recordsInPlace(const unsigned char* starts, uint32_t buckets, const unsigned char* records,
                    uint32_t textSize, uint32_t words) {
    if (readNumber(starts) != 0 || readNumber(starts + 4 * static_cast<size_t>(buckets)) != textSize)
        return false;
    uint64_t counted = 0;
    uint32_t at = 0;
    for (uint32_t b = 0; b < buckets; ++b) {
        const uint32_t end = readNumber(starts + 4 * (static_cast<size_t>(b) + 1));
        if (end < at || end > textSize)
            return false;
        for (uint32_t inBucket = 0; at < end; ++inBucket) {
            const uint32_t length = records[at];
            if (length == 0 || end - at < kRecordHeader + length || inBucket == kMostInBucket ||
                (records[at + 2] & ~kMarkCapitalised) != 0)
                return false;
            at += kRecordHeader + length;
            ++counted;
        }
    }
    return counted == words;
}

} // namespace

Lexicon::~Lexicon() { clear(); }

void Lexicon::clear() {
    heapFree(file_);
    file_ = nullptr;
    starts_ = filter_ = records_ = recordsEnd_ = accepted_ = nullptr;
    filterBlocks_ = 0;
    hasPrefixes_ = false;
    words_ = mask_ = 0;
    frequencies_ = false;
}

bool Lexicon::hasMagic(const unsigned char* bytes, size_t length) {
    return length >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

const char* Lexicon::describe(Status status) {
    switch (status) {
    case Status::Loaded: return "loaded";
    case Status::CannotRead: return "the file cannot be read";
    case Status::NotALexicon: return "the file is not a Morvane lexicon";
    case Status::OtherVersion: return "the lexicon is of a version this program does not read";
    case Status::Truncated: return "the lexicon is truncated";
    case Status::Damaged: return "the lexicon is damaged";
    case Status::NoMemory: return "not enough memory for the lexicon";
    }
    return "";
}

Lexicon::Status Lexicon::load(const char* path) {
    clear();
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return Status::CannotRead;
    unsigned char header[kHeaderSize];
    const size_t got = std::fread(header, 1, sizeof header, file);
    uint64_t fileSize = 0;
    const bool sized = readFileSize(file, &fileSize);
    Status status = Status::Loaded;
    const uint32_t words = got == kHeaderSize ? readNumber(header + 8) : 0;
    const uint32_t buckets = got == kHeaderSize ? readNumber(header + 12) : 0;
    const uint32_t textSize = got == kHeaderSize ? readNumber(header + 16) : 0;
    const uint32_t flags = got == kHeaderSize ? readNumber(header + 24) : 0;
    const uint32_t prefixGroups = got == kHeaderSize ? readNumber(header + 28) : 0;
    const uint64_t filterBytes = isPowerOfTwo(buckets) ? kFilterBlockBytes * filterBlocks(buckets) : 0;
    const uint64_t prefixBytes = kPrefixGroupBytes * static_cast<uint64_t>(prefixGroups);
    const uint64_t size =
        kHeaderSize + 4 * (static_cast<uint64_t>(buckets) + 1) + filterBytes + prefixBytes + textSize;
    if (!sized || std::ferror(file))
        status = Status::CannotRead;
    else if (!hasMagic(header, got))
        status = Status::NotALexicon;
    else if (got > sizeof kMagic && header[sizeof kMagic] != kVersion)
        status = Status::OtherVersion;
    else if (got < kHeaderSize)
        status = Status::Truncated;
    else if (!isPowerOfTwo(buckets) || (flags & ~kFlagFrequencies) != 0 ||
             (prefixGroups != 0 && !isPowerOfTwo(prefixGroups)) || prefixGroups > kMostPrefixGroups ||
             size > kMostBytes || fileSize > size)
        status = Status::Damaged;
    else if (fileSize < size)
        status = Status::Truncated;
    unsigned char* bytes = nullptr;
    if (status == Status::Loaded) {
        bytes = static_cast<unsigned char*>(heapAlloc(static_cast<size_t>(size)));
        if (!bytes)
            status = Status::NoMemory;
        else if (!readFileStart(file, bytes, static_cast<size_t>(size)))
            status = Status::CannotRead;
    }
    std::fclose(file);
    if (status == Status::Loaded) {
        const unsigned char* body = bytes + kHeaderSize;
        const unsigned char* records =
            body + 4 * (static_cast<size_t>(buckets) + 1) + filterBytes + static_cast<size_t>(prefixBytes);
        if (adler32(body, static_cast<size_t>(size) - kHeaderSize) != readNumber(header + 20) ||
            !recordsInPlace(body, buckets, records, textSize, words))
            status = Status::Damaged;
    }
    if (status != Status::Loaded) {
        heapFree(bytes);
        return status;
    }
    file_ = bytes;
    starts_ = bytes + kHeaderSize;
    filter_ = starts_ + 4 * (static_cast<size_t>(buckets) + 1);
    filterBlocks_ = filterBlocks(buckets);
    prefixes_ = PrefixFilter{filter_ + filterBytes, prefixGroups - 1, allCyrillicClasses.lower};
    hasPrefixes_ = prefixGroups != 0;
    records_ = prefixes_.groups + prefixBytes;
    recordsEnd_ = records_ + textSize;
    words_ = words;
    mask_ = buckets - 1;
    frequencies_ = (flags & kFlagFrequencies) != 0;
    return Status::Loaded;
}

uint32_t Lexicon::bucketStart(uint32_t bucket) const {
    return readNumber(starts_ + 4 * static_cast<size_t>(bucket));
}

const unsigned char* Lexicon::recordOf(const unsigned char* word, int32_t length) const {
    if (!file_ || length <= 0 || length > kLongestWord)
        return nullptr;
    unsigned char folded[kLongestWord];
    for (int32_t i = 0; i < length; ++i)
        folded[i] = lowerChar(allCyrillicClasses, word[i]); // the file's fold, whatever the table's letters
    const uint32_t hash = crc32(folded, static_cast<size_t>(length));
    if (!filterHas(filter_, filterBlocks_, hash))
        return nullptr;
    const uint32_t bucket = hash & mask_;
    const unsigned char* at = records_ + bucketStart(bucket);
    const unsigned char* end = records_ + bucketStart(bucket + 1);
    for (; at < end; at += kRecordHeader + at[0])
        if (at[0] == length && std::memcmp(at + kRecordHeader, folded, static_cast<size_t>(length)) == 0)
            return at;
    return nullptr;
}

const unsigned char* Lexicon::recordAgain(const unsigned char* word, int32_t length) const {
    const unsigned char* record = accepted_;
    if (!record || record[0] != length)
        return recordOf(word, length);
    for (int32_t i = 0; i < length; ++i)
        if (lowerChar(allCyrillicClasses, word[i]) != record[kRecordHeader + i])
            return recordOf(word, length);
    return record;
}

int32_t Lexicon::frequencyOf(const unsigned char* word, int32_t length) const {
    const unsigned char* record = recordOf(word, length);
    return record ? record[1] : -1;
}

bool Lexicon::holdsCapitalised(const unsigned char* word, int32_t length) {
    const unsigned char* record = recordAgain(word, length);
    return record && (record[2] & kMarkCapitalised) != 0;
}

bool Lexicon::accepts(const unsigned char* word, int32_t length) {
    if (holdsBothScripts(word, length))
        return false;
    accepted_ = recordOf(word, length);
    return accepted_ != nullptr;
}
