// The table-driven code page and UTF-8 codec against plain ones written from the definitions, on edge
// cases and random text: byte for byte, offset for offset the same.
#include "engine/utf8.h"
#include "engine_support.h"
#include "test_support.h"

#include <random>
#include <string>
#include <vector>

namespace {

// --- The plain reference -----------------------------------------------------------------------

// The byte of a character by a search of the forward mapping; -1 when there is none.
int32_t plainByteOf(uint32_t codePoint) {
    for (int byte = 0; byte < 256; ++byte)
        if (unicodeOfByte(static_cast<unsigned char>(byte)) == static_cast<int32_t>(codePoint))
            return byte;
    return -1;
}

struct Decoded {
    bool valid = true;
    size_t badOffset = 0;
    std::string bytes;
    std::vector<uint32_t> held;
};

// The second byte's range for each lead, as the well-formed sequences of the Unicode standard
// state them; 0 for a byte that starts none.
struct LeadForm {
    size_t length;
    unsigned char low, high;
};

LeadForm formOf(unsigned char lead) {
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

Decoded plainDecode(const std::string& text) {
    Decoded out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const LeadForm form = formOf(lead);
        bool wellFormed = form.length != 0 && i + form.length <= text.size();
        for (size_t k = 1; wellFormed && k < form.length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = k == 1 ? next >= form.low && next <= form.high : next >= 0x80 && next <= 0xBF;
        }
        if (!wellFormed) {
            out.valid = false;
            out.badOffset = i;
            return out;
        }
        const unsigned char marks[] = {0, 0, 0xC0, 0xE0, 0xF0};
        uint32_t codePoint = lead - marks[form.length];
        for (size_t k = 1; k < form.length; ++k)
            codePoint = codePoint * 64 + (static_cast<unsigned char>(text[i + k]) - 0x80);
        const int32_t byte = codePoint == 0 ? -1 : plainByteOf(codePoint);
        if (byte < 0)
            out.held.push_back(codePoint);
        out.bytes += static_cast<char>(byte < 0 ? kHeldPlace : byte);
        i += form.length;
    }
    return out;
}

void plainAppend(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const unsigned char marks[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(marks[length] | (c >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k)
        out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

std::string plainEncode(const std::string& bytes, const std::vector<uint32_t>& held) {
    std::string out;
    size_t next = 0;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        plainAppend(out, byte == kHeldPlace ? held.at(next++) : static_cast<uint32_t>(unicodeOfByte(byte)));
    }
    return out;
}

// --- The codec under test, into plain strings ---------------------------------------------------

// The characters a text holds, read back one by one.
std::vector<uint32_t> heldOf(const UnicodeToEngine& text) {
    EngineToUnicode characters(text);
    std::vector<uint32_t> held;
    for (size_t n = 0; n < text.heldCount(); ++n)
        held.push_back(characters.nextHeld());
    return held;
}

// Sets the characters aside as a decoder does.
void holdAll(UnicodeToEngine& text, const std::vector<uint32_t>& held) {
    for (uint32_t codePoint : held)
        ASSERT_TRUE(text.hold(codePoint));
}

Decoded decode(const std::string& text) {
    UnicodeToEngine engineText;
    Decoded out;
    MemoryBlock block = decodeUtf8(text.data(), text.size(), engineText, out.badOffset);
    out.valid = block != nullptr;
    if (block) {
        out.bytes = textOfBlock(block);
        out.held = heldOf(engineText);
        // Each held character in the form it came in, so they never take more than the text.
        EXPECT_LE(engineText.heldSize(), text.size());
        freeBlock(block);
    }
    return out;
}

std::string encode(const std::string& bytes, const std::vector<uint32_t>& held) {
    const size_t room = utf8Room(bytes.size());
    std::string out(room + 16, '\x55'); // what lies beyond the room must stay as it was
    UnicodeToEngine text;
    holdAll(text, held);
    EngineToUnicode characters(text);
    const size_t n =
        encodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), characters, &out[0]);
    EXPECT_LE(n, room);
    EXPECT_EQ(out.substr(room), std::string(16, '\x55')) << "written past the room";
    EXPECT_TRUE(characters.complete());
    return out.substr(0, n);
}

void expectSameDecoding(const std::string& text, const std::string& what) {
    const Decoded expected = plainDecode(text);
    const Decoded got = decode(text);
    ASSERT_EQ(got.valid, expected.valid) << what;
    if (!expected.valid) {
        EXPECT_EQ(got.badOffset, expected.badOffset) << what;
        return;
    }
    EXPECT_EQ(got.bytes, expected.bytes) << what;
    EXPECT_EQ(got.held, expected.held) << what;
    EXPECT_EQ(encode(got.bytes, got.held), text) << what << ": the way back gives every byte back";
}

std::string u8(uint32_t codePoint) {
    std::string out;
    plainAppend(out, codePoint);
    return out;
}

// --- The tests ----------------------------------------------------------------------------------

TEST(CodePage, TablesAgreeWithTheMapping) {
    const struct {
        unsigned char byte;
        int32_t unicode;
    } known[] = {{0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x0402},
                 {0x88, 0x20AC}, {0x96, 0x2013}, {0x98, -1},     {0x99, 0x2122},
                 {0xA0, 0x00A0}, {0xA8, 0x0401}, {0xB9, 0x2116}, {0xBF, 0x0457},
                 {0xC0, 0x0410}, {0xDF, 0x042F}, {0xE0, 0x0430}, {0xFF, 0x044F}};
    for (const auto& k : known)
        EXPECT_EQ(unicodeOfByte(k.byte), k.unicode) << int(k.byte);
    // Every code point, against a search of the forward mapping.
    std::vector<int32_t> byteOf(0x110000 + 8, -1);
    for (int byte = 0; byte < 256; ++byte)
        if (unicodeOfByte(static_cast<unsigned char>(byte)) >= 0)
            byteOf[static_cast<size_t>(unicodeOfByte(static_cast<unsigned char>(byte)))] = byte;
    for (uint32_t codePoint = 0; codePoint < byteOf.size(); ++codePoint)
        ASSERT_EQ(byteOfUnicode(codePoint), byteOf[codePoint]) << std::hex << codePoint;
}

TEST(Utf8, EdgeCasesDecodeAsThePlainDecoderDoes) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"ASCII", "Windows 11, 100%"},
        {"Bulgarian", u8(0x0429) + u8(0x0430) + u8(0x0441) + u8(0x0442) + "!"},
        {"NUL in the middle and at the ends", std::string("\0a\0b\0", 5)},
        {"letters beyond the block and outside the code page",
         u8(0x0401) + u8(0x0451) + u8(0x0462) + u8(0x0500) + u8(0x04FF)},
        {"the code page's punctuation", u8(0x201E) + "x" + u8(0x201C) + u8(0x2116) + u8(0x20AC) + u8(0x2122)},
        {"the two-byte edges", u8(0x80) + u8(0x7FF) + u8(0xA0) + u8(0x98)},
        {"the three- and four-byte edges",
         u8(0x800) + u8(0xFFFF) + u8(0xD7FF) + u8(0xE000) + u8(0x10000) + u8(0x10FFFF)},
        {"emoji between letters", u8(0x0430) + u8(0x1F600) + u8(0x0431) + u8(0x1F1E7) + u8(0x1F1EC)},
        {"an overlong slash", "ab\xC0\xAF"},
        {"an overlong two-byte lead", "\xC1\xBF"},
        {"an overlong three-byte form", "a\xE0\x80\xAF"},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF"},
        {"a surrogate", "abc\xED\xA0\x80"},
        {"a low surrogate", "\xED\xBF\xBF"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"a lead that starts nothing", "a\xF5\x80\x80\x80"},
        {"a stray continuation byte", u8(0x0430) + "\x80"},
        {"a two-byte form cut at the end", u8(0x0430) + u8(0x0430) + "\xD0"},
        {"a three-byte form cut at the end", "abcdefgh\xE2\x80"},
        {"a lead followed by ASCII", "\xD0"
                                     "a" +
                                         u8(0x0430)},
        {"invalid after eight good characters", std::string(8, 'a') + u8(0x0430) + "\xFF" + u8(0x0430)},
        {"byte 0xFF", "\xFF"},
    };
    for (const auto& c : cases)
        expectSameDecoding(c.text, c.what);
}

// Text of the pieces real text has and of the faults a decoder can miss, mostly valid so that the
// first fault falls anywhere, including the ends of the quick loop's rounds.
std::string randomText(std::mt19937& random, size_t pieces) {
    const char* const faults[] = {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                  "\x80",     "\xD0",         "\xE2\x80",     "\xF0\x9F\x98",
                                  "\xFE",     "\xC2\x41"};
    std::string text;
    for (size_t n = 0; n < pieces; ++n) {
        const unsigned kind = random() % 100;
        if (kind < 30)
            text += static_cast<char>(0x20 + random() % 0x5F); // ASCII
        else if (kind < 70)
            text += u8(0x0410 + random() % 0x40); // А to я
        else if (kind < 75)
            text += u8(0x0400 + random() % 0x100); // the rest of the Cyrillic blocks
        else if (kind < 80)
            text += u8(0x80 + random() % 0x780); // any two-byte character
        else if (kind < 84)
            text += u8(0x2010 + random() % 0x120); // where the code page's punctuation lies
        else if (kind < 87)
            text += u8(0x800 + random() % 0xD000); // three bytes, below the surrogates
        else if (kind < 90)
            text += u8(0x10000 + random() % 0x100000); // four bytes
        else if (kind < 93)
            text += std::string(1, static_cast<char>(random() % 2 ? 0 : 0x7F));
        else if (kind < 95)
            text += static_cast<char>(random() % 256); // any byte
        else if (kind < 96)
            text += faults[random() % (sizeof faults / sizeof *faults)];
        else
            text += u8(0x0430); // more of the common case
    }
    return text;
}

TEST(Utf8, RandomTextDecodesAsThePlainDecoderDoes) {
    std::mt19937 random(1251);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = randomText(random, random() % (round % 10 == 0 ? 300 : 24));
        expectSameDecoding(text, "round " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

// Long runs of ASCII go eight bytes at a time: a NUL, a byte past ASCII or a fault anywhere in or after
// such a run decodes as alone.
TEST(Utf8, RunsOfAsciiDecodeAsThePlainDecoderDoes) {
    std::mt19937 random(2022);
    const std::string breaks[] = {
        std::string(1, '\0'), "\x7F", u8(0x0430), u8(0x00A0), "\xD0", "\x80", "\xE2\x80"};
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (int run = 0, runs = 1 + static_cast<int>(random() % 4); run < runs; ++run) {
            text += std::string(random() % 40, static_cast<char>('a' + random() % 26));
            for (char& c : text)
                if (random() % 8 == 0)
                    c = static_cast<char>(0x20 + random() % 0x5F);
            text += breaks[random() % (sizeof breaks / sizeof *breaks)];
        }
        expectSameDecoding(text.substr(0, random() % (text.size() + 1)), "round " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

TEST(Utf8, ConvertedBytesEncodeAsThePlainEncoderDoes) {
    // Any byte but NUL, which ends the engine's text, held places most of all, in runs of every length.
    std::mt19937 random(866);
    const uint32_t heldKinds[] = {0, 0x0462, 0x2713, 0x1F600, 0x10FFFF, 0x80, 0x7FF, 0x800, 0xFFFF};
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(random() % 40, 'a');
        std::vector<uint32_t> held;
        const unsigned mix = random() % 3; // ASCII only, mostly ASCII, anything
        for (char& c : bytes) {
            const unsigned pick = random() % 16;
            c = static_cast<char>(mix == 0 || (mix == 1 && pick < 14) ? 1 + random() % 0x7F
                                  : pick < 3                          ? kHeldPlace
                                                                      : 1 + random() % 255);
            if (static_cast<unsigned char>(c) == kHeldPlace)
                held.push_back(heldKinds[random() % (sizeof heldKinds / sizeof *heldKinds)]);
        }
        UnicodeToEngine text;
        holdAll(text, held);
        ASSERT_EQ(heldOf(text), held) << "round " << round;
        EngineToUnicode pairing(text);
        ASSERT_TRUE(pairing.pairsWith(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        ASSERT_EQ(encode(bytes, held), plainEncode(bytes, held)) << "round " << round;
    }
}

TEST(Utf8, HeldPlacesPairWithTheCharactersSetAside) {
    const uint32_t held[] = {0x2713, 0x1F600};
    const struct {
        const char* what;
        std::string bytes;
        size_t count;
        bool paired;
    } cases[] = {
        {"as many places as characters", "a\x98 b\x98", 2, true},
        {"none of either", "ab", 0, true},
        {"a place more: the table wrote the byte", "\x98\x98\x98", 2, false},
        {"a place fewer: the table dropped one", "a\x98", 2, false},
        {"places and no characters", "\x98", 0, false},
    };
    for (const auto& c : cases) {
        UnicodeToEngine text;
        for (size_t n = 0; n < c.count; ++n)
            ASSERT_TRUE(text.hold(held[n]));
        EngineToUnicode characters(text);
        EXPECT_EQ(
            characters.pairsWith(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
            c.paired)
            << c.what;
    }
}

TEST(Utf8, ShortTextsInCodePage1251) {
    const struct {
        const char* what;
        std::string text;
        ShortText result;
        std::string bytes;
        size_t badOffset;
    } cases[] = {
        {"letters", u8(0x0429) + "a" + u8(0x0451), ShortText::Converted,
         "\xD9"
         "a\xB8",
         0},
        {"empty", "", ShortText::Converted, "", 0},
        {"an emoji", "a" + u8(0x1F600), ShortText::NotInCodePage, "", 0},
        {"a NUL", std::string("a\0b", 3), ShortText::NotInCodePage, "", 0},
        {"invalid after a letter", u8(0x0430) + "\xC0\xAF", ShortText::Invalid, "", 2},
        {"invalid after a character the code page lacks", u8(0x2713) + "\xFF", ShortText::Invalid, "", 3},
    };
    for (const auto& c : cases) {
        std::string out(c.text.size() + 1, '\x55');
        size_t length = 99;
        size_t bad = 0;
        ASSERT_EQ(cp1251OfUtf8(c.text.data(), c.text.size(), &out[0], length, bad), c.result) << c.what;
        ASSERT_LT(length, out.size()) << c.what;
        EXPECT_EQ(out[length], '\0') << c.what << ": the NUL follows whatever the result";
        if (c.result == ShortText::Converted) {
            EXPECT_EQ(out.substr(0, length), c.bytes) << c.what;
        }
        if (c.result == ShortText::Invalid) {
            EXPECT_EQ(bad, c.badOffset) << c.what;
        }
    }
}

} // namespace
