// bench/lex_bench.cpp: how fast MORVANE.LEX loads, how much memory it takes, and how fast it answers.
//
// usage: lex_bench [path of MORVANE.LEX]; by default the one this build made. Targets: loading in at
// most 50 ms and 16 MB (under Wine too), at least 2 million look-ups a second.
#include "engine/char_classes.h"
#include "lexicon/lexicon.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv) {
    initCharClasses();
    const char* path = argc > 1 ? argv[1] : MORVANE_LEXICON_PATH;
    // The first load may find the file outside the system's cache; the best of five shows the reading.
    double first = 0;
    double best = 1e30;
    Lexicon lexicon;
    for (int run = 0; run < 5; ++run) {
        const Clock::time_point start = Clock::now();
        const Lexicon::Status status = lexicon.load(path);
        const double seconds = secondsSince(start);
        if (status != Lexicon::Status::Loaded) {
            std::fprintf(stderr, "lex_bench: %s: %s\n", path, Lexicon::describe(status));
            return 1;
        }
        first = run == 0 ? seconds : first;
        best = std::min(best, seconds);
    }

    // Every word once in upper case (so the folding is paid for) and once with two letters added, a miss.
    std::vector<std::string> words;
    lexicon.forEachWord([&](const unsigned char* word, int32_t length, int32_t) {
        std::string text(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        std::string upper = text;
        for (char& c : upper)
            c = static_cast<char>(upperChar(static_cast<unsigned char>(c)));
        words.push_back(upper);
        words.push_back(text + "\xFA\xFA"); // "ъъ" ends no Bulgarian word
    });
    std::shuffle(words.begin(), words.end(), std::mt19937(1026));

    const Clock::time_point start = Clock::now();
    size_t found = 0;
    for (const std::string& word : words)
        found += lexicon.accepts(reinterpret_cast<const unsigned char*>(word.data()),
                                 static_cast<int32_t>(word.size()))
                     ? 1
                     : 0;
    const double seconds = secondsSince(start);
    const double fileBytes = static_cast<double>(lexicon.memoryBytes());
    std::printf("lex_bench: %u words; loaded in %.1f ms (first load %.1f ms), %.1f MB in one block;\n"
                "           %zu look-ups (%zu found) in %.1f ms: %.2f million a second\n",
                lexicon.wordCount(), best * 1000, first * 1000, fileBytes / 1048576.0, words.size(), found,
                seconds * 1000, words.size() / seconds / 1e6);
    return found * 2 == words.size() ? 0 : 1;
}
