// cli/main.cpp: morvane-convert, the conversion engine and the table file from the command line.
//
//   morvane-convert (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME] [--cp1251]
//                   [--dictionary PATH] [FILE...]
//   morvane-convert --explain (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME]
//                   [--dictionary PATH] [FILE...]
//   morvane-convert --check [--ini PATH] [--table NAME]
//   morvane-convert --list-tables [--ini PATH]
//   morvane-convert --help | --version
//
// Exit status: 0 on success, 1 for a runtime error (one line on standard error) or warnings of --check,
// 2 for a usage error.
#include "cli/check_command.h"
#include "cli/explain_command.h"
#include "cli/shown_text.h"
#include "cli/word_list.h"
#include "engine/char_classes.h"
#include "engine/code_page.h"
#include "engine/unicode_conversion.h"
#include "engine/utf8.h"
#include "lexicon/lexicon.h"
#include "platform/file_info.h"
#include "platform/heap.h"
#include "platform/memory_block.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/std_streams.h"
#include "platform/whole_file.h"
#include "tables/table_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const char kUsage[] =
    "usage: morvane-convert (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME] [--cp1251]\n"
    "                       [--dictionary PATH] [FILE...]\n"
    "       morvane-convert --explain (--to-latin | --to-cyrillic) [--ini PATH] [--table NAME]\n"
    "                       [--dictionary PATH] [FILE...]\n"
    "       morvane-convert --check [--ini PATH] [--table NAME]\n"
    "       morvane-convert --list-tables [--ini PATH]\n"
    "       morvane-convert --help | --version\n";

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
    "\n"
    "The FILEs are converted one after the other (standard input when there are none, or for -)\n"
    "and written to standard output. In UTF-8, characters that code page 1251 cannot hold pass\n"
    "through unchanged.\n";

struct Options {
    enum Mode { None, ToLatin, ToCyrillic, Check, ListTables, Help, Version } mode = None;
    bool explain = false;
    std::string ini;
    std::string table;
    bool tableGiven = false;
    bool cp1251 = false;
    std::string dictionary;
    std::vector<std::string> files;
};

int usageError(const std::string& what) {
    std::fprintf(stderr, "morvane-convert: %s\n%s", what.c_str(), kUsage);
    return 2;
}

int runtimeError(const std::string& what) {
    std::fprintf(stderr, "morvane-convert: %s\n", what.c_str());
    return 1;
}

// What memory is taken for at the moment, for the message when there is no more: the readers hold
// whole files, and the standard library's containers say so only by throwing.
std::string memoryFor = "the arguments";
constexpr char kNoMemory[] = "not enough memory";

// Set by the rule lists when one cannot grow while the table file loads.
bool rulesShortOfMemory = false;
void noteRulesShortOfMemory() { rulesShortOfMemory = true; }

// Why a file that must be read whole cannot be: not there, not a regular file (a device or a pipe
// would be read for ever, a folder gives nothing), or not to be opened; empty when it can be read.
std::string whyUnreadable(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    std::fclose(file);
    return std::string();
}

// The error of a failed write, and the reason the C library gives for it.
std::string cannotWrite() { return std::string("cannot write the output: ") + std::strerror(errno); }

// Returns 0 when the arguments are usable, else the usage error's exit status.
int parseArguments(int argc, char** argv, Options& options) {
    auto setMode = [&](Options::Mode mode) {
        if (options.mode != Options::None && options.mode != mode)
            return false;
        options.mode = mode;
        return true;
    };
    bool iniGiven = false;
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--ini" || argument == "--table" || argument == "--dictionary";
        if (filesOnly || argument == "-" || argument.rfind("--", 0) != 0) {
            options.files.push_back(argument);
        } else if (argument == "--") {
            filesOnly = true;
        } else if (takesValue && i + 1 >= argc) {
            return usageError(argument + " needs a value");
        } else if (argument == "--ini") {
            options.ini = argv[++i];
            iniGiven = true;
            if (options.ini.empty())
                return usageError("--ini needs a path"); // rather than the default file, unasked
        } else if (argument == "--table") {
            options.table = argv[++i];
            options.tableGiven = true;
        } else if (argument == "--dictionary") {
            options.dictionary = argv[++i];
        } else if (argument == "--cp1251") {
            options.cp1251 = true;
        } else if (argument == "--explain") {
            options.explain = true;
        } else if (!setMode(argument == "--to-latin"      ? Options::ToLatin
                            : argument == "--to-cyrillic" ? Options::ToCyrillic
                            : argument == "--check"       ? Options::Check
                            : argument == "--list-tables" ? Options::ListTables
                            : argument == "--help"        ? Options::Help
                            : argument == "--version"     ? Options::Version
                                                          : Options::None) ||
                   options.mode == Options::None) {
            return usageError(options.mode == Options::None ? "unknown option " + argument
                                                            : "choose one of the modes");
        }
    }
    const bool converting = options.mode == Options::ToLatin || options.mode == Options::ToCyrillic;
    if (options.mode == Options::None)
        return usageError("say --to-latin or --to-cyrillic");
    if (options.explain && !converting)
        return usageError("--explain goes with --to-latin or --to-cyrillic");
    if (!converting && options.tableGiven && options.mode != Options::Check)
        return usageError("--table belongs to a conversion or --check");
    if (!converting && (options.cp1251 || !options.dictionary.empty() || !options.files.empty()))
        return usageError("--cp1251, --dictionary and files belong to a conversion");
    if ((options.mode == Options::Help || options.mode == Options::Version) && iniGiven)
        return usageError("--ini belongs to a conversion, --check or --list-tables");
    return 0;
}

// The table file's path with its directory, as the profile reader needs it: given, or beside us.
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

MemoryBlock blockWithBytes(const char* bytes, size_t length) {
    MemoryBlock block = allocBlock(length + 1);
    void* data = block ? lockBlock(block) : nullptr;
    if (!data) {
        freeBlock(block);
        return nullptr;
    }
    std::memcpy(data, bytes, length);
    static_cast<char*>(data)[length] = 0;
    unlockBlock(block);
    return block;
}

const char kWritesHeldPlace[] = "the table writes the byte 0x98, which no character has";

class Converter {
public:
    // With `explainedPath`, each text is explained (the rules' lines shown in that file) in place of
    // being converted.
    Converter(ConversionTable& table, Direction direction, const char* explainedPath)
        : table_(table), direction_(direction), explainedPath_(explainedPath) {}

    // Raw code page 1251: a NUL byte would end the engine's text, so the text is converted as pieces
    // between NULs, which are written back in place. Pieces are converted together, each NUL (and each
    // byte kHeldPlace) holding its place as kHeldPlace, a byte the conversion only copies: one
    // conversion for them all, not one for each. Where every kHeldPlace stands for a NUL, passages end
    // there as at a piece's end; otherwise a piece that a passage can start in converts alone.
    // Text with no NUL is converted in the block it was read into, as it stands.
    bool convertCp1251(MemoryBlock block, size_t length, std::string& error) {
        const char* bytes = static_cast<const char*>(lockBlock(block));
        if (!bytes)
            return (error = kNoMemory, false);
        if (explainedPath_ || std::memchr(bytes, 0, length)) {
            const bool converted = convertPieces(bytes, length, error);
            unlockBlock(block);
            return converted;
        }
        unlockBlock(block);
        MemoryBlock result = nullptr;
        if (!table_.convertText(block, &result, direction_))
            return (error = kNoMemory, false);
        const bool written = write(result);
        freeBlock(result);
        return written || (error = cannotWrite(), false);
    }

    bool convertPieces(const char* bytes, size_t size, std::string& error) {
        const bool joinable = !explainedPath_ && !mayMoveHeldPlaces(table_, direction_) &&
                              !hasClass(*table_.classes, kHeldPlace, CC_LATIN | CC_CYRILLIC);
        passageEnd_ = std::memchr(bytes, kHeldPlace, size) ? 0 : kHeldPlace;
        size_t joined = 0; // where the pieces not yet converted begin
        for (size_t from = 0; from <= size;) {
            const void* found = std::memchr(bytes + from, 0, size - from);
            const size_t nul =
                found ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : std::string::npos;
            const size_t to = nul == std::string::npos ? size : nul;
            const size_t next = nul == std::string::npos ? size : nul + 1;
            if (joinable && (passageEnd_ != 0 || !mayStartPassage(bytes + from, to - from))) {
                from = next;
                if (nul == std::string::npos || from == size)
                    return convertJoined(bytes + joined, from - joined, error);
                continue;
            }
            if (from > joined && !convertJoined(bytes + joined, from - joined, error))
                return false;
            if (explainedPath_) {
                if (!explain(blockWithBytes(bytes + from, to - from), true, error))
                    return false;
            } else if (to > from) { // an empty piece converts to nothing
                MemoryBlock result = nullptr;
                if (!convert(bytes + from, to - from, result, error))
                    return false;
                const bool written = write(result);
                freeBlock(result);
                if (!written)
                    return (error = cannotWrite(), false);
            }
            if (nul != std::string::npos && std::fputc(0, stdout) == EOF)
                return (error = cannotWrite(), false);
            if (nul == std::string::npos)
                return true;
            from = joined = next;
        }
        return true;
    }

    // Takes the bytes: once decoded they are let go, so that the text is not held three times over.
    bool convertUtf8(std::string& bytes, std::string& error) {
        UnicodeConversion conversion(table_, direction_);
        size_t bad = 0;
        UnicodeOutcome outcome = conversion.takeUtf8(bytes.data(), bytes.size(), bad);
        if (outcome == UnicodeOutcome::Converted)
            std::string().swap(bytes);
        if (outcome == UnicodeOutcome::Converted && explainedPath_)
            return explain(conversion.releaseEngineText(), false, error);
        if (outcome == UnicodeOutcome::Converted)
            outcome = conversion.convert();
        // Checked before anything is written, so a table that cannot give every character back
        // writes nothing at all.
        if (outcome == UnicodeOutcome::Converted)
            outcome = conversion.writeUtf8(writeToOutput, nullptr);
        switch (outcome) {
        case UnicodeOutcome::Converted: return true;
        case UnicodeOutcome::NoMemory: error = kNoMemory; break;
        case UnicodeOutcome::InvalidText:
            error = "invalid UTF-8 at byte offset " + std::to_string(bad);
            break;
        case UnicodeOutcome::HeldPlaceMoved: error = kWritesHeldPlace; break;
        case UnicodeOutcome::NotWritten: error = cannotWrite(); break;
        }
        return false;
    }

    // Whether a passage may begin in the bytes: a Latin letter on the way to Latin, the bounding
    // character on the way back. It would run on over a NUL's held place, where it ends at a NUL.
    bool mayStartPassage(const char* bytes, size_t length) const {
        const unsigned char bounding = table_.boundingChar;
        if (bounding == 0)
            return false;
        for (size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (direction_ == CyrToLat ? hasClass(*table_.classes, byte, CC_LATIN) : byte == bounding)
                return true;
        }
        return false;
    }

    // Pieces joined by their NULs (a last NUL included), as one text.
    bool convertJoined(const char* bytes, size_t length, std::string& error) {
        // Which byte each held place stands for, kept only when the text has bytes kHeldPlace of its
        // own: otherwise every one is a NUL.
        const bool ownHeldPlaces = std::memchr(bytes, kHeldPlace, length) != nullptr;
        std::string held;
        size_t heldCount = 0;
        MemoryBlock source = allocBlock(length + 1);
        auto* text = static_cast<unsigned char*>(source ? lockBlock(source) : nullptr);
        if (!text) {
            freeBlock(source);
            return (error = kNoMemory, false);
        }
        for (size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0 || byte == kHeldPlace) {
                ++heldCount;
                if (ownHeldPlaces)
                    held += static_cast<char>(byte);
            }
            text[i] = byte == 0 ? kHeldPlace : byte;
        }
        text[length] = 0;
        unlockBlock(source);
        MemoryBlock result = nullptr;
        const bool converted = table_.convertText(source, &result, direction_, passageEnd_);
        freeBlock(source);
        if (!converted)
            return (error = kNoMemory, false);
        const auto* out = static_cast<const unsigned char*>(lockBlock(result));
        const size_t outLength = std::strlen(reinterpret_cast<const char*>(out));
        bool written = true;
        size_t next = 0;
        for (size_t from = 0; written && from < outLength;) {
            const void* place = std::memchr(out + from, kHeldPlace, outLength - from);
            const size_t to =
                place ? static_cast<size_t>(static_cast<const unsigned char*>(place) - out) : outLength;
            written = std::fwrite(out + from, 1, to - from, stdout) == to - from;
            if (written && to < outLength) {
                written = next < heldCount && std::fputc(ownHeldPlaces ? held[next] : 0, stdout) != EOF;
                ++next;
            }
            from = to + 1;
        }
        unlockBlock(result);
        freeBlock(result);
        if (!written)
            return (error = std::ferror(stdout) ? cannotWrite() : kWritesHeldPlace, false);
        return true;
    }

    // Whether the error concerns the output rather than the text: it then names no input.
    static bool aboutTheOutput(const std::string& error) {
        return error.rfind("cannot write the output", 0) == 0;
    }

private:
    // Explains the text in `source` (freed here, null when it could not be had).
    bool explain(MemoryBlock source, bool cp1251, std::string& error) {
        const bool explained =
            source && writeExplanation(table_, direction_, source, explainedPath_, cp1251, stdout);
        freeBlock(source);
        if (!explained)
            error = "cannot explain: not enough memory or the output cannot be written";
        return explained;
    }

    bool convert(const char* bytes, size_t length, MemoryBlock& result, std::string& error) {
        MemoryBlock source = blockWithBytes(bytes, length);
        const bool converted = source && table_.convertText(source, &result, direction_);
        freeBlock(source);
        if (!converted)
            error = kNoMemory;
        return converted;
    }

    static bool write(MemoryBlock result) {
        const auto* bytes = static_cast<const unsigned char*>(lockBlock(result));
        const size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
        const bool written = std::fwrite(bytes, 1, length, stdout) == length;
        unlockBlock(result);
        return written;
    }

    static bool writeToOutput(const char* bytes, size_t size, void*) {
        return std::fwrite(bytes, 1, size, stdout) == size;
    }

    ConversionTable& table_;
    Direction direction_;
    const char* explainedPath_;
    unsigned char passageEnd_ = 0; // kHeldPlace while every one in a joined text stands for a NUL
};

int convertFiles(const Options& options, ConversionTable& table, const std::string& shownPath) {
    // An explanation names the file alone: its lines are for reading, not for an editor to jump to.
    const size_t slash = shownPath.find_last_of(std::string("/") + pathSeparator());
    const std::string fileName = slash == std::string::npos ? shownPath : shownPath.substr(slash + 1);
    Converter converter(table, options.mode == Options::ToLatin ? CyrToLat : LatToCyr,
                        options.explain ? fileName.c_str() : nullptr);
    std::vector<std::string> files = options.files;
    if (files.empty())
        files.push_back("-");
    for (const std::string& name : files) {
        const bool standardInput = name == "-";
        const std::string shownName = standardInput ? std::string("standard input") : name;
        memoryFor = shownName;
        FILE* file = standardInput ? stdin : std::fopen(name.c_str(), "rb");
        std::string bytes;
        MemoryBlock block = nullptr; // code page 1251 text, read where it is converted
        size_t length = 0;
        if (!file || !(options.cp1251 ? readToEnd(file, block, length) : readToEnd(file, bytes))) {
            const int cause = errno;
            if (file && !standardInput)
                std::fclose(file);
            if (file && cause == ENOMEM)
                return runtimeError("not enough memory for " + shownName);
            return runtimeError("cannot read " + shownName + ": " + std::strerror(cause));
        }
        if (!standardInput)
            std::fclose(file);
        std::string error;
        const bool converted = options.cp1251 ? converter.convertCp1251(block, length, error)
                                              : converter.convertUtf8(bytes, error);
        freeBlock(block);
        if (!converted)
            return runtimeError(error == kNoMemory                 ? "not enough memory for " + shownName
                                : Converter::aboutTheOutput(error) ? error
                                                                   : shownName + ": " + error);
        if (std::fflush(stdout) != 0)
            return runtimeError(cannotWrite());
    }
    return 0;
}

int checkTableFile(const std::string& path, const std::string& shownPath, const char* onlyTable) {
    const int64_t found =
        writeTableFindings(path.c_str(), shownPath.c_str(), tableRegistry, onlyTable, stdout);
    if (found < 0)
        return runtimeError("cannot read the table file " + path);
    if (std::fflush(stdout) != 0)
        return runtimeError(cannotWrite());
    if (found > 0)
        std::fprintf(stderr, "morvane-convert: %lld warning%s\n", static_cast<long long>(found),
                     found == 1 ? "" : "s");
    return found > 0 ? 1 : 0;
}

// A MORVANE.LEX, told by its first bytes, or else a word list; null with `error` set when it is unusable.
Dictionary* loadDictionary(const Options& options, const CharClassTable& letters, WordList& words,
                           Lexicon& lexicon, std::string& error) {
    const std::string& path = options.dictionary;
    const std::string why = whyUnreadable(path);
    if (!why.empty())
        return (error = "cannot read the word list " + path + ": " + why, nullptr);
    memoryFor = "the word list " + path;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return (error = "cannot read the word list " + path + ": " + std::strerror(errno), nullptr);
    unsigned char start[8];
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    // An empty file is no lexicon, as the tool window finds too, and no word list either.
    if (got == 0)
        return (error = path + ": the file is empty: it is neither a word list nor a Morvane lexicon",
                nullptr);
    if (Lexicon::hasMagic(start, got)) {
        const Lexicon::Status status = lexicon.load(path.c_str());
        if (status != Lexicon::Status::Loaded)
            return (error = path + ": " + Lexicon::describe(status), nullptr);
        return &lexicon;
    }
    return words.load(path, options.cp1251, letters, error) ? &words : nullptr;
}

// Whatever standard output still holds is written when it is closed, and only then may a full disk or
// a reader gone show: both are results. An error already told stays the one line.
int finishOutput(int status) {
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    std::string error = failed ? cannotWrite() : std::string();
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = cannotWrite();
    }
    if (!failed || status != 0)
        return status;
    return runtimeError(error);
}

int run(int argc, char** argv) {
    Options options;
    if (const int status = parseArguments(argc, argv, options))
        return status;
    if (options.mode == Options::Help) {
        std::printf("%s\n%s", kUsage, kHelp);
        return 0;
    }
    if (options.mode == Options::Version) {
        std::printf("morvane-convert 1.0\n");
        return 0;
    }
    initCharClasses();

    std::string path;
    if (!tableFilePath(options, path))
        return runtimeError("the path of the table file is too long");
    FileTime time = 0;
    const std::string why = whyUnreadable(path);
    if (!why.empty())
        return runtimeError("cannot read the table file " + path + ": " + why);
    memoryFor = "the table file " + path;
    setOutOfMemoryReporter(noteRulesShortOfMemory);
    const bool found = ScanTableFile(tableRegistry, path.c_str(), false, &time);
    // Names without tables, or a rule left out: the loader ran out of memory.
    if ((found && tableRegistry.count == 0) || rulesShortOfMemory)
        return runtimeError("not enough memory for the table file " + path);
    const bool loaded = found && tableRegistry.count > 0;
    // A file without tables is one more finding for the check, and an error for everything else.
    if (!loaded && !(options.mode == Options::Check && !options.tableGiven))
        return runtimeError("no conversion tables in " + path);
    // Findings and explanations name the file as it was given, as a compiler names its sources.
    const std::string shownPath = options.ini.empty() ? path : options.ini;

    if (options.mode == Options::ListTables) {
        for (int32_t i = 0; i < tableRegistry.count; ++i)
            std::printf(
                "%s\n",
                shownText(tableRegistry.names[i], std::strlen(tableRegistry.names[i]), false).c_str());
        return 0;
    }

    int32_t index = 0;
    if (options.tableGiven && loaded) {
        // A name is UTF-8 when it reads as such (as on Linux), else code page 1251 bytes (as in a
        // Windows console), whatever the text's own encoding.
        index = tableRegistry.findByName(argumentBytes(options.table).c_str());
        if (index < 0)
            index = tableRegistry.findByName(options.table.c_str());
        if (index < 0)
            return runtimeError("no table named \"" + options.table + "\" in " + path);
    } else if (loaded) {
        index = FindActiveTable(tableRegistry, path.c_str());
    }
    if (options.mode == Options::Check)
        return checkTableFile(path, shownPath, options.tableGiven ? tableRegistry.names[index] : nullptr);
    // Only the Latin-to-Cyrillic direction has spellings to choose from.
    WordList words;
    Lexicon lexicon;
    if (!options.dictionary.empty() && options.mode == Options::ToCyrillic) {
        std::string error;
        Dictionary* dictionary =
            loadDictionary(options, *tableRegistry.tables[index].classes, words, lexicon, error);
        if (!dictionary)
            return runtimeError(error);
        installDictionary(dictionary);
    }
    return convertFiles(options, tableRegistry.tables[index], shownPath);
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
        std::fprintf(stderr, "morvane-convert: %s for %s\n", kNoMemory, memoryFor.c_str());
        status = 1;
    }
    return finishOutput(status);
}
