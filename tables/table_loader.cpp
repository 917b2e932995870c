// tables/table_loader.cpp: loads one table's letters, rules and bounding character from the table file.
#include "tables/table_loader.h"

#include "engine/char_classes.h"
#include "engine/utf8.h"
#include "platform/profile.h"
#include "tables/option_values.h"
#include "tables/table_lines.h"
#include "tables/utf8_rules.h"

#include "platform/heap.h"
#include "platform/heap_array.h"

#include <cstring>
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

// The rule lines of one section, read from the stream or from the index's lines.
class SectionLines {
public:
    SectionLines(FILE* stream, const SectionIndex* sections) : stream_(stream), sections_(sections) {}

    // From now on the two texts of each line are handed on in the alphabet's codes, and a line whose
    // texts are not valid UTF-8 or hold a character that has no code there is left out.
    void readInCodesOf(const Alphabet* alphabet) { codes_ = alphabet; }

    // Moves to the line after the section's header; false when the section is missing.
    bool find(const char* name, TablePart part) {
        // "[", the name, ":", the part, "]": a name has at most 99 bytes and a part at most 7.
        char header[kTableNameBuffer + 16];
        std::snprintf(header, sizeof header, "[%s:%s]", name, nameOf(part));
        headerCount_ = TableLineCount{};
        if (!sections_)
            return FindSectionLine(stream_, header, &headerCount_);
        place_ = sections_->find(header, &headerCount_);
        return place_ >= 0;
    }

    // Hands each rule line's two tokens and its line number to `apply`, up to the next line that
    // begins with "[" or the end of the file; false as soon as `apply` is.
    template <typename Apply>
    bool read(const Apply& apply) {
        char piece[kTableLinePiece];
        char a[kTableLineBuffer];
        char b[kTableLineBuffer];
        // Counted on from the header's piece: the rest of a long header line is no line of its own.
        TableLineCount lines = headerCount_;
        for (;;) {
            const char* line = sections_ ? sections_->lineAt(place_) : ReadTableLine(stream_, piece);
            if (!line)
                return true;
            lines.count(line);
            if (IsSectionLine(line))
                return true;
            if (IsCommentLine(line) || SplitRuleLine(line, a, b) != 2)
                continue;
            if (codes_ && !(codesOf(*codes_, a, a, sizeof a) && codesOf(*codes_, b, b, sizeof b)))
                continue;
            if (!apply(a, b, lines.line))
                return false;
        }
    }

private:
    FILE* stream_;
    const SectionIndex* sections_;
    const Alphabet* codes_ = nullptr;
    int64_t place_ = -1;
    TableLineCount headerCount_;
};

// The lines of one direction section, in file order, and which of them a later line of the same two
// texts (under equalsIgnoreCase) will remove again.
class DirectionLines {
    // How many lines ahead the index is asked for the memory that a line's turn will read.
    static constexpr size_t kReadAhead = 8;

public:
    // `fold`: the table's letters' lower-case forms, under which two texts are equal.
    explicit DirectionLines(const unsigned char* fold) : last_(fold) {}
    ~DirectionLines() {
        heapFree(texts_);
        heapFree(entries_);
    }
    DirectionLines(const DirectionLines&) = delete;
    DirectionLines& operator=(const DirectionLines&) = delete;

    bool read(SectionLines& lines, const char* name, TablePart part) {
        if (!lines.find(name, part))
            return true;
        if (!lines.read([this](const char* a, const char* b, int32_t line) { return keep(a, b, line); }))
            return false;
        // From the last line back, so that the index names the last line of each pair.
        last_.reserve(count_);
        for (size_t i = count_; i-- > 0;) {
            if (i >= kReadAhead)
                last_.prefetch(text(i - kReadAhead), entries_[i - kReadAhead].length);
            if (!last_.add(text(i), entries_[i].length, static_cast<int64_t>(i)))
                return false;
        }
        return true;
    }

    // Whether a line of the section has these two texts.
    bool has(const char* a, const char* b) const {
        char pair[2 * kTableLineBuffer];
        const size_t length = joined(a, b, pair);
        return last_.find(pair, length) >= 0;
    }

    // Each line that no later line removes, in file order: what the section leaves.
    template <typename Add>
    void forEachKept(const Add& add) const {
        for (size_t i = 0; i < count_; ++i) {
            if (i + kReadAhead < count_)
                last_.prefetch(text(i + kReadAhead), entries_[i + kReadAhead].length);
            if (last_.find(text(i), entries_[i].length) == static_cast<int64_t>(i))
                add(text(i), text(i) + std::strlen(text(i)) + 1, entries_[i].line);
        }
    }

private:
    struct Entry {
        size_t start;  // in texts_
        size_t length; // of both texts and the NUL between them
        int32_t line;
    };

    // The two texts as one, NUL between them.
    static size_t joined(const char* a, const char* b, char* pair) {
        const size_t la = std::strlen(a);
        const size_t lb = std::strlen(b);
        std::memcpy(pair, a, la + 1);
        std::memcpy(pair + la + 1, b, lb);
        return la + 1 + lb;
    }
    const char* text(size_t i) const { return texts_ + entries_[i].start; }

    bool keep(const char* a, const char* b, int32_t line) {
        char pair[2 * kTableLineBuffer];
        const size_t length = joined(a, b, pair);
        if (!growArray(entries_, slots_, count_ + 1, 64) ||
            !growArray(texts_, size_, used_ + length + 1, 2 * kTableLineBuffer))
            return false;
        std::memcpy(texts_ + used_, pair, length);
        texts_[used_ + length] = 0;
        entries_[count_++] = Entry{used_, length, line};
        used_ += length + 1;
        return true;
    }

    char* texts_ = nullptr; // each line's two texts, NUL after each
    size_t used_ = 0;
    size_t size_ = 0;
    Entry* entries_ = nullptr;
    size_t count_ = 0;
    size_t slots_ = 0;
    TextIndex last_;
};

// The sections line by line in the loader's order, each direction line removing the equal pairs first.
void applySectionsInOrder(SectionLines& lines, const char* name, ConversionTable& table) {
    for (TablePart part : {TablePart::Common, TablePart::Cyr2Lat, TablePart::Lat2Cyr})
        if (lines.find(name, part))
            lines.read([&](const char* a, const char* b, int32_t line) {
                applyRuleLine(table, part, a, b, line);
                return true;
            });
}

// Dictionary=FILE: a file name beside the table file. A value that names another folder, or is longer
// than the room for it, gives the table no dictionary, as no value does.
template <typename ReadOption>
void readDictionaryFile(ReadOption readOption, ConversionTable& table) {
    char file[kDictionaryFileBuffer + 1];
    readOption("Dictionary", file, sizeof file);
    const size_t length = std::strlen(file);
    const bool plainName = length > 0 && length < static_cast<size_t>(kDictionaryFileBuffer) &&
                           std::strpbrk(file, "/\\:") == nullptr && std::strcmp(file, ".") != 0 &&
                           std::strcmp(file, "..") != 0;
    std::strcpy(table.dictionaryFile, plainName ? file : "");
}

// The alphabet of a table in UTF-8: every character of its rule lines and its bounding character. A
// line with invalid UTF-8 adds nothing.
void collectAlphabet(SectionLines& lines, const char* name, const char* bounding, Alphabet& alphabet) {
    for (TablePart part : {TablePart::Common, TablePart::Cyr2Lat, TablePart::Lat2Cyr})
        if (lines.find(name, part))
            lines.read([&](const char* a, const char* b, int32_t) {
                char both[2 * kTableLineBuffer + 1];
                std::snprintf(both, sizeof both, "%s%s", a, b);
                addCharactersOf(alphabet, both);
                return true;
            });
    uint32_t codePoint = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bounding);
    if (utf8SequenceAt(p, p + std::strlen(bounding), codePoint) != 0)
        alphabet.add(codePoint);
}

// The first character of the bounding option in the table's codes; 0 for none.
unsigned char boundingCode(const Alphabet* alphabet, const char* bounding) {
    if (!alphabet)
        return static_cast<unsigned char>(bounding[0]);
    uint32_t codePoint = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bounding);
    const size_t length = utf8SequenceAt(p, p + std::strlen(bounding), codePoint);
    const unsigned char code = length == 0 ? kHeldPlace : alphabet->codeOf(codePoint);
    return code == kHeldPlace ? 0 : code;
}

} // namespace

void LoadTable(FILE* stream, const SectionIndex* sections, const ProfileSnapshot* profile, const char* path,
               const char* name, ConversionTable& table) {
    char section[kTableNameBuffer + 16];
    std::snprintf(section, sizeof section, "%s:%s", name, nameOf(TablePart::Options));
    auto readOption = [&](const char* key, char* buffer, uint32_t size) {
        if (profile)
            readSnapshotString(profile, section, key, "", buffer, size);
        else
            readProfileString(section, key, "", buffer, size, path);
    };
    // The letters first: a one-direction line replaces a Common pair compared in the table's letters.
    // A table in UTF-8 has the code page's and those beyond it that its lines name.
    char letters[8];
    char encoding[8];
    char bounding[8];
    readOption("CyrillicLetters", letters, sizeof letters);
    readOption("Encoding", encoding, sizeof encoding);
    readOption("NonTransBoundingChar", bounding, sizeof bounding);
    SectionLines lines(stream, sections);
    const CharClassTable& codePage = equalsAsciiIgnoreCase(letters, "All") ? allCyrillicClasses : charClasses;
    if (equalsAsciiIgnoreCase(encoding, "UTF-8")) {
        Alphabet alphabet;
        collectAlphabet(lines, name, bounding, alphabet);
        // Without memory for its letters the table stays empty: its lines read as code page bytes
        // would be other letters.
        if (!table.useAlphabet(alphabet, codePage)) {
            reportOutOfMemory();
            return;
        }
        lines.readInCodesOf(table.alphabet());
    } else {
        table.useClasses(codePage);
    }
    // A direction line removes every rule of its two texts before it adds its own, which, line after
    // line, would search the list each time. The same rules in the same order come from reading the
    // direction sections first: a Common rule that one of their lines would remove is never added,
    // and of their own lines only the last of each pair stays. Without memory for that, line by line.
    DirectionLines cyrToLat(table.classes->lower);
    DirectionLines latToCyr(table.classes->lower);
    if (cyrToLat.read(lines, name, TablePart::Cyr2Lat) && latToCyr.read(lines, name, TablePart::Lat2Cyr)) {
        if (lines.find(name, TablePart::Common))
            lines.read([&](const char* a, const char* b, int32_t line) {
                if (!cyrToLat.has(a, b))
                    table.addCyrToLatRule(a, b, 0, line);
                if (!latToCyr.has(b, a))
                    table.addLatToCyrRule(b, a, 0, line);
                return true;
            });
        cyrToLat.forEachKept(
            [&](const char* a, const char* b, int32_t line) { table.addCyrToLatRule(a, b, 1, line); });
        latToCyr.forEachKept(
            [&](const char* a, const char* b, int32_t line) { table.addLatToCyrRule(a, b, 1, line); });
    } else {
        applySectionsInOrder(lines, name, table);
    }
    // Any other value, or none, keeps the proportional case of mixed-case words.
    char value[16];
    readOption("MixedCase", value, sizeof value);
    table.casesPieces = mixedCaseByPieces(value);
    readOption("UnusualSpelling", value, sizeof value);
    table.unusualSpellingCost = unusualSpellingCost(value);
    readDictionaryFile(readOption, table);
    table.boundingChar = boundingCode(table.alphabet(), bounding);
    table.sortRules();
}
