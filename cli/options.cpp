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
    if (!converting &&
        (options.cp1251 || !options.dictionary.empty() || options.tableDictionary || !options.files.empty()))
        return fail(failure, CliError::ConversionOnly);
    if (!options.dictionary.empty() && options.tableDictionary)
        return fail(failure, CliError::TwoDictionaries);
    if ((options.mode == Options::Help || options.mode == Options::Version) && options.iniGiven)
        return fail(failure, CliError::IniMisplaced);
    return true;
}

} // namespace

bool parseArguments(int argc, char** argv, Options& options, Failure& failure) {
    // The help is shown whatever else the line holds: it is what one asks for when lost.
    for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            options.mode = Options::Help;
            return true;
        }
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (filesOnly || argument == "-" || argument[0] != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            filesOnly = true;
            continue;
        }
        // --name=value or --name value for an option that takes one.
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const bool takesValue = name == "--ini" || name == "--table" || name == "--dictionary";
        if (!takesValue && equals != std::string::npos) {
            if (name == "--cp1251" || name == "--explain" || name == "--table-dictionary" ||
                modeOf(name) != Options::None)
                return fail(failure, CliError::TakesNoValue, name);
            return fail(failure, CliError::UnknownOption, argument);
        }
        if (takesValue) {
            if (equals == std::string::npos && i + 1 >= argc)
                return fail(failure, CliError::NeedsValue, name);
            const std::string value = equals == std::string::npos ? argv[++i] : argument.substr(equals + 1);
            // An empty path would mean the default file, or nothing, unasked.
            if (value.empty() && name != "--table")
                return fail(failure, CliError::EmptyPath, name);
            if (name == "--ini") {
                options.ini = value;
                options.iniGiven = true;
            } else if (name == "--table") {
                options.table = value;
                options.tableGiven = true;
            } else {
                options.dictionary = value;
            }
        } else if (argument == "--table-dictionary") {
            options.tableDictionary = true;
        } else if (argument == "--cp1251") {
            options.cp1251 = true;
        } else if (argument == "--explain") {
            options.explain = true;
        } else {
            const Options::Mode mode = modeOf(argument);
            if (mode == Options::None)
                return fail(failure, CliError::UnknownOption, argument);
            if (options.mode != Options::None && options.mode != mode)
                return fail(failure, CliError::TwoModes);
            options.mode = mode;
        }
    }
    return checkTogether(options, failure);
}
