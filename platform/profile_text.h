// platform/profile_text.h: a profile file's text as the Windows reader takes it: lines, headers, keys and
// values. Shared by the host's reader and writer and by both builds' snapshots; for platform/ alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace profile_text {

unsigned char folded(char c);
bool isBlank(char c);
bool isLineEnd(char c);

// Bytes [begin, end) of the file text.
struct Span {
    size_t begin;
    size_t end;
};

Span trimmed(const std::string& text, Span span);
bool sameName(const std::string& text, Span span, const std::string& name);

enum class LineKind { Blank, Comment, Header, Key, Other };

// One line: its content, its line end (empty on an unterminated last line), and what it holds.
struct Line {
    Span content;
    size_t next; // where the following line starts
    LineKind kind;
    Span name;  // header or key name, trimmed
    Span value; // key value, trimmed; quotes still on
};

Line parseLine(const std::string& text, size_t start);

// Where a key stands in the file: the first section of the name and the first key of the name in it.
struct Place {
    bool hasHeader = false;
    bool hasKey = false;
    Line key;      // the key's line
    Line lastLine; // the section's last line that is neither blank nor a comment (or its header)
};

// Walks the lines from `start` (the file's start, or the header line of the section's first header),
// keeping none of them, so that memory stays the file's own.
Place findKey(const std::string& text, size_t start, const std::string& section, const std::string& key);

// The value of the key in the section whose first header line begins at `start` (or the first section
// of the name from there on), quotes removed; false when the section or the key is missing.
bool valueIn(const std::string& text, size_t start, const std::string& section, const std::string& key,
             std::string* value);

// The file's text after the write of one key (a null value removes it), every other byte as it was;
// false when nothing needs to change.
bool editedText(const std::string& text, const std::string& section, const std::string& key,
                const char* value, std::string* edited);

std::string trimmedName(const char* name);

// At most size - 1 bytes, NUL-terminated when size > 0; the number of bytes copied.
uint32_t copyOut(const std::string& text, char* buffer, uint32_t size);

// The value found, or the fallback without its trailing blanks, copied out.
uint32_t copyValueOrFallback(bool found, std::string& value, const char* fallback, char* buffer,
                             uint32_t size);

} // namespace profile_text

// The whole file that a profile path names, as the platform's reader finds it; false when it is missing
// or cannot be read. One per build.
bool readProfileFile(const char* path, std::string* text);
