// tables/section_index.cpp: one pass over the lines, a header's place found by its text.
//
// A table section's header is "[", a name without ":" or "]", ":", a part without "]", "]". A line
// begins with one exactly when its text up to the first "]" after its first ":" (with no "]" before
// that ":") is that header, so each line is noted under that text alone, the first line of a text
// winning as the first match does.
#include "tables/section_index.h"

#include "platform/heap.h"
#include "platform/heap_array.h"
#include "tables/table_lines.h"

#include <cstring>

namespace {

// The length of the header text a line (from its first non-blank byte) could begin with; 0 for none.
size_t headerLength(const char* at) {
    if (*at != '[')
        return 0;
    const char* colon = std::strpbrk(at + 1, ":]");
    if (!colon || *colon != ':')
        return 0;
    const char* closing = std::strchr(colon + 1, ']');
    return closing ? static_cast<size_t>(closing - at) + 1 : 0;
}

} // namespace

SectionIndex::~SectionIndex() {
    heapFree(lines_);
    heapFree(found_);
}

bool SectionIndex::build(FILE* stream) {
    headers_.clear();
    used_ = 0;
    foundCount_ = 0;
    RewindTableFile(stream);
    char line[kTableLinePiece];
    TableLineCount lines;
    while (ReadTableLine(stream, line)) {
        lines.count(line);
        const size_t length = std::strlen(line);
        if (!growArray(lines_, size_, used_ + length + 1, kTableLinePiece))
            return false;
        std::memcpy(lines_ + used_, line, length + 1);
        used_ += length + 1;
        const char* at = skipBlanks(line);
        const size_t header = headerLength(at);
        if (header == 0 || headers_.find(at, header) >= 0)
            continue;
        if (!growArray(found_, foundSlots_, foundCount_ + 1, 64) ||
            !headers_.add(at, header, static_cast<int64_t>(foundCount_)))
            return false;
        found_[foundCount_++] = Found{static_cast<int64_t>(used_), lines};
    }
    return !std::ferror(stream);
}

int64_t SectionIndex::find(const char* header, TableLineCount* count) const {
    const size_t length = std::strlen(header);
    if (headerLength(header) == length) {
        const int64_t found = headers_.find(header, length);
        if (found < 0)
            return -1;
        *count = found_[found].count;
        return found_[found].place;
    }
    // A name that the file cannot give (with a "]" in it) is looked for line by line.
    int64_t place = 0;
    TableLineCount lines;
    while (const char* piece = lineAt(place)) {
        lines.count(piece);
        if (startsWithIgnoreCase(skipBlanks(piece), header)) {
            *count = lines;
            return place;
        }
    }
    return -1;
}

const char* SectionIndex::lineAt(int64_t& place) const {
    if (place < 0 || static_cast<size_t>(place) >= used_)
        return nullptr;
    const char* line = lines_ + place;
    place += static_cast<int64_t>(std::strlen(line)) + 1;
    return line;
}
