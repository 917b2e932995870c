// cli/table_choice.h: the table file of a run, read into the table registry, and the table to use.
#pragma once

#include "cli/cli_error.h"
#include "cli/options.h"

#include <cstdint>
#include <string>

struct TableChoice {
    std::string path;      // the file with its directory, as the profile reader needs it
    std::string shownPath; // the file as it was given, as a compiler names its sources
    bool loaded = false;   // the file holds tables; only --check goes on without
    int32_t index = 0;     // in tableRegistry: --table, else ActiveTable of [Options], else the first
};

// Reads the table file the options name (given, or MORVANE.INI beside the program) and chooses the
// table. False with `failure` set when the run cannot go on.
bool chooseTable(const Options& options, TableChoice& choice, Failure& failure);
