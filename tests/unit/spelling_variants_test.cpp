// Dictionary-guided spelling: the candidates in their order, the default spelling, and the bounds.
#include "engine/conversion_trace.h"
#include "engine/spelling_variants.h"
#include "engine_support.h"
#include "platform/heap.h"
#include "test_support.h"

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A speller that accepts the words it was given and remembers every candidate it was asked about.
class WordList : public Dictionary {
public:
    explicit WordList(std::vector<std::string> accepted = {}) {
        for (const std::string& word : accepted)
            accepted_.insert(cp1251(word));
    }
    bool inForce() override { return inForce_; }
    bool accepts(const unsigned char* word, int32_t length) override {
        const std::string candidate(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        asked.push_back(utf8(candidate));
        return accepted_.count(candidate) != 0;
    }
    std::vector<std::string> asked;
    bool inForce_ = true;

private:
    std::set<std::string> accepted_;
};

// A dictionary that knows how common its words are: each accepted word with its frequency class.
class RankedList : public Dictionary {
public:
    explicit RankedList(std::map<std::string, int32_t> classes, bool ranks = true, bool fixed = false)
        : ranks_(ranks), fixed_(fixed) {
        for (const auto& [word, frequency] : classes)
            classes_[cp1251(word)] = frequency;
    }
    bool inForce() override { return true; }
    bool ranksSpellings() override { return ranks_; }
    bool answersAreFixed() override { return fixed_; }
    bool accepts(const unsigned char* word, int32_t length) override {
        last_.assign(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        asked.push_back(utf8(last_));
        return classes_.count(last_) != 0;
    }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override {
        const std::string candidate(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        EXPECT_EQ(candidate, last_) << "asked right after it was accepted";
        return classes_.at(candidate);
    }
    std::vector<std::string> asked;

private:
    std::map<std::string, int32_t> classes_;
    std::string last_;
    bool ranks_;
    bool fixed_;
};

// Installs the speller for the scope of a test.
struct Installed {
    explicit Installed(Dictionary& dictionary) { installDictionary(&dictionary); }
    ~Installed() { installDictionary(nullptr); }
};

std::string latin(ConversionTable& table, const std::string& word) {
    return *convertWord(table, LatToCyr, cp1251(word));
}

std::unique_ptr<ConversionTable> shTable() {
    return commonTable({{"ш", "sh"}, {"с", "s"}, {"х", "h"}, {"а", "a"}, {"т", "t"}, {"щ", "sht"}});
}

} // namespace

TEST(SpellingVariants, CandidatesComeDepthFirstWithTheDeepestLevelFastest) {
    auto table = shTable();
    struct Case {
        const char* word;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"sha", {"ша", "сха"}}, {"shsh", {"шш", "шсх", "схш", "схсх"}}, {"sht", {"щ", "шт", "схт"}},
        {"Sha", {"ша", "сха"}}, // asked in the case the rules write, before re-casing
        {"xyz", {"xyz"}},       // no rule: one path, the word itself
    };
    for (const Case& c : cases) {
        WordList speller;
        Installed installed(speller);
        const std::string out = latin(*table, c.word);
        EXPECT_EQ(speller.asked, c.asked) << c.word;
        installDictionary(nullptr);
        EXPECT_EQ(out, latin(*table, c.word)) << "rejecting every candidate writes the default spelling";
    }
}

TEST(SpellingVariants, FirstAcceptedSpellingIsWrittenAndRecased) {
    auto table = shTable();
    WordList speller({"сха", "шт"});
    Installed installed(speller);
    EXPECT_EQ(utf8(latin(*table, "Sha")), "Сха");
    EXPECT_EQ(utf8(latin(*table, "SHT")), "ШТ");
    speller.asked.clear();
    EXPECT_EQ(utf8(latin(*table, "sh")), "ш");
    // Accepted at once: no other candidate is asked.
    WordList everything({"ш"});
    installDictionary(&everything);
    latin(*table, "sh");
    EXPECT_EQ(everything.asked, std::vector<std::string>{"ш"});
}

TEST(SpellingVariants, RankingWritesTheFirstAcceptedSpellingOfTheHighestClass) {
    auto table = shTable(); // "sht" has the candidates щ, шт, схт in this order
    struct Case {
        const char* what;
        std::map<std::string, int32_t> classes;
        bool ranks;
        const char* written;
        std::vector<std::string> asked;
    };
    const std::vector<std::string> all = {"щ", "шт", "схт"};
    const Case cases[] = {
        {"a later one of a higher class", {{"щ", 5}, {"шт", 9}}, true, "шт", all},
        {"a tie goes to the earlier", {{"щ", 9}, {"шт", 9}, {"схт", 3}}, true, "щ", all},
        {"class 0 is still a word", {{"схт", 0}}, true, "схт", all},
        {"none accepted: the default", {}, true, "щ", all},
        {"the highest class ends the walk",
         {{"шт", kHighestFrequencyClass}, {"схт", 1}},
         true,
         "шт",
         {"щ", "шт"}},
        {"without ranking the first accepted", {{"шт", 1}, {"схт", 9}}, false, "шт", {"щ", "шт"}},
    };
    for (const Case& c : cases) {
        RankedList dictionary(c.classes, c.ranks);
        Installed installed(dictionary);
        EXPECT_EQ(utf8(latin(*table, "sht")), c.written) << c.what;
        EXPECT_EQ(dictionary.asked, c.asked) << c.what;
    }
    // Re-cased as the source word, like any chosen spelling.
    RankedList dictionary({{"сх", 2}, {"ш", 1}});
    Installed installed(dictionary);
    EXPECT_EQ(utf8(latin(*table, "Sh")), "Сх");
}

TEST(SpellingVariants, ASpellingTheTableWritesOtherwisePaysItsCostAgainstItsClass) {
    // й is written y; i, the spelling of и, may stand for it too.
    auto table = commonTable({{"к", "k"}, {"о", "o"}, {"и", "i"}, {"й", "y"}, {"т", "t"}});
    table->addLatToCyrRule("i", cp1251("й").c_str(), 0);
    table->sortRules();
    struct Case {
        int32_t cost;
        std::map<std::string, int32_t> classes;
        const char* word;
        const char* written;
    };
    const std::map<std::string, int32_t> close = {{"които", 89}, {"който", 103}}; // 14 classes apart
    const Case cases[] = {
        {0, close, "koito", "който"},
        {16, close, "koito", "които"},
        {16, close, "Koito", "Които"}, // letters compared without case
        {16, close, "koyto", "който"}, // written as the table writes it
        {16, {{"които", 80}, {"който", 103}}, "koito", "който"},
        {16, {{"който", 0}}, "koito", "който"}, // still a word, though it scores below class 0
    };
    for (const Case& c : cases) {
        table->unusualSpellingCost = c.cost;
        RankedList dictionary(c.classes);
        Installed installed(dictionary);
        EXPECT_EQ(utf8(latin(*table, c.word)), c.written) << c.word << " at cost " << c.cost;
    }
}

// The choice against its definition, on random tables: ask every candidate, then take the first accepted
// one of the highest class (ranked) or the first accepted one (not ranked), else the default spelling.
TEST(SpellingVariants, ChoiceFollowsItsDefinitionOnRandomTablesWithAndWithoutRanking) {
    std::mt19937 random(2612);
    const std::string letters = "abhstyz";
    const std::string targets = cp1251("абвийшщъья");
    for (int round = 0; round < 150; ++round) {
        ConversionTable table;
        const int rules = 1 + static_cast<int>(random() % 14);
        for (int r = 0; r < rules; ++r) {
            std::string key(1 + random() % 3, 'a');
            for (char& c : key)
                c = letters[random() % letters.size()];
            std::string target(1 + random() % 2, 'a');
            for (char& c : target)
                c = targets[random() % targets.size()];
            table.addLatToCyrRule(key.c_str(), target.c_str(), static_cast<int32_t>(random() % 2));
        }
        table.sortRules();
        for (int w = 0; w < 10; ++w) {
            std::string word(1 + random() % 7, 'a');
            for (char& c : word)
                c = letters[random() % letters.size()];
            WordList everyCandidate;
            {
                Installed installed(everyCandidate);
                convertWord(table, LatToCyr, word);
            }
            const std::vector<std::string>& candidates = everyCandidate.asked;
            ASSERT_LT(candidates.size(), static_cast<size_t>(kMaxCandidateChecks));
            std::map<std::string, int32_t> classes; // a third of the candidates, classes 0 to 3: many ties
            for (const std::string& candidate : candidates)
                if (random() % 3 == 0)
                    classes.emplace(candidate, static_cast<int32_t>(random() % 4));
            std::string ranked = candidates.front();
            std::string first;
            int32_t best = -1;
            for (const std::string& candidate : candidates) {
                const auto found = classes.find(candidate);
                if (found == classes.end())
                    continue;
                if (first.empty())
                    first = candidate;
                if (found->second > best) {
                    best = found->second;
                    ranked = candidate;
                }
            }
            for (bool ranks : {true, false}) {
                RankedList dictionary(classes, ranks);
                Installed installed(dictionary);
                // A lower-case word is written as the rules wrote it.
                EXPECT_EQ(utf8(*convertWord(table, LatToCyr, word)), ranks           ? ranked
                                                                     : first.empty() ? ranked
                                                                                     : first)
                    << "round " << round << " word " << word << (ranks ? " ranked" : " first accepted");
            }
        }
    }
}

TEST(SpellingVariants, AWordMetAgainInATextIsAskedAboutAgainOnlyWhenTheAnswersMayChange) {
    auto table = shTable();
    const std::string text = "sha sht, Sha sha SHT sha sht\nshasht sha";
    const std::map<std::string, int32_t> classes = {{"сха", 3}, {"ша", 1}, {"шт", 2}};
    struct Case {
        bool fixed;
        std::vector<std::string> firstTimes; // the words whose candidates are asked about, in order
    };
    const Case cases[] = {
        {false, {"sha", "sht", "Sha", "sha", "SHT", "sha", "sht", "shasht", "sha"}},
        {true, {"sha", "sht", "Sha", "SHT", "shasht"}}, // the same bytes again: the spelling chosen before
    };
    for (const Case& c : cases) {
        RankedList dictionary(classes, true, c.fixed);
        Installed installed(dictionary);
        const auto converted = convertText(*table, LatToCyr, cp1251(text));
        ASSERT_TRUE(converted);
        EXPECT_EQ(utf8(*converted), "сха шт, Сха сха ШТ сха шт\nшащ сха") << c.fixed;
        // What a word-by-word conversion asks, word after word.
        RankedList single(classes, true, c.fixed);
        installDictionary(&single);
        for (const std::string& word : c.firstTimes)
            convertWord(*table, LatToCyr, word);
        installDictionary(&dictionary);
        EXPECT_EQ(dictionary.asked, single.asked) << c.fixed;
    }
}

TEST(SpellingVariants, DictionaryNotInForceLeavesThePlainScan) {
    auto table = shTable();
    WordList speller({"сх"});
    speller.inForce_ = false;
    Installed installed(speller);
    EXPECT_EQ(utf8(latin(*table, "sh")), "ш");
    EXPECT_TRUE(speller.asked.empty());
}

TEST(SpellingVariants, AtTheWordStartOnlyRulesAfterTheLastWordStartRuleAreAlternatives) {
    // "yuaa" sorts before "^yu" (longer first), so it is no alternative to the word-start match.
    auto table =
        commonTable({{"ююю", "yuaa"}, {"^ю", "^yu"}, {"ю", "yu"}, {"а", "a"}, {"й", "y"}, {"у", "u"}});
    WordList speller;
    Installed installed(speller);
    latin(*table, "yuaa");
    EXPECT_EQ(speller.asked, (std::vector<std::string>{"юаа", "юаа", "йуаа"}));
    // A word-start rule that covers nothing is followed by the rules without a word-start key; the rules
    // after it in the list are alternatives to it at the start.
    auto prefix = commonTable({{"x", "^#"}, {"б", "b"}, {"бб", "bb"}});
    WordList other;
    installDictionary(&other);
    latin(*prefix, "bb");
    EXPECT_EQ(other.asked, (std::vector<std::string>{"xбб", "xбб", "бб", "бб"}));
}

TEST(SpellingVariants, DefaultSpellingEqualsThePlainScanOnRandomTablesAndWords) {
    std::mt19937 random(1812);
    const std::string letters = "abhstyzAS";
    const std::string keyBytes = letters + "^#$";
    const std::string targets = cp1251("абвийшщъьяА") + "^#$";
    for (int round = 0; round < 200; ++round) {
        ConversionTable table;
        const int rules = 1 + static_cast<int>(random() % 12);
        for (int r = 0; r < rules; ++r) {
            std::string key(1 + random() % 3, 'a');
            for (char& c : key)
                c = keyBytes[random() % keyBytes.size()];
            std::string target(1 + random() % 3, 'a');
            for (char& c : target)
                c = targets[random() % targets.size()];
            table.addLatToCyrRule(key.c_str(), target.c_str(), static_cast<int32_t>(random() % 2));
        }
        table.sortRules();
        for (int w = 0; w < 20; ++w) {
            std::string word(1 + random() % 8, 'a');
            for (char& c : word)
                c = letters[random() % letters.size()];
            const auto plain = convertWord(table, LatToCyr, word);
            WordList speller;
            Installed installed(speller);
            const auto chosen = convertWord(table, LatToCyr, word);
            ASSERT_EQ(chosen, plain) << "round " << round << " word " << word;
            ASSERT_FALSE(speller.asked.empty());
            // The first candidate asked is the default spelling, before re-casing.
            TextBuffer buffer;
            buffer.open(16);
            table.appendDefaultSpelling(reinterpret_cast<const unsigned char*>(word.c_str()),
                                        static_cast<int32_t>(word.size()), buffer);
            ASSERT_EQ(speller.asked.front(),
                      utf8(std::string(reinterpret_cast<char*>(buffer.data), buffer.length)));
            buffer.finish();
            freeBlock(buffer.handle);
        }
    }
}

TEST(SpellingVariants, WordsWithTooManySpellingsGetTheDefaultWithinTheBounds) {
    auto table = shTable();
    installDictionary(nullptr);
    struct Case {
        int pairs;
        bool nodeLimit;
    };
    // 14 pairs: 2^14 paths in a tree below the node limit, so the check limit ends the search;
    // 30 pairs: 2^30 paths, so the node limit ends the build before anything is asked.
    for (const Case c : {Case{14, false}, Case{30, true}}) {
        std::string word;
        for (int i = 0; i < c.pairs; ++i)
            word += "sh";
        const std::string expected = latin(*table, word);
        WordList speller;
        Installed installed(speller);
        EXPECT_EQ(latin(*table, word), expected) << c.pairs;
        EXPECT_TRUE(wordContext.stopped);
        if (c.nodeLimit) {
            EXPECT_TRUE(speller.asked.empty());
            EXPECT_EQ(wordContext.nodes, kMaxVariantNodes);
        } else {
            EXPECT_EQ(speller.asked.size(), static_cast<size_t>(kMaxCandidateChecks));
            EXPECT_LT(wordContext.nodes, kMaxVariantNodes);
        }
    }
}

TEST(SpellingVariants, MemoryThatCannotBeHadFallsBackToTheDefaultAndLeaksNothing) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    auto table = shTable();
    const std::string word = "shtasha"; // candidates щаша (the default), щасха, шташа, штасха, ...
    const std::string expected = latin(*table, word);
    WordList speller({"щасха"});                      // an alternative, not the default
    RankedList ranked({{"щасха", 1}, {"штасха", 2}}); // the best comes after another accepted one
    struct Case {
        Dictionary& dictionary;
        const char* chosen;
        std::set<std::string> possible; // when memory runs out on the way
    };
    const Case cases[] = {{speller, "щасха", {"щасха"}}, {ranked, "штасха", {"штасха", "щасха"}}};
    for (const Case& c : cases) {
        Installed installed(c.dictionary);
        const std::string accepted = latin(*table, word);
        EXPECT_EQ(utf8(accepted), c.chosen);
        const size_t before = allocationsInUse();
        bool sawDefault = false;
        for (int skip = 0; skip < 120; ++skip) {
            failAllocations(Allocations::Heap, skip);
            const std::string out = latin(*table, word);
            stopFailingAllocations();
            EXPECT_TRUE(c.possible.count(utf8(out)) || out == expected) << skip << ": " << utf8(out);
            sawDefault |= out == expected;
            EXPECT_EQ(allocationsInUse(), before) << skip;
        }
        EXPECT_TRUE(sawDefault) << c.chosen;
    }
}

namespace {

// Every node below `node`: its children (the following node and that one's alternatives) and theirs.
void collectBelow(const MatchNode* node, std::set<const MatchNode*>& below) {
    for (const MatchNode* child = node->following; child; child = child->alternative) {
        below.insert(child);
        collectBelow(child, below);
    }
}

std::set<const MatchNode*> released;
std::map<const MatchNode*, std::set<const MatchNode*>> belowOf;
bool releasedInPostOrder = true;

void recordRelease(MatchNode* node) {
    for (const MatchNode* child : belowOf[node])
        releasedInPostOrder &= released.count(child) == 1;
    released.insert(node);
    node->alternative = nullptr; // the walk must have read it already
    releaseNode(node);
}

} // namespace

TEST(VariantTree, DestroyReleasesEveryNodeOnceAfterTheNodesBelowIt) {
    auto table = shTable();
    const std::string word = "shsht";
    WordList speller;
    for (bool withoutMemory : {false, true}) {
        if (withoutMemory && !faultInjectionSupported())
            continue;
        wordContext = WordContext{table.get(),
                                  reinterpret_cast<const unsigned char*>(word.c_str()),
                                  static_cast<int32_t>(word.size()),
                                  &speller,
                                  0,
                                  0,
                                  false,
                                  false,
                                  nullptr,
                                  -1,
                                  nullptr,
                                  0,
                                  false,
                                  false,
                                  -1,
                                  false,
                                  nullptr};
        VariantTree tree;
        ASSERT_TRUE(tree.build(nextAlternative, firstMatchAfter, [] { return wordContext.stopped; }));
        released.clear();
        belowOf.clear();
        releasedInPostOrder = true;
        std::set<const MatchNode*> all{tree.root};
        collectBelow(tree.root, all);
        for (const MatchNode* node = tree.root->alternative; node; node = node->alternative) {
            all.insert(node);
            collectBelow(node, all);
        }
        for (const MatchNode* node : all)
            collectBelow(node, belowOf[node]);
        ASSERT_GT(all.size(), 5u);

        FaultInjectionGuard guard;
        if (withoutMemory)
            failAllocations(Allocations::Heap, 0); // no path array: the walk that needs no memory
        tree.destroy(recordRelease);
        EXPECT_EQ(released, all);
        if (!withoutMemory) {
            EXPECT_TRUE(releasedInPostOrder);
        }
        EXPECT_EQ(tree.root, nullptr);
    }
}

namespace {

// Keeps the spelling choices a conversion tells, each as "reason class" with "default" added for the
// default spelling, and the spellings it names one after the other, a space between.
class ChoiceList : public ConversionTrace {
public:
    void spellingChosen(const unsigned char* spelling, int32_t length,
                        const SpellingChoice& choice) override {
        static const char* const reasons[] = {"first accepted", "highest class", "none accepted",
                                              "check bound",    "memory",        "remembered"};
        choices.push_back(std::string(reasons[static_cast<int>(choice.reason)]) + " " +
                          std::to_string(choice.frequencyClass) + (choice.isDefault ? " default" : ""));
        spellings += (spellings.empty() ? "" : " ") +
                     std::string(reinterpret_cast<const char*>(spelling), static_cast<size_t>(length));
    }
    std::vector<std::string> choices;
    std::string spellings;
};

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

TEST(SpellingVariants, TheTraceIsToldWhichSpellingWasWrittenAndWhy) {
    auto table = shTable(); // "sht": щ, шт, схт
    // 2^14 candidates, more than the check bound: the default, then the last "sh" as "сх", ...
    const std::string sh14 = repeated("sh", 14);
    const std::string secondOfSh14 = repeated("ш", 13) + "сх";
    WordList rejecting;
    WordList accepting({"шт"});
    RankedList ranked({{"щ", 1}, {"шт", 3}, {"схт", 2}});
    RankedList rankedSecond({{secondOfSh14, 1}});
    RankedList fixed({{"шт", 3}}, true, true);
    struct Case {
        const char* what;
        Dictionary& dictionary;
        std::string text;
        std::vector<std::string> choices;
        std::string written;
    };
    const Case cases[] = {
        {"first accepted", accepting, "sht", {"first accepted -1"}, "шт"},
        {"ranked", ranked, "sht", {"highest class 3"}, "шт"},
        {"none accepted", rejecting, "sht", {"none accepted -1 default"}, "щ"},
        {"bound, none accepted", rejecting, sh14, {"check bound -1 default"}, repeated("ш", 14)},
        // The best accepted before the bound is written, not the default.
        {"bound, one accepted before it", rankedSecond, sh14, {"check bound 1"}, secondOfSh14},
        {"met again", fixed, "sht sht", {"highest class 3", "remembered -1"}, "шт шт"},
    };
    for (const Case& c : cases) {
        ChoiceList trace;
        InstalledDictionary dictionary(&c.dictionary);
        InstalledConversionTrace traced(&trace);
        const auto out = convertText(*table, LatToCyr, cp1251(c.text));
        ASSERT_TRUE(out.has_value()) << c.what;
        EXPECT_EQ(trace.choices, c.choices) << c.what;
        EXPECT_EQ(utf8(*out), c.written) << c.what;
        EXPECT_EQ(trace.spellings, *out) << c.what << ": the trace names what was written";
    }
    if (!faultInjectionSupported())
        return;
    FaultInjectionGuard guard;
    ChoiceList trace;
    InstalledDictionary dictionary(&ranked);
    InstalledConversionTrace traced(&trace);
    failAllocations(Allocations::Heap, 0); // the tree's first node
    const auto out = convertWord(*table, LatToCyr, cp1251("sht"));
    stopFailingAllocations();
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(trace.choices, std::vector<std::string>{"memory -1 default"});
    EXPECT_EQ(utf8(*out), "щ");
}

// A table that cases mixed-case words by pieces cases the chosen spelling by the rules of its own path,
// and the dictionary is still asked in the case the rules write.
TEST(SpellingVariants, AChosenSpellingIsCasedByThePiecesOfItsPath) {
    struct Case {
        bool byPieces;
        std::vector<std::string> accepted;
        const char* word;
        const char* expected;
    };
    const Case cases[] = {
        {true, {"шат"}, "ShAT", "ШАТ"},   // the first path: "Sh", then lone capitals before capitals
        {true, {"схат"}, "ShAT", "СхАТ"}, // another path: each rule its letter
        {true, {}, "ShAT", "ШАТ"},        // none accepted: the default spelling
        {true, {"щ"}, "SHt", "Щ"},        // "SHt" follows its letters in proportion
        {false, {"шат"}, "ShAT", "ШаТ"},  // in proportion: а follows h
    };
    auto table = shTable();
    for (const Case& c : cases) {
        table->casesPieces = c.byPieces;
        WordList speller(c.accepted);
        Installed installed(speller);
        EXPECT_EQ(utf8(latin(*table, c.word)), c.expected) << c.word << " " << c.byPieces;
        for (const std::string& asked : speller.asked) {
            std::string small = cp1251(asked);
            for (char& letter : small)
                letter = static_cast<char>(lowerChar(static_cast<unsigned char>(letter)));
            EXPECT_EQ(utf8(small), asked) << "asked in the case the rules write";
        }
    }
}
