// fuzz/utf8_codec_fuzz.cpp: any bytes through the UTF-8 codec; what is valid comes back byte for byte,
// and a fault is reported where the text before it decodes and the text from it does not.
// For a table of every Cyrillic letter, only a modifier letter apostrophe inside a word changes.
#include "engine/char_classes.h"
#include "engine/utf8.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// Decodes a copy of exactly `size` bytes, so the sanitizer sees any read past the end.
bool decodes(const uint8_t* data, size_t size, size_t* badOffset = nullptr) {
    std::unique_ptr<char[]> copy(new char[size == 0 ? 1 : size]);
    std::memcpy(copy.get(), data, size);
    UnicodeToEngine text;
    size_t bad = 0;
    MemoryBlock block = decodeUtf8(copy.get(), size, text, bad);
    freeBlock(block);
    if (badOffset)
        *badOffset = bad;
    return block != nullptr;
}

// For a table of every Cyrillic letter: the modifier letter apostrophe between two letters of the script
// becomes ’ and is no longer held; every other byte and held character stays as it was.
void checkApostrophesInWords(const char* utf8, size_t size, const unsigned char* bytes, size_t count,
                             const UnicodeToEngine& text, unsigned char script) {
    UnicodeToEngine joined;
    size_t bad = 0;
    MemoryBlock block = decodeUtf8(utf8, size, joined, bad);
    require(block != nullptr, "a text decodes the same the second time");
    joined.readApostrophesInWords(block, allCyrillicClasses, script);
    const auto* after = static_cast<const unsigned char*>(lockBlock(block));
    require(std::strlen(reinterpret_cast<const char*>(after)) == count, "as many bytes as before");
    auto letter = [script](unsigned char c) { return hasClass(allCyrillicClasses, c, script); };
    EngineToUnicode held(text);
    EngineToUnicode kept(joined);
    size_t keptCount = 0;
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != kHeldPlace) {
            require(after[i] == bytes[i], "a byte of the code page stays");
            continue;
        }
        const uint32_t character = held.nextHeld();
        const bool inWord = character == 0x02BC && i > 0 && letter(bytes[i - 1]) && letter(bytes[i + 1]);
        require(after[i] == (inWord ? 0x92 : kHeldPlace), "only an apostrophe inside a word is ’");
        if (!inWord)
            require(keptCount++ < joined.heldCount() && kept.nextHeld() == character,
                    "the other characters stay held, in order");
    }
    require(kept.complete(), "nothing else is held");
    unlockBlock(block);
    freeBlock(block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* utf8 = reinterpret_cast<const char*>(data);
    UnicodeToEngine text;
    size_t bad = 0;
    MemoryBlock block = decodeUtf8(utf8, size, text, bad);

    std::vector<char> shortText(size + 1);
    size_t length = 0;
    size_t shortBad = 0;
    const ShortText asShort = cp1251OfUtf8(utf8, size, shortText.data(), length, shortBad);

    if (!block) {
        require(bad != SIZE_MAX, "memory enough for a fuzz input");
        require(bad < size, "the fault lies inside the text");
        require(decodes(data, bad), "the text before the fault decodes");
        size_t again = 0;
        require(!decodes(data + bad, size - bad, &again) && again == 0, "the text from the fault does not");
        require(asShort == ShortText::Invalid && shortBad == bad, "a short text has the same fault");
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(lockBlock(block));
    const size_t count = std::strlen(reinterpret_cast<const char*>(bytes));
    require(count <= size, "no more bytes than the text had");
    EngineToUnicode characters(text);
    require(characters.pairsWith(bytes, count), "every held place has its character");
    require(text.heldSize() <= size, "the held characters take no more than the text");
    std::vector<char> out(utf8Room(count));
    const size_t written = encodeUtf8(bytes, count, characters, out.data());
    require(characters.complete(), "every character set aside is given back");
    require(written == size && std::memcmp(out.data(), data, size) == 0,
            "the way back gives every byte back");
    require(asShort == (text.heldCount() == 0 ? ShortText::Converted : ShortText::NotInCodePage),
            "a short text decodes alike");
    require(asShort != ShortText::Converted ||
                (length == count && std::memcmp(shortText.data(), bytes, count) == 0),
            "a short text has the same bytes");
    initOnce(); // the classes, for the apostrophes inside words
    for (unsigned char script : {CC_CYRILLIC, CC_LATIN})
        checkApostrophesInWords(utf8, size, bytes, count, text, script);
    unlockBlock(block);
    freeBlock(block);
    return 0;
}
