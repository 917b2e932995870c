// tables/table_file.cpp: discovers the tables of the file and loads them.
#include "tables/table_file.h"

#include <cstdio>

bool GetTableFileTime(const char* path, FileTime* time) { return readLastWriteTime(path, time); }

namespace {

// Reads section headers up to the next one that names a table, and gives that name; false at the end.
bool nextTableName(FILE* stream, char (&name)[kTableNameBuffer]) {
    char part[kTableNameBuffer];
    int kind;
    while ((kind = ReadSectionHeader(stream, name, sizeof name, part, sizeof part)) != 0)
        if (kind == 2 && IsTablePart(part))
            return true;
    return false;
}

// Whether the file names a table; reads up to the first one and changes nothing.
bool probeTableFile(const char* path) {
    FILE* stream = std::fopen(path, "r");
    if (!stream)
        return false;
    char name[kTableNameBuffer];
    const bool found = nextTableName(stream, name);
    std::fclose(stream);
    return found;
}

bool reloadTableFile(TableRegistry& registry, const char* path, FileTime* fileTime) {
    if (!GetTableFileTime(path, fileTime))
        return false;
    FILE* stream = std::fopen(path, "r");
    if (!stream)
        return false;
    registry.clear();
    bool found = false;
    char name[kTableNameBuffer];
    while (nextTableName(stream, name)) {
        found = true;
        registry.addName(name); // a name that cannot be stored is left out
    }
    registry.loadTables(path);
    std::fclose(stream);
    return found;
}

} // namespace

// The tool window's steps name one scan with a mode; the two modes share nothing but the headers.
bool ScanTableFile(TableRegistry& registry, const char* path, bool probeOnly, FileTime* fileTime) {
    return probeOnly ? probeTableFile(path) : reloadTableFile(registry, path, fileTime);
}
