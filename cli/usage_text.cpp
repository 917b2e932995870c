// cli/usage_text.cpp: the usage and the help, as a user sees them.
#include "cli/usage_text.h"

const char kUsage[] =
    "usage: morvane-convert (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME] [--cp1251]\n"
    "                       [--dictionary PATH] [FILE...]\n"
    "       morvane-convert --explain (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME]\n"
    "                       [--dictionary PATH] [FILE...]\n"
    "       morvane-convert --check [--ini PATH] [--table NAME]\n"
    "       morvane-convert --list-tables [--ini PATH]\n"
    "       morvane-convert --help | -h | --version\n";

const char kHelp[] =
    "Converts text between the Cyrillic and the Latin script with a table of MORVANE.INI.\n"
    "\n"
    "  --to-latin        Cyrillic to Latin\n"
    "  --to-cyrillic     Latin to Cyrillic\n"
    "  --ini PATH        the table file (default: MORVANE.INI beside this program)\n"
    "  --table NAME      the table (default: ActiveTable of the file's [Options], else its first table)\n"
    "  --cp1251          read and write code page 1251 bytes instead of UTF-8\n"
    "  --dictionary PATH Latin to Cyrillic: of all the spellings the rules allow for a word, write the\n"
    "                    one the dictionary holds, else the usual one. PATH is a word list (one word\n"
    "                    per line, or a word, a tab and its count) or a MORVANE.LEX lexicon. With\n"
    "                    counts, the commonest spelling is written, else the first the list holds\n"
    "  --explain         in place of the converted text, tell for each word the rules applied (with\n"
    "                    their lines in the table file), the case restored, the passages kept and,\n"
    "                    with --dictionary, every spelling tried and which one was chosen\n"
    "  --check           list, as PATH:LINE: warning: TEXT, what in the table file will not do what\n"
    "                    its author most likely meant; exit status 1 when there is any\n"
    "  --list-tables     print the names of the file's tables, one per line\n"
    "  --help, -h        this help, whatever else the command line holds\n"
    "\n"
    "An option's value follows it as the next argument or after an equals sign: --ini=PATH.\n"
    "\n"
    "The FILEs are converted one after the other (standard input when there are none, or for -)\n"
    "and written to standard output; one that cannot be read is told, the others are converted\n"
    "and the exit status is 1. In UTF-8, characters that code page 1251 cannot hold pass through\n"
    "unchanged. A Windows console is read and written as characters, whatever its code page.\n";
