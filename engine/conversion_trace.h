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

class ConversionTrace {
public:
    // A word of the source script; its case pattern is restored to `wordCase` at its end.
    virtual void beginWord(const unsigned char* word, int32_t length, WordCase wordCase) = 0;
    // The rule of the direction's list covers `consumed` bytes of the word from `position`.
    virtual void ruleApplied(const ConversionRule& rule, int32_t position, int32_t consumed) = 0;
    // No rule covers the byte of the word at `position`, which is copied.
    virtual void letterCopied(int32_t position) = 0;
    // The word as written, its case restored.
    virtual void endWord(const unsigned char* written, int32_t length) = 0;
    // Bytes copied as they stand: between words (`passage` false), or a passage that the bounding
    // character keeps (`passage` true; the bounding characters it adds or drops are not among them).
    virtual void copied(const unsigned char* bytes, size_t length, bool passage) = 0;

protected:
    ~ConversionTrace() = default;
};

// None is installed by default.
void installConversionTrace(ConversionTrace* trace);
ConversionTrace* installedConversionTrace();
