// platform/win32/file_info.cpp: file presence by a directory search, last-write time from an open handle.
#include "platform/file_info.h"

#include <windows.h>

#include <io.h>

#include <cstring>

bool fileExists(const char* path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool readLastWriteTime(const char* path, FileTime* time) {
    // No access rights are needed to read the times, so a file that an editor holds open still answers.
    HANDLE file =
        CreateFileA(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written;
    const bool read = GetFileTime(file, nullptr, nullptr, &written) != FALSE;
    CloseHandle(file);
    if (read)
        *time = (static_cast<FileTime>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    return read;
}

bool readFileSize(std::FILE* file, uint64_t* size) {
    if (!file)
        return false;
    // The handle's own size: the C runtime's positions are 32 bits wide.
    const intptr_t handle = _get_osfhandle(_fileno(file));
    LARGE_INTEGER length;
    if (handle == -1 || !GetFileSizeEx(reinterpret_cast<HANDLE>(handle), &length) || length.QuadPart < 0)
        return false;
    *size = static_cast<uint64_t>(length.QuadPart);
    return true;
}

bool readFileStart(std::FILE* file, unsigned char* into, size_t size) {
    if (!file)
        return false;
    const intptr_t handle = _get_osfhandle(_fileno(file));
    HANDLE mapping = handle == -1 || size == 0 ? nullptr
                                               : CreateFileMappingA(reinterpret_cast<HANDLE>(handle), nullptr,
                                                                    PAGE_READONLY, 0, 0, nullptr);
    if (mapping) {
        // A view larger than the file is refused, and a mapped file cannot be cut shorter meanwhile.
        const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
        if (view) {
            std::memcpy(into, view, size);
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
        if (view)
            return true;
    }
    // Where no view can be had (an empty file, a file system without mappings): read as any file is.
    return std::fseek(file, 0, SEEK_SET) == 0 && std::fread(into, 1, size, file) == size;
}

bool isRegularFile(std::FILE* file) {
    const intptr_t handle = file ? _get_osfhandle(_fileno(file)) : -1;
    return handle != -1 && GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_DISK;
}

PathKind pathKind(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Other;
    // Devices (NUL, CON, COM1) answer with attributes too: only a file on a disk is regular.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return PathKind::RegularFile; // there, but not to be opened: opening it for reading tells why
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    return type == FILE_TYPE_DISK ? PathKind::RegularFile : PathKind::Other;
}
