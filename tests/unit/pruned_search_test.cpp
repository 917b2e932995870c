// The search pruned by a prefix filter against the search of the whole tree: the same choice, less work.
#include "engine/conversion_trace.h"
#include "engine/spelling_variants.h"
#include "engine_support.h"
#include "platform/heap.h"
#include "test_support.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A ranked word list (code page 1251, compared folded as a lexicon compares) that gives the search the
// beginnings of its words in a filter of `groups` groups, or none when `withFilter` is false. One group
// lets most beginnings through, which shows that what the filter lets by changes nothing.
class PrefixedList : public Dictionary {
public:
    PrefixedList(const std::map<std::string, int32_t>& classes, const std::set<std::string>& capitalised,
                 uint32_t groups)
        : groups_(8 * groups, 0) {
        for (const auto& [word, frequency] : classes)
            classes_[folded(word)] = frequency;
        for (const std::string& word : capitalised)
            capitalised_.insert(folded(word));
        filter_ = PrefixFilter{groups_.data(), groups - 1, allCyrillicClasses.lower};
        for (const auto& [word, frequency] : classes_) {
            uint32_t state = kPrefixStart;
            for (const char c : word) {
                state = crc32Step(state, static_cast<unsigned char>(c));
                const uint32_t m = mixedPrefixHash(~state);
                unsigned char* group = groups_.data() + 8 * (m >> 12 & (groups - 1));
                for (const uint32_t bit : {m & 63, m >> 6 & 63})
                    group[bit >> 3] = static_cast<unsigned char>(group[bit >> 3] | 1 << (bit & 7));
            }
        }
    }
    bool inForce() override { return true; }
    bool ranksSpellings() override { return true; }
    bool accepts(const unsigned char* word, int32_t length) override {
        ++asked;
        candidates.push_back(text(word, length));
        return !holdsBothScripts(word, length) && classes_.count(folded(text(word, length))) != 0;
    }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override {
        return classes_.at(folded(text(word, length)));
    }
    bool holdsCapitalised(const unsigned char* word, int32_t length) override {
        return capitalised_.count(folded(text(word, length))) != 0;
    }
    const PrefixFilter* prefixFilter() override { return withFilter ? &filter_ : nullptr; }

    // Lets every beginning through.
    void fillFilter() { std::fill(groups_.begin(), groups_.end(), 0xFF); }

    bool withFilter = true;
    int32_t asked = 0;
    std::vector<std::string> candidates; // asked about, in order

private:
    static std::string text(const unsigned char* word, int32_t length) {
        return std::string(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
    }
    static std::string folded(std::string word) {
        for (char& c : word)
            c = static_cast<char>(lowerChar(allCyrillicClasses, static_cast<unsigned char>(c)));
        return word;
    }
    std::map<std::string, int32_t> classes_;
    std::set<std::string> capitalised_;
    std::vector<unsigned char> groups_;
    PrefixFilter filter_{};
};

// Keeps the reason of the last choice.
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

Choice chosen(ConversionTable& table, PrefixedList& dictionary, bool withFilter, const std::string& word) {
    dictionary.withFilter = withFilter;
    LastChoice trace;
    InstalledDictionary installed(&dictionary);
    InstalledConversionTrace traced(&trace);
    const auto out = convertWord(table, LatToCyr, word);
    EXPECT_TRUE(out.has_value()) << word;
    return Choice{out.value_or(""), trace.reason};
}

bool bounded(SpellingReason reason) {
    return reason == SpellingReason::CheckBound || reason == SpellingReason::Memory;
}

} // namespace

// Random tables with word-start keys (some that cover nothing), look-behind and end keys, mixed-case words
// cased by pieces or in proportion; lexicons of some of each word's candidates, in classes with many ties
// and with names; filters that let almost nothing or almost everything through.
TEST(PrunedSearch, ChoosesWhatTheWholeTreeChoosesOnRandomTablesAndWords) {
    std::mt19937 random(2022);
    const std::string letters = "abhstyzASH";
    const std::string keyBytes = letters + "^#$";
    const std::string targets = cp1251("абвийшщъьяАШ");
    int compared = 0;
    int accepted = 0;
    for (int round = 0; round < 200; ++round) {
        ConversionTable table;
        table.casesPieces = random() % 2 == 0;
        const int rules = 1 + static_cast<int>(random() % 14);
        for (int r = 0; r < rules; ++r) {
            std::string key(1 + random() % 3, 'a');
            for (char& c : key)
                c = keyBytes[random() % keyBytes.size()];
            if (random() % 4 == 0) // a word-start key, whose alternatives at the start differ
                key = "^" + key;
            std::string target(1 + random() % 2, 'a');
            for (char& c : target)
                c = targets[random() % targets.size()];
            table.addLatToCyrRule(key.c_str(), target.c_str(), static_cast<int32_t>(random() % 2));
        }
        table.sortRules();
        std::vector<std::string> words;
        std::map<std::string, int32_t> classes;
        std::set<std::string> capitalised;
        for (int w = 0; w < 12; ++w) {
            std::string word(1 + random() % 9, 'a');
            for (char& c : word)
                c = letters[random() % letters.size()];
            words.push_back(word);
            // Some of its candidates are words: a search that accepts none asks every one.
            std::vector<std::string> asked;
            class Asked : public Dictionary {
            public:
                explicit Asked(std::vector<std::string>& out) : out_(out) {}
                bool inForce() override { return true; }
                bool accepts(const unsigned char* word, int32_t length) override {
                    out_.emplace_back(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
                    return false;
                }

            private:
                std::vector<std::string>& out_;
            } asking(asked);
            {
                InstalledDictionary installed(&asking);
                convertWord(table, LatToCyr, word);
            }
            for (const std::string& candidate : asked)
                if (random() % 4 == 0) {
                    classes.emplace(candidate, static_cast<int32_t>(random() % 4));
                    if (random() % 3 == 0)
                        capitalised.insert(candidate);
                }
        }
        // 0 groups stands for a filter that lets everything through: the same candidates in the same order.
        for (const uint32_t groups : {0u, 1u, 4096u}) {
            PrefixedList dictionary(classes, capitalised, groups ? groups : 1);
            if (groups == 0)
                dictionary.fillFilter();
            for (const std::string& word : words) {
                const Choice whole = chosen(table, dictionary, false, word);
                if (bounded(whole.reason))
                    continue;
                const std::vector<std::string> askedWhole = dictionary.candidates;
                dictionary.candidates.clear();
                const Choice pruned = chosen(table, dictionary, true, word);
                EXPECT_EQ(utf8(pruned.written), utf8(whole.written))
                    << "round " << round << " word " << word << " groups " << groups;
                EXPECT_EQ(pruned.reason, whole.reason) << "round " << round << " word " << word;
                if (groups == 0)
                    EXPECT_EQ(dictionary.candidates, askedWhole) << "round " << round << " word " << word;
                else
                    EXPECT_LE(dictionary.candidates.size(), askedWhole.size()) << word;
                dictionary.candidates.clear();
                ++compared;
                accepted += whole.reason == SpellingReason::HighestClass ? 1 : 0;
            }
        }
    }
    // The draw holds words enough of both kinds for the comparison to mean something.
    EXPECT_GT(accepted, compared / 10);
    EXPECT_GT(compared - accepted, compared / 10);
}

// A word whose tree is past the bounds: the whole search gives up and writes the default, while the
// pruned one follows only the path the word lies on and finds it, asking one candidate.
TEST(PrunedSearch, AWordPastTheWholeTreesBoundsIsFoundAlongItsPrefixes) {
    auto table = commonTable({{"ш", "sh"}, {"с", "s"}, {"х", "h"}, {"а", "a"}});
    std::string word;
    std::string spelled;
    for (int i = 0; i < 30; ++i) {
        word += "sha";
        spelled += cp1251(i % 2 ? "ша" : "сха");
    }
    PrefixedList dictionary({{spelled, 1}}, {}, 1u << 12);
    const Choice whole = chosen(*table, dictionary, false, word);
    EXPECT_TRUE(bounded(whole.reason));
    EXPECT_NE(whole.written, spelled);
    dictionary.asked = 0;
    const Choice pruned = chosen(*table, dictionary, true, word);
    EXPECT_EQ(utf8(pruned.written), utf8(spelled));
    EXPECT_EQ(pruned.reason, SpellingReason::HighestClass);
    EXPECT_EQ(dictionary.asked, 1);
    EXPECT_LT(wordContext.checks, 10);
}

// A filter that lets everything through leaves the pruned search the whole tree's work: the same bounds
// end it, and it writes the default or the best found before them.
TEST(PrunedSearch, AFilterThatLetsEverythingThroughIsBoundedAsTheWholeTreeIs) {
    auto table = commonTable({{"ш", "sh"}, {"с", "s"}, {"х", "h"}});
    std::vector<unsigned char> everything(8, 0xFF);
    class Everything : public Dictionary {
    public:
        explicit Everything(const PrefixFilter& filter) : filter_(filter) {}
        bool inForce() override { return true; }
        bool accepts(const unsigned char*, int32_t) override {
            ++asked;
            return false;
        }
        const PrefixFilter* prefixFilter() override { return &filter_; }
        int32_t asked = 0;

    private:
        PrefixFilter filter_;
    } dictionary(PrefixFilter{everything.data(), 0, allCyrillicClasses.lower});
    for (const int pairs : {14, 30, 200}) {
        const std::string word = [&] {
            std::string out;
            for (int i = 0; i < pairs; ++i)
                out += "sh";
            return out;
        }();
        installDictionary(nullptr);
        const auto expected = convertWord(*table, LatToCyr, word);
        dictionary.asked = 0;
        InstalledDictionary installed(&dictionary);
        EXPECT_EQ(convertWord(*table, LatToCyr, word), expected) << pairs;
        EXPECT_TRUE(wordContext.stopped) << pairs;
        EXPECT_LE(dictionary.asked, kMaxCandidateChecks) << pairs;
        EXPECT_LE(wordContext.nodes, kMaxVariantNodes) << pairs;
    }
}

// Memory that cannot be had on the way, for a word long enough that the search's own arrays leave the
// stack: the default or the word, and nothing kept.
TEST(PrunedSearch, MemoryThatCannotBeHadFallsBackToTheDefaultAndLeaksNothing) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    auto table = commonTable({{"ш", "sh"}, {"с", "s"}, {"х", "h"}, {"а", "a"}});
    std::string word;
    std::string spelled;
    for (int i = 0; i < 40; ++i) {
        word += "sha";
        spelled += cp1251(i % 3 ? "ша" : "сха");
    }
    installDictionary(nullptr);
    const std::string expected = *convertWord(*table, LatToCyr, word);
    PrefixedList dictionary({{spelled, 1}}, {}, 1u << 12);
    EXPECT_EQ(chosen(*table, dictionary, true, word).written, spelled);
    InstalledDictionary installed(&dictionary);
    const size_t before = allocationsInUse();
    bool sawDefault = false;
    bool sawWord = false;
    for (int skip = 0; skip < 40; ++skip) {
        failAllocations(Allocations::Heap, skip);
        const auto out = convertWord(*table, LatToCyr, word);
        stopFailingAllocations();
        if (!out)
            continue; // the buffer for the word itself could not be had
        EXPECT_TRUE(*out == expected || *out == spelled) << skip;
        sawDefault |= *out == expected;
        sawWord |= *out == spelled;
        EXPECT_EQ(allocationsInUse(), before) << skip;
    }
    EXPECT_TRUE(sawDefault);
    EXPECT_TRUE(sawWord);
}
