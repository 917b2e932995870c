// tables/table_line_pass.h: the table file's first pass for the check: what its lines say as the reader
// reads them (headers, parts, names, lines too long or not read), and where each table's sections begin.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct TableRegistry;

// Findings are gathered first: a Common line stands in both lists and would otherwise be told twice.
struct Finding {
    int32_t line;
    std::string text;
    int32_t table; // the registry's index of the table whose section the line is in; -1 for the file's own
    // The sentence is UTF-8: it is about a table in UTF-8, whose lines and letters it quotes.
    bool utf8 = false;
    bool operator==(const Finding& other) const { return line == other.line && text == other.text; }
};

// Whether the registry's table `table` is in UTF-8; false for -1.
bool isUtf8Table(const TableRegistry& registry, int32_t table);

// A finding's sentence: `pattern` with up to three %s filled in.
std::string format(const char* pattern, const std::string& a = {}, const std::string& b = {},
                   const std::string& c = {});
std::string numberText(int32_t n);

// Where a table's sections begin, as the line pass finds them.
struct TableLines {
    int32_t firstHeader = 0;
    int32_t boundingLine = 0;         // the NonTransBoundingChar line of its Options section, 0 when none
    bool seenMixedCase = false;       // its Options section has had a MixedCase line
    bool seenUnusualSpelling = false; // and an UnusualSpelling line
};

// Reads the whole stream line by line, adding what it finds to `findings`; `tables` then holds, by the
// registry's index, where each table's sections begin. The registry must hold the file's tables.
std::vector<TableLines> ReadTableLinesForCheck(FILE* stream, const TableRegistry& registry,
                                               std::vector<Finding>& findings);
