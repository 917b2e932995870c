// platform/win32/profile.cpp: the kernel's own private-profile functions.
//
// Under Wine these rewrite the whole file on every write (blank lines and the layout around "=" are
// not kept); Windows changes only the written line. The tests say where the two differ.
#include "platform/profile.h"

#include "platform/profile_text.h"
#include "platform/whole_file.h"

#include <windows.h>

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
bool readProfileFile(const char* path, std::string* text) {
    if (!path || !*path)
        return false;
    std::string full = path;
    if (!std::strpbrk(path, "\\/:")) {
        char windows[MAX_PATH];
        const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
        if (length == 0 || length >= sizeof windows)
            return false;
        full = std::string(windows) + "\\" + path;
    }
    const DWORD attributes = GetFileAttributesA(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file)
        return false;
    const bool read = readToEnd(file, *text);
    std::fclose(file);
    return read;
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
    return WritePrivateProfileStringA(section, key, value, path) != FALSE;
}
