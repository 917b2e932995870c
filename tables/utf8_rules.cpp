// tables/utf8_rules.cpp: UTF-8 rule texts, one character at a time.
#include "tables/utf8_rules.h"

#include "engine/utf8.h"

#include <cstring>

namespace {

// Room for the codes of a rule text: never more than its UTF-8 bytes, which a line holds.
constexpr size_t kRuleCodes = 128;
static_assert(kAlphabetCodes == 153, "the table check names the count");

} // namespace

namespace {

// Calls `each` with every character of the text; false at the first invalid sequence or as soon as
// `each` is.
template <typename Each>
bool forEachCharacter(const char* utf8, const Each& each) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const unsigned char* const end = p + std::strlen(utf8);
    while (p != end) {
        uint32_t codePoint = 0;
        const size_t length = utf8SequenceAt(p, end, codePoint);
        if (length == 0 || !each(codePoint))
            return false;
        p += length;
    }
    return true;
}

} // namespace

bool addCharactersOf(Alphabet& alphabet, const char* utf8) {
    if (!forEachCharacter(utf8, [](uint32_t) { return true; }))
        return false;
    bool all = true;
    forEachCharacter(utf8, [&](uint32_t codePoint) {
        all &= alphabet.add(codePoint);
        return true;
    });
    return all;
}

bool codesOf(const Alphabet& alphabet, const char* utf8, char* out, size_t size) {
    size_t n = 0;
    const bool coded = forEachCharacter(utf8, [&](uint32_t codePoint) {
        const unsigned char code = alphabet.codeOf(codePoint);
        if (code == kHeldPlace || n + 1 >= size)
            return false;
        out[n++] = static_cast<char>(code);
        return true;
    });
    out[coded ? n : 0] = 0;
    return coded;
}

const char* utf8RuleProblem(const Alphabet& alphabet, const char* first, const char* second) {
    auto valid = [](const char* text) { return forEachCharacter(text, [](uint32_t) { return true; }); };
    if (!valid(first) || !valid(second))
        return "the rule is not valid UTF-8, as the table's Encoding says it is: it is not read";
    char codes[kRuleCodes];
    if (!codesOf(alphabet, first, codes, sizeof codes) || !codesOf(alphabet, second, codes, sizeof codes))
        return "the rule holds a character beyond the 153 that a table in UTF-8 can have: it is not read";
    return nullptr;
}
