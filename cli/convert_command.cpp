// cli/convert_command.cpp: each input through the engine in pieces, or read whole to be explained.
#include "cli/convert_command.h"

#include "cli/explain_command.h"
#include "cli/output.h"
#include "engine/text_stream.h"
#include "engine/unicode_conversion.h"
#include "platform/file_info.h"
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

// Explains the text in `source` (freed here, null when it could not be had).
bool explain(ConversionTable& table, Direction direction, const char* shownPath, MemoryBlock source,
             bool cp1251) {
    const bool explained = source && writeExplanation(table, direction, source, shownPath, cp1251);
    freeBlock(source);
    return explained;
}

// An explanation is for reading, so its input is read whole. In code page 1251 each text between NULs
// is explained by itself.
bool explainBytes(ConversionTable& table, Direction direction, const char* shownPath,
                  const std::string& bytes, bool cp1251, Failure& failure) {
    bool explained = true;
    if (cp1251) {
        for (size_t from = 0; explained && from <= bytes.size();) {
            const size_t nul = bytes.find('\0', from);
            const size_t to = nul == std::string::npos ? bytes.size() : nul;
            explained =
                explain(table, direction, shownPath, blockWithBytes(bytes.data() + from, to - from), true);
            if (nul == std::string::npos)
                break;
            if (explained && !writeOutput("", 1))
                return failure = writeFailure(), false;
            from = nul + 1;
        }
    } else {
        UnicodeConversion conversion(table, direction);
        size_t bad = 0;
        const UnicodeOutcome outcome = conversion.takeUtf8(bytes.data(), bytes.size(), bad);
        if (outcome == UnicodeOutcome::InvalidText)
            return failure = Failure{CliError::InvalidUtf8, std::string(), std::to_string(bad)}, false;
        if (outcome == UnicodeOutcome::NoMemory)
            return failure = Failure{CliError::NoMemoryFor, std::string(), std::string()}, false;
        explained = explain(table, direction, shownPath, conversion.releaseEngineText(), false);
    }
    return explained || (failure = Failure{CliError::CannotExplain, std::string(), std::string()}, false);
}

// The reading end of a stream: a file, or bytes already read (what is typed on a console).
struct Reader {
    std::FILE* file = nullptr;
    const std::string* bytes = nullptr;
    size_t taken = 0;
    int cause = 0; // errno of a failed read
};

size_t readSome(char* into, size_t room, void* context) {
    Reader& reader = *static_cast<Reader*>(context);
    if (reader.bytes) {
        const size_t n = std::min(room, reader.bytes->size() - reader.taken);
        std::memcpy(into, reader.bytes->data() + reader.taken, n);
        reader.taken += n;
        return n;
    }
    const size_t n = std::fread(into, 1, room, reader.file);
    if (n == 0 && std::ferror(reader.file)) {
        reader.cause = errno;
        return SIZE_MAX;
    }
    return n;
}

bool writeSome(const char* bytes, size_t size, void*) { return writeOutput(bytes, size); }

enum class Result { Done, Unread, Stop };

// The failure of an outcome; `written` when output may have been written before the fault.
Failure failureOf(const TextStream& stream, StreamOutcome outcome, const Reader& reader, bool written) {
    const std::string offset = std::to_string(stream.faultOffset());
    switch (outcome) {
    case StreamOutcome::Converted: break;
    case StreamOutcome::NoMemory: return Failure{CliError::NoMemoryFor, std::string(), std::string()};
    case StreamOutcome::InvalidText: return Failure{CliError::InvalidUtf8, std::string(), offset};
    case StreamOutcome::HeldPlaceMoved:
        return Failure{CliError::WritesHeldPlace, std::string(),
                       written && stream.faultOffset() > 0 ? offset : std::string()};
    case StreamOutcome::NotRead:
        return Failure{CliError::CannotRead, std::string(), std::strerror(reader.cause)};
    case StreamOutcome::NotWritten: break;
    }
    return writeFailure();
}

// Converts what the reader gives. A file too long for one piece is read twice: checked whole
// first, so that a refused file writes nothing, as a file read whole would. What cannot be read twice,
// a pipe, is converted as it comes and stops at the first fault, what is written before it kept.
Result convertInput(TextStream& stream, Reader& reader, Failure& failure) {
    const TextStreamEnds ends{readSome, writeSome, &reader};
    uint64_t size = 0;
    std::fpos_t start;
    const bool twice = reader.file && isRegularFile(reader.file) && readFileSize(reader.file, &size) &&
                       size > kPieceBytes && std::fgetpos(reader.file, &start) == 0;
    StreamOutcome outcome = twice ? stream.check(ends) : StreamOutcome::Converted;
    if (outcome == StreamOutcome::Converted && twice && std::fsetpos(reader.file, &start) != 0) {
        reader.cause = errno;
        outcome = StreamOutcome::NotRead;
    }
    const bool checked = outcome != StreamOutcome::Converted;
    if (!checked)
        outcome = stream.convert(ends);
    if (outcome == StreamOutcome::Converted)
        return Result::Done;
    failure = failureOf(stream, outcome, reader, !checked);
    // As cat does: a file that cannot be read is told, and the other files converted all the same.
    return outcome == StreamOutcome::NotRead ? Result::Unread : Result::Stop;
}

} // namespace

int convertFiles(const Options& options, ConversionTable& table, const std::string& shownPath) {
    // An explanation names the file alone: its lines are for reading, not for an editor to jump to.
    const size_t slash = shownPath.find_last_of(std::string("/") + pathSeparator());
    const std::string fileName = slash == std::string::npos ? shownPath : shownPath.substr(slash + 1);
    const Direction direction = options.mode == Options::ToLatin ? CyrToLat : LatToCyr;
    std::vector<std::string> files = options.files;
    if (files.empty())
        files.push_back("-");
    int status = 0;
    for (const std::string& name : files) {
        const std::string shownName = name == "-" ? std::string("standard input") : name;
        memoryFor = shownName;
        const bool standardInput = name == "-";
        const bool typed = standardInput && standardInputIsConsole();
        Reader reader;
        std::string bytes;
        if (typed) {
            // Typed text comes as characters, whatever the console's code page.
            if (!readConsole(bytes, options.cp1251 ? ConsoleBytes::CodePage1251 : ConsoleBytes::Utf8)) {
                status = report(Failure{CliError::CannotRead, shownName, "the console cannot be read"});
                continue;
            }
            reader.bytes = &bytes;
        } else {
            reader.file = standardInput ? stdin : std::fopen(name.c_str(), "rb");
            if (!reader.file) {
                status = report(Failure{CliError::CannotRead, shownName, std::strerror(errno)});
                continue;
            }
            if (options.explain && !readToEnd(reader.file, bytes)) {
                const int cause = errno;
                if (!standardInput)
                    std::fclose(reader.file);
                if (cause == ENOMEM)
                    return report(Failure{CliError::NoMemoryFor, shownName, std::string()});
                status = report(Failure{CliError::CannotRead, shownName, std::strerror(cause)});
                continue;
            }
        }
        Failure failure{CliError::CannotRead, std::string(), std::string()};
        Result result = Result::Done;
        if (options.explain) {
            result = explainBytes(table, direction, fileName.c_str(), bytes, options.cp1251, failure)
                         ? Result::Done
                         : Result::Stop;
        } else {
            TextStream stream(table, direction, options.cp1251);
            result = convertInput(stream, reader, failure);
        }
        if (reader.file && !standardInput)
            std::fclose(reader.file);
        if (failure.error != CliError::CannotWrite)
            failure.subject = shownName;
        if (result == Result::Unread) {
            status = report(failure);
            continue;
        }
        if (result == Result::Stop)
            return report(failure);
        if (!flushOutput())
            return report(writeFailure());
    }
    return status;
}
