// engine/text_cuts.cpp: cuts found from the end of a piece backwards, passages counted forwards.
#include "engine/text_cuts.h"

#include "engine/code_page.h"
#include "engine/utf8.h"

#include <cstring>

namespace {

bool isAsciiSpace(unsigned char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f';
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

TextCuts::TextCuts(const ConversionTable& table, Direction direction, bool utf8, bool passagesEndAtNul)
    : table_(table), script_(direction == CyrToLat ? CC_CYRILLIC : CC_LATIN), utf8_(utf8),
      passagesEndAtNul_(passagesEndAtNul) {
    const unsigned char bounding = table.boundingChar;
    // On the way back a bounding character that is a Latin letter begins a word, never a passage. In
    // Unicode text the held place stands for a character set aside, and a table that brackets with it
    // refuses any text that has one: no passage opens there.
    const Alphabet* alphabet = table.alphabet();
    passages_ = direction == LatToCyr && bounding != 0 && !hasClass(*table.classes, bounding, CC_LATIN) &&
                !(utf8 && bounding == kHeldPlace) && !(!utf8 && alphabet && alphabet->gaveAway(bounding));
    boundingJoins_ = table.classes->joins[bounding] != 0;
    if (!passages_)
        return;
    if (!utf8) {
        opening_[0] = static_cast<char>(bounding);
        openingSize_ = 1;
        return;
    }
    const int32_t character = alphabet ? alphabet->characterOf(bounding) : unicodeOfByte(bounding);
    if (character <= 0) {
        passages_ = false; // no character of a text is that code
        return;
    }
    openingSize_ = putUtf8(static_cast<uint32_t>(character), opening_);
}

bool TextCuts::codeAt(const unsigned char* p, const unsigned char* end, unsigned char& code) const {
    if (p >= end)
        return false;
    const Alphabet* alphabet = table_.alphabet();
    if (!utf8_) {
        // A byte that a table in UTF-8 gave to a letter beyond the page is its own character in code
        // page text, held in its place.
        code = alphabet && alphabet->gaveAway(*p) ? kHeldPlace : *p;
        return true;
    }
    uint32_t codePoint = 0;
    if (utf8SequenceAt(p, end, codePoint) == 0)
        return false;
    code = alphabet ? alphabet->codeOf(codePoint) : engineByteOf(codePoint);
    return true;
}

bool TextCuts::letterAt(const unsigned char* p, const unsigned char* end) const {
    unsigned char code = 0;
    return codeAt(p, end, code) && hasClass(*table_.classes, code, script_);
}

bool TextCuts::letterBefore(const unsigned char* start, const unsigned char* p) const {
    const unsigned char* lead = p;
    for (int back = 0; back < 4 && lead > start; ++back) {
        --lead;
        if (!utf8_ || !isContinuation(*lead))
            return letterAt(lead, p);
    }
    return false;
}

size_t TextCuts::lastCut(const unsigned char* bytes, size_t from, size_t size) const {
    const CharClassTable& classes = *table_.classes;
    for (size_t cut = size > 0 ? size - 1 : 0; cut > from; --cut)
        if (isAsciiSpace(bytes[cut - 1]) && !classes.joins[bytes[cut - 1]] &&
            letterAt(bytes + cut, bytes + size))
            return cut;
    return 0;
}

size_t TextCuts::lastPlace(const unsigned char* bytes, size_t size) const {
    for (size_t cut = size; cut > 0; --cut)
        if (isAsciiSpace(bytes[cut - 1]))
            return cut;
    if (!utf8_)
        return size;
    size_t lead = size;
    for (int back = 0; back < 4 && lead > 0; ++back) {
        if (!isContinuation(bytes[--lead])) {
            uint32_t codePoint = 0;
            return utf8SequenceAt(bytes + lead, bytes + size, codePoint) != 0 || lead == 0 ? size : lead;
        }
    }
    return size; // four continuation bytes: invalid before them
}

bool TextCuts::passageOpenAfter(const unsigned char* bytes, size_t size) const {
    if (!passages_)
        return false;
    const unsigned char* p = bytes;
    const unsigned char* const end = bytes + size;
    if (passagesEndAtNul_)
        for (const unsigned char* nul = end; nul > bytes; --nul)
            if (nul[-1] == 0) {
                p = nul;
                break;
            }
    const auto lead = static_cast<unsigned char>(opening_[0]);
    bool open = false;
    while ((p = static_cast<const unsigned char*>(std::memchr(p, lead, static_cast<size_t>(end - p)))) !=
           nullptr) {
        if (static_cast<size_t>(end - p) < openingSize_ || std::memcmp(p, opening_, openingSize_) != 0) {
            ++p;
            continue;
        }
        // A bounding byte that joins a word's letters is the word's, as the conversion reads it.
        if (!boundingJoins_ || open || !letterBefore(bytes, p) || !letterAt(p + openingSize_, end))
            open = !open;
        p += openingSize_;
    }
    return open;
}
