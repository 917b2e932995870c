// bench/crowded_byte_bench.cpp: a table with 70,000 keys that begin with one letter, converting 100 KB
// and 400 KB of text.
//
// The other letters must keep their fast path, and that one letter must cost about as much as the keys
// that can match where it stands, not as much as all of them.
#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "platform/memory_block.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

const unsigned char kA = 0xE0; // а

// Words of lower-case Cyrillic letters with blanks and punctuation; every tenth letter or so an а.
std::string generateText(size_t bytes) {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < bytes) {
        for (int n = 2 + static_cast<int>(random() % 8); n > 0; --n)
            text += static_cast<char>(random() % 10 == 0 ? kA : 0xE0 + random() % 32);
        text += random() % 12 == 0 ? ", " : " ";
    }
    text.resize(bytes);
    return text;
}

double secondsToConvert(ConversionTable& table, const std::string& text) {
    MemoryBlock source = allocBlock(text.size() + 1);
    std::memcpy(lockBlock(source), text.c_str(), text.size() + 1);
    unlockBlock(source);
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        MemoryBlock result = nullptr;
        const auto start = std::chrono::steady_clock::now();
        const bool converted = table.convertText(source, &result, CyrToLat);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!converted) {
            std::fprintf(stderr, "conversion failed\n");
            return -1;
        }
        freeBlock(result);
        best = seconds < best ? seconds : best;
    }
    freeBlock(source);
    return best;
}

} // namespace

int main() {
    initCharClasses();
    ConversionTable table;
    char key[8] = {};
    char latin[2] = {'a', 0};
    for (int b = 0; b < 32; ++b) {
        key[0] = static_cast<char>(0xE0 + b);
        key[1] = 0;
        latin[0] = static_cast<char>('a' + b % 26);
        table.addCyrToLatRule(key, latin, 0);
    }
    // а and three letters, then а and four, up to 70,000 keys.
    int keys = 0;
    for (int length = 3; keys < 70000; ++length) {
        for (int code = 0; keys < 70000 && code < (1 << (5 * length)); ++code, ++keys) {
            key[0] = static_cast<char>(kA);
            for (int i = 0; i < length; ++i)
                key[1 + i] = static_cast<char>(0xE0 + ((code >> (5 * i)) & 31));
            key[1 + length] = 0;
            table.addCyrToLatRule(key, "x", 0);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    table.sortRules();
    secondsToConvert(table, ""); // a direction's index is built at its first use
    std::printf("%d keys begin with one letter; sorted and indexed in %.3f s\n", keys,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    double first = 0;
    for (size_t kilobytes : {100, 400}) {
        const double seconds = secondsToConvert(table, generateText(kilobytes << 10));
        std::printf("%4zu KB of text: %.3f s\n", kilobytes, seconds);
        if (first == 0)
            first = seconds;
        else
            std::printf("4 times the text took %.1f times as long\n", seconds / first);
    }
    return 0;
}
