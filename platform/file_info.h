// platform/file_info.h: whether a file exists, whether it is a regular file, and when it was last written.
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

// Reads the first `size` bytes of an open file into `into`, wherever the file's position stands; false
// when they cannot all be had. On Windows through a view of the file, which Wine gives some ten times
// faster than a read of a large file (a lexicon of 27 MB: 5 ms against 55).
bool readFileStart(std::FILE* file, unsigned char* into, size_t size);

// Whether an open stream is a regular file, which can be read again from where it was: not a pipe, a
// device or a console.
bool isRegularFile(std::FILE* file);

// What a path names, for a reader that takes a file whole: a device or a pipe would be read for ever,
// and a folder gives nothing. Missing also when the path cannot be looked at; opening the file then
// tells why.
enum class PathKind { Missing, RegularFile, Other };
PathKind pathKind(const char* path);
