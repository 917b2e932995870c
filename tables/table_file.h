// tables/table_file.h: the table file's grammar: section headers, comment lines, and the table scan.
#pragma once

#include "platform/file_info.h"
#include "tables/table_registry.h"

#include <cstdint>
#include <cstdio>

// A line of the file is read into a buffer of this many bytes: at most 127 bytes at a time, the rest
// of a longer line reads as a line of its own.
constexpr int kTableLineBuffer = 128;

// Table names and parts are read into buffers of this many bytes: at most 99 bytes are kept.
constexpr int kTableNameBuffer = 100;

// The parts of a table, [name:part], in the order in which the loader applies them to every table.
// Told apart from other parts with only A to Z folded, so [Sample:common] counts.
enum class TablePart { Common, Cyr2Lat, Lat2Cyr, Options };
inline constexpr const char* kTablePartNames[] = {"Common", "Cyr2Lat", "Lat2Cyr", "Options"};

// Reload mode (probeOnly false): records the file's last-write time in `fileTime`, clears the
// registry, lists the table names and loads every table. Probe mode changes nothing, `fileTime`
// included. True when the file was read and names at least one table. When the time cannot be read
// or the file cannot be opened, the registry keeps what it had (and after a readable time `fileTime`
// holds it).
bool ScanTableFile(TableRegistry& registry, const char* path, bool probeOnly, FileTime* fileTime);

// Reads lines up to the next section header: 1 for a plain header [name] (name filled), 2 for a table
// section header [name:part] (name and part filled), 0 at the end of the file. Longer names and parts
// are cut to their buffer's size less one.
int ReadSectionHeader(FILE* stream, char* name, int nameSize, char* part, int partSize);

// Moves the stream to the line after the first line that begins with `header` (after blanks, letters
// folded with lowerChar). False when there is none.
bool FindSectionLine(FILE* stream, const char* header);

// Whether the line's first non-blank byte is "[" or ";".
bool IsSectionLine(const char* line);
bool IsCommentLine(const char* line);

// The table file's last-write time; false when it is missing or cannot be opened, `time` then unchanged.
bool GetTableFileTime(const char* path, FileTime* time);
