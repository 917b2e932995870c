// cli/check_command.h: --check, the table file's findings in the form compilers use.
#pragma once

#include <cstdint>

struct TableRegistry;

// Writes "PATH:LINE: warning: TEXT" in UTF-8 to the output for every finding of the table file at
// `path` (shown as `shown`), whose tables `registry` holds, of every table or only `onlyTable`. The
// number of findings, or -1 when the file cannot be read.
int64_t writeTableFindings(const char* path, const char* shown, TableRegistry& registry,
                           const char* onlyTable);

// --check itself: the findings on standard output, their count on standard error; the exit status (1
// when there is any finding or the file cannot be read).
int checkTableFile(const char* path, const char* shown, const char* onlyTable);
