// cli/options.h: the command line of morvane-convert, read into what the run is to do.
#pragma once

#include "cli/cli_error.h"

#include <string>
#include <vector>

struct Options {
    enum Mode { None, ToLatin, ToCyrillic, Check, ListTables, Help, Version } mode = None;
    bool explain = false;
    std::string ini;
    bool iniGiven = false;
    std::string table;
    bool tableGiven = false;
    bool cp1251 = false;
    std::string dictionary;
    bool tableDictionary = false; // the table's own, beside the table file
    std::vector<std::string> files;

    bool converting() const { return mode == ToLatin || mode == ToCyrillic; }
};

// Reads the arguments; false with `failure` set (a usage error) when they do not make a run.
bool parseArguments(int argc, char** argv, Options& options, Failure& failure);
