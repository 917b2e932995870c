// tables/option_values.cpp: what the values of a table's word and number options mean.
#include "tables/option_values.h"

#include "engine/char_classes.h"

#include <cmath>

bool mixedCaseByPieces(const char* value, bool* known) {
    const bool pieces = equalsAsciiIgnoreCase(value, "Pieces");
    if (known)
        *known = pieces || *value == 0;
    return pieces;
}

int32_t unusualSpellingCost(const char* value, bool* known) {
    int32_t percent = 0;
    const char* at = value;
    for (; *at >= '0' && *at <= '9' && percent <= 100; ++at)
        percent = percent * 10 + (*at - '0');
    if (*at == '%')
        ++at;
    const bool valid = at != value && *at == 0 && percent >= 1 && percent <= 100;
    if (known)
        *known = valid || *value == 0;
    return valid ? static_cast<int32_t>(std::lround(16.0 * std::log2(100.0 / percent))) : 0;
}
