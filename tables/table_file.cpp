// tables/table_file.cpp: discovers the tables of the file and loads them.
#include "tables/table_file.h"

#include "platform/profile.h"

#include <cstdio>

bool GetTableFileTime(const char* path, FileTime* time) { return readLastWriteTime(path, time); }

int32_t FindActiveTable(const TableRegistry& registry, const char* path) {
    char name[kTableNameBuffer] = "";
    // The snapshot is our own reading of the file, as the table names are; the kernel's reader may
    // take the bytes another way (a byte-order mark in front of code-page text, say).
    if (ProfileSnapshot* options = openProfileSnapshot(path)) {
        readSnapshotString(options, "Options", "ActiveTable", "", name, sizeof name);
        closeProfileSnapshot(options);
    }
    const int32_t index = name[0] ? registry.findByName(name) : -1;
    return index >= 0 ? index : 0;
}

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
    FILE* stream = OpenTableFile(path);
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
    FILE* stream = OpenTableFile(path);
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
