// ui/selection_direction.cpp: the selection's letters counted by script.
#include "ui/selection_direction.h"

#include "engine/char_classes.h"
#include "engine/code_page.h"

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
    for (size_t i = 0; i < length; ++i)
        count.add(text[i]);
    return count.decide(direction);
}

bool directionOfUnicodeText(const ConversionTable& table, const uint16_t* units, size_t length,
                            Direction* direction) {
    LetterCount count(table);
    for (size_t i = 0; i < length; ++i) {
        const int32_t byte = byteOfUnicode(units[i]); // a surrogate is none
        if (byte >= 0)
            count.add(static_cast<unsigned char>(byte));
    }
    return count.decide(direction);
}
