// platform/whole_file.h: reads what is left of an open file, all of it, as bytes.
#pragma once

#include <cstdio>
#include <string>

// Appends every byte from the stream's position to its end to `bytes`. False when a read fails (errno
// says why); the bytes read before the failure stay appended. The stream stays open.
bool readToEnd(std::FILE* stream, std::string& bytes);
