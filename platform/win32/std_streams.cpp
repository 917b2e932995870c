// platform/win32/std_streams.cpp: the C runtime's text mode would turn line feeds into CR LF pairs, and
// a console's bytes are of its own code page, so a console is read and written in UTF-16.
#include "platform/std_streams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

bool isConsole(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode);
}

UINT codePageOf(ConsoleBytes as) { return as == ConsoleBytes::Utf8 ? CP_UTF8 : 1251; }

} // namespace

int nextByte(std::FILE* stream) { return _getc_nolock(stream); }

void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool standardInputIsConsole() { return isConsole(STD_INPUT_HANDLE); }

bool standardOutputIsConsole() { return isConsole(STD_OUTPUT_HANDLE); }

bool readConsole(std::string& bytes, ConsoleBytes as) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring text;
    wchar_t units[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadConsoleW(input, units, sizeof units / sizeof units[0], &got, nullptr))
            return false;
        const size_t lineStart = text.size();
        text.append(units, got);
        // Ctrl+Z ends the input, as it does for the console's own commands, and so does Ctrl+D at the
        // start of a line, as in a terminal: Wine's console keeps Ctrl+Z to itself. What follows is no text.
        size_t end = text.find(L'\x1a', lineStart);
        if (end == std::wstring::npos && got > 0 && units[0] == L'\x04')
            end = lineStart;
        if (end != std::wstring::npos) {
            text.resize(end);
            break;
        }
        if (got == 0)
            break;
    }
    if (text.empty())
        return true;
    const int units16 = static_cast<int>(text.size());
    const UINT codePage = codePageOf(as);
    const int size = WideCharToMultiByte(codePage, 0, text.data(), units16, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    const size_t start = bytes.size();
    bytes.resize(start + static_cast<size_t>(size));
    return WideCharToMultiByte(codePage, 0, text.data(), units16, &bytes[start], size, nullptr, nullptr) ==
           size;
}

bool writeConsole(const char* bytes, size_t length, ConsoleBytes as) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const size_t piece = 1 << 15;
    std::wstring units;
    for (size_t from = 0; from < length;) {
        size_t n = length - from < piece ? length - from : piece;
        // A piece of UTF-8 ends before a character's continuation bytes, never inside one.
        while (as == ConsoleBytes::Utf8 && from + n < length && n > 1 &&
               (static_cast<unsigned char>(bytes[from + n]) & 0xC0) == 0x80)
            --n;
        const int count =
            MultiByteToWideChar(codePageOf(as), 0, bytes + from, static_cast<int>(n), nullptr, 0);
        if (count <= 0)
            return false;
        units.resize(static_cast<size_t>(count));
        MultiByteToWideChar(codePageOf(as), 0, bytes + from, static_cast<int>(n), &units[0], count);
        for (DWORD done = 0; done < static_cast<DWORD>(count);) {
            DWORD wrote = 0;
            if (!WriteConsoleW(output, units.data() + done, static_cast<DWORD>(count) - done, &wrote,
                               nullptr) ||
                wrote == 0)
                return false;
            done += wrote;
        }
        from += n;
    }
    return true;
}
