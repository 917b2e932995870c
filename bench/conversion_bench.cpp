// bench/conversion_bench.cpp: converts generated Bulgarian text of 1, 8 and 64 MB both ways and prints MB/s.
//
// The table is a realistic one of about forty rules: every Bulgarian letter, the digraphs, a word-end
// rule and a context rule. The growth of the cost with the text's size shows whether it stays linear.
// With --all-letters the table reads every Cyrillic letter of the code page, has rules for є ї і ґ and
// the apostrophe too, and the text holds them now and then.
#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "engine/test_access.h"
#include "engine/utf8.h"
#include "platform/memory_block.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Rules as (Cyrillic, Latin) in UTF-8.
const char* const kRules[][2] = {
    {"а", "a"},    {"б", "b"},   {"в", "v"},     {"г", "g"},   {"д", "d"},    {"е", "e"},   {"ж", "zh"},
    {"з", "z"},    {"и", "i"},   {"й", "y"},     {"к", "k"},   {"л", "l"},    {"м", "m"},   {"н", "n"},
    {"о", "o"},    {"п", "p"},   {"р", "r"},     {"с", "s"},   {"т", "t"},    {"у", "u"},   {"ф", "f"},
    {"х", "h"},    {"ц", "ts"},  {"ч", "ch"},    {"ш", "sh"},  {"щ", "sht"},  {"ъ", "a"},   {"ь", "y"},
    {"ю", "yu"},   {"я", "ya"},  {"ия^", "ia^"}, {"ъ#", "a#"}, {"^ю", "^yu"}, {"$й", "$y"}, {"ьо", "yo"},
    {"дж", "dzh"}, {"дз", "dz"}, {"йо", "yo"},   {"кс", "ks"}, {"шт", "sht"},
};

const char* const kOtherRules[][2] = {
    {"є", "ie"}, {"^є", "^ye"}, {"ї", "i"}, {"^ї", "^yi"}, {"і", "i"}, {"ґ", "g"}, {"'", "^"},
};

std::string bytesOf(const char* utf8) {
    const size_t size = std::strlen(utf8);
    std::string out(size + 1, '\0');
    size_t length = 0;
    size_t bad = 0;
    if (cp1251OfUtf8(utf8, size, &out[0], length, bad) != ShortText::Converted) {
        std::fprintf(stderr, "not in code page 1251: %s\n", utf8);
        std::exit(1);
    }
    out.resize(length);
    return out;
}

// Words from common syllables, capitalised now and then, with punctuation, line breaks and a Latin word.
std::string generateText(size_t bytes, bool allLetters) {
    const char* const syllables[] = {"ба", "ка", "ло", "ми", "не", "по", "ра", "ст", "ще", "жи", "ця", "ъл",
                                     "дж", "ия", "ю",  "ча", "шо", "ти", "зе", "хо", "гъ", "фи", "въ", "йо"};
    const char* const otherSyllables[] = {"ї", "єв", "рі", "ґа", "п'я"};
    std::vector<std::string> parts;
    for (const char* s : syllables)
        parts.push_back(bytesOf(s));
    if (allLetters)
        for (const char* s : otherSyllables)
            parts.push_back(bytesOf(s));
    std::mt19937 random(42);
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes) {
        const int length = 1 + static_cast<int>(random() % 4);
        std::string word;
        for (int i = 0; i < length; ++i)
            word += parts[random() % parts.size()];
        if (random() % 10 == 0)
            word[0] = static_cast<char>(static_cast<unsigned char>(word[0]) - 32);
        text += random() % 50 == 0 ? std::string("Windows") : word;
        const unsigned gap = random() % 20;
        text += gap == 0 ? ", " : gap == 1 ? ".\r\n" : " ";
    }
    text.resize(bytes);
    return text;
}

MemoryBlock blockOf(const std::string& text) {
    MemoryBlock block = allocBlock(text.size() + 1);
    std::memcpy(lockBlock(block), text.c_str(), text.size() + 1);
    unlockBlock(block);
    return block;
}

// Best of a few runs, in seconds; the converted text goes to `output`.
double timeConversion(ConversionTable& table, const std::string& text, int direction, std::string* output) {
    MemoryBlock source = blockOf(text);
    double best = 1e30;
    const int runs = 5;
    for (int run = 0; run < runs; ++run) {
        MemoryBlock result = nullptr;
        const auto start = std::chrono::steady_clock::now();
        const bool converted = table.convertText(source, &result, direction);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!converted) {
            std::fprintf(stderr, "conversion failed\n");
            std::exit(1);
        }
        if (seconds < best)
            best = seconds;
        if (run == 0 && output)
            *output = static_cast<const char*>(lockBlock(result));
        freeBlock(result);
    }
    freeBlock(source);
    return best;
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Every conversion writes into fresh pages, as in the program. Left alone, glibc would keep blocks
    // of a few megabytes warm from one run to the next and make only the largest size pay for its pages.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    initCharClasses();
    // conversion_bench [--plain] [--all-letters] [MEGABYTES...]: --plain is the reference scan that tries
    // every rule at every place, for comparison; the sizes are 1, 8 and 64 MB unless given.
    bool plain = false;
    bool allLetters = false;
    std::vector<size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0)
            plain = true;
        else if (std::strcmp(argv[i], "--all-letters") == 0)
            allLetters = true;
        else
            sizes.push_back(static_cast<size_t>(std::atoi(argv[i])));
    }
    ConversionTable table;
    if (allLetters)
        table.useClasses(allCyrillicClasses);
    auto add = [&table](const char* const(&rule)[2]) {
        const std::string cyrillic = bytesOf(rule[0]);
        table.addCyrToLatRule(cyrillic.c_str(), rule[1], 0);
        table.addLatToCyrRule(rule[1], cyrillic.c_str(), 0);
    };
    for (const auto& rule : kRules)
        add(rule);
    if (allLetters)
        for (const auto& rule : kOtherRules)
            add(rule);
    table.boundingChar = '~';
    table.sortRules();
    if (plain)
        ConversionTableTestAccess::dropIndexes(table);
    if (sizes.empty())
        sizes = {1, 8, 64};
    std::printf("%zu rules each way%s\n", static_cast<size_t>(table.cyrToLatCount),
                allLetters ? ", every Cyrillic letter" : "");

    double seconds8[2] = {0, 0};
    for (size_t megabytes : sizes) {
        const std::string cyrillic = generateText(megabytes << 20, allLetters);
        std::string latin;
        const double toLatin = timeConversion(table, cyrillic, CyrToLat, &latin);
        const double toCyrillic = timeConversion(table, latin, LatToCyr, nullptr);
        std::printf(
            "%3zu MB  Cyrillic to Latin %8.1f MB/s   Latin to Cyrillic %8.1f MB/s (%.1f MB of input)\n",
            megabytes, megabytes / toLatin, latin.size() / 1048576.0 / toCyrillic, latin.size() / 1048576.0);
        if (megabytes == 8) {
            seconds8[0] = toLatin;
            seconds8[1] = toCyrillic;
        } else if (megabytes == 64) {
            std::printf("64 MB took %.2f and %.2f times as long as 8 MB (linear: 8)\n", toLatin / seconds8[0],
                        toCyrillic / seconds8[1]);
        }
    }
    return 0;
}
