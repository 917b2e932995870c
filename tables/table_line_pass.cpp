// tables/table_line_pass.cpp: the check's pass over the table file's lines, with the reader's own grammar.
#include "tables/table_line_pass.h"

#include "engine/char_classes.h"
#include "engine/utf8.h"
#include "tables/option_values.h"
#include "tables/table_lines.h"
#include "tables/table_registry.h"
#include "tables/text_index.h"
#include "tables/utf8_rules.h"

#include <cstring>

std::string format(const char* pattern, const std::string& a, const std::string& b, const std::string& c) {
    char text[1024];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str(), c.c_str());
    return text;
}

std::string numberText(int32_t n) { return std::to_string(n); }

namespace {

std::string validUtf8(const std::string& text) {
    std::string valid;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    while (p != end) {
        uint32_t codePoint = 0;
        const size_t length = utf8SequenceAt(p, end, codePoint);
        valid.append(length ? reinterpret_cast<const char*>(p) : "\xEF\xBF\xBD", length ? length : 3);
        p += length ? length : 1;
    }
    return valid;
}

} // namespace

namespace {

class LinePass {
public:
    LinePass(const TableRegistry& registry, std::vector<Finding>& findings)
        : tables(static_cast<size_t>(registry.count)), registry_(registry), findings_(findings) {}

    void read(FILE* stream) {
        char piece[kTableLinePiece];
        while (ReadTableLine(stream, piece)) {
            lines_.count(piece);
            if (lines_.continued && inRules_ && warnedLongLine_ != lines_.line) {
                warnedLongLine_ = lines_.line;
                warn("the line is longer than " + numberText(kTableLineBuffer - 1) +
                     " characters: the rest is read as a line of its own");
            }
            if (IsSectionLine(piece))
                header(piece);
            else if (!seenSection_)
                beforeSections(piece);
            else if (inRules_)
                ruleLine(piece);
            else if (inOptions_)
                optionsLine(piece);
        }
    }

    std::vector<TableLines> tables; // by the registry's index

private:
    // A table in UTF-8's lines are UTF-8, as is what a finding quotes of them: a piece that is not (a
    // line cut short inside a character, say) is quoted as U+FFFD.
    void warn(const std::string& text) {
        const bool utf8 = isUtf8Table(registry_, table_);
        findings_.push_back({lines_.line, utf8 ? validUtf8(text) : text, table_, utf8});
    }

    void header(const char* piece) {
        seenSection_ = true;
        inRules_ = inOptions_ = false;
        table_ = -1;
        char name[kTableNameBuffer];
        char part[kTableNameBuffer];
        const int kind = ParseSectionHeader(piece, name, sizeof name, part, sizeof part);
        if (kind == 0) {
            warn("a line that begins with \"[\" but is no section header: it ends the section before it");
            return;
        }
        if (kind == 1)
            return;
        if (!IsTablePart(part)) {
            warn(format("\"%s\" is no part of a table (Common, Cyr2Lat, Lat2Cyr, Options): the section is "
                        "not read",
                        part));
            return;
        }
        const char* at = skipBlanks(piece) + 1;
        const size_t nameLength = std::strcspn(at, ":]\n");
        if (nameLength == 0)
            warn("a table without a name: ActiveTable cannot choose it");
        else if (nameLength >= sizeof name)
            warn("the table name is longer than " + numberText(kTableNameBuffer - 1) +
                 " bytes: it is cut, and the cut name finds none of its sections");
        // The loader finds a section by its header with letters folded, and reads only the first.
        const std::string header = std::string(name) + ":" + part;
        if (headers_.find(header.data(), header.size()) >= 0) {
            warn(format("a second section [%s:%s]: only the first one is read", name, part));
            return;
        }
        headers_.add(header.data(), header.size(), 0);
        table_ = registry_.findByName(name); // -1 for a name the registry could not keep
        if (table_ >= 0 && tables[static_cast<size_t>(table_)].firstHeader == 0)
            tables[static_cast<size_t>(table_)].firstHeader = lines_.line;
        inOptions_ = equalsAsciiIgnoreCase(part, kTablePartNames[static_cast<int>(TablePart::Options)]);
        inRules_ = !inOptions_;
    }

    void beforeSections(const char* piece) {
        char first[kTableLineBuffer];
        char second[kTableLineBuffer];
        if (!IsCommentLine(piece) && SplitRuleLine(piece, first, second) > 0)
            warn("a line before the first section is not read");
    }

    void ruleLine(const char* piece) {
        char first[kTableLineBuffer];
        char second[kTableLineBuffer];
        const int words = lines_.continued || IsCommentLine(piece) ? 0 : SplitRuleLine(piece, first, second);
        if (words == 1)
            warn(format("a rule needs two words: \"%s\" alone is not read", first));
        const Alphabet* alphabet =
            table_ >= 0 && registry_.tables ? registry_.tables[table_].alphabet() : nullptr;
        if (const char* problem =
                words == 2 && alphabet ? utf8RuleProblem(*alphabet, first, second) : nullptr)
            warn(problem);
    }

    void optionsLine(const char* piece) {
        const char* at = skipBlanks(piece);
        std::string name;
        for (; *at && *at != '=' && *at != '\n' && *at != '\r'; ++at)
            name += *at;
        while (!name.empty() && hasClass(static_cast<unsigned char>(name.back()), CC_BLANK))
            name.pop_back();
        if (*at != '=' || table_ < 0)
            return;
        TableLines& table = tables[static_cast<size_t>(table_)];
        std::string value = skipBlanks(at + 1);
        while (!value.empty() && (hasClass(static_cast<unsigned char>(value.back()), CC_BLANK) ||
                                  value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        // Only the first line of a key is read.
        bool known = true;
        if (equalsAsciiIgnoreCase(name.c_str(), "NonTransBoundingChar") && table.boundingLine == 0) {
            table.boundingLine = lines_.line;
        } else if (equalsAsciiIgnoreCase(name.c_str(), "MixedCase") && !table.seenMixedCase) {
            table.seenMixedCase = true;
            mixedCaseByPieces(value.c_str(), &known);
            if (!known)
                warn(format("\"%s\" is no value of MixedCase (Pieces): mixed-case words keep the case of "
                            "the letters at the same places",
                            value));
        } else if (equalsAsciiIgnoreCase(name.c_str(), "UnusualSpelling") && !table.seenUnusualSpelling) {
            table.seenUnusualSpelling = true;
            unusualSpellingCost(value.c_str(), &known);
            if (!known)
                warn(format("\"%s\" is no value of UnusualSpelling (a percentage from 1 to 100): no "
                            "spelling is held against",
                            value));
        }
    }

    const TableRegistry& registry_;
    std::vector<Finding>& findings_;
    TableLineCount lines_;
    TextIndex headers_{charClasses.lower}; // "name:part" as the loader finds sections, letters folded
    int32_t table_ = -1;
    bool seenSection_ = false;
    bool inRules_ = false;
    bool inOptions_ = false;
    int32_t warnedLongLine_ = 0;
};

} // namespace

std::vector<TableLines> ReadTableLinesForCheck(FILE* stream, const TableRegistry& registry,
                                               std::vector<Finding>& findings) {
    LinePass pass(registry, findings);
    pass.read(stream);
    return std::move(pass.tables);
}

bool isUtf8Table(const TableRegistry& registry, int32_t table) {
    return table >= 0 && registry.tables && registry.tables[table].alphabet() != nullptr;
}
