// cli/convert_command.cpp: the text of each input through the engine, in UTF-8 or code page 1251 bytes.
#include "cli/convert_command.h"

#include "cli/explain_command.h"
#include "cli/output.h"
#include "engine/char_classes.h"
#include "engine/code_page.h"
#include "engine/code_page_text.h"
#include "engine/unicode_conversion.h"
#include "engine/utf8.h"
#include "platform/memory_block.h"
#include "platform/program_path.h"
#include "platform/std_streams.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool fail(Failure& failure, Failure failed) {
    failure = std::move(failed);
    return false;
}

// The input's name is filled in by the caller, which knows it.
bool fail(Failure& failure, CliError error, const std::string& detail = std::string()) {
    return fail(failure, Failure{error, std::string(), detail});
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

class Converter {
public:
    // With `explainedPath`, each text is explained (the rules' lines shown in that file) in place of
    // being converted.
    Converter(ConversionTable& table, Direction direction, const char* explainedPath)
        : table_(table), direction_(direction), explainedPath_(explainedPath) {}

    // Raw code page 1251: a NUL byte would end the engine's text, so each NUL (and each byte kHeldPlace,
    // and in a table in UTF-8 each byte it gave to a letter beyond the page) holds its place as
    // kHeldPlace, a byte the conversion only copies, and is written back in place (engine/code_page_text.h):
    // one conversion for the whole text, whose passages run on over a NUL as they do in UTF-8. Where the
    // table could move a held place, the pieces between NULs convert one by one.
    // Text with no such byte is converted in the block it was read into, as it stands.
    bool convertCp1251(MemoryBlock block, size_t length, Failure& failure) {
        const char* bytes = static_cast<const char*>(lockBlock(block));
        if (!bytes)
            return fail(failure, CliError::NoMemoryFor);
        const bool toHold =
            table_.alphabet()
                ? holdsBytesToHold(table_, reinterpret_cast<const unsigned char*>(bytes), length)
                : std::memchr(bytes, 0, length) != nullptr;
        if (explainedPath_ || toHold) {
            const bool converted = convertPieces(bytes, length, failure);
            unlockBlock(block);
            return converted;
        }
        unlockBlock(block);
        MemoryBlock result = nullptr;
        if (!table_.convertText(block, &result, direction_))
            return fail(failure, CliError::NoMemoryFor);
        const bool written = write(result);
        freeBlock(result);
        return written || fail(failure, writeFailure());
    }

    bool convertPieces(const char* bytes, size_t size, Failure& failure) {
        if (!explainedPath_ && !mayMoveHeldPlaces(table_, direction_) &&
            !hasClass(*table_.classes, kHeldPlace, CC_LATIN | CC_CYRILLIC))
            return convertJoined(bytes, size, failure);
        for (size_t from = 0; from <= size;) {
            const void* found = std::memchr(bytes + from, 0, size - from);
            const size_t nul =
                found ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : std::string::npos;
            const size_t to = nul == std::string::npos ? size : nul;
            if (explainedPath_) {
                if (!explain(blockWithBytes(bytes + from, to - from), true, failure))
                    return false;
            } else if (to > from) { // an empty piece converts to nothing
                MemoryBlock result = nullptr;
                if (!convert(bytes + from, to - from, result, failure))
                    return false;
                const bool written = write(result);
                freeBlock(result);
                if (!written)
                    return fail(failure, writeFailure());
            }
            if (nul == std::string::npos)
                return true;
            if (!writeOutput("", 1))
                return fail(failure, writeFailure());
            from = nul + 1;
        }
        return true;
    }

    // Takes the bytes: once decoded they are let go, so that the text is not held three times over.
    bool convertUtf8(std::string& bytes, Failure& failure) {
        UnicodeConversion conversion(table_, direction_);
        size_t bad = 0;
        UnicodeOutcome outcome = conversion.takeUtf8(bytes.data(), bytes.size(), bad);
        if (outcome == UnicodeOutcome::Converted)
            std::string().swap(bytes);
        if (outcome == UnicodeOutcome::Converted && explainedPath_)
            return explain(conversion.releaseEngineText(), false, failure);
        if (outcome == UnicodeOutcome::Converted)
            outcome = conversion.convert();
        // Checked before anything is written, so a table that cannot give every character back
        // writes nothing at all.
        if (outcome == UnicodeOutcome::Converted)
            outcome = conversion.writeUtf8(writeToOutput, nullptr);
        switch (outcome) {
        case UnicodeOutcome::Converted: return true;
        case UnicodeOutcome::NoMemory: return fail(failure, CliError::NoMemoryFor);
        case UnicodeOutcome::InvalidText: return fail(failure, CliError::InvalidUtf8, std::to_string(bad));
        case UnicodeOutcome::HeldPlaceMoved: return fail(failure, CliError::WritesHeldPlace);
        case UnicodeOutcome::NotWritten: break;
        }
        return fail(failure, writeFailure());
    }

    // The text with its NULs, as one text.
    bool convertJoined(const char* bytes, size_t length, Failure& failure) {
        MemoryBlock result = nullptr;
        size_t resultLength = 0;
        switch (convertCodePageText(table_, direction_, reinterpret_cast<const unsigned char*>(bytes), length,
                                    &result, &resultLength)) {
        case CodePageOutcome::Converted: break;
        case CodePageOutcome::NoMemory: return fail(failure, CliError::NoMemoryFor);
        case CodePageOutcome::HeldPlaceMoved: return fail(failure, CliError::WritesHeldPlace);
        }
        const char* out = static_cast<const char*>(lockBlock(result));
        const bool written = writeOutput(out, resultLength);
        unlockBlock(result);
        freeBlock(result);
        return written || fail(failure, writeFailure());
    }

private:
    // Explains the text in `source` (freed here, null when it could not be had).
    bool explain(MemoryBlock source, bool cp1251, Failure& failure) {
        const bool explained = source && writeExplanation(table_, direction_, source, explainedPath_, cp1251);
        freeBlock(source);
        return explained || fail(failure, CliError::CannotExplain);
    }

    bool convert(const char* bytes, size_t length, MemoryBlock& result, Failure& failure) {
        MemoryBlock source = blockWithBytes(bytes, length);
        const CodePageOutcome outcome =
            source ? convertCodePageBlock(table_, direction_, source, &result) : CodePageOutcome::NoMemory;
        freeBlock(source);
        if (outcome == CodePageOutcome::HeldPlaceMoved)
            return fail(failure, CliError::WritesHeldPlace);
        return outcome == CodePageOutcome::Converted || fail(failure, CliError::NoMemoryFor);
    }

    static bool write(MemoryBlock result) {
        const auto* bytes = static_cast<const unsigned char*>(lockBlock(result));
        const size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
        const bool written = writeOutput(reinterpret_cast<const char*>(bytes), length);
        unlockBlock(result);
        return written;
    }

    static bool writeToOutput(const char* bytes, size_t size, void*) { return writeOutput(bytes, size); }

    ConversionTable& table_;
    Direction direction_;
    const char* explainedPath_;
};

// One input read whole: UTF-8 as bytes, code page 1251 into the block it is converted in.
struct Input {
    std::string bytes;
    MemoryBlock block = nullptr;
    size_t length = 0;
};

enum class Read { Done, Failed, NoMemory };

// Reads a file, standard input, or what is typed on a console; `reason` says why it failed.
Read readInput(const std::string& name, bool cp1251, Input& input, std::string& reason) {
    const bool standardInput = name == "-";
    if (standardInput && standardInputIsConsole()) {
        // Typed text comes as characters, whatever the console's code page.
        if (!readConsole(input.bytes, cp1251 ? ConsoleBytes::CodePage1251 : ConsoleBytes::Utf8))
            return (reason = "the console cannot be read", Read::Failed);
        if (!cp1251)
            return Read::Done;
        input.length = input.bytes.size();
        input.block = blockWithBytes(input.bytes.data(), input.length);
        return input.block ? Read::Done : Read::NoMemory;
    }
    FILE* file = standardInput ? stdin : std::fopen(name.c_str(), "rb");
    const bool read =
        file && (cp1251 ? readToEnd(file, input.block, input.length) : readToEnd(file, input.bytes));
    const int cause = errno;
    if (file && !standardInput)
        std::fclose(file);
    if (read)
        return Read::Done;
    if (file && cause == ENOMEM)
        return Read::NoMemory;
    reason = std::strerror(cause);
    return Read::Failed;
}

} // namespace

int convertFiles(const Options& options, ConversionTable& table, const std::string& shownPath) {
    // An explanation names the file alone: its lines are for reading, not for an editor to jump to.
    const size_t slash = shownPath.find_last_of(std::string("/") + pathSeparator());
    const std::string fileName = slash == std::string::npos ? shownPath : shownPath.substr(slash + 1);
    Converter converter(table, options.mode == Options::ToLatin ? CyrToLat : LatToCyr,
                        options.explain ? fileName.c_str() : nullptr);
    std::vector<std::string> files = options.files;
    if (files.empty())
        files.push_back("-");
    int status = 0;
    for (const std::string& name : files) {
        const std::string shownName = name == "-" ? std::string("standard input") : name;
        memoryFor = shownName;
        Input input;
        std::string reason;
        const Read read = readInput(name, options.cp1251, input, reason);
        if (read == Read::NoMemory)
            return report(Failure{CliError::NoMemoryFor, shownName, std::string()});
        if (read == Read::Failed) {
            // As cat does: told, and the other files converted all the same.
            status = report(Failure{CliError::CannotRead, shownName, reason});
            continue;
        }
        Failure failure;
        const bool converted = options.cp1251 ? converter.convertCp1251(input.block, input.length, failure)
                                              : converter.convertUtf8(input.bytes, failure);
        freeBlock(input.block);
        if (!converted) {
            if (failure.error != CliError::CannotWrite)
                failure.subject = shownName;
            return report(failure);
        }
        if (!flushOutput())
            return report(writeFailure());
    }
    return status;
}
