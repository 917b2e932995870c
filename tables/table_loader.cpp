// tables/table_loader.cpp: loads one table's letters, rules and bounding character from the table file.
#include "tables/table_loader.h"

#include "engine/char_classes.h"
#include "platform/profile.h"
#include "tables/table_file.h"

#include <initializer_list>

namespace {

const char* nameOf(TablePart part) { return kTablePartNames[static_cast<int>(part)]; }

// The first and second run of non-blank bytes of a rule line; false when there are fewer than two.
bool splitTokens(const char* line, char (&first)[kTableLineBuffer], char (&second)[kTableLineBuffer]) {
    char* tokens[2] = {first, second};
    for (char* token : tokens) {
        while (hasClass(static_cast<unsigned char>(*line), CC_BLANK))
            ++line;
        size_t length = 0;
        while (*line != 0 && !hasClass(static_cast<unsigned char>(*line), CC_BLANK))
            token[length++] = *line++;
        token[length] = 0;
        if (length == 0)
            return false;
    }
    return true;
}

void applyRuleLine(ConversionTable& table, TablePart part, const char* a, const char* b) {
    switch (part) {
    case TablePart::Common:
        table.addCyrToLatRule(a, b, 0);
        table.addLatToCyrRule(b, a, 0);
        break;
    case TablePart::Cyr2Lat:
        table.removeCyrToLatRule(a, b);
        table.addCyrToLatRule(a, b, 1);
        break;
    case TablePart::Lat2Cyr:
        table.removeLatToCyrRule(a, b);
        table.addLatToCyrRule(a, b, 1);
        break;
    case TablePart::Options: break;
    }
}

// Reads the rule lines of the section that starts at the stream's position, up to the next line that
// begins with "[" or the end of the file.
void readRules(FILE* stream, ConversionTable& table, TablePart part) {
    char line[kTableLineBuffer];
    char a[kTableLineBuffer];
    char b[kTableLineBuffer];
    while (std::fgets(line, sizeof line, stream) && !IsSectionLine(line)) {
        if (!IsCommentLine(line) && splitTokens(line, a, b))
            applyRuleLine(table, part, a, b);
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
        if (FindSectionLine(stream, header))
            readRules(stream, table, part);
    }
    char bounding[2];
    readProfileString(section, "NonTransBoundingChar", "", bounding, sizeof bounding, path);
    table.boundingChar = static_cast<unsigned char>(bounding[0]);
    table.sortRules();
}
