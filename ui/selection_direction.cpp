// ui/selection_direction.cpp: the selection's letters counted by script.
#include "ui/selection_direction.h"

#include "engine/char_classes.h"
#include "engine/code_page.h"
#include "engine/unicode_bridge.h"

namespace {

struct LetterCount {
    explicit LetterCount(const ConversionTable& table) : classes(*table.classes) {}
    const CharClassTable& classes;
    size_t cyrillic = 0;
    size_t latin = 0;
    void add(unsigned char byte) {
        cyrillic += hasClass(classes, byte, CC_CYRILLIC);
        latin += hasClass(classes, byte, CC_LATIN);
    }
    bool decide(Direction* direction) const {
        if (cyrillic == 0 && latin == 0)
            return false;
        *direction = cyrillic > latin ? CyrToLat : LatToCyr;
        return true;
    }
};

} // namespace

bool directionOfText(const ConversionTable& table, const unsigned char* text, size_t length,
                     Direction* direction) {
    LetterCount count(table);
    // In code page text a byte that a table in UTF-8 gave to a letter beyond the page is not that letter.
    const Alphabet* alphabet = table.alphabet();
    for (size_t i = 0; i < length; ++i)
        if (!alphabet || !alphabet->gaveAway(text[i]))
            count.add(text[i]);
    return count.decide(direction);
}

bool directionOfUnicodeText(const ConversionTable& table, const uint16_t* units, size_t length,
                            Direction* direction) {
    LetterCount count(table);
    const Alphabet* alphabet = table.alphabet();
    for (size_t i = 0; i < length; ++i) {
        // The table's code of the character: a surrogate, and a character it lacks, is none.
        const unsigned char code = alphabet ? alphabet->codeOf(units[i]) : engineByteOf(units[i]);
        if (code != kHeldPlace)
            count.add(code);
    }
    return count.decide(direction);
}
