// fuzz/table_file_fuzz.cpp: any bytes as MORVANE.INI, then conversions both ways with every table, and
// the check of the file for its author.
#include "fuzz_support.h"
#include "tables/table_file.h"
#include "tables/table_warnings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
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

// A file of many tables and of many rules that begin with one byte, made of the input's own bytes, so
// that the loader's indexes and the rule index's lists for a crowded byte are fuzzed too: the same
// line in the sections of 20 tables, and 130 keys that begin with the input's first byte.
std::string crowdedFile(const uint8_t* data, size_t size) {
    std::string line;
    for (size_t i = 0; i < size && line.size() < 60 && data[i] != '\n'; ++i)
        line += data[i] == 0 ? ' ' : static_cast<char>(data[i]);
    const char* const parts[] = {"Common", "Cyr2Lat", "Lat2Cyr", "Options"};
    std::string file;
    for (int t = 0; t < 60; ++t)
        file += "[t" + std::to_string(t % 20) + ":" + parts[t % 4] + "]\n" + line + "\n" +
                (t % 8 == 3 ? "MixedCase=Pieces\n" : "");
    file += "[crowd:Common]\n";
    const char first = size > 0 && data[0] > ' ' ? static_cast<char>(data[0]) : '\xe0';
    for (size_t r = 0; r < 130; ++r) {
        std::string key(1, first);
        for (size_t k = 0; k < 1 + r % 3 && size > 0; ++k) {
            const char c = static_cast<char>(data[(r * 7 + k) % size]);
            key += c > ' ' && c != '[' && c != ';' ? c : static_cast<char>('\xe0' + (r + k) % 32);
        }
        file += key + " " + (r % 2 ? "x" : key) + "\n";
    }
    // Keys that share a long first part (the input's first bytes), and look-behind keys on every
    // letter, more than the rule index holds actions for.
    std::string shared;
    for (size_t i = 0; i < size && shared.size() < 6; ++i)
        if (data[i] > ' ' && data[i] != '[' && data[i] != ';' && data[i] != '#' && data[i] != '$' &&
            data[i] != '^')
            shared += static_cast<char>(data[i]);
    if (shared.empty())
        shared = "\xe0\xe1\xe2";
    file += "[shared:Common]\n";
    for (size_t r = 0; r < 100; ++r)
        file += shared + static_cast<char>('\xe0' + r % 32) + std::string(r / 32, 'a') + " s" +
                std::to_string(r) + "\n";
    file += "[behind:Lat2Cyr]\n";
    for (char c = 'a'; c <= 'z'; ++c)
        file += std::string("#") + c + " \xf8\n$" + c + c + " \xff\n";
    return file;
}

// The input with other line ends, or a byte-order mark in front: a file that reads as the same tables.
// Only for an input without CR bytes or a mark of its own, whose LF bytes are all its line ends.
std::string restyled(const uint8_t* data, size_t size, unsigned style) {
    std::string file = style == 3 ? "\xEF\xBB\xBF" : "";
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            file += static_cast<char>(data[i]);
            continue;
        }
        // Mixed: each line end chosen by the line's place; a lone CR never just before an LF.
        const unsigned kind = style == 2 ? static_cast<unsigned>(i % 3) : style;
        const bool lfNext = i + 1 < size && data[i + 1] == '\n';
        file += kind == 0 ? "\r\n" : kind == 1 && !lfNext ? "\r" : "\n";
    }
    return file;
}

// Every table's name and rules, in order.
std::string tablesOf(const TableRegistry& registry) {
    std::string all;
    for (int32_t i = 0; i < registry.count && registry.tables; ++i) {
        const ConversionTable& table = registry.tables[i];
        all += std::string(registry.names[i]) + "\n";
        for (int32_t r = 0; r < table.cyrToLatCount; ++r)
            all += std::string(table.cyrToLatRules[r].cyrillic) + " " + table.cyrToLatRules[r].latin + "\n";
        for (int32_t r = 0; r < table.latToCyrCount; ++r)
            all += std::string(table.latToCyrRules[r].latin) + " " + table.latToCyrRules[r].cyrillic + "\n";
        all += std::to_string(table.boundingChar) + (table.classes == &charClasses ? " fixed\n" : " all\n");
    }
    return all;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return true;
}

// Line ends as the reader counts them: LF, CR LF and a lone CR.
int32_t lineEnds(const uint8_t* data, size_t size) {
    int32_t ends = 0;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n')))
            ++ends;
    return ends;
}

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
    // One input in four, so that the input's own file keeps most of the time.
    const std::string crowded = size % 4 == 0 ? crowdedFile(data, size) : std::string();
    file = crowded.empty() ? nullptr : std::fopen(tableFilePath().c_str(), "wb");
    if (file) {
        std::fwrite(crowded.data(), 1, crowded.size(), file);
        std::fclose(file);
        TableRegistry many;
        ScanTableFile(many, tableFilePath().c_str(), false, &time);
        for (const char* name : {"crowd", "shared", "behind"}) {
            const int32_t crowd = many.tables ? many.findByName(name) : -1;
            if (crowd >= 0)
                checkConversions(many.tables[crowd], own.empty() ? sample : own);
        }
    }
    // The same file with CR LF, CR or mixed line ends or a byte-order mark: the same tables.
    const bool plain = size > 0 && !std::count(data, data + size, '\r') &&
                       !(size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF);
    if (plain && size % 4 == 1 && writeFile(tableFilePath(), restyled(data, size, data[size / 2] % 4u))) {
        TableRegistry again;
        ScanTableFile(again, tableFilePath().c_str(), false, &time);
        if (tablesOf(again) != tablesOf(registry))
            __builtin_trap();
    }
    // The check of the input's own file.
    file = std::fopen(tableFilePath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    LinesInFile findings;
    findings.lines = 1 + lineEnds(data, size);
    FindTableFileWarnings(tableFilePath().c_str(), registry, nullptr, findings);
    return 0;
}
