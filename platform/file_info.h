// platform/file_info.h: whether a file exists, and when it was last written.
#pragma once

#include <cstdint>
#include <cstdio>

// A file's last-write time in the platform's 64-bit file-time units; later times are larger.
using FileTime = uint64_t;

// True when a file (or directory) of that path exists.
bool fileExists(const char* path);

// Opens the file with no access rights, sharing read access, only if it exists, and reads its last-write
// time. False when it is missing or cannot be opened that way; `time` is then unchanged.
bool readLastWriteTime(const char* path, FileTime* time);

// The size of an open file in bytes, counted in 64 bits on both builds; false when it cannot be had.
bool readFileSize(std::FILE* file, uint64_t* size);
