// Tables that read every Cyrillic letter of the code page: words, case, keys and passages with the letters
// beyond А-я and with an apostrophe inside a word.
#include "engine/spelling_variants.h"
#include "engine/test_access.h"
#include "engine_support.h"
#include "test_support.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Rules written in UTF-8 into the lists named, then the table takes every Cyrillic letter and is sorted.
struct DirectedRule {
    const char* cyrillic;
    const char* latin;
    bool toLatin;
    bool toCyrillic;
};

std::unique_ptr<ConversionTable> allLettersTable(const std::vector<DirectedRule>& rules, char bounding = 0) {
    auto table = std::make_unique<ConversionTable>();
    table->useClasses(allCyrillicClasses);
    for (const DirectedRule& rule : rules) {
        const std::string cyrillic = cp1251(rule.cyrillic);
        const std::string latin = cp1251(rule.latin);
        if (rule.toLatin)
            table->addCyrToLatRule(cyrillic.c_str(), latin.c_str(), 0);
        if (rule.toCyrillic)
            table->addLatToCyrRule(latin.c_str(), cyrillic.c_str(), 0);
    }
    table->boundingChar = static_cast<unsigned char>(bounding);
    table->sortRules();
    return table;
}

// The text converted, after checking that the plain scan gives the same bytes as the indexed one.
std::string converted(ConversionTable& table, Direction direction, const char* text) {
    const auto indexed = convertText(table, direction, cp1251(text));
    ConversionTableTestAccess::dropIndexes(table);
    const auto plain = convertText(table, direction, cp1251(text));
    table.sortRules();
    EXPECT_EQ(indexed, plain) << text;
    return indexed ? utf8(*indexed) : "(failed)";
}

struct Case {
    const char* text;
    const char* expected;
};

// A little of the Ukrainian national system: word-start forms, and the apostrophe and soft sign dropped.
std::unique_ptr<ConversionTable> ukrainianSample() {
    return allLettersTable({{"а", "a", true, true},
                            {"в", "v", true, true},
                            {"е", "e", true, true},
                            {"и", "y", true, true},
                            {"і", "i", true, true},
                            {"ї", "i", true, false},
                            {"^ї", "^yi", true, true},
                            {"є", "ie", true, true},
                            {"^є", "^ye", true, true},
                            {"к", "k", true, true},
                            {"о", "o", true, true},
                            {"р", "r", true, true},
                            {"п", "p", true, true},
                            {"ь", "^", true, false},
                            {"'", "^", true, false},
                            {"’", "^", true, false},
                            {"ґ", "g", true, true},
                            {"л", "l", true, true}},
                           '~');
}

} // namespace

TEST(CyrillicLetters, WordsHoldTheOtherLettersAndTakeBackTheirCase) {
    auto table = ukrainianSample();
    const Case cases[] = {
        {"Київ", "Kyiv"},  {"КИЇВ", "KYIV"},
        {"київ", "kyiv"},  {"кИЇВ", "kYIV"},
        {"Їв", "Yiv"},     {"ЇВ", "YIV"},
        {"Єва", "Yeva"},   {"ЄВА", "YEVA"},
        {"вєк", "viek"},   {"ВЄК", "VIEK"},
        {"Ґава", "Gava"},  {"Львів", "Lviv"},
        {"ЛЬВІВ", "LVIV"}, {"Київ, Львів.", "Kyiv, Lviv."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(*table, CyrToLat, c.text), c.expected) << c.text;
}

TEST(CyrillicLetters, AnApostropheBetweenTwoLettersBelongsToTheWord) {
    auto table = ukrainianSample();
    const Case cases[] = {
        {"Короп'є", "Koropie"}, // inside: no word-start form for є, and the rule drops the apostrophe
        {"Короп’є", "Koropie"}, // the typographic apostrophe alike
        {"КОРОП'Є", "KOROPIE"}, // and the case of the letter before it for the byte it stands for
        {"'Київ'", "'Kyiv'"},   // quotes around a word are no part of it
        {"Київ' і", "Kyiv' i"}, // nor one after its last letter
        {"п''є", "p''ye"},      // two apostrophes end the word: є starts one of its own
        {"'", "'"},
        {"є'", "ye'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(*table, CyrToLat, c.text), c.expected) << c.text;
}

TEST(CyrillicLetters, PatternKeysAndWordEndKeysSeeTheOtherLetters) {
    // ґ before a vowel is gh; ї at the end j, after a vowel ji.
    auto table = allLettersTable({{"а", "a", true, true},
                                  {"ґ", "g", true, true},
                                  {"ґ$", "gh$", true, true},
                                  {"ї", "i", true, true},
                                  {"ї^", "j^", true, true},
                                  {"$ї", "$ji", true, true}});
    const Case cases[] = {{"ґа", "gha"},   {"ґї", "ghj"}, {"ґґ", "gg"},    {"Ґ", "G"},
                          {"аїа", "ajia"}, {"аї", "aj"},  {"ґїґ", "ghig"}, {"ҐАЇҐ", "GHAJIG"}};
    for (const Case& c : cases)
        EXPECT_EQ(converted(*table, CyrToLat, c.text), c.expected) << c.text;
}

TEST(CyrillicLetters, KeysReachOverTheOtherLettersInARunningText) {
    auto table =
        allLettersTable({{"а", "a", true, true}, {"ї", "i", true, true}, {"аїа", "aya", true, true}});
    EXPECT_EQ(converted(*table, CyrToLat, "аїа аїаї Аїа аї"), "aya ayai Aya ai");
}

TEST(CyrillicLetters, ALatinPassageEndsAtAnyCyrillicLetterOfTheTable) {
    auto table = ukrainianSample();
    auto baseLetters = commonTable({{"і", "i"}}, '~');
    EXPECT_EQ(converted(*table, CyrToLat, "IKEA і IKEA"), "~IKEA~ i ~IKEA~");
    EXPECT_EQ(converted(*baseLetters, CyrToLat, "IKEA і IKEA"), "~IKEA і IKEA~");
    EXPECT_EQ(converted(*table, LatToCyr, "~Київ~ Kyiv"), "Київ Киів");
}

TEST(CyrillicLetters, LatinToCyrillicWritesTheOtherLettersInTheWordsCase) {
    auto table = ukrainianSample();
    const Case cases[] = {{"Yeva", "Єва"}, {"YEVA", "ЄВА"},  {"yeva", "єва"},  {"Yi", "Ї"},
                          {"vie", "вє"},   {"Gava", "Ґава"}, {"GAVA", "ҐАВА"}, {"Ye, yi!", "Є, ї!"}};
    for (const Case& c : cases)
        EXPECT_EQ(converted(*table, LatToCyr, c.text), c.expected) << c.text;
}

namespace {

class AcceptedWords : public Dictionary {
public:
    explicit AcceptedWords(std::vector<std::string> words) {
        for (const std::string& word : words)
            accepted_.insert(cp1251(word));
    }
    bool inForce() override { return true; }
    bool accepts(const unsigned char* word, int32_t length) override {
        const std::string candidate(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        asked.push_back(utf8(candidate));
        return accepted_.count(candidate) != 0;
    }
    std::vector<std::string> asked;

private:
    std::set<std::string> accepted_;
};

} // namespace

TEST(CyrillicLetters, TheDictionaryChoosesAmongSpellingsWithTheOtherLetters) {
    auto table = allLettersTable({{"є", "ye", true, true},
                                  {"й", "y", true, true},
                                  {"е", "e", true, true},
                                  {"ї", "yi", true, true},
                                  {"і", "i", true, true}});
    AcceptedWords dictionary({"йеї"});
    installDictionary(&dictionary);
    const auto out = convertText(*table, LatToCyr, "Yeyi YEYI");
    installDictionary(nullptr);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(utf8(*out), "Йеї ЙЕЇ");
    const std::vector<std::string> asked = {"єї", "єйі", "йеї", "єї", "єйі", "йеї"};
    EXPECT_EQ(dictionary.asked, asked);
}

namespace {

// Accepts its words, as a real speller does: a word of both scripts, by the letters in use, never.
class ScriptAwareWords final : public Dictionary {
public:
    explicit ScriptAwareWords(std::vector<std::string> words) : words_(std::move(words)) {
        for (std::string& word : words_)
            word = cp1251(word);
    }
    bool inForce() override { return true; }
    bool accepts(const unsigned char* word, int32_t length) override {
        const std::string candidate(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        return !holdsBothScripts(word, length) &&
               std::find(words_.begin(), words_.end(), candidate) != words_.end();
    }

private:
    std::vector<std::string> words_;
};

} // namespace

// The letters a dictionary tells the scripts by are the table's: ё is Cyrillic here, so "ёs" holds both
// scripts and is no word, and the default spelling stays.
TEST(CyrillicLetters, ASpellingOfBothScriptsIsNoWordByTheTablesLetters) {
    auto table = allLettersTable({{"е", "e", true, true}, {"ё", "e", true, true}});
    ScriptAwareWords dictionary({"ёs", "ёzh", "ёё"});
    installDictionary(&dictionary);
    const auto out = convertText(*table, LatToCyr, "es Es ezh ee");
    installDictionary(nullptr);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(utf8(*out), "еs Еs еzh ёё");
}
