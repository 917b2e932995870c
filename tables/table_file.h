// tables/table_file.h: the table scan: which tables the file names, and loading every one of them.
//
// The grammar of the file's lines is tables/table_lines.h, which comes with this header.
#pragma once

#include "platform/file_info.h"
#include "tables/table_lines.h"
#include "tables/table_registry.h"

// Reload mode (probeOnly false): records the file's last-write time in `fileTime`, clears the
// registry, lists the table names and loads every table. Probe mode changes nothing, `fileTime`
// included. True when the file was read and names at least one table. When the time cannot be read
// or the file cannot be opened, the registry keeps what it had (and after a readable time `fileTime`
// holds it).
bool ScanTableFile(TableRegistry& registry, const char* path, bool probeOnly, FileTime* fileTime);

// The table that [Options] ActiveTable names, read as the tables are (on both builds alike); the first
// table when the key is missing or empty or names none of them.
int32_t FindActiveTable(const TableRegistry& registry, const char* path);

// The table file's last-write time; false when it is missing or cannot be opened, `time` then unchanged.
bool GetTableFileTime(const char* path, FileTime* time);
