// tables/table_loader.cpp: loads one table's letters, rules and bounding character from the table file.
#include "tables/table_loader.h"

#include "engine/char_classes.h"
#include "platform/profile.h"
#include "tables/table_file.h"

#include <initializer_list>

namespace {

const char* nameOf(TablePart part) { return kTablePartNames[static_cast<int>(part)]; }

void applyRuleLine(ConversionTable& table, TablePart part, const char* a, const char* b, int32_t line) {
    switch (part) {
    case TablePart::Common:
        table.addCyrToLatRule(a, b, 0, line);
        table.addLatToCyrRule(b, a, 0, line);
        break;
    case TablePart::Cyr2Lat:
        table.removeCyrToLatRule(a, b);
        table.addCyrToLatRule(a, b, 1, line);
        break;
    case TablePart::Lat2Cyr:
        table.removeLatToCyrRule(a, b);
        table.addLatToCyrRule(a, b, 1, line);
        break;
    case TablePart::Options: break;
    }
}

// Reads the rule lines of the section that starts at the stream's position, up to the next line that
// begins with "[" or the end of the file.
void readRules(FILE* stream, ConversionTable& table, TablePart part, int32_t headerLine) {
    char line[kTableLineBuffer];
    char a[kTableLineBuffer];
    char b[kTableLineBuffer];
    TableLineCount lines{headerLine};
    while (std::fgets(line, sizeof line, stream)) {
        lines.count(line);
        if (IsSectionLine(line))
            break;
        if (!IsCommentLine(line) && SplitRuleLine(line, a, b) == 2)
            applyRuleLine(table, part, a, b, lines.line);
    }
}

} // namespace

void LoadTable(FILE* stream, const char* path, const char* name, ConversionTable& table) {
    char section[kTableNameBuffer + 16];
    std::snprintf(section, sizeof section, "%s:%s", name, nameOf(TablePart::Options));
    // The letters first: a one-direction line replaces a Common pair compared in the table's letters.
    char letters[8];
    readProfileString(section, "CyrillicLetters", "", letters, sizeof letters, path);
    if (equalsAsciiIgnoreCase(letters, "All"))
        table.useClasses(allCyrillicClasses);
    // "[", the name, ":", the part, "]": a name has at most 99 bytes and a part at most 7.
    char header[kTableNameBuffer + 16];
    for (TablePart part : {TablePart::Common, TablePart::Cyr2Lat, TablePart::Lat2Cyr}) {
        std::snprintf(header, sizeof header, "[%s:%s]", name, nameOf(part));
        int32_t headerLine = 0;
        if (FindSectionLine(stream, header, &headerLine))
            readRules(stream, table, part, headerLine);
    }
    char bounding[2];
    readProfileString(section, "NonTransBoundingChar", "", bounding, sizeof bounding, path);
    table.boundingChar = static_cast<unsigned char>(bounding[0]);
    table.sortRules();
}
