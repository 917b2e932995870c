// tables/table_lines.h: the table file's grammar, line by line: section headers, comment and rule lines,
// and the count of lines as their pieces are read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

// A line of the file is read into a buffer of this many bytes: at most 127 bytes at a time, the rest
// of a longer line reads as a line of its own.
constexpr int kTableLineBuffer = 128;

// A piece of a line as ReadTableLine gives it: up to 127 of its bytes, "\n" after them when the line
// ends there, and a NUL.
constexpr int kTableLinePiece = kTableLineBuffer + 1;

// The file is read as bytes on every build, so that no byte (Ctrl-Z among them) ends it early: a line
// ends with LF, CR LF or a lone CR, and a UTF-8 byte-order mark before the first line is no part of it.
// Opens the file there; null when it cannot be opened.
FILE* OpenTableFile(const char* path);

// Back to the first line.
void RewindTableFile(FILE* stream);

// The next piece of a line, as fgets would give it from a file of LF line ends, into `piece` of
// kTableLinePiece bytes; null at the end of the file.
char* ReadTableLine(FILE* stream, char (&piece)[kTableLinePiece]);

// Table names and parts are read into buffers of this many bytes: at most 99 bytes are kept.
constexpr int kTableNameBuffer = 100;

// The parts of a table, [name:part], in the order in which the loader applies them to every table.
// Told apart from other parts with only A to Z folded, so [Sample:common] counts.
enum class TablePart { Common, Cyr2Lat, Lat2Cyr, Options };
inline constexpr const char* kTablePartNames[] = {"Common", "Cyr2Lat", "Lat2Cyr", "Options"};

// Reads lines up to the next section header: 1 for a plain header [name] (name filled), 2 for a table
// section header [name:part] (name and part filled), 0 at the end of the file. Longer names and parts
// are cut to their buffer's size less one.
int ReadSectionHeader(FILE* stream, char* name, int nameSize, char* part, int partSize);
// The same for one line: 0 when it is no section header.
int ParseSectionHeader(const char* line, char* name, int nameSize, char* part, int partSize);

// Whether the part of a header [name:part] is one of a table's.
bool IsTablePart(const char* part);

// Fills `first` and `second` with a rule line's first two runs of non-blank bytes and returns how
// many it found (0 to 2); a line with fewer than two is no rule.
int SplitRuleLine(const char* line, char (&first)[kTableLineBuffer], char (&second)[kTableLineBuffer]);

// Counts the file's lines as its pieces are read: a piece ends with a line feed, or is a longer line's
// first bytes, whose rest comes as pieces of the same line.
struct TableLineCount {
    int32_t line = 0;       // of the piece last read, from 1
    bool continued = false; // the piece last read is the rest of a longer line
    bool atLineStart = true;

    void count(const char* piece) {
        continued = !atLineStart;
        line += atLineStart ? 1 : 0;
        const size_t length = std::strlen(piece);
        atLineStart = length > 0 && piece[length - 1] == '\n';
    }
};

// Moves the stream to the line after the first line that begins with `header` (after blanks, letters
// folded with lowerChar). False when there is none. `count`, when given, gets the count of lines as it
// stands after that piece (its line among them), to go on counting from.
bool FindSectionLine(FILE* stream, const char* header, TableLineCount* count = nullptr);

// The line from its first byte that is not a blank (CC_BLANK) on.
const char* skipBlanks(const char* line);

// Whether the line's first non-blank byte is "[" or ";".
bool IsSectionLine(const char* line);
bool IsCommentLine(const char* line);
