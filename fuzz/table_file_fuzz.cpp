// fuzz/table_file_fuzz.cpp: any bytes as MORVANE.INI, then conversions both ways with every table, and
// the check of the file for its author.
#include "engine/unicode_conversion.h"
#include "engine/utf8.h"
#include "fuzz_support.h"
#include "tables/table_file.h"
#include "tables/table_warnings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
    // A finding about a table in UTF-8 is valid UTF-8.
    void warningInUtf8(int32_t line, const char* text) override {
        warning(line, text);
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        const unsigned char* const end = p + std::strlen(text);
        for (uint32_t c = 0; p != end;) {
            const size_t length = utf8SequenceAt(p, end, c);
            if (length == 0) {
                std::fprintf(stderr, "violated: a finding about a table in UTF-8 is UTF-8: %s\n", text);
                __builtin_trap();
            }
            p += length;
        }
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

// Pieces of tables in UTF-8: letters beyond the code page (with digraph letters and their title
// forms), combining marks, letters of the code page and ASCII, pattern characters, blanks and line ends.
const char* const kUtf8Pieces[] = {"č", "Č", "ć", "š", "Ž", "đ", "ǆ",        "ǅ",        "Ǆ",        "ǉ", "ѝ",
                                   "Ѝ", "ѐ", "ŝ", "ǵ", "ʹ", "ʼ", "\xCC\x80", "\xCC\x82", "\xCC\x8C", "а", "б",
                                   "ж", "и", "Ж", "љ", "ё", "’", "a",        "b",        "c",        "z", "A",
                                   "'", "^", "#", "$", "~", " ", " ",        "\n",       "\n",       "\n"};

// The input's bytes as pieces, from `from` on.
std::string utf8Pieces(const uint8_t* data, size_t size, size_t from, size_t most) {
    std::string text;
    for (size_t i = from; i < size && i < from + most; ++i)
        text += kUtf8Pieces[data[i] % (sizeof kUtf8Pieces / sizeof *kUtf8Pieces)];
    return text;
}

// A table in UTF-8 of the input's bytes as pieces, each byte 0xFF the start of its next section.
std::string utf8TableFile(const uint8_t* data, size_t size) {
    std::string file = "[u:Options]\nEncoding=UTF-8\nNonTransBoundingChar=~\n";
    if (size % 2)
        file += "CyrillicLetters=All\n";
    if (size % 3 == 0)
        file += "MixedCase=Pieces\n";
    const char* const parts[] = {"[u:Common]\n", "[u:Cyr2Lat]\n", "[u:Lat2Cyr]\n"};
    size_t part = 0;
    file += parts[part];
    for (size_t i = 0; i < size && i < 300; ++i) {
        if (data[i] == 0xFF && part < 2)
            file += std::string("\n") + parts[++part];
        else
            file += kUtf8Pieces[data[i] % (sizeof kUtf8Pieces / sizeof *kUtf8Pieces)];
    }
    return file;
}

// Such a table: its conversions of its pieces, of the input in UTF-8 and in the code page, and its check.
void checkUtf8Table(const uint8_t* data, size_t size, FileTime& time) {
    if (!writeFile(tableFilePath(), utf8TableFile(data, size)))
        return;
    TableRegistry registry;
    TableRegistry codePageOnly;
    ScanTableFile(registry, tableFilePath().c_str(), false, &time);
    ScanTableFile(codePageOnly, tableFilePath().c_str(), false, &time);
    if (registry.count != 1 || !registry.tables || !codePageOnly.tables)
        return;
    ConversionTable& table = registry.tables[0];
    codePageOnly.tables[0].keepCodePageLetters();
    const std::string pieces = utf8Pieces(data, size, size / 2, 200);
    checkUnicodeText(table, pieces);
    checkUnicodeText(table, std::string(reinterpret_cast<const char*>(data), size));
    // The engine's text of the pieces, in the table's codes, as the conversion takes it.
    UnicodeConversion taken(table, CyrToLat);
    size_t bad = 0;
    if (taken.takeUtf8(pieces.data(), pieces.size(), bad) == UnicodeOutcome::Converted) {
        MemoryBlock codes = taken.releaseEngineText();
        checkConversions(table, static_cast<const char*>(lockBlock(codes)));
        unlockBlock(codes);
        freeBlock(codes);
    }
    // Code page text: the input's bytes, control bytes that the table gave away among them.
    std::string bytes(reinterpret_cast<const char*>(data), std::min<size_t>(size, 200));
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    checkCodePageText(table, codePageOnly.tables[0], bytes);
    LinesInFile findings;
    const std::string file = utf8TableFile(data, size);
    findings.lines = 1 + static_cast<int32_t>(std::count(file.begin(), file.end(), '\n'));
    FindTableFileWarnings(tableFilePath().c_str(), registry, nullptr, findings);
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
    // One input in three as a table in UTF-8.
    if (size % 3 == 2)
        checkUtf8Table(data, size, time);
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
