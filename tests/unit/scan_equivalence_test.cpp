// The indexed rule scan against the plain one, on random tables and words: byte for byte the same.
#include "engine_support.h"
#include "test_support.h"

#include "engine/conversion_trace.h"
#include "engine/dictionary.h"
#include "engine/rule_matching.h"
#include "engine/test_access.h"
#include "platform/fault_injection.h"

#include <random>

namespace {

// Letters of both scripts in both cases, and the pattern characters, so that every key form occurs.
const std::string& alphabet() {
    static const std::string letters = "abhstyzABST" + cp1251("абвийшщъьяАБИЩЪ") + "^#$-";
    return letters;
}

std::string randomText(std::mt19937& random, size_t maxLength, bool patterns) {
    const std::string& letters = alphabet();
    const size_t usable = patterns ? letters.size() : letters.size() - 4;
    std::string text(1 + random() % maxLength, 'a');
    for (char& c : text)
        c = letters[random() % usable];
    return text;
}

// A key of one of the forms rules take (a word-start or look-behind mark, letters, a condition after
// them) half the time, and any bytes otherwise, degenerate keys included.
std::string randomKey(std::mt19937& random) {
    if (random() % 2)
        return randomText(random, 4, true);
    const char* const marks[] = {"", "", "^", "#", "$"};
    const std::string letters = "abhsty" + cp1251("абвийшщъья");
    std::string key = marks[random() % 5];
    for (size_t n = 1 + random() % 3; n > 0; --n)
        key += letters[random() % letters.size()];
    return key + marks[random() % 5];
}

// Real tables write lower-case texts; a table that writes an upper-case letter is re-cased differently.
std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(lowerChar(static_cast<unsigned char>(c)));
    return text;
}

// Lower case, capitalised, all capitals, one capital anywhere, or mixed, as words come in texts.
void giveRandomCase(std::mt19937& random, std::string& word, const CharClassTable& classes) {
    const unsigned pattern = random() % 5;
    const size_t capital = pattern == 3 ? random() % word.size() : 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const bool upper = pattern == 2 || ((pattern == 1 || pattern == 3) && i == capital) ||
                           (pattern == 4 && random() % 2);
        if (upper)
            word[i] = static_cast<char>(upperChar(classes, static_cast<unsigned char>(word[i])));
    }
}

std::string randomWord(std::mt19937& random, bool latin) {
    const std::string letters = latin ? std::string("abhstyz") : cp1251("абвийшщъья");
    std::string word(1 + random() % 10, 'a');
    for (char& c : word)
        c = letters[random() % letters.size()];
    giveRandomCase(random, word, charClasses);
    return word;
}

} // namespace

TEST(ScanEquivalence, IndexedScanGivesTheSameBytesAsThePlainScan) {
    std::mt19937 random(20261218);
    for (int round = 0; round < 300; ++round) {
        ConversionTable table;
        const int rules = 1 + static_cast<int>(random() % 40);
        const bool upperTargets = random() % 4 == 0;
        for (int r = 0; r < rules; ++r) {
            const std::string a = upperTargets ? randomKey(random) : lowered(randomKey(random));
            const std::string b = upperTargets ? randomKey(random) : lowered(randomKey(random));
            table.addCyrToLatRule(a.c_str(), b.c_str(), static_cast<int32_t>(random() % 2));
            table.addLatToCyrRule(b.c_str(), a.c_str(), static_cast<int32_t>(random() % 2));
        }
        table.sortRules();
        std::vector<std::pair<std::string, Direction>> words;
        for (int w = 0; w < 30; ++w) {
            const Direction direction = w % 2 ? CyrToLat : LatToCyr;
            words.emplace_back(randomWord(random, direction == LatToCyr), direction);
        }
        std::vector<std::optional<std::string>> indexed;
        for (const auto& [word, direction] : words)
            indexed.push_back(convertWord(table, direction, word));
        ConversionTableTestAccess::dropIndexes(table);
        for (size_t w = 0; w < words.size(); ++w) {
            const auto plain = convertWord(table, words[w].second, words[w].first);
            ASSERT_EQ(indexed[w], plain) << "round " << round << " word " << utf8(words[w].first);
        }
    }
}

namespace {

// Up to 30 random rules in both lists, the Latin-to-Cyrillic ones of either priority, and a bounding
// character half the time: a sorted table for whole texts.
void fillWithRandomRules(std::mt19937& random, ConversionTable& table) {
    const int rules = 1 + static_cast<int>(random() % 30);
    const bool upperTargets = random() % 4 == 0;
    for (int r = 0; r < rules; ++r) {
        const std::string a = upperTargets ? randomKey(random) : lowered(randomKey(random));
        const std::string b = upperTargets ? randomKey(random) : lowered(randomKey(random));
        table.addCyrToLatRule(a.c_str(), b.c_str(), 0);
        table.addLatToCyrRule(b.c_str(), a.c_str(), static_cast<int32_t>(random() % 2));
    }
    table.boundingChar = random() % 2 ? '~' : 0;
    table.sortRules();
}

// Twenty words of either script, each followed by a blank, punctuation, a digit or the bounding character.
std::string randomWordsText(std::mt19937& random) {
    const std::string others = " ,.-\n~1";
    std::string text;
    for (int w = 0; w < 20; ++w) {
        text += randomWord(random, random() % 2 == 0);
        text += others[random() % others.size()];
    }
    return text;
}

} // namespace

TEST(ScanEquivalence, WholeTextsConvertTheSameWithAndWithoutTheIndex) {
    std::mt19937 random(4242);
    for (int round = 0; round < 200; ++round) {
        ConversionTable table;
        fillWithRandomRules(random, table);
        const std::string text = randomWordsText(random);
        const auto toLatin = convertText(table, CyrToLat, text);
        const auto toCyrillic = convertText(table, LatToCyr, text);
        ConversionTableTestAccess::dropIndexes(table);
        ASSERT_EQ(toLatin, convertText(table, CyrToLat, text)) << "round " << round << ": " << utf8(text);
        ASSERT_EQ(toCyrillic, convertText(table, LatToCyr, text)) << "round " << round << ": " << utf8(text);
    }
}

// Pieces of text with a passage end between them convert in one call as each would alone, passages
// (closed, unclosed and empty) included.
TEST(ScanEquivalence, PiecesWithAPassageEndBetweenThemConvertAsEachAlone) {
    std::mt19937 random(1998);
    const char end = '\x98';
    for (int round = 0; round < 200; ++round) {
        ConversionTable table;
        fillWithRandomRules(random, table);
        table.boundingChar = round % 4 ? '~' : 0;
        std::vector<std::string> pieces;
        for (const std::string text = randomWordsText(random); pieces.size() < 12;) {
            const size_t from = random() % text.size();
            pieces.push_back(text.substr(from, random() % 12));
        }
        for (const Direction direction : {CyrToLat, LatToCyr}) {
            std::string joined, alone;
            for (const std::string& piece : pieces) {
                joined += piece + end;
                alone += *convertText(table, direction, piece) + end;
            }
            ASSERT_EQ(convertText(table, direction, joined, static_cast<unsigned char>(end)), alone)
                << "round " << round << ": " << utf8(joined);
        }
    }
}

// Keys crowding one letter have their candidates split by the letter after it, and past some 65,535 of
// them the count of candidates a position skips no longer fits its field; neither may change a result.
TEST(ScanEquivalence, ALetterThatManyKeysBeginWithConvertsTheSame) {
    std::mt19937 random(1812);
    const std::string first[] = {cp1251("а"), "a"};
    const std::string tails = "abhsty" + cp1251("абвийшщъья") + "^#$";
    const std::string others = " ,.-\n";
    const int sizes[] = {70, 300, 1500};
    for (int round = 0; round < 25; ++round) {
        ConversionTable table;
        const int crowd = round == 0 ? 70000 : sizes[round % 3];
        for (int r = 0; r < crowd; ++r) {
            // The crowded letter, one to four bytes after it (a condition now and then), and a few keys
            // that look behind before it.
            std::string key = r % 97 == 0 ? std::string(r % 2 ? "#" : "$") + first[r % 2] : first[r % 2];
            for (size_t n = random() % 5; n > 0; --n)
                key += tails[random() % (crowd > 1500 ? tails.size() - 3 : tails.size())];
            const std::string target = lowered(randomKey(random));
            if (r % 2)
                table.addLatToCyrRule(key.c_str(), target.c_str(), static_cast<int32_t>(random() % 2));
            else
                table.addCyrToLatRule(key.c_str(), target.c_str(), static_cast<int32_t>(random() % 2));
        }
        for (int r = 0; r < 20; ++r) {
            const std::string a = lowered(randomKey(random));
            const std::string b = lowered(randomKey(random));
            table.addCyrToLatRule(a.c_str(), b.c_str(), 0);
            table.addLatToCyrRule(b.c_str(), a.c_str(), 0);
        }
        table.sortRules();
        std::string text;
        std::vector<std::pair<std::string, Direction>> words;
        for (int w = 0; w < (round == 0 ? 12 : 60); ++w) {
            const Direction direction = w % 2 ? CyrToLat : LatToCyr;
            std::string word = randomWord(random, direction == LatToCyr);
            // The crowded letter often, and at a word's end too.
            for (size_t at = random() % 3; at < word.size(); at += 1 + random() % 3)
                word[at] = first[direction == CyrToLat ? 0 : 1][0];
            words.emplace_back(word, direction);
            text += word + others[random() % others.size()];
        }
        std::vector<std::optional<std::string>> indexed;
        for (const auto& [word, direction] : words)
            indexed.push_back(convertWord(table, direction, word));
        const auto toLatin = convertText(table, CyrToLat, text);
        const auto toCyrillic = convertText(table, LatToCyr, text);
        ConversionTableTestAccess::dropIndexes(table);
        for (size_t w = 0; w < words.size(); ++w)
            ASSERT_EQ(indexed[w], convertWord(table, words[w].second, words[w].first))
                << "round " << round << " word " << utf8(words[w].first);
        ASSERT_EQ(toLatin, convertText(table, CyrToLat, text)) << "round " << round;
        ASSERT_EQ(toCyrillic, convertText(table, LatToCyr, text)) << "round " << round;
    }
}

namespace {

// Rebuilds the converted text from what a trace is told alone: the steps of each word, re-cased as the
// word's case says, and the bytes between and around words.
class RebuildingTrace : public ConversionTrace {
public:
    RebuildingTrace(Direction direction, unsigned char bounding)
        : direction_(direction), bounding_(bounding) {}

    void beginWord(const unsigned char* word, int32_t length, WordCase wordCase) override {
        word_.assign(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        wordCase_ = wordCase;
        written_.clear();
        position_ = 0;
    }
    void ruleApplied(const ConversionRule& rule, int32_t position, int32_t consumed) override {
        const PreparedRule prepared = direction_ == CyrToLat
                                          ? prepareRule(charClasses, rule.cyrillic, rule.latin)
                                          : prepareRule(charClasses, rule.latin, rule.cyrillic);
        EXPECT_EQ(position, position_);
        EXPECT_EQ(consumed, prepared.consumed);
        written_.append(reinterpret_cast<const char*>(prepared.emitted),
                        static_cast<size_t>(prepared.emittedLength));
        position_ += consumed;
    }
    void letterCopied(int32_t position) override {
        EXPECT_EQ(position, position_);
        written_ += word_[static_cast<size_t>(position_++)];
    }
    void endWord(const unsigned char* written, int32_t length) override {
        EXPECT_EQ(position_, static_cast<int32_t>(word_.size())) << "every letter of the word is told";
        restoreCase(reinterpret_cast<unsigned char*>(written_.data()), static_cast<uint32_t>(written_.size()),
                    wordCase_, reinterpret_cast<const unsigned char*>(word_.data()),
                    static_cast<int32_t>(word_.size()));
        EXPECT_EQ(written_, std::string(reinterpret_cast<const char*>(written), static_cast<size_t>(length)));
        text += written_;
    }
    void copied(const unsigned char* bytes, size_t length, bool passage) override {
        const std::string piece(reinterpret_cast<const char*>(bytes), length);
        const bool bracketed = passage && direction_ == CyrToLat;
        text += bracketed ? static_cast<char>(bounding_) + piece + static_cast<char>(bounding_) : piece;
    }

    std::string text;

private:
    Direction direction_;
    unsigned char bounding_;
    std::string word_;
    WordCase wordCase_ = WC_LOWER;
    std::string written_;
    int32_t position_ = 0;
};

} // namespace

TEST(ScanEquivalence, ATraceIsToldTheRulesThatGiveTheIndexedConversionsBytes) {
    std::mt19937 random(1812);
    for (int round = 0; round < 200; ++round) {
        ConversionTable table;
        fillWithRandomRules(random, table);
        const std::string text = randomWordsText(random);
        for (const Direction direction : {CyrToLat, LatToCyr}) {
            const auto expected = convertText(table, direction, text);
            RebuildingTrace trace(direction, table.boundingChar);
            installConversionTrace(&trace);
            const auto traced = convertText(table, direction, text);
            installConversionTrace(nullptr);
            ASSERT_TRUE(expected.has_value());
            ASSERT_EQ(traced, expected) << "round " << round << ": the trace changes nothing";
            ASSERT_EQ(trace.text, *expected) << "round " << round << ": " << utf8(text);
        }
    }
}

namespace {

// The letters beyond А-я and the apostrophes, which only a table that reads every Cyrillic letter knows.
const std::string& otherLetters() {
    static const std::string letters = cp1251("ЁёЄєІіЇїҐґЎўЈјЅѕЂђЃѓЉљЊњЌќЋћЏџ'’");
    return letters;
}

bool isOther(char c) { return otherLetters().find(c) != std::string::npos; }

std::string randomFrom(std::mt19937& random, const std::string& letters, size_t maxLength) {
    std::string text(1 + random() % maxLength, 'a');
    for (char& c : text)
        c = letters[random() % letters.size()];
    return text;
}

// A key or target of any form over `letters`, with the pattern characters around it now and then.
std::string randomRuleText(std::mt19937& random, const std::string& letters) {
    const char* const marks[] = {"", "", "", "^", "#", "$"};
    return marks[random() % 6] + randomFrom(random, letters, 3) + marks[random() % 6];
}

// Words of both scripts in every case pattern, apostrophes among, between and around their letters, and
// other bytes between them.
std::string randomMixedText(std::mt19937& random, const std::string& letters) {
    const std::string others = " ,.-\n~1''";
    std::string text;
    for (int w = 0; w < 20; ++w) {
        std::string word = randomFrom(random, letters, 8);
        giveRandomCase(random, word, allCyrillicClasses);
        if (word.size() > 1 && random() % 2)
            word.insert(1 + random() % (word.size() - 1), 1, random() % 2 ? '\'' : '\x92');
        text += word;
        text += others[random() % others.size()];
    }
    return text;
}

std::unique_ptr<ConversionTable> randomTable(std::mt19937& random, const std::string& keyLetters,
                                             const std::string& targetLetters,
                                             const CharClassTable& classes) {
    auto table = std::make_unique<ConversionTable>();
    table->useClasses(classes);
    const int rules = 1 + static_cast<int>(random() % 30);
    // Each list gets keys over `keyLetters` now and then, and targets only over `targetLetters`. Most
    // tables write lower case, as real ones do: only those flow through the text scan's actions.
    const bool upperTargets = random() % 4 == 0;
    auto key = [&] { return randomRuleText(random, random() % 2 ? keyLetters : targetLetters); };
    auto target = [&] {
        std::string text = randomRuleText(random, targetLetters);
        for (char& c : text)
            if (!upperTargets)
                c = static_cast<char>(lowerChar(classes, static_cast<unsigned char>(c)));
        return text;
    };
    for (int r = 0; r < rules; ++r) {
        const std::string cyrillic = key();
        const std::string latin = target();
        table->addCyrToLatRule(cyrillic.c_str(), latin.c_str(), static_cast<int32_t>(random() % 2));
        const std::string latinKey = random() % 2 ? latin : key();
        const std::string cyrillicTarget = target();
        table->addLatToCyrRule(latinKey.c_str(), cyrillicTarget.c_str(), static_cast<int32_t>(random() % 2));
        if (random() % 5 == 0)
            table->removeCyrToLatRule(cyrillic.c_str(), latin.c_str());
    }
    table->boundingChar = random() % 2 ? '~' : 0;
    table->sortRules();
    return table;
}

const std::string basicLetters = "abhstyzAB" + cp1251("абвийшщъьяАБИЩЪ");

} // namespace

TEST(ScanEquivalence, TablesOfEveryCyrillicLetterScanTheSameWithAndWithoutTheIndex) {
    std::mt19937 random(1251);
    // Few letters, so that long keys meet the texts often.
    const std::string letters = "abyA" + cp1251("абйЩїЄєґ'’");
    for (int round = 0; round < 300; ++round) {
        auto table = randomTable(random, letters, letters, allCyrillicClasses);
        const std::string text = randomMixedText(random, letters);
        const auto toLatin = convertText(*table, CyrToLat, text);
        const auto toCyrillic = convertText(*table, LatToCyr, text);
        std::vector<std::optional<std::string>> words;
        const std::string word = randomFrom(random, letters, 10);
        for (Direction direction : {CyrToLat, LatToCyr})
            words.push_back(convertWord(*table, direction, word));
        ConversionTableTestAccess::dropIndexes(*table);
        ASSERT_EQ(toLatin, convertText(*table, CyrToLat, text)) << "round " << round << ": " << utf8(text);
        ASSERT_EQ(toCyrillic, convertText(*table, LatToCyr, text)) << "round " << round << ": " << utf8(text);
        ASSERT_EQ(words[0], convertWord(*table, CyrToLat, word)) << "round " << round << ": " << utf8(word);
        ASSERT_EQ(words[1], convertWord(*table, LatToCyr, word)) << "round " << round << ": " << utf8(word);
    }
}

// A table whose keys are single letters and which drops the apostrophes converts a word with apostrophes
// between its letters to what it gives the word without them, in every case pattern: an apostrophe takes
// no letter's case.
TEST(ScanEquivalence, ADroppedApostropheLeavesEveryLetterItsOwnCase) {
    std::mt19937 random(2021);
    const std::string scripts[] = {"abhyz", cp1251("абйщїєґ")};
    for (int round = 0; round < 200; ++round) {
        auto table = std::make_unique<ConversionTable>();
        table->useClasses(allCyrillicClasses);
        for (const std::string& letters : scripts)
            for (char key : letters) {
                const std::string from(1, key);
                const std::string to =
                    random() % 5 ? randomFrom(random, scripts[&letters == scripts], 3) : "^";
                table->addCyrToLatRule(from.c_str(), to.c_str(), 0);
                table->addLatToCyrRule(from.c_str(), to.c_str(), 0);
            }
        for (const char* apostrophe : {"'", "\x92"}) {
            table->addCyrToLatRule(apostrophe, "^", 0);
            table->addLatToCyrRule(apostrophe, "^", 0);
        }
        table->sortRules();
        for (int w = 0; w < 20; ++w) {
            const bool latin = w % 2 == 0;
            std::string word = randomFrom(random, scripts[latin ? 0 : 1], 8);
            giveRandomCase(random, word, allCyrillicClasses);
            std::string joined = word;
            for (size_t at = joined.size() - 1; at > 0; --at)
                if (random() % 3 == 0)
                    joined.insert(at, 1, random() % 2 ? '\'' : '\x92');
            const Direction direction = latin ? LatToCyr : CyrToLat;
            ASSERT_EQ(convertText(*table, direction, " " + joined + " "),
                      convertText(*table, direction, " " + word + " "))
                << "round " << round << ": " << utf8(joined);
        }
    }
}

// Without the option the other letters and the apostrophes are bytes like any other that is no letter:
// each converts as a byte that no rule names would, and comes out where that byte does.
TEST(ScanEquivalence, WithoutTheOptionTheOtherLettersAreBytesLikeAnyOther) {
    std::mt19937 random(2010);
    const std::string letters = basicLetters + otherLetters();
    const char stand = '\x01';
    for (int round = 0; round < 300; ++round) {
        auto table = randomTable(random, letters, letters, charClasses);
        const std::string text = randomMixedText(random, letters);
        std::string standIns = text;
        std::string taken;
        for (char& c : standIns)
            if (isOther(c)) {
                taken += c;
                c = stand;
            }
        for (Direction direction : {CyrToLat, LatToCyr}) {
            const auto out = convertText(*table, direction, text);
            auto expected = convertText(*table, direction, standIns);
            ASSERT_TRUE(out && expected);
            size_t next = 0;
            for (char& c : *expected)
                if (c == stand)
                    c = taken[next++];
            ASSERT_EQ(next, taken.size()) << "round " << round;
            ASSERT_EQ(*out, *expected) << "round " << round << ": " << utf8(text);
        }
    }
}

// With the option a text of the letters А to я converts to the same bytes as without it, whatever
// other letters the keys hold.
TEST(ScanEquivalence, WithTheOptionTextsOfTheBaseLettersConvertAsWithout) {
    std::mt19937 random(55);
    const std::string keyLetters = basicLetters + otherLetters();
    for (int round = 0; round < 300; ++round) {
        const uint32_t seed = static_cast<uint32_t>(random());
        std::mt19937 forAll(seed);
        std::mt19937 forBase(seed);
        auto all = randomTable(forAll, keyLetters, basicLetters, allCyrillicClasses);
        auto base = randomTable(forBase, keyLetters, basicLetters, charClasses);
        std::string text = randomMixedText(random, basicLetters);
        // The apostrophes between words join nothing without letters either side.
        for (size_t i = 1; i + 1 < text.size(); ++i)
            if ((text[i] == '\'' || text[i] == '\x92') &&
                hasClass(static_cast<unsigned char>(text[i - 1]), CC_CYRILLIC | CC_LATIN) &&
                hasClass(static_cast<unsigned char>(text[i + 1]), CC_CYRILLIC | CC_LATIN))
                text[i] = ' ';
        for (Direction direction : {CyrToLat, LatToCyr})
            ASSERT_EQ(convertText(*all, direction, text), convertText(*base, direction, text))
                << "round " << round << ": " << utf8(text);
    }
}

namespace {

// Accepts a candidate now and then by a hash of its bytes, with a class by the hash too; remembers what
// it was asked.
class HashSpeller : public Dictionary {
public:
    explicit HashSpeller(bool ranks) : ranks_(ranks) {}
    bool inForce() override { return true; }
    bool ranksSpellings() override { return ranks_; }
    bool accepts(const unsigned char* word, int32_t length) override {
        asked.emplace_back(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        return hash(asked.back()) % 3 == 0;
    }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override {
        return static_cast<int32_t>(
            hash(std::string(reinterpret_cast<const char*>(word), static_cast<size_t>(length))) % 5);
    }
    std::vector<std::string> asked;

private:
    static uint32_t hash(const std::string& text) {
        uint32_t h = 2166136261u;
        for (unsigned char c : text)
            h = (h ^ c) * 16777619u;
        return h >> 7;
    }
    bool ranks_;
};

} // namespace

// The spelling variants' generators find the candidates through the index; without it they try every
// rule. The same candidates in the same order, so the same choice, ranked or not.
TEST(ScanEquivalence, DictionaryCandidatesComeInTheSameOrderWithAndWithoutTheIndex) {
    std::mt19937 random(1858);
    for (int round = 0; round < 200; ++round) {
        ConversionTable table;
        const int rules = 1 + static_cast<int>(random() % 30);
        for (int r = 0; r < rules; ++r) {
            const std::string a = lowered(randomKey(random));
            const std::string b = lowered(randomKey(random));
            table.addLatToCyrRule(b.c_str(), a.c_str(), static_cast<int32_t>(random() % 2));
        }
        table.sortRules();
        std::vector<std::string> words;
        for (int w = 0; w < 12; ++w)
            words.push_back(randomWord(random, true));
        for (bool ranks : {false, true}) {
            HashSpeller indexed(ranks);
            std::vector<std::optional<std::string>> chosen;
            installDictionary(&indexed);
            for (const std::string& word : words)
                chosen.push_back(convertWord(table, LatToCyr, word));
            ConversionTableTestAccess::dropIndexes(table);
            HashSpeller plain(ranks);
            installDictionary(&plain);
            for (size_t w = 0; w < words.size(); ++w)
                ASSERT_EQ(convertWord(table, LatToCyr, words[w]), chosen[w])
                    << "round " << round << " word " << utf8(words[w]);
            installDictionary(nullptr);
            ASSERT_EQ(plain.asked, indexed.asked) << "round " << round;
            table.sortRules(); // the index again
        }
    }
}

// What a table's rules can cost is bounded: look-behind keys on every letter would each want 1,024
// entries, and past the bound their positions try the candidates instead, with the same result. An
// empty table holds no index of its own.
TEST(ScanEquivalence, ManyLookBehindKeysKeepTheIndexBoundedAndScanTheSame) {
    std::mt19937 random(20261219);
    ConversionTable table;
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string letter(1, c);
        table.addLatToCyrRule(("#" + letter).c_str(), cp1251("ш").c_str(), 0);
        table.addLatToCyrRule(("$" + letter + "a").c_str(), cp1251("я").c_str(), 0);
        table.addLatToCyrRule(letter.c_str(), cp1251("а").c_str(), 0);
    }
    table.sortRules();
    const RuleIndex* index = table.latToCyrRuleIndex();
    ASSERT_NE(index, nullptr);
    EXPECT_LE(index->copyActions, kMostActions);
    std::vector<std::string> words;
    std::vector<std::optional<std::string>> indexed;
    for (int w = 0; w < 300; ++w) {
        words.push_back(randomWord(random, true));
        indexed.push_back(convertWord(table, LatToCyr, words.back()));
    }
    ConversionTableTestAccess::dropIndexes(table);
    for (size_t w = 0; w < words.size(); ++w)
        ASSERT_EQ(indexed[w], convertWord(table, LatToCyr, words[w])) << words[w];

    if (faultInjectionSupported()) {
        const size_t before = allocationsInUse();
        ConversionTable empty;
        empty.sortRules();
        EXPECT_EQ(allocationsInUse(), before + 2) << "the two rule arrays alone";
        EXPECT_EQ(convertWord(empty, CyrToLat, cp1251("Щом")), cp1251("Щом"));
    }
}

TEST(ScanEquivalence, KeysThatShareTheirFirstBytesScanTheSame) {
    // Every key begins with the same few bytes; after them letters of either case, # $ and a closing ^,
    // in each key form, so that a crowded pair of bytes holds rules of many shapes.
    std::mt19937 random(25250);
    const std::string tails = "abhstyAB#$";
    for (int round = 0; round < 12; ++round) {
        ConversionTable table;
        const std::string prefix = round % 3 == 0 ? "ab" : round % 3 == 1 ? "abs" : "aBsTa";
        const int crowd = round % 2 ? 3000 : 200;
        for (int r = 0; r < crowd; ++r) {
            const char* const marks[] = {"", "", "", "#", "$"};
            std::string key = marks[random() % 5] + prefix;
            for (size_t n = random() % 4; n > 0; --n)
                key += tails[random() % tails.size()];
            if (random() % 8 == 0)
                key += '^';
            table.addLatToCyrRule(key.c_str(), lowered(randomKey(random)).c_str(),
                                  static_cast<int32_t>(random() % 2));
        }
        table.addLatToCyrRule("a", cp1251("а").c_str(), 0);
        table.sortRules();
        std::vector<std::string> words;
        for (int w = 0; w < 300; ++w) {
            std::string word = randomWord(random, true);
            // The shared bytes often, at the start, inside and at the end of a word, in either case.
            for (size_t at = random() % 3; at < 12; at += 1 + random() % 6)
                word.insert(std::min(at, word.size()), random() % 4 ? prefix : "ABS");
            words.push_back(word);
        }
        std::string text;
        for (const std::string& word : words)
            text += word + " ";
        std::vector<std::optional<std::string>> indexed;
        for (const std::string& word : words)
            indexed.push_back(convertWord(table, LatToCyr, word));
        const auto wholeText = convertText(table, LatToCyr, text);
        ConversionTableTestAccess::dropIndexes(table);
        for (size_t w = 0; w < words.size(); ++w)
            ASSERT_EQ(indexed[w], convertWord(table, LatToCyr, words[w]))
                << "round " << round << " " << words[w];
        ASSERT_EQ(wholeText, convertText(table, LatToCyr, text)) << "round " << round;
    }
}

// Keys whose second byte is # or $ are too many to split by the byte after: their first byte keeps them
// in groups as a whole, of many shapes, and finds the same rule as the plain scan.
TEST(ScanEquivalence, KeysWithAClassSecondScanTheSame) {
    std::mt19937 random(2522);
    const std::string tails = "abhstyAB#$";
    for (const char mark : {'#', '$'}) {
        ConversionTable table;
        for (int r = 0; r < 10000; ++r) {
            const char* const marks[] = {"", "", "", "#", "$"};
            std::string key = marks[random() % 5] + std::string("a") + mark;
            for (size_t n = random() % 4; n > 0; --n)
                key += tails[random() % tails.size()];
            if (random() % 8 == 0)
                key += '^';
            table.addLatToCyrRule(key.c_str(), lowered(randomKey(random)).c_str(),
                                  static_cast<int32_t>(random() % 2));
        }
        table.addLatToCyrRule("a", cp1251("а").c_str(), 0);
        table.sortRules();
        ASSERT_NE(table.latToCyrRuleIndex(), nullptr);
        EXPECT_NE(table.latToCyrRuleIndex()->byteGroups, nullptr) << mark << ": the byte was split";
        std::vector<std::string> words;
        std::string text;
        for (int w = 0; w < 300; ++w) {
            std::string word = randomWord(random, true);
            for (size_t at = random() % 3; at < 12; at += 1 + random() % 6)
                word.insert(std::min(at, word.size()), random() % 4 ? "a" : "A");
            words.push_back(word);
            text += word + " ";
        }
        std::vector<std::optional<std::string>> indexed;
        for (const std::string& word : words)
            indexed.push_back(convertWord(table, LatToCyr, word));
        const auto wholeText = convertText(table, LatToCyr, text);
        ConversionTableTestAccess::dropIndexes(table);
        for (size_t w = 0; w < words.size(); ++w)
            ASSERT_EQ(indexed[w], convertWord(table, LatToCyr, words[w])) << mark << " " << words[w];
        ASSERT_EQ(wholeText, convertText(table, LatToCyr, text)) << mark;
    }
}

namespace {

// The end of a word of known length that counts every byte of the word a key's test reaches.
struct CountingEnd {
    int32_t length;
    size_t* reached;
    bool endsAt(const unsigned char*, int32_t at) const {
        ++*reached;
        return at >= length;
    }
};

// The bytes the indexed scan's key tests reach in the word, position after position, as the word
// conversion steps through it.
size_t bytesReachedInScan(const RuleIndex& index, const std::string& text) {
    const auto* word = reinterpret_cast<const unsigned char*>(text.c_str());
    const auto length = static_cast<int32_t>(text.size());
    size_t reached = 0;
    const CountingEnd end{length, &reached};
    unsigned char before = 0;
    for (int32_t p = 0; p < length;) {
        const PositionAction& position =
            actionAt(index.actions, index.actionSlots[word[p]], before, word[p + 1]);
        int32_t consumed = position.action.consumed;
        if (position.action.length < 0) {
            const PreparedRule* rule = firstMatchingCandidate(index, position, word, end, p, word[p + 1]);
            consumed = rule ? rule->consumed : 1;
        }
        p += consumed;
        before = classOf(*index.classes, word[p - 1]);
    }
    return reached;
}

} // namespace

TEST(ScanEquivalence, KeysThatShareTheirFirstBytesCostAPositionTheSameHoweverManyTheyAre) {
    // Keys "abc" and a run of the letters b to z, capitals among them: at each "abc" of the word that
    // goes on with an a or ends, the scan would test them all one after the other.
    const std::string word = "abcaabcabcqabcxabcAabc";
    size_t reached[2] = {};
    const int keys[2] = {100, 10000};
    for (int size = 0; size < 2; ++size) {
        ConversionTable table;
        for (int i = 0; i < keys[size]; ++i) {
            std::string letters;
            for (int n = i; letters.empty() || n > 0; n /= 25)
                letters += static_cast<char>((i % 7 ? 'b' : 'B') + n % 25);
            table.addLatToCyrRule(("abc" + letters).c_str(), cp1251("абц").c_str(), 0);
        }
        table.addLatToCyrRule("a", cp1251("а").c_str(), 0);
        table.sortRules();
        const RuleIndex* index = table.latToCyrRuleIndex();
        ASSERT_NE(index, nullptr);
        reached[size] = bytesReachedInScan(*index, word);
        EXPECT_GT(reached[size], 0u);
        const auto indexed = convertWord(table, LatToCyr, word);
        ConversionTableTestAccess::dropIndexes(table);
        EXPECT_EQ(indexed, convertWord(table, LatToCyr, word));
    }
    // A hundred times the keys: a binary search's few more steps, not a hundred times the work.
    EXPECT_LT(reached[1], 3 * reached[0]) << reached[0] << " then " << reached[1];
}

// The same for keys whose second byte is # or $: each of them stands for every letter of its class, so
// that a split by the byte after would hold too much, and the keys are searched as a whole instead.
TEST(ScanEquivalence, KeysWithAClassSecondCostAPositionTheSameHoweverManyTheyAre) {
    const struct {
        char mark;
        const char* word; // with "a" before letters of the class and before others
    } cases[] = {{'#', "abcaabcabtqabcxabcBabc"}, {'$', "aebcaaeabeqaebxaeAaeb"}};
    for (const auto& c : cases) {
        size_t reached[2] = {};
        const int keys[2] = {100, 10000};
        for (int size = 0; size < 2; ++size) {
            ConversionTable table;
            for (int i = 0; i < keys[size]; ++i) {
                std::string letters;
                for (int n = i; letters.empty() || n > 0; n /= 25)
                    letters += static_cast<char>((i % 7 ? 'b' : 'B') + n % 25);
                table.addLatToCyrRule((std::string("a") + c.mark + letters).c_str(), cp1251("абц").c_str(),
                                      0);
            }
            table.addLatToCyrRule("a", cp1251("а").c_str(), 0);
            table.sortRules();
            const RuleIndex* index = table.latToCyrRuleIndex();
            ASSERT_NE(index, nullptr);
            reached[size] = bytesReachedInScan(*index, c.word);
            EXPECT_GT(reached[size], 0u);
            const auto indexed = convertWord(table, LatToCyr, c.word);
            ConversionTableTestAccess::dropIndexes(table);
            EXPECT_EQ(indexed, convertWord(table, LatToCyr, c.word)) << c.mark;
        }
        EXPECT_LT(reached[1], 3 * reached[0]) << c.mark << ": " << reached[0] << " then " << reached[1];
    }
}

namespace {

// Asked about every spelling, takes none: the dictionary's way writes the first path, the default one.
class NoWords : public Dictionary {
public:
    bool inForce() override { return true; }
    bool accepts(const unsigned char*, int32_t) override { return false; }
};

} // namespace

// A table that cases mixed-case words by pieces: the indexed scan, the plain one and the dictionary's
// default spelling (its first path, cased node by node) give the same bytes, for either set of letters.
TEST(ScanEquivalence, CasingByPiecesGivesTheSameBytesOnEveryWay) {
    std::mt19937 random(1307);
    const std::string letters = "abyA" + cp1251("абйЩїЄєґ'’");
    for (int round = 0; round < 300; ++round) {
        const bool allLetters = round % 2;
        auto table =
            randomTable(random, allLetters ? letters : basicLetters, allLetters ? letters : basicLetters,
                        allLetters ? allCyrillicClasses : charClasses);
        table->casesPieces = true;
        const std::string text = randomMixedText(random, allLetters ? letters : basicLetters);
        std::vector<std::string> words;
        for (int w = 0; w < 10; ++w) {
            std::string word = randomFrom(random, allLetters ? letters : basicLetters, 10);
            giveRandomCase(random, word, *table->classes);
            words.push_back(word);
        }
        std::vector<std::optional<std::string>> indexed;
        for (const std::string& word : words)
            for (Direction direction : {CyrToLat, LatToCyr})
                indexed.push_back(convertWord(*table, direction, word));
        std::vector<std::optional<std::string>> chosen;
        {
            NoWords dictionary;
            InstalledDictionary installed(&dictionary);
            for (const std::string& word : words)
                chosen.push_back(convertWord(*table, LatToCyr, word));
        }
        const auto toLatin = convertText(*table, CyrToLat, text);
        const auto toCyrillic = convertText(*table, LatToCyr, text);
        ConversionTableTestAccess::dropIndexes(*table);
        ASSERT_EQ(toLatin, convertText(*table, CyrToLat, text)) << "round " << round << ": " << utf8(text);
        ASSERT_EQ(toCyrillic, convertText(*table, LatToCyr, text)) << "round " << round << ": " << utf8(text);
        for (size_t w = 0; w < words.size(); ++w) {
            ASSERT_EQ(indexed[2 * w], convertWord(*table, CyrToLat, words[w])) << "round " << round;
            ASSERT_EQ(indexed[2 * w + 1], convertWord(*table, LatToCyr, words[w])) << "round " << round;
            ASSERT_EQ(indexed[2 * w + 1], chosen[w]) << "round " << round << ": " << utf8(words[w]);
        }
    }
}
