// tables/table_warnings.cpp: the table file read line by line with the reader's grammar
// (tables/table_line_pass.h), then each table's rules judged by what the engine does with them.
#include "tables/table_warnings.h"

#include "engine/char_classes.h"
#include "engine/code_page.h"
#include "engine/rule_index.h"
#include "engine/rule_matching.h"
#include "engine/unicode_bridge.h"
#include "engine/utf8.h"
#include "platform/profile.h"
#include "tables/table_line_pass.h"
#include "tables/table_lines.h"
#include "tables/table_registry.h"
#include "tables/text_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The UTF-8 form of a text in an alphabet's codes; a code of no character as U+FFFD.
std::string utf8OfCodes(const Alphabet& alphabet, const std::string& codes) {
    std::string out;
    for (unsigned char code : codes) {
        char form[4];
        out.append(form, putUtf8(characterOfCode(alphabet, code), form));
    }
    return out;
}

std::string folded(const CharClassTable& classes, const char* text) {
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(lowerChar(classes, static_cast<unsigned char>(*text)));
    return out;
}

// A combining mark, of both scripts, is a letter of neither here.
bool holdsLetterOf(const CharClassTable& classes, const char* text, unsigned char script) {
    for (; *text; ++text) {
        const unsigned char flags = classOf(classes, static_cast<unsigned char>(*text));
        if ((flags & (CC_LATIN | CC_CYRILLIC)) == script)
            return true;
    }
    return false;
}

const char* scriptName(unsigned char script) { return script == CC_CYRILLIC ? "Cyrillic" : "Latin"; }

struct List {
    const ConversionRule* rules;
    int32_t count;
    Direction direction;
};

class RulePass {
public:
    RulePass(ConversionTable& table, int32_t index, std::vector<Finding>& findings)
        : table_(table), classes_(*table.classes), index_(index), findings_(findings) {}

    void judge() {
        const List lists[] = {{table_.cyrToLatRules, table_.cyrToLatCount, CyrToLat},
                              {table_.latToCyrRules, table_.latToCyrCount, LatToCyr}};
        // A Common line's two rules, one in each list, found by their line.
        for (const List& list : lists)
            for (int32_t r = 0; r < list.count; ++r)
                if (list.rules[r].priority == 0)
                    commonByLine_[list.direction].emplace(list.rules[r].line, &list.rules[r]);
        for (const List& list : lists)
            for (int32_t r = 0; r < list.count; ++r)
                judgeRule(list, r);
        for (const List& list : lists)
            judgeRepeats(list);
        TextIndex judgedKeys(classes_.lower);
        for (int32_t r = 0; r < table_.latToCyrCount; ++r)
            judgeDefaultSpelling(r, judgedKeys);
    }

private:
    static const char* keyOf(const ConversionRule& rule, Direction direction) {
        return direction == CyrToLat ? rule.cyrillic : rule.latin;
    }
    static const char* targetOf(const ConversionRule& rule, Direction direction) {
        return direction == CyrToLat ? rule.latin : rule.cyrillic;
    }
    static unsigned char sourceScript(Direction direction) {
        return direction == CyrToLat ? CC_CYRILLIC : CC_LATIN;
    }
    static const char* sectionOf(const ConversionRule& rule, Direction direction) {
        return rule.priority == 0 ? "Common" : direction == CyrToLat ? "Cyr2Lat" : "Lat2Cyr";
    }

    // In a table in UTF-8 what a sentence quotes is the table's codes: it is told in UTF-8.
    void warn(int32_t line, const std::string& text) {
        const Alphabet* alphabet = table_.alphabet();
        findings_.push_back(
            {line, alphabet ? utf8OfCodes(*alphabet, text) : text, index_, alphabet != nullptr});
    }

    // A byte of the key that no word of the direction holds, or 0.
    unsigned char foreignByte(const char* key, Direction direction) const {
        for (; *key; ++key) {
            const auto c = static_cast<unsigned char>(*key);
            // An apostrophe that joins a word's letters belongs to the word too.
            if (!hasClass(classes_, c, static_cast<unsigned char>(sourceScript(direction) | CC_META)) &&
                !classes_.joins[c])
                return c;
        }
        return 0;
    }

    bool onlyPatternChars(const char* text) const {
        for (; *text; ++text)
            if (!hasClass(classes_, static_cast<unsigned char>(*text), CC_META))
                return false;
        return true;
    }

    bool applies(const ConversionRule& rule, Direction direction) const {
        return prepareRule(classes_, keyOf(rule, direction), targetOf(rule, direction)).usable &&
               foreignByte(keyOf(rule, direction), direction) == 0;
    }

    // The same line's rule in the other list, for a Common line, which stands in both.
    const ConversionRule* partner(const ConversionRule& rule, Direction direction) const {
        if (rule.priority != 0)
            return nullptr;
        const auto& other = commonByLine_[direction == CyrToLat ? LatToCyr : CyrToLat];
        const auto found = other.find(rule.line);
        return found == other.end() ? nullptr : found->second;
    }

    void judgeRule(const List& list, int32_t r) {
        const ConversionRule& rule = list.rules[r];
        const Direction direction = list.direction;
        const char* key = keyOf(rule, direction);
        const char* target = targetOf(rule, direction);
        const unsigned char script = sourceScript(direction);
        const unsigned char other = direction == CyrToLat ? CC_LATIN : CC_CYRILLIC;
        if (!holdsLetterOf(classes_, key, script) && holdsLetterOf(classes_, key, other) &&
            holdsLetterOf(classes_, target, script) && !holdsLetterOf(classes_, target, other)) {
            const bool cyrillicFirst = rule.priority == 0 || direction == CyrToLat;
            warn(rule.line,
                 format("the columns look swapped: a %s line is written %s first, but this one has "
                        "%s first",
                        sectionOf(rule, direction), cyrillicFirst ? "Cyrillic" : "Latin",
                        cyrillicFirst ? "Latin" : "Cyrillic"));
            return;
        }
        // The reverse of a Common pair may do nothing on purpose (ь ^ drops a letter one way only): a
        // side of pattern characters alone says so.
        const ConversionRule* pair = partner(rule, direction);
        const bool dropIdiom = pair && applies(*pair, direction == CyrToLat ? LatToCyr : CyrToLat) &&
                               (onlyPatternChars(key) || onlyPatternChars(target));
        const PreparedRule prepared = prepareRule(classes_, key, target);
        if (!applies(rule, direction) && !dropIdiom)
            warn(rule.line, neverApplies(key, direction));
        else if (applies(rule, direction) && prepared.consumed == 0)
            warn(rule.line, format("the key \"%s\" covers no letter, yet the rule applies: it writes \"%s\" "
                                   "at the start of every word it matches",
                                   key,
                                   std::string(reinterpret_cast<const char*>(prepared.emitted),
                                               static_cast<size_t>(prepared.emittedLength))));
        if (std::strchr(target, static_cast<char>(kHeldPlace)))
            warn(rule.line, format("the target \"%s\" holds the byte 0x98, which code page 1251 has no "
                                   "character for: no Unicode text can take it",
                                   target));
        if (holdsLetterOf(classes_, target, script))
            warn(rule.line, format("the target \"%s\" holds %s letters, which a conversion to %s hardly ever "
                                   "writes",
                                   target, scriptName(script), scriptName(other)));
    }

    std::string neverApplies(const char* key, Direction direction) const {
        const unsigned char foreign = foreignByte(key, direction);
        if (foreign == 0 || hasClass(classes_, foreign, CC_META))
            return format("the key \"%s\" has no letter to cover: the rule never applies", key);
        return format("the key \"%s\" holds \"%s\", which no %s word holds: the rule never applies", key,
                      std::string(1, static_cast<char>(foreign)), scriptName(sourceScript(direction)));
    }

    // A later rule that is the same as an earlier one is never chosen; in the Cyrillic-to-Latin list,
    // where no dictionary chooses, neither is a later one of the same key and priority. The rules are
    // taken in the order of their lines, each key and priority keeping its first line and the first
    // line of each of its targets.
    void judgeRepeats(const List& list) {
        struct Seen {
            int32_t firstLine;
            std::unordered_map<std::string, int32_t> targets;
        };
        std::vector<const ConversionRule*> byLine;
        for (int32_t r = 0; r < list.count; ++r)
            byLine.push_back(&list.rules[r]);
        std::stable_sort(byLine.begin(), byLine.end(),
                         [](const ConversionRule* a, const ConversionRule* b) { return a->line < b->line; });
        std::unordered_map<std::string, Seen> seen;
        for (const ConversionRule* rule : byLine) {
            const char* key = keyOf(*rule, list.direction);
            const std::string target = targetOf(*rule, list.direction);
            auto [entry, fresh] = seen.try_emplace(folded(classes_, key) + '\0' + char('0' + rule->priority),
                                                   Seen{rule->line, {}});
            const auto sameTarget = entry->second.targets.find(target);
            if (sameTarget != entry->second.targets.end())
                warn(rule->line,
                     format("the same rule as line %s: it is never chosen, not even by the dictionary",
                            numberText(sameTarget->second)));
            else if (!fresh && list.direction == CyrToLat)
                warn(rule->line,
                     format("the key \"%s\" has a rule of the same priority at line %s, which always "
                            "comes first from Cyrillic to Latin: this one is never applied",
                            key, numberText(entry->second.firstLine)));
            entry->second.targets.emplace(target, rule->line);
        }
    }

    // The letters of a key without its pattern characters at either end: "^y", "y^" and "#y" are y in
    // a context, which their author meant.
    std::string lettersOfKey(const char* key) const {
        std::string letters = folded(classes_, key);
        while (!letters.empty() && hasClass(classes_, static_cast<unsigned char>(letters.front()), CC_META))
            letters.erase(0, 1);
        while (!letters.empty() && hasClass(classes_, static_cast<unsigned char>(letters.back()), CC_META))
            letters.pop_back();
        return letters;
    }

    // The default spelling of a word on its own; false when memory ran out.
    bool spellAlone(const std::string& word, std::string& spelling) {
        TextBuffer buffer;
        buffer.open(64);
        if (!buffer.handle)
            return false;
        const bool spelled = table_.appendDefaultSpelling(
            reinterpret_cast<const unsigned char*>(word.c_str()), static_cast<int32_t>(word.size()), buffer);
        spelling.assign(reinterpret_cast<const char*>(buffer.data), spelled ? buffer.length : 0);
        buffer.finish();
        freeBlock(buffer.handle);
        return spelled;
    }

    // The default spelling of a Latin key on its own, against what the key's first rule writes: a
    // word-start key over fewer of its letters (tried before anything else) or a longer key that comes
    // first there makes it another. A rule for the same letters in a context is no finding.
    void judgeDefaultSpelling(int32_t r, TextIndex& judgedKeys) {
        const ConversionRule& rule = table_.latToCyrRules[r];
        const PreparedRule prepared = prepareRule(classes_, rule.latin, rule.cyrillic);
        if (prepared.form != KeyForm::Plain || !prepared.usable || foreignByte(rule.latin, LatToCyr) != 0 ||
            prepared.consumed != prepared.keyLength)
            return;
        const size_t keyLength = std::strlen(rule.latin);
        if (judgedKeys.find(rule.latin, keyLength) >= 0 || !judgedKeys.add(rule.latin, keyLength, r))
            return; // not the key's first rule
        const std::string word = folded(classes_, rule.latin);
        const std::string written(reinterpret_cast<const char*>(prepared.emitted),
                                  static_cast<size_t>(prepared.emittedLength));
        std::string spelling;
        if (!spellAlone(word, spelling) || spelling == written)
            return;
        const ConversionRule* first = firstRuleAtStart(word);
        if (!first || first == &rule || lettersOfKey(first->latin) == word)
            return;
        warn(rule.line,
             format("the default spelling of \"%s\" is \"%s\", not \"%s\": ", rule.latin, spelling, written) +
                 format("\"%s %s\" at line %s comes first", first->latin, first->cyrillic,
                        numberText(first->line)));
    }

    // The rule that the scan applies first to the word, at its first byte: a word-start rule before any
    // other. Through the index, as the scan finds it, so that a table of many keys is not read whole for
    // each of them; without one, the list is read once in the scan's own order.
    const ConversionRule* firstRuleAtStart(const std::string& word) const {
        const auto* bytes = reinterpret_cast<const unsigned char*>(word.c_str());
        const WordLength end{static_cast<int32_t>(word.size())};
        if (const RuleIndex* index = table_.latToCyrRuleIndex()) {
            const PreparedRule* first = matchingWordStart(*index, bytes, end);
            if (!first)
                first = firstMatchingCandidate(*index, PositionAction{}, bytes, end, 0, bytes[1]);
            return first ? &table_.latToCyrRules[first - index->prepared] : nullptr;
        }
        for (const bool wordStart : {true, false})
            for (int32_t r = 0; r < table_.latToCyrCount; ++r) {
                const ConversionRule& rule = table_.latToCyrRules[r];
                const PreparedRule prepared = prepareRule(classes_, rule.latin, rule.cyrillic);
                if (prepared.usable && (prepared.form == KeyForm::WordStart) == wordStart &&
                    keyMatchesAt(classes_, prepared, bytes, end, 0))
                    return &rule;
            }
        return nullptr;
    }

    ConversionTable& table_;
    const CharClassTable& classes_;
    int32_t index_;
    std::vector<Finding>& findings_;
    std::unordered_map<int32_t, const ConversionRule*> commonByLine_[2]; // by Direction
};

void judgeBoundingChar(const ConversionTable& table, const ProfileSnapshot* options, const char* path,
                       const char* name, int32_t index, int32_t line, std::vector<Finding>& findings) {
    const CharClassTable& classes = *table.classes;
    const Alphabet* alphabet = table.alphabet();
    const std::string section =
        std::string(name) + ":" + kTablePartNames[static_cast<int>(TablePart::Options)];
    char value[kTableLineBuffer];
    // Without memory for a snapshot, the profile reader reads the file for this table alone.
    if (options)
        readSnapshotString(options, section.c_str(), "NonTransBoundingChar", "", value, sizeof value);
    else
        readProfileString(section.c_str(), "NonTransBoundingChar", "", value, sizeof value, path);
    if (value[0] == 0)
        return;
    // A table in UTF-8's first character is a UTF-8 sequence and its byte the table's code.
    size_t length = 1;
    auto c = static_cast<unsigned char>(value[0]);
    if (alphabet) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(value);
        uint32_t codePoint = 0;
        length = utf8SequenceAt(bytes, bytes + std::strlen(value), codePoint);
        if (length == 0)
            return; // the table check of UTF-8 has told it
        c = alphabet->codeOf(codePoint);
    }
    const char* what = hasClass(classes, c, CC_LATIN | CC_CYRILLIC) ? "a letter"
                       : hasClass(classes, c, CC_BLANK) || c == ' ' ? "a blank"
                       : hasClass(classes, c, CC_META)              ? "a pattern character"
                       : c == kHeldPlace ? "a byte that code page 1251 has no character for"
                                         : nullptr;
    if (what)
        findings.push_back({line,
                            format("the bounding character \"%s\" is %s: choose a byte that no text holds",
                                   std::string(value, length), what),
                            index, alphabet != nullptr});
    if (value[length] != 0)
        findings.push_back({line, format("NonTransBoundingChar=%s: only its first character counts", value),
                            index, alphabet != nullptr});
}

// The options are read from one snapshot of the file: a profile read of its own for every table would
// read the whole file again each time.
void checkTables(const char* path, TableRegistry& registry, const char* onlyTable,
                 const std::vector<TableLines>& tables, std::vector<Finding>& findings) {
    if (registry.count == 0 || !registry.tables) {
        findings.push_back({1,
                            "the file names no table: a table's sections are [Name:Common], [Name:Cyr2Lat], "
                            "[Name:Lat2Cyr] and [Name:Options]",
                            -1});
        return;
    }
    ProfileSnapshot* options = openProfileSnapshot(path);
    for (int32_t i = 0; i < registry.count; ++i) {
        if (onlyTable && !equalsAsciiIgnoreCase(registry.names[i], onlyTable))
            continue;
        ConversionTable& table = registry.tables[i];
        const TableLines& lines = tables[static_cast<size_t>(i)];
        const int32_t first = lines.firstHeader ? lines.firstHeader : 1;
        if (table.cyrToLatCount == 0 && table.latToCyrCount == 0)
            findings.push_back(
                {first, format("the table \"%s\" has no rule in either direction", registry.names[i]), i});
        RulePass(table, i, findings).judge();
        judgeBoundingChar(table, options, path, registry.names[i], i,
                          lines.boundingLine ? lines.boundingLine : first, findings);
    }
    closeProfileSnapshot(options);
}

} // namespace

bool FindTableFileWarnings(const char* path, TableRegistry& registry, const char* onlyTable,
                           TableWarningReport& report) {
    FILE* stream = OpenTableFile(path);
    if (!stream)
        return false;
    try {
        std::vector<Finding> findings;
        const std::vector<TableLines> tables = ReadTableLinesForCheck(stream, registry, findings);
        std::fclose(stream);
        stream = nullptr;
        checkTables(path, registry, onlyTable, tables, findings);
        // One table alone: the lines of its own sections and its rules, nothing of the rest of the file.
        const int32_t only = onlyTable ? registry.findByName(onlyTable) : -1;
        if (onlyTable)
            findings.erase(std::remove_if(findings.begin(), findings.end(),
                                          [&](const Finding& f) { return f.table != only; }),
                           findings.end());
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        findings.erase(std::unique(findings.begin(), findings.end()), findings.end());
        for (const Finding& finding : findings) {
            if (finding.utf8)
                report.warningInUtf8(finding.line, finding.text.c_str());
            else
                report.warning(finding.line, finding.text.c_str());
        }
        return true;
    } catch (const std::bad_alloc&) {
        // A check that cannot be made says nothing rather than end the program.
        if (stream)
            std::fclose(stream);
        return false;
    }
}
