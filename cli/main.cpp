// cli/main.cpp: morvane-convert, the conversion engine and the table file from the command line.
//
//   morvane-convert (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME] [--cp1251]
//                   [--dictionary PATH | --table-dictionary] [FILE...]
//   morvane-convert --explain (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME]
//                   [--dictionary PATH | --table-dictionary] [FILE...]
//   morvane-convert --check [--ini PATH] [--table NAME]
//   morvane-convert --list-tables [--ini PATH]
//   morvane-convert --help | -h | --version
//
// Exit status: 0 on success, 1 for a runtime error (one line on standard error) or warnings of --check,
// 2 for a usage error.
#include "cli/check_command.h"
#include "cli/cli_error.h"
#include "cli/convert_command.h"
#include "cli/dictionary_file.h"
#include "cli/input_file.h"
#include "cli/list_command.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/shown_text.h"
#include "cli/table_choice.h"
#include "cli/usage_text.h"
#include "engine/char_classes.h"
#include "engine/code_page_text.h"
#include "platform/heap.h"
#include "platform/program_path.h"
#include "platform/std_streams.h"
#include "tables/table_registry.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

int run(int argc, char** argv) {
    Options options;
    Failure failure;
    if (!parseArguments(argc, argv, options, failure))
        return report(failure);
    startOutput(options.cp1251);
    if (options.mode == Options::Help) {
        writeOutput(std::string(kUsage) + "\n" + kHelp);
        return 0;
    }
    if (options.mode == Options::Version) {
        writeOutput(std::string("morvane-convert ") + MORVANE_VERSION + "\n");
        return 0;
    }
    initCharClasses();
    TableChoice choice;
    if (!chooseTable(options, choice, failure))
        return report(failure);
    if (options.mode == Options::ListTables) {
        listTables(tableRegistry);
        return 0;
    }
    if (options.mode == Options::Check)
        return checkTableFile(choice.path.c_str(), choice.shownPath.c_str(),
                              options.tableGiven ? tableRegistry.names[choice.index] : nullptr);
    // Code page text cannot hold a letter beyond the page, so only writing one is refused, and the
    // rules that read one are let go: the text then converts as it stands.
    if (options.cp1251 && !writesInCodePage(tableRegistry.tables[choice.index],
                                            options.mode == Options::ToLatin ? CyrToLat : LatToCyr))
        return report({CliError::LettersBeyondCodePage,
                       shownText(tableRegistry.names[choice.index],
                                 std::strlen(tableRegistry.names[choice.index]), false),
                       ""});
    if (options.cp1251)
        tableRegistry.tables[choice.index].keepCodePageLetters();
    // Only the Latin-to-Cyrillic direction has spellings to choose from.
    WordList words;
    Lexicon lexicon;
    Dictionary* dictionary = nullptr;
    // Cyrillic to Latin asks no dictionary, but one that cannot be read is refused all the same.
    const std::string unreadable =
        options.dictionary.empty() ? std::string() : whyUnreadable(options.dictionary);
    if (!unreadable.empty())
        return report(Failure{CliError::CannotReadWordList, options.dictionary, unreadable});
    if ((!options.dictionary.empty() || options.tableDictionary) && options.mode == Options::ToCyrillic) {
        const ConversionTable& table = tableRegistry.tables[choice.index];
        std::string path = options.dictionary;
        if (options.tableDictionary) {
            const char* name = tableRegistry.names[choice.index];
            if (!table.dictionaryFile[0])
                return report(
                    Failure{CliError::NoTableDictionary, shownText(name, std::strlen(name), false), ""});
            path = choice.path.substr(0, choice.path.find_last_of(std::string("/") + pathSeparator()) + 1) +
                   table.dictionaryFile;
        }
        dictionary =
            loadDictionary(path, options.cp1251, *table.classes, words, lexicon, failure, table.alphabet());
        if (!dictionary)
            return report(failure);
    }
    InstalledDictionary installed(dictionary);
    return convertFiles(options, tableRegistry.tables[choice.index], choice.shownPath);
}

// Whatever standard output still holds is written when it is closed, and only then may a full disk or
// a reader gone show: both are results. An error already told stays the one line.
int finishOutput(int status) {
    bool failed = !flushOutput();
    Failure failure = writeFailure();
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        failure = writeFailure();
    }
    if (!failed || status != 0)
        return status;
    return report(failure);
}

} // namespace

int main(int argc, char** argv) {
    keepHeapReserve(); // so that running out of memory can still be told, on Windows too
    useBinaryStandardStreams();
    int status = 1;
    try {
        status = run(argc, argv);
    } catch (const std::bad_alloc&) {
        // What was being read is gone with the stack, so there is room for the message.
        status = report(Failure{CliError::NoMemoryFor, memoryFor, std::string()});
    }
    return finishOutput(status);
}
