// engine/alphabet.cpp: the codes of a table's characters, by rank, and their classes.
#include "engine/alphabet.h"

#include "engine/unicode_letters.h"

#include <algorithm>
#include <cstring>

namespace {

struct Codes {
    unsigned char byRank[kAlphabetCodes];
    constexpr Codes() : byRank() {
        size_t n = 0;
        for (int c = 0x80; c <= 0xFF; ++c)
            if (c != kHeldPlace)
                byRank[n++] = static_cast<unsigned char>(c);
        for (int c = 0x01; c <= 0x1F; ++c)
            if (c < 9 || c > 13)
                byRank[n++] = static_cast<unsigned char>(c);
    }
};
constexpr Codes kCodes;
static_assert(kCodes.byRank[kAlphabetCodes - 1] == 0x1F, "every code is used once");

} // namespace

Alphabet::Alphabet() { assignCodes(); }

bool Alphabet::add(uint32_t codePoint) {
    if (codePoint == 0)
        return false;
    const uint32_t pair = unicodeLetterOf(codePoint).pair;
    uint32_t wanted[2] = {codePoint, pair};
    size_t missing = 0;
    for (size_t k = 0; k < (pair == codePoint ? 1u : 2u); ++k)
        if (!isOwnCode(wanted[k]) && !std::binary_search(sorted_, sorted_ + count_, wanted[k]))
            wanted[missing++] = wanted[k];
    if (count_ + missing > kAlphabetCodes)
        return false;
    for (size_t k = 0; k < missing; ++k) {
        uint32_t* at = std::upper_bound(sorted_, sorted_ + count_, wanted[k]);
        std::memmove(at + 1, at, static_cast<size_t>(sorted_ + count_ - at) * sizeof *at);
        *at = wanted[k];
        ++count_;
    }
    if (missing > 0)
        assignCodes();
    return true;
}

unsigned char Alphabet::codeBeyondAscii(uint32_t codePoint) const {
    const uint32_t* at = std::lower_bound(sorted_, sorted_ + count_, codePoint);
    return at != sorted_ + count_ && *at == codePoint ? kCodes.byRank[at - sorted_] : kHeldPlace;
}

void Alphabet::assignCodes() {
    for (int c = 0; c < 256; ++c)
        characters_[c] = isOwnCode(static_cast<uint32_t>(c)) ? c : -1;
    for (size_t i = 0; i < count_; ++i)
        characters_[kCodes.byRank[i]] = static_cast<int32_t>(sorted_[i]);
}

void Alphabet::fillClasses(CharClassTable& classes) const {
    std::memset(&classes, 0, sizeof classes);
    for (int c = 0; c < 256; ++c) {
        classes.lower[c] = classes.upper[c] = static_cast<unsigned char>(c);
        if (characters_[c] < 0)
            continue;
        const uint32_t character = static_cast<uint32_t>(characters_[c]);
        const UnicodeLetter letter = unicodeLetterOf(character);
        // ASCII's own letters, blanks and pattern characters, as every table reads them.
        classes.flags[c] =
            isOwnCode(character) ? classOf(allCyrillicClasses, static_cast<unsigned char>(c)) : letter.flags;
        const unsigned char pair =
            letter.pair == character ? static_cast<unsigned char>(c) : codeOf(letter.pair);
        if (pair != kHeldPlace && hasClass(classes, static_cast<unsigned char>(c), CC_UPPER))
            classes.lower[c] = pair;
        else if (pair != kHeldPlace && hasClass(classes, static_cast<unsigned char>(c), CC_LOWER))
            classes.upper[c] = pair;
        // ' and ’ join the letters either side into one word, and so does ʼ, which some texts write
        // in their place; a combining mark (no letter of its own) goes with the letter before it.
        if (character == 0x27 || character == 0x2019 || character == 0x02BC)
            classes.joins[c] = kJoinsBetween;
        else if (letter.mark)
            classes.joins[c] = kJoinsAfter;
    }
}
