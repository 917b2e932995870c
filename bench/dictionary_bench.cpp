// bench/dictionary_bench.cpp: dictionary-guided Latin to Cyrillic with MORVANE.LEX, in words a second.
//
// usage: dictionary_bench [WORDS] [TABLE]; 200,000 words and the "Bulgarian" table of data/MORVANE.INI
// by default. The text is made of the lexicon's counted words drawn by Zipf's law, as words come in
// prose (the n-th commonest as often as 1/n), one in ten capitalised, romanised with the table. The
// counts themselves come mostly from word lists, too flat for prose. Target: at least a million words a
// second.
#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "lexicon/lexicon.h"
#include "platform/memory_block.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

MemoryBlock blockOf(const std::string& text) {
    MemoryBlock block = allocBlock(text.size() + 1);
    std::memcpy(lockBlock(block), text.c_str(), text.size() + 1);
    unlockBlock(block);
    return block;
}

// The converted text and the best time of `runs`.
std::string convert(ConversionTable& table, const std::string& text, int direction, int runs, double& best) {
    MemoryBlock source = blockOf(text);
    std::string out;
    best = 1e30;
    for (int run = 0; run < runs; ++run) {
        MemoryBlock result = nullptr;
        const auto start = std::chrono::steady_clock::now();
        if (!table.convertText(source, &result, direction)) {
            std::fprintf(stderr, "dictionary_bench: the conversion failed\n");
            std::exit(1);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = seconds < best ? seconds : best;
        out = static_cast<const char*>(lockBlock(result));
        unlockBlock(result);
        freeBlock(result);
    }
    freeBlock(source);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    initCharClasses();
    const size_t wordCount = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 200000;
    const char* tableName = argc > 2 ? argv[2] : "Bulgarian";
    FileTime time = 0;
    if (!ScanTableFile(tableRegistry, MORVANE_INI_PATH, false, &time)) {
        std::fprintf(stderr, "dictionary_bench: cannot read %s\n", MORVANE_INI_PATH);
        return 1;
    }
    const int32_t index = tableRegistry.findByName(tableName);
    Lexicon lexicon;
    const Lexicon::Status status = lexicon.load(MORVANE_LEXICON_PATH);
    if (index < 0 || status != Lexicon::Status::Loaded) {
        std::fprintf(stderr, "dictionary_bench: no table %s, or %s: %s\n", tableName, MORVANE_LEXICON_PATH,
                     Lexicon::describe(status));
        return 1;
    }
    ConversionTable& table = tableRegistry.tables[index];

    std::vector<std::pair<int32_t, std::string>> counted;
    lexicon.forEachWord([&](const unsigned char* word, int32_t length, int32_t frequencyClass) {
        if (frequencyClass > 0)
            counted.emplace_back(-frequencyClass, std::string(reinterpret_cast<const char*>(word),
                                                              static_cast<size_t>(length)));
    });
    std::sort(counted.begin(), counted.end());
    std::vector<std::string> words;
    std::vector<double> weights;
    for (const auto& [negativeClass, word] : counted) {
        words.push_back(word);
        weights.push_back(1.0 / static_cast<double>(words.size()));
    }
    std::mt19937 random(1026);
    std::discrete_distribution<size_t> draw(weights.begin(), weights.end());
    std::string cyrillic;
    for (size_t w = 0; w < wordCount; ++w) {
        std::string word = words[draw(random)];
        if (random() % 10 == 0)
            word[0] = static_cast<char>(upperChar(static_cast<unsigned char>(word[0])));
        cyrillic += word;
        cyrillic += random() % 12 == 0 ? ", " : " ";
    }
    // The same words once each, in the order of their classes: what a text without repeats costs.
    std::string distinct;
    for (const std::string& word : words)
        distinct += word + " ";
    double seconds = 0;
    const std::string latin = convert(table, cyrillic, CyrToLat, 1, seconds);
    const std::string distinctLatin = convert(table, distinct, CyrToLat, 1, seconds);

    installDictionary(&lexicon);
    double distinctSeconds = 0;
    convert(table, distinctLatin, LatToCyr, 3, distinctSeconds);
    const std::string back = convert(table, latin, LatToCyr, 3, seconds);
    installDictionary(nullptr);
    size_t same = 0;
    size_t total = 0;
    for (size_t a = 0, b = 0; a < cyrillic.size() && b < back.size(); ++total) {
        const size_t aEnd = cyrillic.find_first_of(" ,", a);
        const size_t bEnd = back.find_first_of(" ,", b);
        same += cyrillic.compare(a, aEnd - a, back, b, bEnd - b) == 0 ? 1 : 0;
        a = cyrillic.find_first_not_of(" ,", aEnd);
        b = back.find_first_not_of(" ,", bEnd);
    }
    std::printf("dictionary_bench: %zu words (%.1f MB of Latin) to Cyrillic with \"%s\" and MORVANE.LEX in "
                "%.1f ms: %.0f words a second; %.2f%% of the words came back as they were\n",
                wordCount, latin.size() / 1048576.0, tableName, seconds * 1000, wordCount / seconds,
                100.0 * same / (total ? total : 1));
    std::printf("dictionary_bench: the %zu counted words once each: %.0f words a second\n", words.size(),
                words.size() / distinctSeconds);
    return 0;
}
