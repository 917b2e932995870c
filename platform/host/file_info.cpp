// platform/host/file_info.cpp: file presence and last-write time from stat, in Windows file-time units.
//
// Times count 100-nanosecond steps since 1601, as Windows counts them, so the two builds agree on how
// far apart two times are. A directory has no last-write time here, as opening one as a file fails
// on Windows.
#include "platform/file_info.h"

#include <sys/stat.h>

namespace {

constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kStepsPerSecond = 10000000;

} // namespace

bool fileExists(const char* path) {
    struct stat info;
    return path && *path && stat(path, &info) == 0;
}

bool readLastWriteTime(const char* path, FileTime* time) {
    struct stat info;
    if (!path || !*path || stat(path, &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    const int64_t steps =
        (static_cast<int64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601To1970) * kStepsPerSecond +
        info.st_mtim.tv_nsec / 100;
    *time = static_cast<FileTime>(steps);
    return true;
}

bool readFileSize(std::FILE* file, uint64_t* size) {
    struct stat info;
    if (!file || fstat(fileno(file), &info) != 0 || info.st_size < 0)
        return false;
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool isRegularFile(std::FILE* file) {
    struct stat info;
    return file && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

PathKind pathKind(const char* path) {
    struct stat info;
    if (!path || !*path || stat(path, &info) != 0)
        return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

bool readFileStart(std::FILE* file, unsigned char* into, size_t size) {
    return file && std::fseek(file, 0, SEEK_SET) == 0 && std::fread(into, 1, size, file) == size;
}
