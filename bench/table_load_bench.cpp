// bench/table_load_bench.cpp: loads generated table files and prints the time each takes, and the
// time of four times the file against it.
//
//   many tables: 10,000 tables of a few rules each and their options (about 1 MB), and 40,000;
//   many rules: one table of 100,000 Common rules, each replaced by a Cyr2Lat line, and 400,000;
//   many lines: 5 MB of short lines around a few tables, and 20 MB (with the peak memory on Linux).
#include "engine/char_classes.h"
#include "platform/file_info.h"
#include "platform/program_path.h"
#include "tables/table_file.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace {

// The i-th of many distinct keys: lower-case Cyrillic letters, or Latin ones.
std::string keyOf(int i, bool latin) {
    std::string key;
    do {
        key += static_cast<char>(latin ? 'a' + i % 26 : 0xE0 + i % 32);
        i /= latin ? 26 : 32;
    } while (i > 0);
    return key;
}

std::string manyTables(int tables) {
    std::string text = "[Options]\nActiveTable=t1\n\n";
    for (int t = 0; t < tables; ++t) {
        const std::string name = "t" + std::to_string(t);
        text += "[" + name + ":Common]\n" + keyOf(t, false) + " " + keyOf(t, true) + "\n" +
                keyOf(t + 1, false) + " " + keyOf(t + 1, true) + "\n; a comment\n";
        text += "[" + name + ":Cyr2Lat]\n" + keyOf(t, false) + " " + keyOf(t, true) + "\n";
        text += "[" + name + ":Options]\nNonTransBoundingChar=~\n\n";
    }
    return text;
}

std::string manyRules(int rules) {
    std::string text = "[big:Common]\n";
    for (int r = 0; r < rules; ++r)
        text += keyOf(r, false) + " " + keyOf(r, true) + "\n";
    text += "[big:Cyr2Lat]\n";
    for (int r = 0; r < rules; ++r)
        text += keyOf(r, false) + " " + keyOf(r, true) + "\n";
    return text;
}

std::string manyLines(size_t bytes) {
    std::string text;
    for (int t = 0; t < 4; ++t)
        text += "[t" + std::to_string(t) + ":Common]\n\xE0 a\n[t" + std::to_string(t) +
                ":Options]\nNonTransBoundingChar=~\n";
    while (text.size() < bytes)
        text += "\n;\n\n";
    return text;
}

long peakKilobytes() {
#ifdef __linux__
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

// Seconds to load the text as a table file; -1 when it names no table.
double secondsToLoad(const std::string& text, int32_t* tables) {
    const char* path = "table_load_bench.ini";
    FILE* file = std::fopen(path, "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return -1;
    }
    char full[4096];
    if (!fullPathOf(path, full, sizeof full))
        return -1;
    TableRegistry registry;
    FileTime time = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = ScanTableFile(registry, full, false, &time);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *tables = registry.count;
    std::remove(path);
    return loaded ? seconds : -1;
}

void measure(const char* what, const std::string& once, const std::string& fourTimes) {
    int32_t tables = 0;
    const long before = peakKilobytes();
    const double one = secondsToLoad(once, &tables);
    std::printf("%-11s %6.1f MB, %6d tables: %7.3f s", what, once.size() / 1048576.0, tables, one);
    if (before > 0)
        std::printf(", peak memory %ld MB", peakKilobytes() / 1024);
    const double four = secondsToLoad(fourTimes, &tables);
    std::printf("\n%-11s %6.1f MB, %6d tables: %7.3f s, %.1f times as long\n", "",
                fourTimes.size() / 1048576.0, tables, four, four / one);
}

} // namespace

// table_load_bench [lines] [tables] [rules]: the kinds of file to load, all three unless given. The
// peak memory is the whole run's: that of the first kind is its own.
int main(int argc, char** argv) {
    initCharClasses();
    auto wanted = [&](const char* kind) {
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], kind) == 0)
                return true;
        return argc == 1;
    };
    if (wanted("lines"))
        measure("many lines", manyLines(5 << 20), manyLines(20 << 20));
    if (wanted("tables"))
        measure("many tables", manyTables(10000), manyTables(40000));
    if (wanted("rules"))
        measure("many rules", manyRules(100000), manyRules(400000));
    return 0;
}
