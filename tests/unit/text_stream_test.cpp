// A text converted in pieces gives what it gives converted whole, and a fault stops it where it lies.
#include "engine/dictionary.h"
#include "engine/text_stream.h"
#include "engine/unicode_conversion.h"
#include "engine_support.h"
#include "tables/table_file.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Reads the text a few bytes at a time, as a pipe gives it, and fails after `failAfter` bytes.
struct Ends {
    std::string text;
    size_t taken = 0;
    size_t step = 7;
    size_t failAfter = SIZE_MAX;
    std::string written;
    bool writable = true;

    TextStreamEnds ends() { return {read, write, this}; }

    static size_t read(char* into, size_t room, void* context) {
        Ends& self = *static_cast<Ends*>(context);
        if (self.taken >= self.failAfter)
            return SIZE_MAX;
        const size_t n = std::min({room, self.step, self.text.size() - self.taken});
        self.text.copy(into, n, self.taken);
        self.taken += n;
        return n;
    }
    static bool write(const char* bytes, size_t size, void* context) {
        Ends& self = *static_cast<Ends*>(context);
        self.written.append(bytes, size);
        return self.writable;
    }
};

std::optional<std::string> streamed(ConversionTable& table, Direction direction, bool cp1251,
                                    const std::string& text, size_t pieceBytes, size_t longest = 1 << 20) {
    TextStream stream(table, direction, cp1251, pieceBytes, longest);
    Ends ends;
    ends.text = text;
    if (stream.convert(ends.ends()) != StreamOutcome::Converted)
        return std::nullopt;
    return ends.written;
}

// The whole text through the Unicode conversion, as it went before there were pieces.
std::optional<std::string> wholeUtf8(ConversionTable& table, Direction direction, const std::string& text) {
    UnicodeConversion conversion(table, direction);
    size_t bad = 0;
    Ends ends;
    if (conversion.takeUtf8(text.data(), text.size(), bad) != UnicodeOutcome::Converted ||
        conversion.convert() != UnicodeOutcome::Converted ||
        conversion.writeUtf8(Ends::write, &ends) != UnicodeOutcome::Converted)
        return std::nullopt;
    return ends.written;
}

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> parts;
    for (size_t from = 0, bar = 0; bar != std::string::npos; from = bar + 1)
        parts.push_back(list.substr(from, (bar = list.find('|', from)) - from));
    return parts;
}

// Words of both scripts in every case, long and short, whitespace of every kind, passages, joining
// apostrophes, NULs, and characters beyond the code page (the byte 0x98 in code page text).
std::string randomText(std::mt19937& random, bool cp1251, size_t parts) {
    static const std::vector<std::string> pieces = split(
        "щастие|Щастие|ЩАСТИЕ|щАстИе|юг|Ялта|ъгъл|жжжжжжжжжжжжжжжжжжжжжжжж|ёж|ї|п'ять|shtastie|Shtastie|"
        "SHTASTIE|zhivot|ZhIvOt|yug|Yalta|ts|sh|x|iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii|ikea|IKEA|don't|~|~|"
        "~| | | |  |\t|\n|\r\n|,|.|-|'|’|1984");
    static const std::vector<std::string> beyond = split("😀|é|ѝ|мʼята|и\u0300|i\u0300|ўзор|Ўзор");
    std::string text;
    for (size_t i = 0; i < parts; ++i) {
        const size_t k = random() % (pieces.size() + beyond.size() + 1);
        if (k == pieces.size() + beyond.size())
            text += '\0';
        else if (k < pieces.size())
            text += cp1251 ? ::cp1251(pieces[k]) : pieces[k];
        else
            text += cp1251 ? "\x98" : beyond[k - pieces.size()];
    }
    return text;
}

// A dictionary of fixed answers, which the conversion remembers for each text: it accepts a spelling
// by its bytes.
class FixedDictionary : public Dictionary {
public:
    bool inForce() override { return true; }
    bool accepts(const unsigned char* word, int32_t length) override {
        unsigned sum = 0;
        for (int32_t i = 0; i < length; ++i)
            sum += word[i];
        return sum % 3 == 0;
    }
    bool answersAreFixed() override { return true; }
};

// The shipped tables, and with `extra` the tables of a file of those bytes besides.
struct Shipped {
    TableRegistry registry;
    TableRegistry extras;
    explicit Shipped(const std::string& extra = std::string()) {
        FileTime time = 0;
        EXPECT_TRUE(ScanTableFile(registry, MORVANE_SOURCE_DIR "/data/MORVANE.INI", false, &time));
        if (extra.empty())
            return;
        const char* path = "./text-stream-tables.ini";
        FILE* file = std::fopen(path, "wb");
        std::fwrite(extra.data(), 1, extra.size(), file);
        std::fclose(file);
        EXPECT_TRUE(ScanTableFile(extras, path, false, &time));
        std::remove(path);
    }
    ConversionTable& table(const char* name) {
        TableRegistry& in = registry.findByName(name) >= 0 ? registry : extras;
        const int32_t index = in.findByName(name);
        EXPECT_GE(index, 0) << name;
        return in.tables[index];
    }
};

} // namespace

TEST(TextStream, PiecesGiveWhatTheWholeTextGives) {
    // Its bounding character, the apostrophe, joins the letters either side of it into one word.
    Shipped shipped(
        "[Joined:Common]\r\n\xE0 a\r\n\xE4 d\r\n\xEE o\r\n\xED n\r\n\xF2 t\r\n\xE8 i\r\n\xEA k\r\n"
        "[Joined:Options]\r\nNonTransBoundingChar='\r\nCyrillicLetters=All\r\n");
    FixedDictionary dictionary;
    std::mt19937 random(22);
    struct Case {
        const char* table;
        bool cp1251;
        bool dictionary;
    };
    const Case cases[] = {
        {"Bulgarian", false, false},  {"Bulgarian", true, false}, {"Russian", false, false},
        {"Ukrainian", true, false},   {"Ukrainian", false, true}, {"Bulgarian", true, true},
        {"Serbian", false, false},    {"ISO 9", false, false},    {"Bulgarian chat", false, true},
        {"Belarusian", false, false}, {"Joined", false, false},   {"Joined", true, false},
    };
    for (const Case& c : cases) {
        ConversionTable& table = shipped.table(c.table);
        InstalledDictionary installed(c.dictionary ? &dictionary : nullptr);
        for (Direction direction : {CyrToLat, LatToCyr}) {
            for (int round = 0; round < 12; ++round) {
                const std::string text = randomText(random, c.cp1251, 20 + random() % 120);
                // Code page text has no other whole conversion than one piece: the old path.
                const auto whole = c.cp1251 ? streamed(table, direction, true, text, kPieceBytes)
                                            : wholeUtf8(table, direction, text);
                ASSERT_TRUE(whole.has_value()) << c.table;
                for (size_t pieceBytes : {1, 2, 3, 5, 8, 13, 40}) {
                    const auto pieces = streamed(table, direction, c.cp1251, text, pieceBytes);
                    ASSERT_TRUE(pieces.has_value()) << c.table;
                    ASSERT_EQ(*pieces, *whole)
                        << c.table << (direction == CyrToLat ? " to Latin" : " to Cyrillic") << ", pieces of "
                        << pieceBytes << ", text: " << text;
                }
            }
        }
    }
}

// A text with no cut for too long is cut all the same: between bytes that no rule reads, nothing
// changes; in a Latin passage on the way to Latin, its brackets close and open again, which converts
// back to what the whole text does.
TEST(TextStream, ATextWithNoCutForTooLongIsCutAllTheSame) {
    Shipped shipped;
    ConversionTable& table = shipped.table("Bulgarian");
    const std::string marks(300, '.');
    EXPECT_EQ(streamed(table, CyrToLat, false, marks, 4, 16), marks);
    std::string latin;
    for (int i = 0; i < 40; ++i)
        latin += "ikea and yalta ";
    const std::string text = "Ялта " + latin + "юг";
    const auto pieces = streamed(table, CyrToLat, false, text, 4, 16);
    const auto whole = wholeUtf8(table, CyrToLat, text);
    ASSERT_TRUE(pieces && whole);
    EXPECT_NE(*pieces, *whole);
    EXPECT_EQ(wholeUtf8(table, LatToCyr, *pieces), wholeUtf8(table, LatToCyr, *whole));
}

// A fault stops the conversion where it lies: what is written is the conversion of the text before a
// cut ahead of it, and the check finds the same fault writing nothing.
TEST(TextStream, AFaultStopsTheConversionAndTheCheckWritesNothing) {
    Shipped shipped;
    ConversionTable& bulgarian = shipped.table("Bulgarian");
    // A table that brackets with the held place cannot give back a character the code page lacks.
    const auto held = commonTable({{"а", "a"}}, '\x98');
    std::string prose;
    for (int i = 0; i < 30; ++i)
        prose += "Щастие и юг, ";
    struct Case {
        ConversionTable& table;
        std::string text;
        StreamOutcome outcome;
        size_t fault; // the invalid byte; for a character not given back, where it is
    };
    const Case cases[] = {
        {bulgarian, prose + "\xc0\xaf" + prose, StreamOutcome::InvalidText, prose.size()},
        {bulgarian, prose + "\xe2\x82", StreamOutcome::InvalidText, prose.size()},
        {*held, prose + "😀" + prose, StreamOutcome::HeldPlaceMoved, prose.size()},
    };
    for (const Case& c : cases) {
        TextStream stream(c.table, CyrToLat, false, 16);
        Ends ends;
        ends.text = c.text;
        ASSERT_EQ(stream.convert(ends.ends()), c.outcome) << utf8(c.text);
        const auto before = wholeUtf8(c.table, CyrToLat, c.text.substr(0, c.fault));
        ASSERT_TRUE(before.has_value());
        EXPECT_FALSE(ends.written.empty());
        EXPECT_EQ(before->compare(0, ends.written.size(), ends.written), 0) << ends.written;
        if (c.outcome == StreamOutcome::InvalidText) {
            EXPECT_EQ(stream.faultOffset(), c.fault);
        } else { // the offset of the first byte not written
            EXPECT_LE(stream.faultOffset(), c.fault);
            EXPECT_EQ(wholeUtf8(c.table, CyrToLat, c.text.substr(0, stream.faultOffset())), ends.written);
        }

        Ends checked;
        checked.text = c.text;
        EXPECT_EQ(stream.check(checked.ends()), c.outcome);
        EXPECT_EQ(checked.written, "");
        if (c.outcome == StreamOutcome::InvalidText) {
            EXPECT_EQ(stream.faultOffset(), c.fault);
        }
    }
    // Failing to read or to write stops it too.
    TextStream stream(bulgarian, CyrToLat, true, 16);
    Ends unread;
    unread.text = cp1251(prose);
    unread.failAfter = 100;
    EXPECT_EQ(stream.convert(unread.ends()), StreamOutcome::NotRead);
    Ends unwritten;
    unwritten.text = unread.text;
    unwritten.writable = false;
    EXPECT_EQ(stream.convert(unwritten.ends()), StreamOutcome::NotWritten);
    EXPECT_EQ(stream.check(unwritten.ends()), StreamOutcome::Converted);
}
