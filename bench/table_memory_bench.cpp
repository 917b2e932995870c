// bench/table_memory_bench.cpp: the heap that a loaded table holds, for generated table files and the
// shipped one: empty tables, tables of 26 look-behind rules, tables of 100 Latin keys with a shared
// first three bytes, and the shipped tables. Heap bytes in use as the C library counts them (Linux): as
// loaded, and once every table has converted a word both ways, which builds its indexes.
#include "engine/char_classes.h"
#include "platform/memory_block.h"
#include "tables/table_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <malloc.h>

namespace {

size_t heapInUse() { return mallinfo2().uordblks; }

std::string repeated(int tables, const std::string& rules) {
    std::string text;
    for (int t = 0; t < tables; ++t)
        text += "[t" + std::to_string(t) + ":Common]\n" + rules;
    return text;
}

std::string lookBehindRules() {
    std::string rules;
    for (int c = 0; c < 26; ++c)
        rules += "#" + std::string(1, static_cast<char>(0xE0 + c)) + " " + std::string(1, 'a' + c) + "\n";
    return rules;
}

std::string sharedPrefixRules() {
    std::string rules;
    for (int c = 0; c < 100; ++c)
        rules += "\xE0 abc" + std::to_string(c) + "\n";
    return rules;
}

void measure(const char* what, const std::string& path, int tables) {
    TableRegistry registry;
    FileTime time = 0;
    const size_t before = heapInUse();
    ScanTableFile(registry, path.c_str(), false, &time);
    const size_t loaded = heapInUse();
    MemoryBlock word = allocBlock(2);
    std::memcpy(lockBlock(word), "a", 2);
    unlockBlock(word);
    for (int32_t t = 0; t < registry.count; ++t)
        for (const Direction direction : {CyrToLat, LatToCyr}) {
            MemoryBlock result = nullptr;
            if (registry.tables[t].convertText(word, &result, direction))
                freeBlock(result);
        }
    freeBlock(word);
    const size_t used = heapInUse();
    const double count = tables > 0 ? tables : 1;
    std::printf("%-34s %6d tables  %8.1f KB a table loaded, %8.1f KB used both ways\n", what, registry.count,
                static_cast<double>(loaded - before) / 1024.0 / count,
                static_cast<double>(used - before) / 1024.0 / count);
}

void measureText(const char* what, const std::string& text, int tables) {
    const std::string path = "table_memory_bench.ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    measure(what, path, tables);
    std::remove(path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    initCharClasses();
    measureText("empty tables", repeated(2000, ""), 2000);
    measureText("26 look-behind rules", repeated(500, lookBehindRules()), 500);
    measureText("100 keys sharing 3 bytes", repeated(500, sharedPrefixRules()), 500);
    TableRegistry shipped;
    FileTime time = 0;
    const std::string path = argc > 1 ? argv[1] : MORVANE_INI_PATH;
    ScanTableFile(shipped, path.c_str(), false, &time);
    measure("the shipped file (all its tables)", path, shipped.count);
    return 0;
}
