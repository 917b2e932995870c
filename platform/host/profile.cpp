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

#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Section and key names follow the Windows reader's own rule, not one of ours: only A to Z fold, so
// Cyrillic names must match in case, and the blanks around a name do not count (the profile tests hold
// both builds to it). That it agrees with the table-name compare of engine/char_classes.h is the
// operating system's doing; this folder cannot use that one, and must not change with it.
unsigned char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : static_cast<unsigned char>(c);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Bytes [begin, end) of the file text.
struct Span {
    size_t begin;
    size_t end;
};

Span trimmed(const std::string& text, Span span) {
    while (span.begin < span.end && isBlank(text[span.begin]))
        ++span.begin;
    while (span.end > span.begin && isBlank(text[span.end - 1]))
        --span.end;
    return span;
}

bool sameName(const std::string& text, Span span, const std::string& name) {
    if (span.end - span.begin != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (folded(text[span.begin + i]) != folded(name[i]))
            return false;
    return true;
}

enum class LineKind { Blank, Comment, Header, Key, Other };

// One line: its content, its line end (empty on an unterminated last line), and what it holds.
struct Line {
    Span content;
    size_t next; // where the following line starts
    LineKind kind;
    Span name;  // header or key name, trimmed
    Span value; // key value, trimmed; quotes still on
};

Line parseLine(const std::string& text, size_t start) {
    Line line{};
    size_t end = start;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    line.content = {start, end};
    line.next = end;
    if (line.next < text.size() && text[line.next] == '\r')
        ++line.next;
    if (line.next < text.size() && text[line.next] == '\n')
        ++line.next;

    const Span body = trimmed(text, line.content);
    size_t closing = body.end;
    while (closing > body.begin && text[closing - 1] != ']')
        --closing;
    if (body.begin == body.end) {
        line.kind = LineKind::Blank;
    } else if (text[body.begin] == ';') {
        line.kind = LineKind::Comment;
    } else if (text[body.begin] == '[' && closing > body.begin + 1) {
        line.kind = LineKind::Header;
        line.name = trimmed(text, {body.begin + 1, closing - 1});
    } else {
        size_t equals = body.begin;
        while (equals < body.end && text[equals] != '=')
            ++equals;
        if (equals < body.end) {
            line.kind = LineKind::Key;
            line.name = trimmed(text, {body.begin, equals});
            line.value = trimmed(text, {equals + 1, body.end});
        } else {
            line.kind = LineKind::Other;
        }
    }
    return line;
}

std::vector<Line> parseLines(const std::string& text) {
    std::vector<Line> lines;
    for (size_t start = 0; start < text.size();) {
        lines.push_back(parseLine(text, start));
        start = lines.back().next;
    }
    return lines;
}

// Where a key stands in the file: the first section of the name and the first key of the name in it.
struct Place {
    int header = -1;   // index of the section's header line, -1 when there is no such section
    int key = -1;      // index of the key's line, -1 when the section lacks it
    int lastLine = -1; // the section's last line that is neither blank nor a comment (or its header)
};

Place findKey(const std::string& text, const std::vector<Line>& lines, const std::string& section,
              const std::string& key) {
    Place place;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Header) {
            if (place.header >= 0)
                break;
            if (sameName(text, line.name, section))
                place.header = place.lastLine = static_cast<int>(i);
            continue;
        }
        if (place.header < 0)
            continue;
        if (line.kind != LineKind::Blank && line.kind != LineKind::Comment)
            place.lastLine = static_cast<int>(i);
        if (place.key < 0 && line.kind == LineKind::Key && sameName(text, line.name, key))
            place.key = static_cast<int>(i);
    }
    return place;
}

std::string trimmedName(const char* name) {
    std::string text(name);
    const Span span = trimmed(text, {0, text.size()});
    return text.substr(span.begin, span.end - span.begin);
}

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
    text->clear();
    const bool read = readToEnd(file, *text);
    std::fclose(file);
    return read ? ReadResult::Read : ReadResult::Failed;
}

// The value of the key, quotes removed; false when the file, the section or the key is missing.
bool lookUp(const char* section, const char* key, const char* path, std::string* value) {
    if (!section || !key || !*key)
        return false;
    std::string text;
    if (readWhole(resolvedPath(path), &text) != ReadResult::Read)
        return false;
    const std::vector<Line> lines = parseLines(text);
    const Place place = findKey(text, lines, trimmedName(section), trimmedName(key));
    if (place.key < 0)
        return false;
    Span span = lines[place.key].value;
    const size_t length = span.end - span.begin;
    if (length >= 2 && (text[span.begin] == '"' || text[span.begin] == '\'') &&
        text[span.end - 1] == text[span.begin]) {
        ++span.begin;
        --span.end;
    }
    value->assign(text, span.begin, span.end - span.begin);
    return true;
}

uint32_t copyOut(const std::string& text, char* buffer, uint32_t size) {
    if (size == 0)
        return 0;
    const size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<uint32_t>(count);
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

// The line end that inserted lines get: the file's first one, CR LF in a file without any.
std::string lineEndOf(const std::string& text) {
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos)
        return "\r\n";
    if (text[at] == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

// The file's text after the write, or false when nothing needs to change.
bool editedText(const std::string& text, const std::string& section, const std::string& key,
                const char* value, std::string* edited) {
    const std::vector<Line> lines = parseLines(text);
    const Place place = findKey(text, lines, section, key);
    const std::string eol = lineEndOf(text);
    *edited = text;
    if (!value) {
        if (place.key < 0)
            return false;
        const Line& line = lines[place.key];
        edited->erase(line.content.begin, line.next - line.content.begin);
        return true;
    }
    if (place.key >= 0) {
        // Keep the line's own spelling of the name and its blanks up to the old value.
        const Line& line = lines[place.key];
        edited->replace(line.value.begin, line.content.end - line.value.begin, value);
        return true;
    }
    const std::string entry = key + "=" + value;
    if (place.header >= 0) {
        const Line& after = lines[place.lastLine];
        if (after.next == after.content.end)
            edited->insert(after.next, eol + entry); // the file's last line, without a line end
        else
            edited->insert(after.next, entry + eol);
        return true;
    }
    if (!text.empty() && !isLineEnd(text.back()))
        *edited += eol;
    *edited += "[" + section + "]" + eol + entry + eol;
    return true;
}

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

uint32_t readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                           uint32_t size, const char* path) {
    std::string value;
    if (!section || !key)
        return copyOut(value, buffer, size);
    if (!lookUp(section, key, path, &value)) {
        value = fallback ? fallback : "";
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
    }
    return copyOut(value, buffer, size);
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
