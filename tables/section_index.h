// tables/section_index.h: the table file's lines, read once, and where each section begins.
//
// The lines are the pieces ReadTableLine gives, of at most 127 bytes and a line feed, each kept up to its
// first NUL as every reader of a line sees it.
#pragma once

#include "engine/char_classes.h"
#include "tables/table_lines.h"
#include "tables/text_index.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class SectionIndex {
public:
    SectionIndex() = default;
    ~SectionIndex();
    SectionIndex(const SectionIndex&) = delete;
    SectionIndex& operator=(const SectionIndex&) = delete;

    // Reads the stream from its start and notes, for every line that could be a table section's
    // header, where the line after it stands. False when memory for it cannot be had or a read fails;
    // the index is then of no use.
    bool build(FILE* stream);

    // The place of the line after the first line that begins with `header` (after blanks, letters
    // folded with lowerChar), as FindSectionLine finds it, with the count of lines after that line's
    // piece in `count`; -1 when there is none.
    int64_t find(const char* header, TableLineCount* count) const;

    // The line at `place`, moving `place` to the next one; null past the last line.
    const char* lineAt(int64_t& place) const;

private:
    TextIndex headers_{charClasses.lower}; // each header text's first line, by its number in `found_`
    struct Found {
        int64_t place;
        TableLineCount count;
    };
    Found* found_ = nullptr;
    size_t foundCount_ = 0;
    size_t foundSlots_ = 0;
    char* lines_ = nullptr; // every line, each with a NUL after it
    size_t used_ = 0;
    size_t size_ = 0;
};
