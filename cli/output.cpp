// cli/output.cpp: bytes to stdout, or whole characters to the console.
#include "cli/output.h"

#include "platform/std_streams.h"

#include <cstdio>

namespace {

bool console = false;
ConsoleBytes consoleBytes = ConsoleBytes::Utf8;
bool consoleFailed = false;
std::string heldBack; // the start of a UTF-8 sequence whose end is still to come

// Where the last whole UTF-8 sequence of the bytes ends.
size_t wholeSequences(const std::string& bytes) {
    size_t lead = bytes.size();
    for (size_t back = 0; back < 4 && lead > 0; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[lead - 1]);
        if ((byte & 0xC0) != 0x80) {
            const size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return bytes.size() - (lead - 1) >= need ? bytes.size() : lead - 1;
        }
        --lead;
    }
    return bytes.size(); // no lead byte near the end: nothing to wait for
}

} // namespace

void startOutput(bool cp1251) {
    console = standardOutputIsConsole();
    consoleBytes = cp1251 ? ConsoleBytes::CodePage1251 : ConsoleBytes::Utf8;
}

bool writeOutput(const char* bytes, size_t length) {
    if (!console)
        return std::fwrite(bytes, 1, length, stdout) == length;
    if (consoleBytes == ConsoleBytes::CodePage1251)
        return consoleFailed = consoleFailed || !writeConsole(bytes, length, consoleBytes), !consoleFailed;
    heldBack.append(bytes, length);
    const size_t whole = wholeSequences(heldBack);
    if (!consoleFailed && whole > 0)
        consoleFailed = !writeConsole(heldBack.data(), whole, consoleBytes);
    heldBack.erase(0, whole);
    return !consoleFailed;
}

bool flushOutput() {
    if (!console)
        return std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!heldBack.empty() && !consoleFailed)
        consoleFailed = !writeConsole(heldBack.data(), heldBack.size(), consoleBytes);
    heldBack.clear();
    return !consoleFailed;
}
