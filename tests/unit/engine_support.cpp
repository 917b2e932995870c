// tests/unit/engine_support.cpp: drives the engine the way the text conversion and the clipboard do.
#include "engine_support.h"

#include "test_support.h"

#include <cstring>

std::unique_ptr<ConversionTable> commonTable(const std::vector<Rule>& rules, char boundingChar) {
    auto table = std::make_unique<ConversionTable>();
    for (const Rule& rule : rules) {
        const std::string cyrillic = cp1251(rule.cyrillic);
        const std::string latin = cp1251(rule.latin);
        table->addCyrToLatRule(cyrillic.c_str(), latin.c_str(), 0);
        table->addLatToCyrRule(latin.c_str(), cyrillic.c_str(), 0);
    }
    table->boundingChar = static_cast<unsigned char>(boundingChar);
    table->sortRules();
    return table;
}

std::optional<std::string> convertWord(ConversionTable& table, Direction direction, const std::string& word) {
    TextBuffer buffer;
    buffer.open(4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(word.c_str());
    const int32_t length = static_cast<int32_t>(word.size());
    const bool converted = table.convertWordOfCase(direction, bytes, length,
                                                   classifyWordCase(*table.classes, bytes, length), buffer);
    std::string out(reinterpret_cast<const char*>(buffer.data), buffer.length);
    buffer.finish();
    freeBlock(buffer.handle);
    if (!converted)
        return std::nullopt;
    return out;
}

MemoryBlock blockWithText(const std::string& text) {
    MemoryBlock block = allocBlock(text.size() + 1);
    if (block) {
        std::memcpy(lockBlock(block), text.c_str(), text.size() + 1);
        unlockBlock(block);
    }
    return block;
}

std::string textOfBlock(MemoryBlock block) {
    std::string text(static_cast<const char*>(lockBlock(block)));
    unlockBlock(block);
    return text;
}

std::optional<std::string> convertText(ConversionTable& table, Direction direction, const std::string& text,
                                       unsigned char passageEnd) {
    MemoryBlock source = blockWithText(text);
    MemoryBlock result = nullptr;
    const bool converted = table.convertText(source, &result, direction, passageEnd);
    freeBlock(source);
    if (!converted)
        return std::nullopt;
    std::string out = textOfBlock(result);
    freeBlock(result);
    return out;
}
