// bench/dictionary_bench.cpp: dictionary-guided Latin to Cyrillic with each table's own lexicon, in words a
// second, and what each lexicon costs to load.
//
// usage: dictionary_bench [WORDS] [TABLE...]; 200,000 words, and every table of data/MORVANE.INI that names
// a dictionary (Dictionary=), each with its lexicon from this build's lexicon folder, by default. The text
// is made of the lexicon's counted words drawn by Zipf's law, as words come in prose (the n-th commonest as
// often as 1/n), one in ten capitalised, romanised with the table; such a text repeats its common words,
// which a conversion looks up once. The counts themselves come mostly from word lists, too flat for prose.
// The counted words once each are what a text without repeats costs. Targets: at least a million words a
// second on the Zipf text, a lexicon loaded in less than 50 ms.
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

struct Figures {
    double loadMs;
    double megabytes;
    double wordsPerSecond;
    double distinctPerSecond;
    size_t distinct;
    double same; // % of the words that came back as they were
};

bool measure(ConversionTable& table, const char* lexiconPath, size_t wordCount, Figures& figures) {
    Lexicon lexicon;
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const Lexicon::Status status = lexicon.load(lexiconPath);
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != Lexicon::Status::Loaded) {
            std::fprintf(stderr, "dictionary_bench: %s: %s\n", lexiconPath, Lexicon::describe(status));
            return false;
        }
    }
    figures.loadMs = best * 1000;
    figures.megabytes = lexicon.memoryBytes() / 1048576.0;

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
            word[0] = static_cast<char>(upperChar(*table.classes, static_cast<unsigned char>(word[0])));
        cyrillic += word;
        cyrillic += random() % 12 == 0 ? ", " : " ";
    }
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
    figures.wordsPerSecond = wordCount / seconds;
    figures.distinctPerSecond = words.size() / distinctSeconds;
    figures.distinct = words.size();
    figures.same = 100.0 * same / (total ? total : 1);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    initCharClasses();
    const size_t wordCount = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 200000;
    FileTime time = 0;
    if (!ScanTableFile(tableRegistry, MORVANE_INI_PATH, false, &time)) {
        std::fprintf(stderr, "dictionary_bench: cannot read %s\n", MORVANE_INI_PATH);
        return 1;
    }
    std::vector<int32_t> chosen;
    for (int a = 2; a < argc; ++a) {
        const int32_t index = tableRegistry.findByName(argv[a]);
        if (index < 0 || tableRegistry.tables[index].dictionaryFile[0] == 0) {
            std::fprintf(stderr, "dictionary_bench: no table %s with a dictionary\n", argv[a]);
            return 1;
        }
        chosen.push_back(index);
    }
    for (int32_t index = 0; argc <= 2 && index < tableRegistry.count; ++index)
        if (tableRegistry.tables[index].dictionaryFile[0] != 0)
            chosen.push_back(index);
    std::printf("dictionary_bench: %zu words of Zipf text a table, each table with its own lexicon\n",
                wordCount);
    std::printf("%-16s %-16s %8s %8s %12s %14s %8s\n", "table", "lexicon", "load ms", "MB", "words/s",
                "distinct/s", "back %");
    for (const int32_t index : chosen) {
        ConversionTable& table = tableRegistry.tables[index];
        const std::string path = std::string(MORVANE_LEXICON_DIR "/") + table.dictionaryFile;
        Figures figures{};
        if (!measure(table, path.c_str(), wordCount, figures))
            return 1;
        std::printf("%-16s %-16s %8.1f %8.1f %12.0f %8.0f (%zu) %7.2f\n", tableRegistry.names[index],
                    table.dictionaryFile, figures.loadMs, figures.megabytes, figures.wordsPerSecond,
                    figures.distinctPerSecond, figures.distinct, figures.same);
    }
    return 0;
}
