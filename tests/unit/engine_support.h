// tests/unit/engine_support.h: tables from lists of rules, and words and texts converted into plain strings.
#pragma once

#include "engine/conversion_table.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A rule written in UTF-8, Cyrillic text first as in the table file.
struct Rule {
    const char* cyrillic;
    const char* latin;
};

// A sorted table whose rules stand in both lists, as a Common section gives them.
std::unique_ptr<ConversionTable> commonTable(const std::vector<Rule>& rules, char boundingChar = 0);

// The converted word (code page 1251 in and out); nullopt when the conversion failed.
std::optional<std::string> convertWord(ConversionTable& table, Direction direction, const std::string& word);

// The converted text through convertText; nullopt when it failed.
std::optional<std::string> convertText(ConversionTable& table, Direction direction, const std::string& text,
                                       unsigned char passageEnd = 0);

// A movable block holding the text and its NUL.
MemoryBlock blockWithText(const std::string& text);
std::string textOfBlock(MemoryBlock block);
