// cli/explain_command.cpp: a conversion run with a trace and a dictionary that keeps what it was asked,
// told word by word. The choices shown are the engine's, as its trace tells them; the default spelling
// of a dictionary word is scanned again here only to show its rules.
#include "cli/explain_command.h"

#include "cli/output.h"
#include "cli/shown_text.h"
#include "engine/conversion_trace.h"
#include "engine/dictionary.h"
#include "engine/rule_matching.h"
#include "engine/spelling_variants.h"

#include <string>
#include <vector>

namespace {

struct Candidate {
    std::string text;
    bool accepted;
    int32_t frequencyClass; // -1 when the dictionary was not asked
};

// Stands in front of the installed dictionary and keeps every question and answer of one word.
class RecordingDictionary : public Dictionary {
public:
    explicit RecordingDictionary(Dictionary* inner) : inner_(inner) {}

    bool inForce() override { return inner_->inForce(); }
    bool accepts(const unsigned char* word, int32_t length) override {
        const bool accepted = inner_->accepts(word, length);
        kept_ = candidates.size() < kShownCandidates;
        if (kept_)
            candidates.push_back(
                {std::string(reinterpret_cast<const char*>(word), static_cast<size_t>(length)), accepted,
                 -1});
        else
            ++beyond;
        return accepted;
    }
    bool ranksSpellings() override { return inner_->ranksSpellings(); }
    int32_t frequencyClass(const unsigned char* word, int32_t length) override {
        const int32_t found = inner_->frequencyClass(word, length);
        if (kept_ && !candidates.empty())
            candidates.back().frequencyClass = found;
        return found;
    }
    bool holdsCapitalised(const unsigned char* word, int32_t length) override {
        return inner_->holdsCapitalised(word, length);
    }
    // The candidates told are those the conversion asks about: no more.
    const PrefixFilter* prefixFilter() override { return inner_->prefixFilter(); }

    void startWord() {
        candidates.clear();
        beyond = 0;
    }

    // A word may have thousands of candidates: the first ones are shown, the rest counted.
    static constexpr size_t kShownCandidates = 100;
    std::vector<Candidate> candidates;
    int64_t beyond = 0; // candidates asked about after the ones kept

private:
    Dictionary* inner_; // asked only when installed in its place
    bool kept_ = false; // the last candidate asked about is among those kept
};

struct Step {
    const ConversionRule* rule; // null: the letter at `position` is copied
    int32_t position;
    int32_t consumed;
};

// Collects the steps of one scan; the default spelling of a dictionary word is scanned with its own.
class StepList : public ConversionTrace {
public:
    void ruleApplied(const ConversionRule& rule, int32_t position, int32_t consumed) override {
        steps.push_back({&rule, position, consumed});
    }
    void letterCopied(int32_t position) override { steps.push_back({nullptr, position, 1}); }

    std::vector<Step> steps;
};

// What the engine wrote in place of the word and why, as its trace told it.
std::string reasonText(const SpellingChoice& choice, int32_t unusualCost) {
    const std::string best = choice.isDefault
                                 ? "the default spelling"
                                 : "the first accepted spelling of the highest frequency class (" +
                                       std::to_string(choice.frequencyClass) + ") of those tried";
    switch (choice.reason) {
    case SpellingReason::FirstAccepted: return "the first spelling the dictionary accepts";
    case SpellingReason::HighestClass:
        return "the first accepted spelling of the highest frequency class (" +
               std::to_string(choice.frequencyClass) + ")" +
               (unusualCost > 0 ? ", a spelling the table writes otherwise counted " +
                                      std::to_string(unusualCost) + " lower"
                                : "");
    case SpellingReason::NoneAccepted: return "no candidate is a word: the default spelling";
    case SpellingReason::CheckBound: return "the word has too many spellings to try them all: " + best;
    case SpellingReason::Memory: return "memory ran out before every spelling was tried: " + best;
    case SpellingReason::Remembered: break;
    }
    return "the spelling chosen where the word came before";
}

const char* caseText(WordCase wordCase) {
    switch (wordCase) {
    case WC_LOWER: return nullptr;
    case WC_CAPITAL: return "capitalised: the first letter upper case, the others lower";
    case WC_INVERSE: return "the first letter lower case, the others upper";
    case WC_MIXED: break;
    }
    return "mixed or all capitals: each letter takes the case of the source letter at the same relative "
           "place";
}

class Explainer : public StepList {
public:
    Explainer(ConversionTable& table, Direction direction, RecordingDictionary* dictionary, const char* path,
              bool cp1251)
        : table_(table), direction_(direction), dictionary_(dictionary), path_(path), cp1251_(cp1251) {}

    void beginWord(const unsigned char* word, int32_t length, WordCase wordCase) override {
        word_.assign(reinterpret_cast<const char*>(word), static_cast<size_t>(length));
        wordCase_ = wordCase;
        steps.clear();
        chosen_ = false;
        if (dictionary_)
            dictionary_->startWord();
    }

    void spellingChosen(const unsigned char*, int32_t, const SpellingChoice& choice) override {
        chosen_ = true;
        choice_ = choice;
    }

    void endWord(const unsigned char* written, int32_t length) override {
        const std::string result(reinterpret_cast<const char*>(written), static_cast<size_t>(length));
        line(shown(word_) + arrow() + shown(result));
        if (chosen_)
            explainChoice(result);
        else
            writeSteps(steps, "  ");
        if (const char* text = caseText(wordCase_))
            line("  case: " + std::string(text));
        line("");
    }

    void copied(const unsigned char* bytes, size_t length, bool passage) override {
        if (!passage)
            return;
        const std::string text(reinterpret_cast<const char*>(bytes), length);
        const std::string bounding(1, static_cast<char>(table_.boundingChar));
        const std::string bracketed = bounding + text + bounding;
        line(shown(direction_ == CyrToLat ? text : bracketed) + arrow() +
             shown(direction_ == CyrToLat ? bracketed : text));
        line(direction_ == CyrToLat ? "  a Latin passage, kept as it stands between bounding characters"
                                    : "  between bounding characters: kept as it stands, without them");
        line("");
    }

    bool failed() const { return failed_; }

private:
    void line(const std::string& text) {
        if (!writeOutput(text + "\n"))
            failed_ = true;
    }

    std::string shown(const std::string& bytes) const { return shownText(bytes, cp1251_, table_.alphabet()); }

    // Code page 1251 has no arrow: the whole report is in the output's encoding, so it makes do.
    const char* arrow() const { return cp1251_ ? " -> " : " \xE2\x86\x92 "; }

    std::string ruleText(const ConversionRule& rule) const {
        const bool toLatin = direction_ == CyrToLat;
        return shown(toLatin ? rule.cyrillic : rule.latin) + " " +
               shown(toLatin ? rule.latin : rule.cyrillic) + "  " + path_ + ":" + std::to_string(rule.line);
    }

    void writeSteps(const std::vector<Step>& list, const std::string& indent) {
        for (const Step& step : list)
            line(indent + (step.rule ? ruleText(*step.rule)
                                     : shown(word_.substr(static_cast<size_t>(step.position), 1)) +
                                           "  no rule: copied"));
    }

    // The spelling the rules give on their own, then what the dictionary was asked and what it chose.
    void explainChoice(const std::string& result) {
        StepList defaults;
        std::string spelling;
        TextBuffer buffer;
        buffer.open(static_cast<uint32_t>(word_.size() * 4 + 16));
        {
            InstalledConversionTrace traced(&defaults);
            if (buffer.handle &&
                table_.appendDefaultSpelling(reinterpret_cast<const unsigned char*>(word_.c_str()),
                                             static_cast<int32_t>(word_.size()), buffer))
                spelling.assign(reinterpret_cast<const char*>(buffer.data), buffer.length);
        }
        if (buffer.handle) {
            buffer.finish();
            freeBlock(buffer.handle);
        }
        line("  default spelling \"" + shown(spelling) + "\":");
        writeSteps(defaults.steps, "    ");
        line("  candidates the dictionary was asked about, in order:");
        int number = 0;
        for (const Candidate& candidate : dictionary_->candidates) {
            std::string verdict = candidate.accepted ? "a word" : "not a word";
            if (candidate.accepted && candidate.frequencyClass >= 0)
                verdict +=
                    ", frequency class " + std::to_string(candidate.frequencyClass) + unusualNote(candidate);
            line("    " + std::to_string(++number) + ". " + shown(candidate.text) + "  " + verdict);
        }
        if (dictionary_->beyond > 0)
            line("    ... and " + std::to_string(dictionary_->beyond) + " more tried, not shown");
        const std::string why = reasonText(choice_, table_.unusualSpellingCost);
        line("  chosen: " + shown(result) + ", " + why);
    }

    // A spelling the table would write otherwise in Latin than the word was typed pays UnusualSpelling's
    // cost.
    std::string unusualNote(const Candidate& candidate) {
        if (table_.unusualSpellingCost <= 0)
            return "";
        TextBuffer scratch;
        scratch.open(static_cast<uint32_t>(candidate.text.size() * 4 + 16));
        const bool usual =
            !scratch.handle || table_.writesAs(reinterpret_cast<const unsigned char*>(candidate.text.c_str()),
                                               static_cast<int32_t>(candidate.text.size()),
                                               reinterpret_cast<const unsigned char*>(word_.c_str()),
                                               static_cast<int32_t>(word_.size()), scratch);
        if (scratch.handle) {
            scratch.finish();
            freeBlock(scratch.handle);
        }
        return usual ? ""
                     : ", " + std::to_string(candidate.frequencyClass - table_.unusualSpellingCost) +
                           " as spelt (the table writes it otherwise)";
    }

    ConversionTable& table_;
    Direction direction_;
    RecordingDictionary* dictionary_;
    std::string path_;
    bool cp1251_;
    std::string word_;
    WordCase wordCase_ = WC_LOWER;
    bool chosen_ = false; // the engine told a spelling choice for the word
    SpellingChoice choice_{};
    bool failed_ = false;
};

} // namespace

bool writeExplanation(ConversionTable& table, Direction direction, MemoryBlock text, const char* shownPath,
                      bool cp1251) {
    Dictionary* const installed = installedDictionary();
    const bool asksDictionary = installed && direction == LatToCyr;
    RecordingDictionary recording(asksDictionary ? installed : nullptr);
    Explainer explainer(table, direction, asksDictionary ? &recording : nullptr, shownPath, cp1251);
    InstalledDictionary dictionary(asksDictionary ? &recording : installed);
    InstalledConversionTrace traced(&explainer);
    MemoryBlock result = nullptr;
    const bool converted = table.convertText(text, &result, direction);
    freeBlock(result);
    return converted && !explainer.failed();
}
