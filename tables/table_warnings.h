// tables/table_warnings.h: what in a table file will not do what its author most likely meant.
//
// The file is read by the program's own reader and its rules judged by the engine's own matching, so a
// finding is what the program will really do; nothing is converted and the file is not changed.
#pragma once

#include <cstdint>

class TableWarningReport {
public:
    // One finding: its line in the file (from 1) and a sentence in code page 1251, valid for the call.
    virtual void warning(int32_t line, const char* text) = 0;
    // A finding about a table in UTF-8, whose sentence is UTF-8 as the letters it quotes are; told as
    // warning() unless the report can show UTF-8.
    virtual void warningInUtf8(int32_t line, const char* text) { warning(line, text); }

protected:
    ~TableWarningReport() = default;
};

struct TableRegistry;

// Checks the file at `path` (a path with its directory, as the profile reader needs) line by line, then
// every table of `registry`, which was just loaded from it, or only the one whose name equals
// `onlyTable` (A to Z folded) when that is not null. False when the file cannot be read at all (or
// memory for the check cannot be had); findings are told in the order of their lines.
bool FindTableFileWarnings(const char* path, TableRegistry& registry, const char* onlyTable,
                           TableWarningReport& report);
