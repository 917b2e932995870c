// fuzz/table_file_fuzz.cpp: any bytes as MORVANE.INI, then conversions both ways with every table, and
// the check of the file for its author.
#include "fuzz_support.h"
#include "tables/table_file.h"
#include "tables/table_warnings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Every finding names a line of the file: one from 1 to the number of lines.
struct LinesInFile : TableWarningReport {
    void warning(int32_t line, const char* text) override {
        if (line < 1 || line > lines || text[0] == 0)
            __builtin_trap();
    }
    int32_t lines = 0;
};

const std::string& tableFilePath() {
    static const std::string path = "/tmp/morvane-fuzz-" + std::to_string(getpid()) + ".ini";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    initOnce();
    FILE* file = std::fopen(tableFilePath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    TableRegistry registry;
    FileTime time = 0;
    ScanTableFile(registry, tableFilePath().c_str(), false, &time);
    // Texts to convert: a fixed one with both scripts and brackets, and the input's own bytes.
    const std::string sample = "\xd9\xe0\xf1\xf2\xe8\xe5 \xe8 IKEA, ~\xc4\xf3\xec\xe0~ 42 sht ia^ #$ yu-ya.";
    std::string own(reinterpret_cast<const char*>(data), size);
    own.erase(0, own.find_last_of('\n') + 1); // its last line, without NULs
    own.erase(std::find(own.begin(), own.end(), '\0'), own.end());
    for (int32_t i = 0; i < registry.count && registry.tables; ++i) {
        checkConversions(registry.tables[i], sample);
        checkConversions(registry.tables[i], own);
    }
    LinesInFile findings;
    findings.lines = 1 + static_cast<int32_t>(std::count(data, data + size, '\n'));
    FindTableFileWarnings(tableFilePath().c_str(), nullptr, findings);
    return 0;
}
