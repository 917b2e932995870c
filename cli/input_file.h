// cli/input_file.h: whether a file that must be read whole can be.
#pragma once

#include <string>

// Why the file at `path` cannot be read whole: not there, not a regular file (a device or a pipe would
// be read for ever, a folder gives nothing), or not to be opened; empty when it can be read.
std::string whyUnreadable(const std::string& path);
