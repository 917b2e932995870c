// cli/cli_error.h: what can go wrong in a run of morvane-convert, each failure with its message in one
// place, so that no caller tells failures apart by their text.
#pragma once

#include <string>

enum class CliError {
    // Usage errors: exit status 2, and the usage follows the message.
    NeedsValue,      // subject: the option
    EmptyPath,       // subject: the option (--ini, --dictionary)
    UnknownOption,   // subject: the option
    TwoModes,        //
    NoMode,          //
    ExplainAlone,    //
    TableMisplaced,  //
    ConversionOnly,  //
    IniMisplaced,    //
    TakesNoValue,    // subject: the option
    TwoDictionaries, //
    // Runtime errors: exit status 1.
    CannotRead,            // subject: the input as shown; detail: why
    InvalidUtf8,           // subject: the input as shown; detail: the byte offset
    WritesHeldPlace,       // subject: the input as shown; detail: the offset not written from, or empty
    NoMemoryFor,           // subject: what the memory was for
    CannotWrite,           // detail: why
    CannotExplain,         //
    TablePathTooLong,      //
    CannotReadTableFile,   // subject: the path; detail: why, or empty
    NoTables,              // subject: the path
    NoTableNamed,          // subject: the name; detail: the path
    LettersBeyondCodePage, // subject: the table's name
    CannotReadWordList,    // subject: the path; detail: why
    BadCount,              // subject: the path; detail: the line number
    NotAWordList,          // subject: the path; detail: why
    BadLexicon,            // subject: the path; detail: what is wrong with it
    NoTableDictionary,     // subject: the table's name as shown
};

struct Failure {
    CliError error;
    std::string subject;
    std::string detail;
};

// The failure in words, without the program's name.
std::string messageOf(const Failure& failure);

bool isUsageError(CliError error);

// Writes the message to standard error (with the usage, for a usage error) and returns the exit status
// it calls for: 2 for a usage error, otherwise 1.
int report(const Failure& failure);

// A failed write to standard output, with the reason the C library gives for it.
Failure writeFailure();

// What memory is taken for at the moment, for the message when there is no more: the readers hold whole
// files, and the standard library's containers say so only by throwing.
extern std::string memoryFor;
