// engine/unicode_conversion.cpp: decode, apostrophes, convert, the held-place check, encode.
#include "engine/unicode_conversion.h"

#include "engine/char_classes.h"
#include "engine/utf16.h"
#include "engine/utf8.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstring>

bool mayMoveHeldPlaces(const ConversionTable& table, Direction direction) {
    if (table.boundingChar == kHeldPlace)
        return true;
    const bool toLatin = direction == CyrToLat;
    const ConversionRule* rules = toLatin ? table.cyrToLatRules : table.latToCyrRules;
    const int32_t count = toLatin ? table.cyrToLatCount : table.latToCyrCount;
    for (int32_t r = 0; r < count; ++r)
        if (std::strchr(toLatin ? rules[r].latin : rules[r].cyrillic, static_cast<char>(kHeldPlace)))
            return true;
    return false;
}

bool writesInCodePage(const ConversionTable& table, Direction direction) {
    const Alphabet* alphabet = table.alphabet();
    if (!alphabet || alphabet->beyondCodePage() == 0)
        return true;
    const bool toLatin = direction == CyrToLat;
    // Cyrillic to Latin brackets Latin passages with the bounding character.
    if (toLatin && table.boundingChar != 0 && alphabet->gaveAway(table.boundingChar))
        return false;
    const ConversionRule* rules = toLatin ? table.cyrToLatRules : table.latToCyrRules;
    const int32_t count = toLatin ? table.cyrToLatCount : table.latToCyrCount;
    for (int32_t r = 0; r < count; ++r)
        for (const char* p = toLatin ? rules[r].latin : rules[r].cyrillic; *p; ++p)
            if (alphabet->gaveAway(static_cast<unsigned char>(*p)))
                return false;
    return true;
}

bool mayLoseHeldPlaces(const ConversionTable& table, Direction direction) {
    if (mayMoveHeldPlaces(table, direction) || hasClass(*table.classes, kHeldPlace, CC_LATIN | CC_CYRILLIC) ||
        table.classes->joins[kHeldPlace])
        return true;
    const bool toLatin = direction == CyrToLat;
    const ConversionRule* rules = toLatin ? table.cyrToLatRules : table.latToCyrRules;
    const int32_t count = toLatin ? table.cyrToLatCount : table.latToCyrCount;
    for (int32_t r = 0; r < count; ++r)
        if (std::strchr(toLatin ? rules[r].cyrillic : rules[r].latin, static_cast<char>(kHeldPlace)))
            return true;
    return false;
}

namespace {

// Whether a rule of the direction's list reads the apostrophe ’ in its key: only then is ʼ read as the
// word's apostrophe. No rule would convert it otherwise, and a character that no rule converts comes
// back as it was.
bool rulesReadApostrophe(const ConversionTable& table, Direction direction) {
    constexpr char kApostrophe = '\x92'; // ’
    const bool toLatin = direction == CyrToLat;
    const ConversionRule* rules = toLatin ? table.cyrToLatRules : table.latToCyrRules;
    const int32_t count = toLatin ? table.cyrToLatCount : table.latToCyrCount;
    for (int32_t r = 0; r < count; ++r)
        if (std::strchr(toLatin ? rules[r].cyrillic : rules[r].latin, kApostrophe))
            return true;
    return false;
}

} // namespace

// A result holds a code beyond the code page only where the text did or the rules write one: without
// either its codes are the code page's bytes.
const Alphabet* UnicodeConversion::outputAlphabet() const {
    const Alphabet* alphabet = table_.alphabet();
    if (alphabet && !text_.holdsCodeBeyondCodePage() && writesInCodePage(table_, direction_))
        return nullptr;
    return alphabet;
}

UnicodeConversion::~UnicodeConversion() {
    freeBlock(engineText_);
    if (bytes_)
        unlockBlock(result_);
    freeBlock(result_);
}

// On the way to Latin a passage is a run of Latin letters, which an apostrophe between Cyrillic ones
// never lies in; on the way back it is bracketed by the bounding character.
void UnicodeConversion::readApostrophes() {
    if (!rulesReadApostrophe(table_, direction_))
        return;
    const bool toLatin = direction_ == CyrToLat;
    const Alphabet* alphabet = table_.alphabet();
    text_.readApostrophesInWords(engineText_, *table_.classes, toLatin ? CC_CYRILLIC : CC_LATIN,
                                 toLatin ? 0 : table_.boundingChar,
                                 alphabet ? alphabet->codeOf(0x2019) : 0x92);
}

UnicodeOutcome UnicodeConversion::takeUtf8(const char* utf8, size_t size, size_t& badOffset) {
    engineText_ = decodeUtf8(utf8, size, text_, badOffset, table_.alphabet());
    if (!engineText_)
        return badOffset == SIZE_MAX ? UnicodeOutcome::NoMemory : UnicodeOutcome::InvalidText;
    readApostrophes();
    return UnicodeOutcome::Converted;
}

UnicodeOutcome UnicodeConversion::takeUtf16(const uint16_t* units, size_t length) {
    engineText_ = decodeUtf16(units, length, text_, table_.alphabet());
    if (!engineText_)
        return UnicodeOutcome::NoMemory;
    readApostrophes();
    return UnicodeOutcome::Converted;
}

MemoryBlock UnicodeConversion::releaseEngineText() {
    MemoryBlock text = engineText_;
    engineText_ = nullptr;
    return text;
}

UnicodeOutcome UnicodeConversion::convert() {
    const bool converted = engineText_ && table_.convertText(engineText_, &result_, direction_);
    // Let go at once, so that the text is not held twice over while it is given out.
    freeBlock(engineText_);
    engineText_ = nullptr;
    bytes_ = converted ? static_cast<const unsigned char*>(lockBlock(result_)) : nullptr;
    if (!bytes_)
        return UnicodeOutcome::NoMemory;
    length_ = std::strlen(reinterpret_cast<const char*>(bytes_));
    const bool paired = EngineToUnicode(text_).pairsWith(bytes_, length_) &&
                        (text_.heldCount() == 0 || !mayMoveHeldPlaces(table_, direction_));
    if (paired)
        return UnicodeOutcome::Converted;
    unlockBlock(result_);
    freeBlock(result_);
    result_ = nullptr;
    bytes_ = nullptr;
    return UnicodeOutcome::HeldPlaceMoved;
}

UnicodeOutcome UnicodeConversion::writeUtf8(bool (*write)(const char* bytes, size_t size, void* context),
                                            void* context) {
    // A piece at a time, so that the output needs only a small buffer of its own.
    constexpr size_t kPiece = 1 << 14;
    char* out = bytes_ ? static_cast<char*>(heapAlloc(utf8Room(kPiece))) : nullptr;
    if (!out)
        return UnicodeOutcome::NoMemory;
    EngineToUnicode characters(text_);
    const Alphabet* alphabet = outputAlphabet();
    bool written = true;
    for (size_t from = 0; written && from < length_; from += kPiece) {
        const size_t n =
            encodeUtf8(bytes_ + from, std::min(kPiece, length_ - from), characters, out, alphabet);
        written = write(out, n, context);
    }
    heapFree(out);
    return written ? UnicodeOutcome::Converted : UnicodeOutcome::NotWritten;
}

MemoryBlock UnicodeConversion::utf16Block() {
    if (!bytes_)
        return nullptr;
    const size_t units = utf16Length(length_, text_);
    MemoryBlock block = allocBlock((units + 1) * sizeof(uint16_t));
    auto* out = block ? static_cast<uint16_t*>(lockBlock(block)) : nullptr;
    if (!out) {
        freeBlock(block);
        return nullptr;
    }
    EngineToUnicode characters(text_);
    encodeUtf16(bytes_, length_, characters, out, outputAlphabet());
    out[units] = 0;
    unlockBlock(block);
    return block;
}
