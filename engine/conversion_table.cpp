// engine/conversion_table.cpp: the two rule lists of a table: adding, removing, matching order.
#include "engine/conversion_table.h"

#include "engine/char_classes.h"
#include "engine/rule_index.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kRuleStep = 256;

void reportNothing() {}
OutOfMemoryReporter outOfMemory = reportNothing;

ConversionRule* allocRules(int32_t slots) {
    return static_cast<ConversionRule*>(heapAlloc(sizeof(ConversionRule) * static_cast<size_t>(slots)));
}

// One list is three fields of the table; this names them together.
struct ListRef {
    int32_t& capacity;
    int32_t& count;
    ConversionRule*& rules;
};

void addRule(ListRef list, const char* cyrillic, const char* latin, int32_t priority, int32_t line) {
    if (list.count == list.capacity) {
        void* grown =
            heapResize(list.rules, sizeof(ConversionRule) * static_cast<size_t>(list.capacity + kRuleStep));
        if (!grown) {
            outOfMemory();
            return;
        }
        list.rules = static_cast<ConversionRule*>(grown);
        list.capacity += kRuleStep;
    }
    char* cyrillicCopy = heapCopyText(cyrillic);
    char* latinCopy = cyrillicCopy ? heapCopyText(latin) : nullptr;
    if (!latinCopy) {
        heapFree(cyrillicCopy);
        outOfMemory();
        return;
    }
    list.rules[list.count++] = ConversionRule{cyrillicCopy, latinCopy, priority, line};
}

void removeRule(ListRef list, const CharClassTable& classes, bool keyIsLatin, const char* key,
                const char* other) {
    int32_t w = 0;
    for (int32_t r = 0; r < list.count; ++r) {
        ConversionRule& rule = list.rules[r];
        const char* ruleKey = keyIsLatin ? rule.latin : rule.cyrillic;
        const char* ruleOther = keyIsLatin ? rule.cyrillic : rule.latin;
        if (equalsIgnoreCase(classes, ruleKey, key) && equalsIgnoreCase(classes, ruleOther, other)) {
            heapFree(rule.cyrillic);
            heapFree(rule.latin);
            continue;
        }
        if (w != r)
            list.rules[w] = rule;
        ++w;
    }
    list.count = w;
}

void freeRules(ListRef list) {
    for (int32_t i = 0; i < list.count; ++i) {
        heapFree(list.rules[i].cyrillic);
        heapFree(list.rules[i].latin);
    }
    heapFree(list.rules);
    list.rules = nullptr;
    list.count = 0;
    list.capacity = 0;
}

// Longer key first, then byte by byte in pattern order, then the higher priority.
bool comesBefore(const char* a, const char* b, int32_t priorityA, int32_t priorityB) {
    size_t lengthA = std::strlen(a);
    size_t lengthB = std::strlen(b);
    if (lengthA != lengthB)
        return lengthA > lengthB;
    for (size_t i = 0; i < lengthA; ++i) {
        int order = comparePatternChars(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]));
        if (order != 0)
            return order < 0;
    }
    return priorityA > priorityB;
}

void sortList(ConversionRule* rules, int32_t count, bool keyIsLatin) {
    // Stable, so rules that compare equal keep the order in which the table file gave them.
    std::stable_sort(rules, rules + count, [keyIsLatin](const ConversionRule& a, const ConversionRule& b) {
        return keyIsLatin ? comesBefore(a.latin, b.latin, a.priority, b.priority)
                          : comesBefore(a.cyrillic, b.cyrillic, a.priority, b.priority);
    });
}

} // namespace

void setOutOfMemoryReporter(OutOfMemoryReporter reporter) {
    outOfMemory = reporter ? reporter : reportNothing;
}

ConversionTable::ConversionTable()
    : cyrToLatCapacity(kRuleStep), latToCyrCapacity(kRuleStep), cyrToLatCount(0), latToCyrCount(0),
      boundingChar(0), cyrToLatRules(allocRules(kRuleStep)), latToCyrRules(allocRules(kRuleStep)),
      classes(&charClasses) {
    if (!cyrToLatRules)
        cyrToLatCapacity = 0;
    if (!latToCyrRules)
        latToCyrCapacity = 0;
    if (!cyrToLatRules || !latToCyrRules)
        outOfMemory();
}

ConversionTable::~ConversionTable() {
    dropIndexes();
    freeRules({cyrToLatCapacity, cyrToLatCount, cyrToLatRules});
    freeRules({latToCyrCapacity, latToCyrCount, latToCyrRules});
}

void ConversionTable::addCyrToLatRule(const char* cyrillic, const char* latin, int32_t priority,
                                      int32_t line) {
    dropIndexes();
    addRule({cyrToLatCapacity, cyrToLatCount, cyrToLatRules}, cyrillic, latin, priority, line);
}

void ConversionTable::addLatToCyrRule(const char* latin, const char* cyrillic, int32_t priority,
                                      int32_t line) {
    dropIndexes();
    addRule({latToCyrCapacity, latToCyrCount, latToCyrRules}, cyrillic, latin, priority, line);
}

void ConversionTable::removeCyrToLatRule(const char* cyrillic, const char* latin) {
    dropIndexes();
    removeRule({cyrToLatCapacity, cyrToLatCount, cyrToLatRules}, *classes, false, cyrillic, latin);
}

void ConversionTable::removeLatToCyrRule(const char* latin, const char* cyrillic) {
    dropIndexes();
    removeRule({latToCyrCapacity, latToCyrCount, latToCyrRules}, *classes, true, latin, cyrillic);
}

void ConversionTable::useClasses(const CharClassTable& letters) {
    classes = &letters;
    if (indexed)
        sortRules();
}

void ConversionTable::sortRules() {
    dropIndexes();
    sortList(cyrToLatRules, cyrToLatCount, false);
    sortList(latToCyrRules, latToCyrCount, true);
    // Without memory for an index the plain scan serves, with the same result.
    indexed = buildRuleIndex(cyrToLatIndex, cyrToLatRules, cyrToLatCount, false, *classes) &&
              buildRuleIndex(latToCyrIndex, latToCyrRules, latToCyrCount, true, *classes);
    if (!indexed)
        dropIndexes();
}

void ConversionTable::dropIndexes() {
    freeRuleIndex(cyrToLatIndex);
    freeRuleIndex(latToCyrIndex);
    indexed = false;
}
