// platform/profile_text.cpp: lines, names and values of profile text, and the snapshot built on them.
#include "platform/profile_text.h"

#include "platform/profile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace profile_text {

// Section and key names follow the Windows reader's own rule, not one of ours: only A to Z fold, so
// Cyrillic names must match in case, and the blanks around a name do not count (the profile tests hold
// both builds to it). That it agrees with the table-name compare of engine/char_classes.h is the
// operating system's doing; this folder cannot use that one, and must not change with it.
unsigned char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : static_cast<unsigned char>(c);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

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

Line parseLine(const std::string& text, size_t start) {
    // A UTF-8 byte-order mark is no part of the first line, on either build.
    if (start == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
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

Place findKey(const std::string& text, size_t start, const std::string& section, const std::string& key) {
    Place place;
    for (size_t at = start; at < text.size();) {
        const Line line = parseLine(text, at);
        at = line.next;
        if (line.kind == LineKind::Header) {
            if (place.hasHeader)
                break;
            if (sameName(text, line.name, section)) {
                place.hasHeader = true;
                place.lastLine = line;
            }
            continue;
        }
        if (!place.hasHeader)
            continue;
        if (line.kind != LineKind::Blank && line.kind != LineKind::Comment)
            place.lastLine = line;
        if (!place.hasKey && line.kind == LineKind::Key && sameName(text, line.name, key)) {
            place.hasKey = true;
            place.key = line;
        }
    }
    return place;
}

// The line end that inserted lines get: the file's first one, CR LF in a file without any.
static std::string lineEndOf(const std::string& text) {
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos)
        return "\r\n";
    if (text[at] == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

bool editedText(const std::string& text, const std::string& section, const std::string& key,
                const char* value, std::string* edited) {
    const Place place = findKey(text, 0, section, key);
    const std::string eol = lineEndOf(text);
    *edited = text;
    if (!value) {
        if (!place.hasKey)
            return false;
        const Line& line = place.key;
        edited->erase(line.content.begin, line.next - line.content.begin);
        return true;
    }
    if (place.hasKey) {
        // Keep the line's own spelling of the name and its blanks up to the old value.
        const Line& line = place.key;
        edited->replace(line.value.begin, line.content.end - line.value.begin, value);
        return true;
    }
    const std::string entry = key + "=" + value;
    if (place.hasHeader) {
        const Line& after = place.lastLine;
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

std::string trimmedName(const char* name) {
    std::string text(name);
    const Span span = trimmed(text, {0, text.size()});
    return text.substr(span.begin, span.end - span.begin);
}

// The value of the key in the section whose first header line begins at `start` (or the first section
// of the name from there on), quotes removed; false when the section or the key is missing.
bool valueIn(const std::string& text, size_t start, const std::string& section, const std::string& key,
             std::string* value) {
    const Place place = findKey(text, start, section, key);
    if (!place.hasKey)
        return false;
    Span span = place.key.value;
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

// The value found, or the fallback without its trailing blanks.
uint32_t copyValueOrFallback(bool found, std::string& value, const char* fallback, char* buffer,
                             uint32_t size) {
    if (!found) {
        value = fallback ? fallback : "";
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
    }
    return copyOut(value, buffer, size);
}

} // namespace profile_text

using namespace profile_text;

namespace {

uint64_t hashOfName(const std::string& text, Span name) {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (size_t i = name.begin; i < name.end; ++i)
        hash = (hash ^ folded(text[i])) * 1099511628211ull;
    return hash;
}

} // namespace

struct ProfileSnapshot {
    std::string text;
    // Every header line, ordered by the hash of its folded name and within one hash by place.
    struct Header {
        uint64_t hash;
        size_t line;
        Span name;
    };
    std::vector<Header> headers;
};

ProfileSnapshot* openProfileSnapshot(const char* path) {
    // The one place that holds more than the file: a few words per header line. Running out of memory
    // here is a result, not an abort.
    try {
        auto* snapshot = new ProfileSnapshot;
        if (!readProfileFile(path, &snapshot->text))
            snapshot->text.clear();
        const std::string& text = snapshot->text;
        for (size_t at = 0; at < text.size();) {
            const Line line = parseLine(text, at);
            if (line.kind == LineKind::Header)
                snapshot->headers.push_back({hashOfName(text, line.name), at, line.name});
            at = line.next;
        }
        std::stable_sort(snapshot->headers.begin(), snapshot->headers.end(),
                         [](const ProfileSnapshot::Header& a, const ProfileSnapshot::Header& b) {
                             return a.hash < b.hash;
                         });
        return snapshot;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint32_t readSnapshotString(const ProfileSnapshot* snapshot, const char* section, const char* key,
                            const char* fallback, char* buffer, uint32_t size) {
    std::string value;
    if (!section || !key)
        return copyOut(value, buffer, size);
    bool found = false;
    if (*key) {
        const std::string& text = snapshot->text;
        const std::string name = trimmedName(section);
        const uint64_t hash = hashOfName(name, {0, name.size()});
        auto header = std::lower_bound(
            snapshot->headers.begin(), snapshot->headers.end(), hash,
            [](const ProfileSnapshot::Header& h, uint64_t wanted) { return h.hash < wanted; });
        for (; header != snapshot->headers.end() && header->hash == hash; ++header)
            if (sameName(text, header->name, name)) {
                found = valueIn(text, header->line, name, trimmedName(key), &value);
                break;
            }
    }
    return copyValueOrFallback(found, value, fallback, buffer, size);
}

void closeProfileSnapshot(ProfileSnapshot* snapshot) { delete snapshot; }
