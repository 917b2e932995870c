// platform/host/profile.cpp: private-profile files of our own, read and written the way Windows does it.
//
// The file is taken as bytes. Lines end in CR LF, LF or a lone CR. A header is a line whose first
// non-blank byte is "[", naming the text up to the last "]" without its blanks.
// A write changes bytes only where the key's value stands, or inserts one line, or adds the section at
// the end; everything else, line ends and blank lines included, is copied as it was. The new text goes
// to a temporary file that then replaces the old one, so a failed write leaves the old file whole.
//
// A bare file name lives in the directory that the WINDIR environment variable names, as it does in
// every Windows process; without WINDIR such a file is never found and cannot be written.
#include "platform/profile.h"

#include "platform/profile_text.h"

#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace profile_text;

// The file a path names: a bare name is looked up in the Windows directory.
std::string resolvedPath(const char* path) {
    if (!path || !*path)
        return std::string();
    if (std::strchr(path, '/') || std::strchr(path, '\\'))
        return path;
    const char* windows = std::getenv("WINDIR");
    if (!windows || !*windows)
        return std::string();
    std::string resolved(windows);
    if (resolved.back() != '/')
        resolved += '/';
    return resolved + path;
}

enum class ReadResult { Read, Missing, Failed };

ReadResult readWhole(const std::string& path, std::string* text) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return path.empty() || errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    if (!S_ISREG(info.st_mode))
        return ReadResult::Failed;
    std::FILE* file = std::fopen(path.c_str(), "rb");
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

// The value of the key, quotes removed; false when the file, the section or the key is missing.
bool lookUp(const char* section, const char* key, const char* path, std::string* value) {
    if (!section || !key || !*key)
        return false;
    std::string text;
    if (readWhole(resolvedPath(path), &text) != ReadResult::Read)
        return false;
    return valueIn(text, 0, trimmedName(section), trimmedName(key), value);
}

// Digits after an optional sign and base prefix, wrapping at 32 bits, as the Windows reader counts.
int32_t leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ' && text[i] != '\0')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint32_t base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char prefix = text[i + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    uint32_t total = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const uint32_t digit = c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
                               : c >= 'a' && c <= 'z' ? static_cast<uint32_t>(c - 'a' + 10)
                               : c >= 'A' && c <= 'Z' ? static_cast<uint32_t>(c - 'A' + 10)
                                                      : 99;
        if (digit >= base)
            break;
        total = total * base + digit;
    }
    return static_cast<int32_t>(negative ? 0u - total : total);
}

bool hasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n"); }

// Replaces the file by the text through a temporary file beside it, keeping the file's permissions.
bool replaceFile(const std::string& path, const std::string& text) {
    std::string target = path;
    struct stat info;
    mode_t mode;
    if (stat(path.c_str(), &info) == 0) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real; // write through a symbolic link rather than replace it
            std::free(real);
        }
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == text.size() && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

bool readProfileFile(const char* path, std::string* text) {
    return readWhole(resolvedPath(path), text) == ReadResult::Read;
}

uint32_t readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                           uint32_t size, const char* path) {
    std::string value;
    if (!section || !key)
        return copyOut(value, buffer, size);
    const bool found = lookUp(section, key, path, &value);
    return copyValueOrFallback(found, value, fallback, buffer, size);
}

int32_t readProfileInt(const char* section, const char* key, int32_t fallback, const char* path) {
    std::string value;
    if (!lookUp(section, key, path, &value) || value.empty())
        return fallback;
    return leadingNumber(value);
}

bool writeProfileString(const char* section, const char* key, const char* value, const char* path) {
    if (!section || !key || trimmedName(section).empty() || trimmedName(key).empty() ||
        hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    const std::string file = resolvedPath(path);
    std::string text;
    const ReadResult read = readWhole(file, &text);
    if (file.empty() || read == ReadResult::Failed)
        return false;
    std::string edited;
    if (!editedText(text, trimmedName(section), trimmedName(key), value, &edited))
        return true; // removing a key that is not there
    return replaceFile(file, edited);
}
