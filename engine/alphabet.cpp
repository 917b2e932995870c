// engine/alphabet.cpp: the bytes of a table's characters beyond the code page, and their classes.
#include "engine/alphabet.h"

#include "engine/unicode_letters.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes that a character beyond the code page may take, in the order they are given: those a
// text hardly ever holds first. Every byte but ASCII's own codes, NUL and kHeldPlace, once.
constexpr unsigned char kFreeBytes[] = {
    // control bytes
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
    0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    // ‡ † ‰ ‹ › ™ ¤ ¦ ¬ soft hyphen ® © ± µ ¶ · § ° • € ‚ „ … № no-break space « » ‘ “ ” – — ’
    0x87, 0x86, 0x89, 0x8B, 0x9B, 0x99, 0xA4, 0xA6, 0xAC, 0xAD, 0xAE, 0xA9, 0xB1, 0xB5, 0xB6, 0xB7, 0xA7,
    0xB0, 0x95, 0x88, 0x82, 0x84, 0x85, 0xB9, 0xA0, 0xAB, 0xBB, 0x91, 0x93, 0x94, 0x96, 0x97, 0x92,
    // Ђ ђ Ѓ ѓ Љ љ Њ њ Ќ ќ Ћ ћ Џ џ Ў ў Ј ј Ѕ ѕ Ґ ґ Є є І і Ї ї Ё ё
    0x80, 0x90, 0x81, 0x83, 0x8A, 0x9A, 0x8C, 0x9C, 0x8D, 0x9D, 0x8E, 0x9E, 0x8F, 0x9F, 0xA1, 0xA2, 0xA3,
    0xBC, 0xBD, 0xBE, 0xA5, 0xB4, 0xAA, 0xBA, 0xB2, 0xB3, 0xAF, 0xBF, 0xA8, 0xB8,
    // А to я
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0,
    0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE0, 0xE1,
    0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2,
    0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
static_assert(sizeof kFreeBytes == kAlphabetCodes, "each byte that is not its own code, once");

// The first of the three letters of a digraph's family (DŽ Dž dž, LJ Lj lj, NJ Nj nj, DZ Dz dz), or 0.
uint32_t digraphFamily(uint32_t c) {
    if (c >= 0x01C4 && c <= 0x01CC)
        return 0x01C4 + (c - 0x01C4) / 3 * 3;
    return c >= 0x01F1 && c <= 0x01F3 ? 0x01F1 : 0;
}

bool contains(const uint32_t* list, size_t count, uint32_t c) {
    return std::binary_search(list, list + count, c);
}

void insertSorted(uint32_t* list, size_t& count, uint32_t c) {
    uint32_t* at = std::upper_bound(list, list + count, c);
    std::memmove(at + 1, at, static_cast<size_t>(list + count - at) * sizeof *at);
    *at = c;
    ++count;
}

} // namespace

Alphabet::Alphabet() { assignCodes(); }

bool Alphabet::add(uint32_t codePoint) {
    if (codePoint == 0 || codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return false;
    const uint32_t pair = unicodeLetterOf(codePoint).pair;
    uint32_t wanted[3] = {codePoint, pair, pair};
    size_t count = pair == codePoint ? 1u : 2u;
    // A digraph letter comes with both its capitals, DŽ and the title form Dž, so that a rule of dž
    // reads either.
    const uint32_t family = digraphFamily(codePoint);
    if (family != 0) {
        wanted[0] = family;
        wanted[1] = family + 1;
        wanted[2] = family + 2;
        count = 3;
    }
    size_t missing = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint32_t c = wanted[k];
        const bool inCodePage = byteOfUnicode(c) >= 0;
        if (!isOwnCode(c) &&
            !contains(inCodePage ? inCodePage_ : beyond_, inCodePage ? inCodePageCount_ : beyondCount_, c))
            wanted[missing++] = c;
    }
    if (inCodePageCount_ + beyondCount_ + missing > kAlphabetCodes)
        return false;
    for (size_t k = 0; k < missing; ++k) {
        if (byteOfUnicode(wanted[k]) >= 0)
            insertSorted(inCodePage_, inCodePageCount_, wanted[k]);
        else
            insertSorted(beyond_, beyondCount_, wanted[k]);
    }
    if (missing > 0)
        assignCodes();
    return true;
}

unsigned char Alphabet::codeBeyondCodePage(uint32_t codePoint) const {
    const uint32_t* at = std::lower_bound(beyond_, beyond_ + beyondCount_, codePoint);
    return at != beyond_ + beyondCount_ && *at == codePoint ? beyondCodes_[at - beyond_] : kHeldPlace;
}

void Alphabet::assignCodes() {
    bool used[256] = {};
    for (size_t i = 0; i < inCodePageCount_; ++i)
        used[byteOfUnicode(inCodePage_[i])] = true;
    for (int c = 0; c < 256; ++c) {
        given_[c] = false;
        characters_[c] = c == 0 ? -1 : unicodeOfByte(static_cast<unsigned char>(c));
    }
    // As many free bytes as characters beyond the code page: add counted them.
    size_t next = 0;
    controlBytesOnly_ = true;
    for (size_t i = 0; i < beyondCount_; ++i) {
        while (used[kFreeBytes[next]])
            ++next;
        const unsigned char code = kFreeBytes[next++];
        beyondCodes_[i] = code;
        given_[code] = true;
        controlBytesOnly_ = controlBytesOnly_ && code < 0x20;
        characters_[code] = static_cast<int32_t>(beyond_[i]);
    }
}

void Alphabet::fillClasses(CharClassTable& classes, const CharClassTable& codePage) const {
    classes = codePage;
    // A character of the code page that the table names is what it is among all the code page's
    // letters: a table that writes љ reads it as a letter.
    for (size_t i = 0; i < inCodePageCount_; ++i) {
        const auto byte = static_cast<unsigned char>(byteOfUnicode(inCodePage_[i]));
        classes.flags[byte] = allCyrillicClasses.flags[byte];
        classes.lower[byte] = allCyrillicClasses.lower[byte];
        classes.upper[byte] = allCyrillicClasses.upper[byte];
        classes.joins[byte] = allCyrillicClasses.joins[byte];
    }
    for (int c = 0; c < 256; ++c) {
        if (!given_[c])
            continue;
        const uint32_t character = static_cast<uint32_t>(characters_[c]);
        const UnicodeLetter letter = unicodeLetterOf(character);
        // A combining mark goes with the letter before it, of either script.
        classes.flags[c] = letter.mark ? CC_LATIN | CC_CYRILLIC : letter.flags;
        // ʼ joins a word's letters as ' and ’ do: some texts write it in their place.
        classes.joins[c] = character == 0x02BC;
        classes.lower[c] = classes.upper[c] = static_cast<unsigned char>(c);
    }
    for (int c = 0; c < 256; ++c) {
        const auto self = static_cast<unsigned char>(c);
        if (!given_[c]) {
            // A byte of the code page whose case pair was given away has none now.
            if (given_[classes.lower[c]])
                classes.lower[c] = self;
            if (given_[classes.upper[c]])
                classes.upper[c] = self;
            continue;
        }
        const unsigned char pair = codeOf(unicodeLetterOf(static_cast<uint32_t>(characters_[c])).pair);
        if (pair == kHeldPlace || pair == self)
            continue;
        if (hasClass(classes, self, CC_UPPER))
            classes.lower[c] = pair;
        else if (hasClass(classes, self, CC_LOWER))
            classes.upper[c] = pair;
    }
}
