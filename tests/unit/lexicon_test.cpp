// MORVANE.LEX: what the builder puts in, how the reader finds it, and what it refuses.
#include "lexicon/lexicon.h"
#include "lexicon/lexicon_format.h"
#include "lexicon_paths.h"
#include "test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int32_t frequency(const Lexicon& lexicon, const std::string& utf8Word) {
    const std::string word = cp1251(utf8Word);
    return lexicon.frequencyOf(reinterpret_cast<const unsigned char*>(word.data()),
                               static_cast<int32_t>(word.size()));
}

std::string bytesOf(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void putNumber(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A sound lexicon of one bucket holding these words (code page 1251, folded), every filter bit set.
std::string oneBucketLexicon(const std::vector<std::string>& words) {
    std::string body(4 * 2 + lexicon_format::kFilterBlockBytes, '\xFF');
    std::string records;
    for (const std::string& word : words)
        records +=
            std::string(1, static_cast<char>(word.size())) + '\x01' + '\x00' + word; // class 1, no marks
    putNumber(body, 0, 0);
    putNumber(body, 4, static_cast<uint32_t>(records.size()));
    body += records;
    std::string bytes(lexicon_format::kMagic, sizeof lexicon_format::kMagic);
    bytes += static_cast<char>(lexicon_format::kVersion);
    bytes += std::string(24, '\0');
    putNumber(bytes, 8, static_cast<uint32_t>(words.size()));
    putNumber(bytes, 12, 1);
    putNumber(bytes, 16, static_cast<uint32_t>(records.size()));
    putNumber(bytes, 20,
              lexicon_format::adler32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
    putNumber(bytes, 24, lexicon_format::kFlagFrequencies);
    return bytes + body;
}

} // namespace

// The file's checksum, eight bytes at a time, against its definition a byte at a time: lengths about a
// group and about a run of the sums, bytes of every value and all 0xFF, which makes the sums largest.
TEST(Lexicon, ChecksumIsAdler32OfEveryLength) {
    auto byByte = [](const std::string& bytes) {
        uint32_t a = 1, b = 0;
        for (const char c : bytes) {
            a = (a + static_cast<unsigned char>(c)) % 65521;
            b = (b + a) % 65521;
        }
        return b << 16 | a;
    };
    auto checksum = [](const std::string& bytes) {
        return lexicon_format::adler32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };
    EXPECT_EQ(checksum(""), 1u);
    EXPECT_EQ(checksum("Wikipedia"), 0x11E60398u);
    for (const size_t length : {1, 7, 8, 9, 15, 16, 5551, 5552, 5553, 5559, 5560, 11104, 11105, 100001}) {
        std::string mixed(length, '\0');
        for (size_t i = 0; i < length; ++i)
            mixed[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
        const std::string full(length, '\xFF');
        EXPECT_EQ(checksum(mixed), byByte(mixed)) << length;
        EXPECT_EQ(checksum(full), byByte(full)) << length;
        // From an odd place, as a body that does not start on a group's boundary.
        EXPECT_EQ(checksum(mixed.substr(1)), byByte(mixed.substr(1))) << length;
        // The way for processors without vector instructions too.
        for (const std::string& bytes : {mixed, full, mixed.substr(1)})
            EXPECT_EQ(lexicon_format::adler32Portable(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                      bytes.size()),
                      byByte(bytes))
                << length;
    }
}

// The fixture is made by the builder from tests/data/lexicon: the listed words and a text to count.
TEST(Lexicon, HoldsTheListedWordsAndTheWordsCountedTwiceWithTheirClasses) {
    Lexicon lexicon;
    ASSERT_EQ(lexicon.load(LEXICON_FIXTURE), Lexicon::Status::Loaded);
    EXPECT_TRUE(lexicon.ranksSpellings()) << "the builder counted words";
    struct Case {
        const char* word;
        int32_t frequency;
    };
    const Case cases[] = {
        {"път", 33},        // counted four times, in any case
        {"ПЪТ", 33},        // looked up in any case
        {"пат", 1},         // once
        {"съм", 17},        // twice: 16 classes to a doubling
        {"къща", 0},        // listed (capitalised there), never counted
        {"нечуто", 17},     // not listed, but counted twice
        {"еднократно", -1}, // not listed and counted once: a typo may look like this
        {"пътят", -1},      // counted once, not listed
        {"българи", -1},    // a listed word's beginning is no word
        {"българинът", -1}, {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frequency(lexicon, c.word), c.frequency) << c.word;
    EXPECT_EQ(lexicon.wordCount(), 8u);
    int32_t visited = 0;
    lexicon.forEachWord([&](const unsigned char* word, int32_t length, int32_t frequencyClass) {
        EXPECT_EQ(lexicon.frequencyOf(word, length), frequencyClass);
        ++visited;
    });
    EXPECT_EQ(visited, 8);
}

// Every Cyrillic letter of the code page compares in any case, as the tables that read them have it.
TEST(Lexicon, FoldsEveryCyrillicLetterOfTheCodePage) {
    Lexicon lexicon;
    ASSERT_EQ(lexicon.load(LEXICON_LETTERS), Lexicon::Status::Loaded);
    for (const char* word :
         {"їжак", "ЇЖАК", "Їжак", "ґанок", "Ґанок", "європа", "ЄВРОПА", "пам'ять", "ПАМ'ЯТЬ"})
        EXPECT_EQ(frequency(lexicon, word), 0) << word;
    for (const char* word : {"іжак", "ганок", "пам’ять", "память"})
        EXPECT_EQ(frequency(lexicon, word), -1) << word;
}

// A word the list holds only capitalised is a name: a capitalised Latin word prefers it.
TEST(Lexicon, MarksTheWordsTheListHoldsOnlyCapitalised) {
    Lexicon lexicon;
    ASSERT_EQ(lexicon.load(LEXICON_FIXTURE), Lexicon::Status::Loaded);
    struct Case {
        const char* word;
        bool capitalised;
    };
    const Case cases[] = {
        {"къща", true}, {"КЪЩА", true}, {"път", false}, {"нечуто", false}, {"пътят", false}};
    for (const Case& c : cases) {
        const std::string word = cp1251(c.word);
        EXPECT_EQ(lexicon.holdsCapitalised(reinterpret_cast<const unsigned char*>(word.data()),
                                           static_cast<int32_t>(word.size())),
                  c.capitalised)
            << c.word;
    }
}

TEST(Lexicon, AcceptsWordsOfOneScriptOnly) {
    Lexicon lexicon;
    EXPECT_FALSE(lexicon.inForce());
    ASSERT_EQ(lexicon.load(LEXICON_FIXTURE), Lexicon::Status::Loaded);
    EXPECT_TRUE(lexicon.inForce());
    struct Case {
        std::string word;
        bool accepted;
    };
    const Case cases[] = {
        {cp1251("Малък"), true}, {cp1251("малaк"), false}, {cp1251("мал") + "ak", false}, {"pat", false}};
    for (const Case& c : cases)
        EXPECT_EQ(lexicon.accepts(reinterpret_cast<const unsigned char*>(c.word.data()),
                                  static_cast<int32_t>(c.word.size())),
                  c.accepted)
            << utf8(c.word);
}

TEST(Lexicon, RefusesDamagedFilesAndStaysEmpty) {
    const std::string good = bytesOf(LEXICON_FIXTURE);
    ASSERT_GT(good.size(), 40u);
    using Status = Lexicon::Status;
    struct Case {
        const char* what;
        std::string bytes;
        Status status;
    };
    auto changed = [&](size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // The first record's marks set to `marks`, and the checksum made to fit.
    auto markedFirst = [&](unsigned char marks) {
        std::string bytes = good;
        const uint32_t buckets =
            lexicon_format::readNumber(reinterpret_cast<const unsigned char*>(&good[12]));
        const uint32_t prefixGroups =
            lexicon_format::readNumber(reinterpret_cast<const unsigned char*>(&good[28]));
        const size_t records = lexicon_format::kHeaderSize + 4 * (static_cast<size_t>(buckets) + 1) +
                               lexicon_format::kFilterBlockBytes * lexicon_format::filterBlocks(buckets) +
                               lexicon_format::kPrefixGroupBytes * prefixGroups;
        bytes[records + 2] = static_cast<char>(marks);
        putNumber(
            bytes, 20,
            lexicon_format::adler32(reinterpret_cast<const unsigned char*>(&bytes[32]), bytes.size() - 32));
        return bytes;
    };
    auto number = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        putNumber(bytes, at, value);
        return bytes;
    };
    const Case cases[] = {
        {"empty", "", Status::NotALexicon},
        {"a word list", cp1251("път\nпат\n"), Status::NotALexicon},
        {"magic only", good.substr(0, 7), Status::Truncated},
        {"another version", changed(7, static_cast<char>(good[7] + 1)), Status::OtherVersion},
        {"half a header", good.substr(0, 20), Status::Truncated},
        {"header only", good.substr(0, 32), Status::Truncated},
        {"one byte short", good.substr(0, good.size() - 1), Status::Truncated},
        {"one byte more", good + "x", Status::Damaged},
        {"a word's letter", changed(good.size() - 2, 'x'), Status::Damaged},
        {"the checksum", changed(20, static_cast<char>(good[20] ^ 1)), Status::Damaged},
        {"the word count", number(8, 9), Status::Damaged},
        {"buckets not a power of two", number(12, 3), Status::Damaged},
        {"an unknown flag", number(24, 3), Status::Damaged},
        {"an unknown mark, checksum right", markedFirst(0x02), Status::Damaged},
        {"a huge text size", number(16, 0xFFFFFFF0u), Status::Damaged},
    };
    const std::string scratch = std::string(LEXICON_SCRATCH) + "/damaged.lex";
    for (const Case& c : cases) {
        Lexicon lexicon;
        ASSERT_EQ(lexicon.load(LEXICON_FIXTURE), Status::Loaded);
        writeFile(scratch, c.bytes);
        EXPECT_EQ(lexicon.load(LEXICON_SCRATCH "/damaged.lex"), c.status) << c.what;
        EXPECT_FALSE(lexicon.loaded()) << c.what;
        EXPECT_EQ(frequency(lexicon, "път"), -1) << c.what;
        EXPECT_STRNE(Lexicon::describe(c.status), "") << c.what;
    }
    Lexicon lexicon;
    EXPECT_EQ(lexicon.load(LEXICON_SCRATCH "/missing.lex"), Status::CannotRead);
}

// Every look-up walks one bucket: a file that crowds more words into one than the builder ever does is
// refused, whatever else is sound in it.
TEST(Lexicon, RefusesABucketOfTooManyWords) {
    const std::string path = std::string(LEXICON_SCRATCH) + "/crowded.lex";
    for (const uint32_t count : {lexicon_format::kMostInBucket, lexicon_format::kMostInBucket + 1}) {
        std::vector<std::string> words;
        for (uint32_t i = 0; i < count; ++i)
            words.push_back("w" + std::to_string(i));
        writeFile(path, oneBucketLexicon(words));
        Lexicon lexicon;
        const bool crowded = count > lexicon_format::kMostInBucket;
        EXPECT_EQ(lexicon.load(path.c_str()), crowded ? Lexicon::Status::Damaged : Lexicon::Status::Loaded)
            << count;
        EXPECT_EQ(lexicon.frequencyOf(reinterpret_cast<const unsigned char*>("w7"), 2), crowded ? -1 : 1);
    }
}

// The size check counts in 64 bits: a sound file padded past 4 GiB is no longer the same file.
TEST(Lexicon, ASoundFilePaddedPast4GiBIsRefused) {
    const std::string good = bytesOf(LEXICON_FIXTURE);
    const std::string path = std::string(LEXICON_SCRATCH) + "/padded.lex";
    writeFile(path, good);
    std::error_code failed;
    std::filesystem::resize_file(path, (uint64_t{1} << 32) + good.size(), failed);
    if (failed)
        GTEST_SKIP() << "no room for a sparse file of 4 GiB here: " << failed.message();
    Lexicon lexicon;
    EXPECT_EQ(lexicon.load(path.c_str()), Lexicon::Status::Damaged);
    std::filesystem::remove(path, failed);
}

// The build's own lexicon, from the Debian word list and the counted text.
TEST(Lexicon, TheBuildsLexiconRanksCommonWordsAboveRareOnes) {
    Lexicon lexicon;
    ASSERT_EQ(lexicon.load(MORVANE_LEXICON_PATH), Lexicon::Status::Loaded);
    EXPECT_GT(lexicon.wordCount(), 800000u);
    struct Case {
        const char* common;
        const char* rare;
    };
    const Case cases[] = {
        {"път", "пат"}, {"съм", "сам"}, {"малък", "малак"}, {"пъти", "пати"}, {"веднъж", "веднаж"}};
    for (const Case& c : cases) {
        EXPECT_GE(frequency(lexicon, c.rare), 0) << c.rare << " is a word of the list";
        EXPECT_GT(frequency(lexicon, c.common), frequency(lexicon, c.rare)) << c.common;
    }
}

// The Ukrainian, Russian and Serbian lexicons hold the forms the tables cannot tell apart without them, and
// rank the common spelling above the rare one where both are words.
TEST(Lexicon, TheBuildsUkrainianRussianAndSerbianLexiconsHoldTheirWords) {
    struct Case {
        const char* path;
        std::vector<const char*> words;
        std::vector<const char*> notWords;
    };
    const Case cases[] = {
        {MORVANE_LEXICON_UK_PATH,
         {"цього", "можуть", "файлів", "пам'яті", "Київ", "їжак", "знайти", "вибрати", "з'явиться", "ґанок"},
         {"цого", "можут", "фаїлів", "памяті", "ь"}},
        {MORVANE_LEXICON_RU_PATH,
         {"быть", "только", "это", "объявление", "подъезд", "ёлка", "выйти", "Андрей", "письмо"},
         {"толко", "ето", "обявление", "ы"}},
        // The Latin writes лј, нј, дж as it writes љ, њ, џ: the lexicon holds which one each word has.
        {MORVANE_LEXICON_SR_PATH,
         {"инјекција", "надживети", "коњ", "љубав", "џеп", "Београд", "најлепши", "сачувај", "ђак",
          "ћуприја"},
         {"ињекција", "наџивети", "конј", "лјубав", "ачувај"}},
    };
    for (const Case& c : cases) {
        Lexicon lexicon;
        ASSERT_EQ(lexicon.load(c.path), Lexicon::Status::Loaded) << c.path;
        EXPECT_GT(lexicon.wordCount(), 1000000u) << c.path;
        EXPECT_TRUE(lexicon.ranksSpellings()) << c.path;
        for (const char* word : c.words)
            EXPECT_GE(frequency(lexicon, word), 0) << word;
        for (const char* word : c.notWords)
            EXPECT_EQ(frequency(lexicon, word), -1) << word;
    }
}
