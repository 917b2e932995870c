// cli/check_command.h: --check, the table file's findings in the form compilers use.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes "PATH:LINE: warning: TEXT" for every finding of the table file at `path` (shown as `shown`), of
// every table or only `onlyTable`, in UTF-8 or, with `cp1251`, as the file's own bytes. The number of
// findings, or -1 when the file cannot be read.
int64_t writeTableFindings(const char* path, const char* shown, const char* onlyTable, bool cp1251,
                           FILE* out);
