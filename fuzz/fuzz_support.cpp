// fuzz/fuzz_support.cpp: the invariants of a conversion, checked against the plain rule scan.
#include "fuzz_support.h"

#include "engine/char_classes.h"
#include "engine/code_page_text.h"
#include "engine/dictionary.h"
#include "engine/test_access.h"
#include "engine/unicode_conversion.h"
#include "engine/utf8.h"
#include "platform/memory_block.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

} // namespace

std::string convertForFuzz(ConversionTable& table, const std::string& text, int direction) {
    MemoryBlock source = allocBlock(text.size() + 1);
    require(source != nullptr, "a source block");
    std::memcpy(lockBlock(source), text.c_str(), text.size() + 1);
    unlockBlock(source);
    MemoryBlock result = nullptr;
    const bool converted = table.convertText(source, &result, direction);
    require(converted, "the conversion succeeds");
    const char* kept = static_cast<const char*>(lockBlock(source));
    require(std::memcmp(kept, text.c_str(), text.size() + 1) == 0, "the source keeps every byte");
    unlockBlock(source);
    freeBlock(source);
    const char* bytes = static_cast<const char*>(lockBlock(result));
    require(std::memchr(bytes, 0, blockSize(result)) != nullptr, "the output is terminated");
    std::string out(bytes);
    unlockBlock(result);
    freeBlock(result);
    return out;
}

namespace {

uint32_t hashOf(const unsigned char* word, int32_t length) {
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < length; ++i)
        hash = (hash ^ word[i]) * 16777619u;
    return hash;
}

// Accepts nothing, or a candidate now and then, by a hash of its bytes; ranking, of a class by the hash.
class FuzzSpeller : public Dictionary {
public:
    FuzzSpeller(bool acceptSome, bool ranks = false) : acceptSome_(acceptSome), ranks_(ranks) {}
    bool inForce() override { return true; }
    bool accepts(const unsigned char* word, int32_t length) override {
        return acceptSome_ && hashOf(word, length) % 7 == 0;
    }
    bool ranksSpellings() override { return ranks_; }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override {
        return static_cast<int32_t>(hashOf(word, length) >> 8 & 0xFF);
    }

private:
    bool acceptSome_;
    bool ranks_;
};

// Whether the bytes hold a letter that only a table of every Cyrillic letter knows, or an apostrophe.
bool holdsOtherLetters(const unsigned char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (classOf(allCyrillicClasses, bytes[i]) != classOf(bytes[i]) || allCyrillicClasses.joins[bytes[i]])
            return true;
    return false;
}

bool holdsOtherLetters(const char* text) {
    return holdsOtherLetters(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

bool rulesHoldOtherLetters(const ConversionTable& table) {
    for (int32_t i = 0; i < table.cyrToLatCount; ++i)
        if (holdsOtherLetters(table.cyrToLatRules[i].cyrillic) ||
            holdsOtherLetters(table.cyrToLatRules[i].latin))
            return true;
    for (int32_t i = 0; i < table.latToCyrCount; ++i)
        if (holdsOtherLetters(table.latToCyrRules[i].cyrillic) ||
            holdsOtherLetters(table.latToCyrRules[i].latin))
            return true;
    return false;
}

} // namespace

void initOnce() {
    static bool done = false;
    if (!done) {
        initCharClasses();
        done = true;
    }
}

void checkConversions(ConversionTable& table, const std::string& text) {
    const std::string toLatin = convertForFuzz(table, text, CyrToLat);
    const std::string toCyrillic = convertForFuzz(table, text, LatToCyr);
    // Rejecting every candidate leaves the default spelling, which is the plain scan's.
    FuzzSpeller rejecting(false);
    installDictionary(&rejecting);
    const std::string rejected = convertForFuzz(table, text, LatToCyr);
    FuzzSpeller choosing(true);
    installDictionary(&choosing);
    convertForFuzz(table, text, LatToCyr);
    FuzzSpeller ranking(true, true);
    installDictionary(&ranking);
    convertForFuzz(table, text, LatToCyr);
    installDictionary(nullptr);
    require(rejected == toCyrillic, "a speller that accepts nothing leaves the default spelling");

    ConversionTableTestAccess::dropIndexes(table);
    require(convertForFuzz(table, text, CyrToLat) == toLatin,
            "indexed and plain scans agree, Cyrillic to Latin");
    require(convertForFuzz(table, text, LatToCyr) == toCyrillic,
            "indexed and plain scans agree, Latin to Cyrillic");
    table.sortRules();

    // Where neither the text nor the rules hold a letter beyond the 64 of А to я, the table's choice of
    // letters makes no difference.
    if (table.classes == &allCyrillicClasses &&
        !holdsOtherLetters(reinterpret_cast<const unsigned char*>(text.data()), text.size()) &&
        !rulesHoldOtherLetters(table)) {
        table.useClasses(charClasses);
        const bool same = convertForFuzz(table, text, CyrToLat) == toLatin &&
                          convertForFuzz(table, text, LatToCyr) == toCyrillic;
        table.useClasses(allCyrillicClasses);
        require(same, "the letters А to я convert alike in a table of every Cyrillic letter");
    }
}

void checkCodePageText(ConversionTable& table, ConversionTable& codePageOnly, const std::string& text) {
    for (const Direction direction : {CyrToLat, LatToCyr}) {
        if (!writesInCodePage(table, direction))
            continue;
        MemoryBlock result = nullptr;
        size_t length = 0;
        const CodePageOutcome outcome =
            convertCodePageText(table, direction, reinterpret_cast<const unsigned char*>(text.data()),
                                text.size(), &result, &length);
        if (outcome == CodePageOutcome::HeldPlaceMoved)
            continue; // a table that writes the held place, or whose keys read it: a refusal, defined
        require(outcome == CodePageOutcome::Converted, "code page text converts");
        std::string out(static_cast<const char*>(lockBlock(result)), length);
        unlockBlock(result);
        freeBlock(result);
        if (text.find('\0') == std::string::npos &&
            text.find(static_cast<char>(kHeldPlace)) == std::string::npos)
            require(out == convertForFuzz(codePageOnly, text, direction),
                    "code page text converts alike with the table's letters beyond the page let go");
    }
}

void checkUnicodeText(ConversionTable& table, const std::string& utf8) {
    for (const Direction direction : {CyrToLat, LatToCyr}) {
        UnicodeConversion conversion(table, direction);
        size_t bad = 0;
        if (conversion.takeUtf8(utf8.data(), utf8.size(), bad) != UnicodeOutcome::Converted)
            continue; // text that is not UTF-8, which the caller may give
        const UnicodeOutcome converted = conversion.convert();
        if (converted == UnicodeOutcome::HeldPlaceMoved)
            continue;
        require(converted == UnicodeOutcome::Converted, "a Unicode text converts");
        std::string out;
        const auto append = [](const char* bytes, size_t size, void* context) {
            static_cast<std::string*>(context)->append(bytes, size);
            return true;
        };
        require(conversion.writeUtf8(append, &out) == UnicodeOutcome::Converted, "the result is written");
        const auto* p = reinterpret_cast<const unsigned char*>(out.data());
        const unsigned char* const end = p + out.size();
        while (p != end) {
            uint32_t c = 0;
            const size_t length = utf8SequenceAt(p, end, c);
            require(length > 0, "the result is UTF-8");
            p += length;
        }
    }
}
