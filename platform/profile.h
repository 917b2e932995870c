// platform/profile.h: private-profile (INI) files, one key of one section at a time.
//
// Section and key names are found without regard to the case of A to Z (Cyrillic letters must match
// exactly): the Windows reader's rule, which the host's copies; a value is the text after "=", without the
// blanks around it and without one pair of matching quotes ("..." or '...') around it. A line whose
// first non-blank byte is ";" is a comment. Only the first section of a name, and in it the first key
// of a name, count. A path without a directory names a file in the Windows directory.
// A null section or key finds nothing (reads give an empty text, or `fallback` for the integer); writes
// refuse a null or blank section or key and change nothing.
#pragma once

#include <cstdint>

// Copies the key's value (or `fallback` without its trailing blanks when the key is missing) into
// `buffer`, at most size - 1 bytes, always NUL-terminated when size > 0. Returns the number of bytes
// copied. A missing or unreadable file reads as an empty one.
uint32_t readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                           uint32_t size, const char* path);

// The key's value as an integer: `fallback` when the key is missing or its value is empty, otherwise
// the number at its start (blanks, then an optional sign, then decimal digits, or "0x" and hex digits,
// "0o" and octal or "0b" and binary ones, the prefixes in lower case; kept to 32 bits), 0 for text that
// does not start with a number.
int32_t readProfileInt(const char* section, const char* key, int32_t fallback, const char* path);

// Sets the key's value, adding the section, the key or the file when missing; a null value removes the
// key. Every other line of the file stays as it was. False when the file could not be written, or when
// a name or the value holds a line break (it would add a line of its own).
bool writeProfileString(const char* section, const char* key, const char* value, const char* path);

// One file read once for many reads, as loading every table's options takes: the file is read and its
// sections found in one pass, and each read then costs about what its section holds. A read gives what
// readProfileString would give on the file as it stood when the snapshot was made; a missing or
// unreadable file reads as an empty one.
struct ProfileSnapshot;

// Null when memory for it cannot be had.
ProfileSnapshot* openProfileSnapshot(const char* path);

// readProfileString on the snapshot.
uint32_t readSnapshotString(const ProfileSnapshot* snapshot, const char* section, const char* key,
                            const char* fallback, char* buffer, uint32_t size);

// A null snapshot is ignored.
void closeProfileSnapshot(ProfileSnapshot* snapshot);
