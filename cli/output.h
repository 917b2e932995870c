// cli/output.h: standard output as the converter writes it: bytes, or on a Windows console the
// characters they stand for.
#pragma once

#include <cstddef>
#include <string>

// Says once how the bytes stand for characters, should standard output be a console: UTF-8, or code
// page 1251 bytes with `cp1251`. Until then the output is UTF-8.
void startOutput(bool cp1251);

// False when the bytes could not be written; the C library's errno says why.
bool writeOutput(const char* bytes, size_t length);
inline bool writeOutput(const std::string& text) { return writeOutput(text.data(), text.size()); }

// Writes what is held back (a console is given whole characters only); false when anything written
// so far failed.
bool flushOutput();
