// platform/win32/profile.cpp: the kernel's private-profile reads; writes of our own.
//
// The kernel's writer may rewrite the whole file: Wine's does at every write (blank lines and the
// layout around "=" are not kept), and a file with a UTF-8 byte-order mark in front of code-page text
// comes back with every such byte replaced. The tables live in the same file, so a write here changes
// bytes only where the key's value stands, or inserts one line, or adds the section at the end, as the
// host's writer does, through a temporary file beside the old one.
#include "platform/profile.h"

#include "platform/profile_text.h"
#include "platform/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool hasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n"); }

// Null names would ask for lists of names, and empty ones make the writer fail badly.
bool usableName(const char* name) { return name && name[strspn(name, " \t")] != '\0'; }

} // namespace

// For a snapshot, whose reads are our own (the profile tests hold them to the kernel's): the kernel
// would find the whole file again at every read, and look through every section before the one asked
// for. A bare file name lives in the Windows directory, as the kernel takes it.
namespace {

// The file a path names; empty when a bare name's Windows directory cannot be had.
std::string fullPath(const char* path) {
    if (std::strpbrk(path, "\\/:"))
        return path;
    char windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length == 0 || length >= sizeof windows)
        return std::string();
    return std::string(windows) + "\\" + path;
}

enum class ReadResult { Read, Missing, Failed };

ReadResult readWhole(const std::string& full, std::string* text) {
    const DWORD attributes = GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Missing
                                                                              : ReadResult::Failed;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ReadResult::Failed;
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file)
        return ReadResult::Failed;
    // Running out of memory throws; the file is closed all the same, or it would stay open for good.
    struct Closing {
        std::FILE* file;
        ~Closing() { std::fclose(file); }
    } closing{file};
    text->clear();
    return readToEnd(file, *text) ? ReadResult::Read : ReadResult::Failed;
}

// Replaces the file by the text through a temporary file in its directory, so that a failed write
// leaves the old file whole.
bool replaceFile(const std::string& full, const std::string& text) {
    const size_t slash = full.find_last_of("\\/");
    const std::string directory = slash == std::string::npos ? "." : full.substr(0, slash + 1);
    char temporary[MAX_PATH];
    if (GetTempFileNameA(directory.c_str(), "mvn", 0, temporary) == 0)
        return false;
    HANDLE file =
        CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = file != INVALID_HANDLE_VALUE;
    for (size_t at = 0; written && at < text.size();) {
        DWORD piece = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(text.size() - at, 1u << 20));
        written = WriteFile(file, text.data() + at, wanted, &piece, nullptr) && piece == wanted;
        at += piece;
    }
    if (file != INVALID_HANDLE_VALUE)
        written = CloseHandle(file) && written;
    if (!written ||
        !MoveFileExA(temporary, full.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary);
        return false;
    }
    return true;
}

} // namespace

bool readProfileFile(const char* path, std::string* text) {
    if (!path || !*path)
        return false;
    const std::string full = fullPath(path);
    return !full.empty() && readWhole(full, text) == ReadResult::Read;
}

uint32_t readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                           uint32_t size, const char* path) {
    if (size == 0)
        return 0;
    if (!section || !key) {
        buffer[0] = '\0';
        return 0;
    }
    return GetPrivateProfileStringA(section, key, fallback ? fallback : "", buffer, size, path);
}

int32_t readProfileInt(const char* section, const char* key, int32_t fallback, const char* path) {
    if (!section || !key)
        return fallback;
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, fallback, path));
}

bool writeProfileString(const char* section, const char* key, const char* value, const char* path) {
    if (!usableName(section) || !usableName(key) || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value))
        return false;
    if (!path || !*path)
        return false;
    const std::string full = fullPath(path);
    std::string text;
    if (full.empty() || readWhole(full, &text) == ReadResult::Failed)
        return false;
    std::string edited;
    const std::string name = profile_text::trimmedName(section);
    if (!profile_text::editedText(text, name, profile_text::trimmedName(key), value, &edited))
        return true; // removing a key that is not there
    return replaceFile(full, edited);
}
