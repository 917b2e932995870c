// fuzz/lexicon_fuzz.cpp: MORVANE.LEX files of any bytes: refused with a status or read, never read past.
//
// The checksum is made right before the load, so that the checks behind it are reached; a wrong one is a
// unit test's case. The build's seed is the small lexicon the unit tests use.
#include "engine/char_classes.h"
#include "lexicon/lexicon.h"
#include "lexicon/lexicon_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void putNumber(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A sound lexicon of one bucket that holds the input's lines as words (each cut to 255 bytes), so that
// crowded buckets are drawn: the reader takes it exactly when it holds no more than a bucket may.
std::string oneBucketLexicon(const uint8_t* data, size_t size, uint32_t* words) {
    std::string records;
    *words = 0;
    for (size_t at = 0; at < size;) {
        size_t end = at;
        while (end < size && data[end] != '\n' && end - at < 255)
            ++end;
        if (end > at) {
            records += static_cast<char>(end - at);
            records += '\x01'; // class 1
            records += '\x00'; // no marks
            records.append(reinterpret_cast<const char*>(data) + at, end - at);
            ++*words;
        }
        at = end < size && data[end] == '\n' ? end + 1 : end;
    }
    std::string file(lexicon_format::kHeaderSize + 8 + lexicon_format::kFilterBlockBytes, '\xFF');
    std::copy(lexicon_format::kMagic, lexicon_format::kMagic + sizeof lexicon_format::kMagic, file.begin());
    file[7] = static_cast<char>(lexicon_format::kVersion);
    putNumber(file, 8, *words);
    putNumber(file, 12, 1);
    putNumber(file, 16, static_cast<uint32_t>(records.size()));
    putNumber(file, 24, 0);
    putNumber(file, 28, 0);
    putNumber(file, 32, 0);
    putNumber(file, 36, static_cast<uint32_t>(records.size()));
    return file + records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        initCharClasses();
        ready = true;
    }
    // One input in four as the words of a one-bucket lexicon.
    uint32_t bucketWords = 0;
    const bool oneBucket = size % 4 == 2;
    std::string file = oneBucket ? oneBucketLexicon(data, size, &bucketWords)
                                 : std::string(reinterpret_cast<const char*>(data), size);
    if (file.size() >= lexicon_format::kHeaderSize) {
        const uint32_t sum = lexicon_format::adler32(reinterpret_cast<const unsigned char*>(file.data()) + 32,
                                                     file.size() - 32);
        for (int i = 0; i < 4; ++i)
            file[20 + static_cast<size_t>(i)] = static_cast<char>(sum >> (8 * i) & 0xFF);
    }
    // One file for the run, gone when the fuzzer ends.
    static const struct File {
        std::string path = "lexicon_fuzz." + std::to_string(getpid()) + ".lex";
        ~File() { std::remove(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    Lexicon lexicon;
    const Lexicon::Status status = lexicon.load(path.c_str());
    if (oneBucket && (status == Lexicon::Status::Loaded) != (bucketWords <= lexicon_format::kMostInBucket))
        __builtin_trap();
    if (status != Lexicon::Status::Loaded) {
        if (lexicon.loaded() || lexicon.wordCount() != 0 || Lexicon::describe(status)[0] == 0)
            __builtin_trap();
        return 0;
    }
    // Every word can be looked up, and so can pieces of the input.
    lexicon.forEachWord([&](const unsigned char* word, int32_t length, int32_t) {
        lexicon.accepts(word, length);
        lexicon.frequencyClass(word, length);
    });
    for (size_t at = 0; at + 1 < size && at < 4096; at += 7)
        lexicon.frequencyOf(data + at, static_cast<int32_t>((size - at) % 40));
    return 0;
}
