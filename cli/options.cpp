// cli/options.cpp: the arguments, checked against one another before anything is read.
#include "cli/options.h"

namespace {

bool fail(Failure& failure, CliError error, const std::string& subject = std::string()) {
    failure = Failure{error, subject, std::string()};
    return false;
}

Options::Mode modeOf(const std::string& argument) {
    return argument == "--to-latin"      ? Options::ToLatin
           : argument == "--to-cyrillic" ? Options::ToCyrillic
           : argument == "--check"       ? Options::Check
           : argument == "--list-tables" ? Options::ListTables
           : argument == "--help"        ? Options::Help
           : argument == "--version"     ? Options::Version
                                         : Options::None;
}

// The options that go together, once all are read.
bool checkTogether(const Options& options, Failure& failure) {
    const bool converting = options.converting();
    if (options.mode == Options::None)
        return fail(failure, CliError::NoMode);
    if (options.explain && !converting)
        return fail(failure, CliError::ExplainAlone);
    if (!converting && options.tableGiven && options.mode != Options::Check)
        return fail(failure, CliError::TableMisplaced);
    if (!converting && (options.cp1251 || !options.dictionary.empty() || !options.files.empty()))
        return fail(failure, CliError::ConversionOnly);
    if ((options.mode == Options::Help || options.mode == Options::Version) && options.iniGiven)
        return fail(failure, CliError::IniMisplaced);
    return true;
}

} // namespace

bool parseArguments(int argc, char** argv, Options& options, Failure& failure) {
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--ini" || argument == "--table" || argument == "--dictionary";
        if (filesOnly || argument == "-" || argument.rfind("--", 0) != 0) {
            options.files.push_back(argument);
        } else if (argument == "--") {
            filesOnly = true;
        } else if (takesValue && i + 1 >= argc) {
            return fail(failure, CliError::NeedsValue, argument);
        } else if (argument == "--ini") {
            options.ini = argv[++i];
            options.iniGiven = true;
            if (options.ini.empty())
                return fail(failure, CliError::EmptyPath, argument);
        } else if (argument == "--table") {
            options.table = argv[++i];
            options.tableGiven = true;
        } else if (argument == "--dictionary") {
            options.dictionary = argv[++i];
        } else if (argument == "--cp1251") {
            options.cp1251 = true;
        } else if (argument == "--explain") {
            options.explain = true;
        } else {
            const Options::Mode mode = modeOf(argument);
            if (mode == Options::None && options.mode == Options::None)
                return fail(failure, CliError::UnknownOption, argument);
            if (mode == Options::None || (options.mode != Options::None && options.mode != mode))
                return fail(failure, CliError::TwoModes);
            options.mode = mode;
        }
    }
    return checkTogether(options, failure);
}
