// Which way the convert hot key turns a selection: the script that most of its letters are in.
#include "engine/code_page.h"
#include "test_support.h"
#include "ui/selection_direction.h"

#include <string>
#include <vector>

namespace {

enum Expected { NONE, TO_LATIN, TO_CYRILLIC };

Expected decided(bool found, Direction direction) {
    if (!found)
        return NONE;
    return direction == CyrToLat ? TO_LATIN : TO_CYRILLIC;
}

// A table of the 64 letters А to я and A to Z, and one of every Cyrillic letter of the code page.
const ConversionTable& baseTable() {
    static const ConversionTable table;
    return table;
}

const ConversionTable& allLettersTable() {
    static ConversionTable table;
    table.useClasses(allCyrillicClasses);
    return table;
}

Expected ofBytes(const std::string& bytes, const ConversionTable& table = baseTable()) {
    Direction direction = LatToCyr;
    const bool found = directionOfText(table, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size(), &direction);
    return decided(found, direction);
}

Expected ofUnits(const std::vector<uint16_t>& units, const ConversionTable& table = baseTable()) {
    Direction direction = CyrToLat;
    const bool found = directionOfUnicodeText(table, units.data(), units.size(), &direction);
    return decided(found, direction);
}

std::vector<uint16_t> utf16Of(const std::string& bytes) {
    std::vector<uint16_t> units;
    for (unsigned char byte : bytes)
        units.push_back(static_cast<uint16_t>(unicodeOfByte(byte)));
    return units;
}

} // namespace

// The letters are the table's: a table of every Cyrillic letter counts її, Є and Ё too.
TEST(SelectionDirection, TheMoreLettersOfAScriptDecide) {
    const struct {
        const char* text;
        Expected expected;
        Expected withAllLetters;
    } cases[] = {
        {"Здравей, свят!", TO_LATIN, TO_LATIN},
        {"Zdravey, svyat!", TO_CYRILLIC, TO_CYRILLIC},
        {"Ab вгд", TO_LATIN, TO_LATIN},              // three Cyrillic to two Latin
        {"Abc вг", TO_CYRILLIC, TO_CYRILLIC},        // three Latin to two Cyrillic
        {"Ab вг", TO_CYRILLIC, TO_CYRILLIC},         // as many of each: Latin to Cyrillic
        {"ъ", TO_LATIN, TO_LATIN},                   // one letter is enough
        {"2024 - 12 + x", TO_CYRILLIC, TO_CYRILLIC}, //
        {"ЩЪРКЕЛ", TO_LATIN, TO_LATIN},              // upper case counts alike
        {"", NONE, NONE},                            // nothing at all
        {"123 -- !? \t\r\n", NONE, NONE},            // no letter
        {"Ё ё № «»", NONE, TO_LATIN},                // letters only of a table of every Cyrillic letter
        {"її", NONE, TO_LATIN},                      //
        {"Її є", NONE, TO_LATIN},                    //
        {"Їжак abc", TO_CYRILLIC, TO_LATIN},         // three Cyrillic letters to three Latin, or four
        {"' ’", NONE, NONE},                         // an apostrophe is no letter
    };
    for (const auto& c : cases) {
        const std::string bytes = cp1251(c.text);
        EXPECT_EQ(ofBytes(bytes), c.expected) << c.text;
        EXPECT_EQ(ofUnits(utf16Of(bytes)), c.expected) << c.text << " as UTF-16";
        EXPECT_EQ(ofBytes(bytes, allLettersTable()), c.withAllLetters) << c.text << " with every letter";
        EXPECT_EQ(ofUnits(utf16Of(bytes), allLettersTable()), c.withAllLetters)
            << c.text << " as UTF-16 with every letter";
    }
}

TEST(SelectionDirection, UnicodeCharactersOutsideTheCodePageAreNoLetters) {
    const struct {
        std::vector<uint16_t> units;
        Expected expected;
    } cases[] = {
        {{0x03B1, 0x03B2, 0x03B3}, NONE},                  // Greek
        {{0x03B1, 0x03B2, 0x03B3, ' ', 'x'}, TO_CYRILLIC}, // Greek and one Latin letter
        {{0x04C2, 0x0416, 0x04C2, 'a', 'b'}, TO_CYRILLIC}, // one Cyrillic letter of the code page
        {{0xD83D, 0xDE00, 0x0436}, TO_LATIN},              // a surrogate pair and a Cyrillic letter
        {{0xD83D, 0xDE00}, NONE},                          //
        {{0xFF41, 0xFF42, 'a'}, TO_CYRILLIC},              // full-width Latin is no letter here
        {{0x00C0, 0x00E0, 0x0430}, TO_LATIN},              // Latin-1 letters are not in the code page
    };
    for (const auto& c : cases)
        EXPECT_EQ(ofUnits(c.units), c.expected) << c.units.size() << " units starting " << c.units[0];
}

// A table in UTF-8 reads its own letters beyond the code page: Serbian Latin č ć š ž, ǆ, ISO 9's ŝ, and
// them only. In code page text the bytes they took are not those letters.
TEST(SelectionDirection, ATableInUtf8CountsItsLettersBeyondTheCodePage) {
    Alphabet letters;
    for (uint32_t c : {0x010Du, 0x0107u, 0x0161u, 0x017Eu, 0x01C6u, 0x015Du})
        ASSERT_TRUE(letters.add(c));
    ConversionTable table;
    ASSERT_TRUE(table.useAlphabet(letters, allCyrillicClasses));
    const struct {
        std::vector<uint16_t> units;
        Expected expected;
        Expected inTheCodePage; // of a table without them
    } cases[] = {
        {{0x010D, 'a', 0x0161, 'a'}, TO_CYRILLIC, TO_CYRILLIC},                         // čaša
        {{0x010D, 0x0107, 0x0161, 0x017E, ' ', 0x0430, 0x0431}, TO_CYRILLIC, TO_LATIN}, // čćšž аб
        {{0x01C6, 0x01C5, 0x01C4, ' ', 0x0436, 0x0436}, TO_CYRILLIC, TO_LATIN}, // ǆ with its capitals
        {{0x015D, 0x015D, ' ', 0x0449}, TO_CYRILLIC, TO_LATIN},                 // ŝŝ щ
        {{0x00E0, 0x00E8, 0x0430}, TO_LATIN, TO_LATIN}, // à è: letters the table does not name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ofUnits(c.units, table), c.expected) << c.units.size() << " units starting " << c.units[0];
        EXPECT_EQ(ofUnits(c.units, allLettersTable()), c.inTheCodePage) << c.units.size() << " units";
    }
    // The bytes č and ǆ took, in code page text: control bytes, no letters.
    std::string bytes;
    for (uint32_t c : {0x010Du, 0x01C6u})
        bytes += static_cast<char>(table.alphabet()->codeOf(c));
    EXPECT_EQ(ofBytes(bytes + "x", table), TO_CYRILLIC);
    EXPECT_EQ(ofBytes(bytes, table), NONE);
}
