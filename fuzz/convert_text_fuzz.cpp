// fuzz/convert_text_fuzz.cpp: any text through a fixed table, and through tables made from the input.
//
// The first byte chooses: even, the input is text for a fixed realistic table; odd, the input holds
// rules (pairs of blank-separated tokens, one pair per line) up to a line "--", then the text. With its
// bit 1 set the table reads every Cyrillic letter of the code page (the fixed one then has rules for
// them too); with its bit 2 set the table cases mixed-case words by pieces; with its bit 3 set the made
// table is one of its own letters, as a table in UTF-8 is, with letters beyond the code page (č ǆ and
// the title form ǅ, ѝ, the combining grave) whose codes, control bytes, the rules and the text then
// read as those letters, and code page text goes through it as through the same table without them. Every
// text also goes through the fixed table's one-letter keys, which drop the apostrophes: apostrophes between a
// word's letters change nothing there, case included, in either way of casing.
#include "fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::unique_ptr<ConversionTable> fixedTable(bool allLetters) {
    static const char* const rules[][2] = {
        {"\xe0", "a"},        {"\xe1", "b"},   {"\xe2", "v"},      {"\xe3", "g"},   {"\xe4", "d"},
        {"\xe5", "e"},        {"\xe6", "zh"},  {"\xe7", "z"},      {"\xe8", "i"},   {"\xe9", "y"},
        {"\xea", "k"},        {"\xeb", "l"},   {"\xec", "m"},      {"\xed", "n"},   {"\xee", "o"},
        {"\xef", "p"},        {"\xf0", "r"},   {"\xf1", "s"},      {"\xf2", "t"},   {"\xf3", "u"},
        {"\xf4", "f"},        {"\xf5", "h"},   {"\xf6", "ts"},     {"\xf7", "ch"},  {"\xf8", "sh"},
        {"\xf9", "sht"},      {"\xfa", "a"},   {"\xfc", "y"},      {"\xfe", "yu"},  {"\xff", "ya"},
        {"\xe8\xff^", "ia^"}, {"\xfa#", "a#"}, {"^\xfe", "^yu"},   {"$\xe9", "$y"}, {"#", "x"},
        {"^", "q"},           {"$#", "w"},     {"\xe0^\xe1", "!"},
    };
    // є ї і ґ ё, word-start forms, a word-end one, and apostrophes dropped.
    static const char* const otherRules[][2] = {
        {"\xba", "ie"}, {"^\xba", "^ye"}, {"\xbf", "i"},    {"^\xbf", "^yi"},
        {"\xb3", "i"},  {"\xb4", "g"},    {"\xb8", "e"},    {"\xb4$", "gh$"},
        {"'", "^"},     {"\x92", "^"},    {"\xbf^", "yi^"}, {"\xe7\xe3", "zgh"},
    };
    auto table = std::make_unique<ConversionTable>();
    if (allLetters)
        table->useClasses(allCyrillicClasses);
    for (const auto& rule : rules) {
        table->addCyrToLatRule(rule[0], rule[1], 0);
        table->addLatToCyrRule(rule[1], rule[0], 0);
    }
    for (const auto& rule : otherRules)
        if (allLetters) {
            table->addCyrToLatRule(rule[0], rule[1], 0);
            table->addLatToCyrRule(rule[1], rule[0], 1);
        }
    table->boundingChar = '~';
    table->sortRules();
    return table;
}

// The fixed table's rules whose key is one letter, and the apostrophes dropped, without a bounding
// character: a word converts letter by letter.
std::unique_ptr<ConversionTable> oneLetterTable(bool byPieces) {
    const std::unique_ptr<ConversionTable> fixed = fixedTable(true);
    auto table = std::make_unique<ConversionTable>();
    table->useClasses(allCyrillicClasses);
    table->casesPieces = byPieces;
    auto oneLetter = [](const char* key) {
        return key[0] != 0 && key[1] == 0 &&
               hasClass(allCyrillicClasses, static_cast<unsigned char>(key[0]), CC_LATIN | CC_CYRILLIC);
    };
    for (int32_t i = 0; i < fixed->cyrToLatCount; ++i)
        if (oneLetter(fixed->cyrToLatRules[i].cyrillic))
            table->addCyrToLatRule(fixed->cyrToLatRules[i].cyrillic, fixed->cyrToLatRules[i].latin, 0);
    for (int32_t i = 0; i < fixed->latToCyrCount; ++i)
        if (oneLetter(fixed->latToCyrRules[i].latin))
            table->addLatToCyrRule(fixed->latToCyrRules[i].latin, fixed->latToCyrRules[i].cyrillic, 0);
    for (const char* apostrophe : {"'", "\x92"}) {
        table->addCyrToLatRule(apostrophe, "^", 0);
        table->addLatToCyrRule(apostrophe, "^", 0);
    }
    table->sortRules();
    return table;
}

// The text without the apostrophes that join two letters of the script into one word.
std::string withoutJoiningApostrophes(const std::string& text, unsigned char script) {
    auto letter = [&](size_t i) {
        return hasClass(allCyrillicClasses, static_cast<unsigned char>(text[i]), script);
    };
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(i > 0 && i + 1 < text.size() && allCyrillicClasses.joins[static_cast<unsigned char>(text[i])] &&
              letter(i - 1) && letter(i + 1)))
            kept += text[i];
    return kept;
}

void checkDroppedApostrophes(const std::string& text, bool byPieces) {
    static const std::unique_ptr<ConversionTable> tables[2] = {oneLetterTable(false), oneLetterTable(true)};
    ConversionTable& table = *tables[byPieces];
    for (const Direction direction : {CyrToLat, LatToCyr}) {
        const std::string stripped =
            withoutJoiningApostrophes(text, direction == CyrToLat ? CC_CYRILLIC : CC_LATIN);
        if (convertForFuzz(table, text, direction) != convertForFuzz(table, stripped, direction)) {
            std::fprintf(stderr, "violated: an apostrophe between letters takes no share of the case\n");
            std::abort();
        }
    }
}

std::unique_ptr<ConversionTable> tableFrom(std::istringstream& input, bool allLetters, bool ownLetters) {
    auto table = std::make_unique<ConversionTable>();
    if (allLetters)
        table->useClasses(allCyrillicClasses);
    if (ownLetters) {
        Alphabet letters;
        for (uint32_t c : {0x010Du, 0x01C5u, 0x045Du, 0x0300u, 0x0161u})
            letters.add(c);
        if (!table->useAlphabet(letters, allLetters ? allCyrillicClasses : charClasses))
            std::abort();
    }
    std::string line;
    int priority = 0;
    while (std::getline(input, line) && line != "--") {
        std::istringstream tokens(line);
        std::string a, b;
        if (!(tokens >> a >> b))
            continue;
        if (a.size() == 1 && b.size() == 1 && a == b) {
            table->boundingChar = static_cast<unsigned char>(a[0]);
            continue;
        }
        table->addCyrToLatRule(a.c_str(), b.c_str(), priority);
        table->addLatToCyrRule(b.c_str(), a.c_str(), priority);
        if (line.size() % 3 == 0)
            table->removeCyrToLatRule(a.c_str(), b.c_str());
        priority ^= 1;
    }
    table->sortRules();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    initOnce();
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\0'), bytes.end());
    const bool allLetters = (data[0] & 2) != 0;
    const bool byPieces = (data[0] & 4) != 0;
    checkDroppedApostrophes(bytes, byPieces);
    if (data[0] % 2 == 0) {
        static std::unique_ptr<ConversionTable> fixed[2] = {fixedTable(false), fixedTable(true)};
        fixed[allLetters]->casesPieces = byPieces;
        checkConversions(*fixed[allLetters], bytes);
        return 0;
    }
    const bool ownLetters = (data[0] & 8) != 0;
    std::istringstream input(bytes);
    std::unique_ptr<ConversionTable> table = tableFrom(input, allLetters, ownLetters);
    table->casesPieces = byPieces;
    std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    checkConversions(*table, text);
    if (ownLetters) {
        std::istringstream again(bytes);
        std::unique_ptr<ConversionTable> codePageOnly = tableFrom(again, allLetters, true);
        codePageOnly->casesPieces = byPieces;
        codePageOnly->keepCodePageLetters();
        checkCodePageText(*table, *codePageOnly, text);
    }
    return 0;
}
