// cli/convert_command.h: --to-latin and --to-cyrillic, the files converted (or explained) one after the
// other to standard output.
#pragma once

#include "cli/cli_error.h"
#include "cli/options.h"
#include "engine/conversion_table.h"

// Converts the options' files (standard input when there are none, or for -) with the table; an
// explanation names the table file `shownPath` by its name alone. A file that cannot be read is told
// and the others are converted; any other failure ends the run. The exit status: 0, or 1 after a
// failure told on standard error.
int convertFiles(const Options& options, ConversionTable& table, const std::string& shownPath);
