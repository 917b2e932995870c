// engine/conversion_trace.h: a conversion told step by step as it decides, for explaining a table.
//
// With a trace installed, every word goes through the plain rule scan, which applies the same rules as
// the indexed one (the differential tests show it) and tells each one as it applies it; the result
// stays the same bytes. Without one, which is how the programs convert, nothing is told and nothing
// costs more than one test per word.
#pragma once

#include "engine/char_classes.h"
#include "engine/conversion_rule.h"

#include <cstddef>
#include <cstdint>

// Why a Latin word under a dictionary got the spelling it did, of those its rules allow.
enum class SpellingReason {
    FirstAccepted, // the first candidate the dictionary accepts
    HighestClass,  // every candidate asked: the first accepted one of the highest frequency class
    NoneAccepted,  // no candidate is a word: the default spelling
    CheckBound,    // too many spellings to try them all: the best accepted before the bound, else the default
    Memory,        // memory ran out before the choice was made: likewise
    Remembered,    // the word came before in the same text: the spelling chosen then
};

struct SpellingChoice {
    SpellingReason reason;
    bool isDefault;         // no accepted candidate: what the rules give on their own was written
                            // (never said of a remembered spelling)
    int32_t frequencyClass; // of the accepted candidate written while ranking, else -1
};

// Every method does nothing unless a trace overrides it. The empty bodies are out of line: seen by the
// compiler, they are guessed at inside the text loop, which then costs more for every text (measured with
// bench/codec_cost).
class ConversionTrace {
public:
    // A word of the source script; its case pattern is restored to `wordCase` at its end.
    virtual void beginWord(const unsigned char* /*word*/, int32_t /*length*/, WordCase /*wordCase*/);
    // The rule of the direction's list covers `consumed` bytes of the word from `position`.
    virtual void ruleApplied(const ConversionRule& /*rule*/, int32_t /*position*/, int32_t /*consumed*/);
    // No rule covers the byte of the word at `position`, which is copied.
    virtual void letterCopied(int32_t /*position*/);
    // The dictionary's spelling of the word is chosen, as written before its case is restored: told
    // where the choice is made, once for every word the dictionary is in force for.
    virtual void spellingChosen(const unsigned char* /*spelling*/, int32_t /*length*/,
                                const SpellingChoice& /*choice*/);
    // The word as written, its case restored.
    virtual void endWord(const unsigned char* /*written*/, int32_t /*length*/);
    // Bytes copied as they stand: between words (`passage` false), or a passage that the bounding
    // character keeps (`passage` true; the bounding characters it adds or drops are not among them).
    virtual void copied(const unsigned char* /*bytes*/, size_t /*length*/, bool /*passage*/);

protected:
    ~ConversionTrace() = default;
};

// None is installed by default.
void installConversionTrace(ConversionTrace* trace);
ConversionTrace* installedConversionTrace();

// Installs a trace for its scope and puts back the one installed before.
class InstalledConversionTrace {
public:
    explicit InstalledConversionTrace(ConversionTrace* trace) : previous_(installedConversionTrace()) {
        installConversionTrace(trace);
    }
    ~InstalledConversionTrace() { installConversionTrace(previous_); }
    InstalledConversionTrace(const InstalledConversionTrace&) = delete;
    InstalledConversionTrace& operator=(const InstalledConversionTrace&) = delete;

private:
    ConversionTrace* previous_;
};
