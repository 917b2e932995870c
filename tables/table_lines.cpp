// tables/table_lines.cpp: reads section headers, rule and comment lines, and finds sections.
#include "tables/table_lines.h"

#include "engine/char_classes.h"
#include "platform/std_streams.h"

#include <cstring>

const char* skipBlanks(const char* line) {
    while (hasClass(static_cast<unsigned char>(*line), CC_BLANK))
        ++line;
    return line;
}

namespace {

// Copies bytes up to one of the stop bytes or the end of the line, keeping at most size - 1 of them;
// returns where the copy stopped.
const char* copyUntil(const char* from, const char* stops, char* to, int size) {
    int kept = 0;
    for (; *from != 0 && *from != '\n' && !std::strchr(stops, *from); ++from)
        if (kept < size - 1)
            to[kept++] = *from;
    if (size > 0)
        to[kept] = 0;
    return from;
}

} // namespace

FILE* OpenTableFile(const char* path) {
    FILE* stream = std::fopen(path, "rb");
    if (stream)
        RewindTableFile(stream);
    return stream;
}

void RewindTableFile(FILE* stream) {
    std::rewind(stream);
    unsigned char mark[3] = {};
    if (std::fread(mark, 1, 3, stream) != 3 || mark[0] != 0xEF || mark[1] != 0xBB || mark[2] != 0xBF)
        std::rewind(stream);
}

namespace {

// A line end starting with `c`: a CR takes the LF after it along.
bool consumedLineEnd(FILE* stream, int c) {
    if (c == '\r') {
        const int after = nextByte(stream);
        if (after != '\n' && after != EOF)
            std::ungetc(after, stream);
        return true;
    }
    return c == '\n';
}

} // namespace

char* ReadTableLine(FILE* stream, char (&piece)[kTableLinePiece]) {
    constexpr int kMost = kTableLineBuffer - 1;
    int kept = 0;
    bool ended = false;
    while (kept < kMost) {
        const int c = nextByte(stream);
        if (c == EOF)
            break;
        if ((ended = consumedLineEnd(stream, c)))
            break;
        piece[kept++] = static_cast<char>(c);
    }
    if (kept == kMost && !ended) {
        // A line of exactly the most bytes ends with this piece.
        const int c = nextByte(stream);
        if (c != EOF && !(ended = consumedLineEnd(stream, c)))
            std::ungetc(c, stream);
    }
    if (ended)
        piece[kept++] = '\n';
    if (kept == 0)
        return nullptr;
    piece[kept] = 0;
    return piece;
}

bool IsSectionLine(const char* line) { return *skipBlanks(line) == '['; }

bool IsCommentLine(const char* line) { return *skipBlanks(line) == ';'; }

int ParseSectionHeader(const char* line, char* name, int nameSize, char* part, int partSize) {
    const char* at = skipBlanks(line);
    if (*at != '[')
        return 0;
    at = copyUntil(at + 1, ":]", name, nameSize);
    if (*at == ']')
        return 1;
    if (*at != ':')
        return 0;
    at = copyUntil(at + 1, "]", part, partSize);
    return *at == ']' ? 2 : 0;
}

int ReadSectionHeader(FILE* stream, char* name, int nameSize, char* part, int partSize) {
    char line[kTableLinePiece];
    while (ReadTableLine(stream, line))
        if (const int kind = ParseSectionHeader(line, name, nameSize, part, partSize))
            return kind;
    return 0;
}

bool IsTablePart(const char* part) {
    for (const char* known : kTablePartNames)
        if (equalsAsciiIgnoreCase(known, part))
            return true;
    return false;
}

int SplitRuleLine(const char* line, char (&first)[kTableLineBuffer], char (&second)[kTableLineBuffer]) {
    char* tokens[2] = {first, second};
    int found = 0;
    for (char* token : tokens) {
        line = skipBlanks(line);
        size_t length = 0;
        while (*line != 0 && !hasClass(static_cast<unsigned char>(*line), CC_BLANK))
            token[length++] = *line++;
        token[length] = 0;
        if (length == 0)
            break;
        ++found;
    }
    return found;
}

bool FindSectionLine(FILE* stream, const char* header, TableLineCount* count) {
    RewindTableFile(stream);
    char piece[kTableLinePiece];
    TableLineCount lines;
    while (ReadTableLine(stream, piece)) {
        lines.count(piece);
        if (startsWithIgnoreCase(skipBlanks(piece), header)) {
            if (count)
                *count = lines;
            return true;
        }
    }
    return false;
}
