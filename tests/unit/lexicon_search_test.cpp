// The shipped lexicons' prefix filters against their words: the search they prune chooses what the search
// of every candidate chooses, with the shipped tables, on real words and on strings of no language.
#include "engine/conversion_trace.h"
#include "engine/spelling_variants.h"
#include "engine_support.h"
#include "lexicon/lexicon.h"
#include "lexicon_paths.h"
#include "tables/table_file.h"
#include "test_support.h"

#include <random>
#include <string>
#include <vector>

namespace {

// The lexicon without its prefix filter: every candidate is asked.
class WholeSearch final : public Dictionary {
public:
    explicit WholeSearch(Lexicon& lexicon) : lexicon_(lexicon) {}
    bool inForce() override { return true; }
    bool accepts(const unsigned char* word, int32_t length) override {
        return lexicon_.accepts(word, length);
    }
    bool ranksSpellings() override { return lexicon_.ranksSpellings(); }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override {
        return lexicon_.frequencyClass(word, length);
    }
    bool holdsCapitalised(const unsigned char* word, int32_t length) override {
        return lexicon_.holdsCapitalised(word, length);
    }

private:
    Lexicon& lexicon_;
};

class LastChoice : public ConversionTrace {
public:
    void spellingChosen(const unsigned char*, int32_t, const SpellingChoice& choice) override {
        reason = choice.reason;
    }
    SpellingReason reason = SpellingReason::NoneAccepted;
};

struct Choice {
    std::string written;
    SpellingReason reason;
};

Choice chosen(ConversionTable& table, Dictionary& dictionary, const std::string& word) {
    LastChoice trace;
    InstalledDictionary installed(&dictionary);
    InstalledConversionTrace traced(&trace);
    const auto out = convertWord(table, LatToCyr, word);
    EXPECT_TRUE(out.has_value()) << word;
    return Choice{out.value_or(""), trace.reason};
}

} // namespace

TEST(LexiconSearch, ThePrunedSearchChoosesWhatTheWholeSearchChoosesForEveryLanguage) {
    TableRegistry registry;
    FileTime time = 0;
    ASSERT_TRUE(ScanTableFile(registry, MORVANE_SOURCE_DIR "/data/MORVANE.INI", false, &time));
    struct Case {
        const char* table;
        const char* lexicon;
    };
    const Case cases[] = {{"Bulgarian", MORVANE_LEXICON_PATH},
                          {"Ukrainian", MORVANE_LEXICON_UK_PATH},
                          {"Russian", MORVANE_LEXICON_RU_PATH}};
    std::mt19937 random(2220);
    for (const Case& c : cases) {
        const int32_t index = registry.findByName(c.table);
        ASSERT_GE(index, 0) << c.table;
        ConversionTable& table = registry.tables[index];
        Lexicon lexicon;
        ASSERT_EQ(lexicon.load(c.lexicon), Lexicon::Status::Loaded) << c.lexicon;
        ASSERT_NE(lexicon.prefixFilter(), nullptr) << c.lexicon;
        WholeSearch whole(lexicon);
        // Words in the file's order, which is its hash buckets': a sample of every kind. One in five is
        // capitalised, which prefers names.
        std::vector<std::string> latinWords;
        const uint32_t every = lexicon.wordCount() / 1500 + 1;
        uint32_t n = 0;
        lexicon.forEachWord([&](const unsigned char* word, int32_t length, int32_t) {
            if (n++ % every != 0)
                return;
            std::string cyrillic(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
            if (random() % 5 == 0)
                cyrillic[0] =
                    static_cast<char>(upperChar(*table.classes, static_cast<unsigned char>(cyrillic[0])));
            if (const auto latin = convertWord(table, CyrToLat, cyrillic))
                latinWords.push_back(*latin);
        });
        const std::string letters = "abcdefghijklmnopqrstuvwxyz'";
        for (int w = 0; w < 300; ++w) {
            std::string word(1 + random() % 12, 'a');
            for (char& letter : word)
                letter = letters[random() % letters.size()];
            latinWords.push_back(word);
        }
        int compared = 0;
        int found = 0;
        for (const std::string& word : latinWords) {
            const Choice all = chosen(table, whole, word);
            const Choice pruned = chosen(table, lexicon, word);
            if (all.reason == SpellingReason::CheckBound || all.reason == SpellingReason::Memory) {
                // Past the whole search's bounds, the pruned one goes on and does not stop short.
                EXPECT_NE(pruned.reason, SpellingReason::CheckBound) << c.table << " " << word;
                continue;
            }
            EXPECT_EQ(utf8(pruned.written), utf8(all.written)) << c.table << " " << word;
            EXPECT_EQ(pruned.reason, all.reason) << c.table << " " << word;
            ++compared;
            found += all.reason == SpellingReason::HighestClass ? 1 : 0;
        }
        EXPECT_GT(compared, 1000) << c.table;
        EXPECT_GT(found, 1000) << c.table << ": most of the lexicon's words come back";
    }
}
