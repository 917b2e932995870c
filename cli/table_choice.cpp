// cli/table_choice.cpp: finding, reading and choosing, each failure named.
#include "cli/table_choice.h"

#include "cli/input_file.h"
#include "engine/utf8.h"
#include "platform/file_info.h"
#include "platform/program_path.h"
#include "tables/table_file.h"

namespace {

// Set by the rule lists when one cannot grow while the table file loads.
bool rulesShortOfMemory = false;
void noteRulesShortOfMemory() { rulesShortOfMemory = true; }

bool tableFilePath(const Options& options, std::string& path) {
    char buffer[4096]; // room for the long paths of the host: the tool window's kPathLimit is not ours
    if (!options.ini.empty())
        return fullPathOf(options.ini.c_str(), buffer, sizeof buffer) && (path = buffer, true);
    if (!programFilePath(buffer, sizeof buffer))
        return false;
    path = buffer;
    const size_t slash = path.find_last_of(std::string("/") + pathSeparator());
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "MORVANE.INI";
    return true;
}

// The code page 1251 form of a UTF-8 argument, or the argument as it stands when it is not one.
std::string argumentBytes(const std::string& argument) {
    std::string bytes(argument.size() + 1, '\0');
    size_t length = 0;
    size_t bad = 0;
    if (cp1251OfUtf8(argument.data(), argument.size(), &bytes[0], length, bad) != ShortText::Converted)
        return argument;
    bytes.resize(length);
    return bytes;
}

bool fail(Failure& failure, CliError error, const std::string& subject,
          const std::string& detail = std::string()) {
    failure = Failure{error, subject, detail};
    return false;
}

} // namespace

bool chooseTable(const Options& options, TableChoice& choice, Failure& failure) {
    std::string& path = choice.path;
    if (!tableFilePath(options, path))
        return fail(failure, CliError::TablePathTooLong, std::string());
    const std::string why = whyUnreadable(path);
    if (!why.empty())
        return fail(failure, CliError::CannotReadTableFile, path, why);
    memoryFor = "the table file " + path;
    setOutOfMemoryReporter(noteRulesShortOfMemory);
    FileTime time = 0;
    const bool found = ScanTableFile(tableRegistry, path.c_str(), false, &time);
    // Names without tables, or a rule left out: the loader ran out of memory.
    if ((found && tableRegistry.count == 0) || rulesShortOfMemory)
        return fail(failure, CliError::NoMemoryFor, "the table file " + path);
    choice.loaded = found && tableRegistry.count > 0;
    // A file without tables is one more finding for the check, and an error for everything else.
    if (!choice.loaded && !(options.mode == Options::Check && !options.tableGiven))
        return fail(failure, CliError::NoTables, path);
    choice.shownPath = options.ini.empty() ? path : options.ini;
    if (!choice.loaded)
        return true;
    if (options.tableGiven) {
        // A name is UTF-8 when it reads as such (as on Linux), else code page 1251 bytes (as in a
        // Windows console), whatever the text's own encoding.
        choice.index = tableRegistry.findByName(argumentBytes(options.table).c_str());
        if (choice.index < 0)
            choice.index = tableRegistry.findByName(options.table.c_str());
        if (choice.index < 0)
            return fail(failure, CliError::NoTableNamed, options.table, path);
    } else {
        choice.index = FindActiveTable(tableRegistry, path.c_str());
    }
    return true;
}
