// cli/cli_error.cpp: the converter's messages, all of them.
#include "cli/cli_error.h"

#include "cli/usage_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string memoryFor = "the arguments";

std::string messageOf(const Failure& failure) {
    const std::string& subject = failure.subject;
    const std::string& detail = failure.detail;
    switch (failure.error) {
    case CliError::NeedsValue: return subject + " needs a value";
    case CliError::EmptyPath: return subject + " needs a path";
    case CliError::UnknownOption: return "unknown option " + subject;
    case CliError::TwoModes: return "choose one of the modes";
    case CliError::NoMode: return "say --to-latin or --to-cyrillic";
    case CliError::ExplainAlone: return "--explain goes with --to-latin or --to-cyrillic";
    case CliError::TableMisplaced: return "--table belongs to a conversion or --check";
    case CliError::ConversionOnly:
        return "--cp1251, --dictionary, --table-dictionary and files belong to a conversion";
    case CliError::IniMisplaced: return "--ini belongs to a conversion, --check or --list-tables";
    case CliError::TakesNoValue: return subject + " takes no value";
    case CliError::TwoDictionaries: return "choose --dictionary or --table-dictionary";
    case CliError::NoTableDictionary:
        return "the table \"" + subject +
               "\" has no dictionary: its Options section names none (Dictionary=FILE)";
    case CliError::CannotRead: return "cannot read " + subject + ": " + detail;
    case CliError::InvalidUtf8:
        return subject + ": invalid UTF-8 at byte offset " + detail + " (--cp1251 reads single-byte text)";
    case CliError::WritesHeldPlace:
        // With an offset when the text before it is written: a pipe, converted as it comes.
        return subject + ": the table writes the byte 0x98, which no character has" +
               (detail.empty() ? "" : ": the text from byte offset " + detail + " on is not written");
    case CliError::NoMemoryFor: return "not enough memory for " + subject;
    case CliError::CannotWrite: return "cannot write the output: " + detail;
    case CliError::CannotExplain:
        return subject + ": cannot explain: not enough memory or the output cannot be written";
    case CliError::TablePathTooLong: return "the path of the table file is too long";
    case CliError::CannotReadTableFile:
        return "cannot read the table file " + subject + (detail.empty() ? "" : ": " + detail);
    case CliError::NoTables: return "no conversion tables in " + subject;
    case CliError::NoTableNamed: return "no table named \"" + subject + "\" in " + detail;
    case CliError::LettersBeyondCodePage:
        return "the table \"" + subject +
               "\" has letters beyond code page 1251: --cp1251 cannot convert with it";
    case CliError::CannotReadWordList: return "cannot read the word list " + subject + ": " + detail;
    case CliError::BadCount: return subject + ": line " + detail + ": the count after the tab is no number";
    case CliError::NotAWordList: break;
    case CliError::BadLexicon: break;
    }
    return subject + ": " + detail;
}

bool isUsageError(CliError error) { return error < CliError::CannotRead; }

int report(const Failure& failure) {
    const bool usage = isUsageError(failure.error);
    std::fprintf(stderr, "morvane-convert: %s\n%s", messageOf(failure).c_str(), usage ? kUsage : "");
    return usage ? 2 : 1;
}

Failure writeFailure() { return Failure{CliError::CannotWrite, std::string(), std::strerror(errno)}; }
