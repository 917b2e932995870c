// platform/whole_file.h: reads what is left of an open file, all of it, as bytes.
#pragma once

#include "platform/memory_block.h"

#include <cstddef>
#include <cstdio>
#include <string>

// Appends every byte from the stream's position to its end to `bytes`. False when a read fails (errno
// says why); the bytes read before the failure stay appended. The stream stays open.
bool readToEnd(std::FILE* stream, std::string& bytes);

// Reads every byte from the stream's position to its end into a new block, a NUL after them, so the
// engine can convert the block as it stands. A regular file is read into a block of its own size. False
// with no block left when a read fails (errno says why) or the memory cannot be had (errno is ENOMEM).
bool readToEnd(std::FILE* stream, MemoryBlock& block, size_t& length);
