// engine/conversion_table.cpp: the two rule lists of a table: adding, removing, matching order.
#include "engine/conversion_table.h"

#include "engine/char_classes.h"
#include "engine/rule_index.h"
#include "platform/heap.h"
#include "platform/heap_array.h"

#include <algorithm>
#include <cstring>
#include <new>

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
    int32_t& reserved;
};

// A new list's array holds this many slots, and grows as rules come: a table of few rules, or of
// none, costs little.
constexpr int32_t kFirstSlots = 8;

void addRule(ListRef list, const char* cyrillic, const char* latin, int32_t priority, int32_t line) {
    if (list.count == list.capacity) {
        // The capacity grows by 256 rules; the array under it by half again, so that a list of many
        // rules is not copied again at every step.
        if (!growArray(list.rules, list.reserved, static_cast<size_t>(list.capacity) + kRuleStep,
                       kRuleStep)) {
            outOfMemory();
            return;
        }
        list.capacity += kRuleStep;
    } else if (list.count == list.reserved &&
               !growArray(list.rules, list.reserved, static_cast<size_t>(list.count) + 1, kFirstSlots)) {
        outOfMemory();
        return;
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

// Drops the rules with a byte the alphabet gave to a character beyond the code page in either text.
void dropRulesBeyondCodePage(ListRef list, const Alphabet& alphabet) {
    auto beyond = [&](const char* text) {
        for (; *text; ++text)
            if (alphabet.gaveAway(static_cast<unsigned char>(*text)))
                return true;
        return false;
    };
    int32_t w = 0;
    for (int32_t r = 0; r < list.count; ++r) {
        ConversionRule& rule = list.rules[r];
        if (beyond(rule.cyrillic) || beyond(rule.latin)) {
            heapFree(rule.cyrillic);
            heapFree(rule.latin);
            continue;
        }
        list.rules[w++] = rule;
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
    list.reserved = 0;
}

// Keys of equal length: byte by byte in pattern order, then the higher priority.
bool comesBeforeOfLength(const char* a, const char* b, size_t length, int32_t priorityA, int32_t priorityB) {
    for (size_t i = 0; i < length; ++i) {
        int order = comparePatternChars(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]));
        if (order != 0)
            return order < 0;
    }
    return priorityA > priorityB;
}

// Longer key first, then byte by byte in pattern order, then the higher priority.
bool comesBefore(const char* a, const char* b, int32_t priorityA, int32_t priorityB) {
    size_t lengthA = std::strlen(a);
    size_t lengthB = std::strlen(b);
    if (lengthA != lengthB)
        return lengthA > lengthB;
    return comesBeforeOfLength(a, b, lengthA, priorityA, priorityB);
}

// What the sort looks at first: the key's length, and its first bytes as one number in the pattern
// order, so that most comparisons need not read the key texts; with the rule's place in the list. Small,
// so that the sort moves little memory: the rules are put in order once, at the end.
struct SortKey {
    uint64_t prefix;
    uint32_t keyLength;
    int32_t rule;
};

constexpr size_t kPrefixBytes = 7; // of 9 bits each: the ordinary bytes, and ^ before and $ # after them

uint64_t prefixOf(const char* key, size_t length) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < kPrefixBytes; ++i) {
        const auto c = static_cast<unsigned char>(i < length ? key[i] : 0);
        const uint64_t rank = i >= length ? 0 : c == '^' ? 0 : c == '$' ? 257 : c == '#' ? 258 : c + 1u;
        prefix = prefix << 9 | rank;
    }
    return prefix;
}

void sortList(ConversionRule* rules, int32_t count, bool keyIsLatin) {
    auto keyOf = [keyIsLatin](const ConversionRule& rule) { return keyIsLatin ? rule.latin : rule.cyrillic; };
    // Stable, so rules that compare equal keep the order in which the table file gave them. Without
    // memory for the sort's numbers (or for a key too long for them), the texts are compared at every step.
    auto compareTexts = [&]() {
        std::stable_sort(rules, rules + count, [&](const ConversionRule& a, const ConversionRule& b) {
            return comesBefore(keyOf(a), keyOf(b), a.priority, b.priority);
        });
    };
    const size_t n = static_cast<size_t>(count);
    auto* keys = static_cast<SortKey*>(heapAlloc(sizeof(SortKey) * n));
    auto* sorted = keys ? static_cast<ConversionRule*>(heapAlloc(sizeof(ConversionRule) * n)) : nullptr;
    for (int32_t i = 0; sorted && i < count; ++i) {
        const size_t length = std::strlen(keyOf(rules[i]));
        if (length != static_cast<uint32_t>(length)) {
            heapFree(sorted);
            sorted = nullptr;
            break;
        }
        keys[i] = SortKey{prefixOf(keyOf(rules[i]), length), static_cast<uint32_t>(length), i};
    }
    if (!sorted) {
        heapFree(keys);
        compareTexts();
        return;
    }
    std::stable_sort(keys, keys + count, [&](const SortKey& a, const SortKey& b) {
        if (a.keyLength != b.keyLength)
            return a.keyLength > b.keyLength;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const ConversionRule& ruleA = rules[a.rule];
        const ConversionRule& ruleB = rules[b.rule];
        if (a.keyLength <= kPrefixBytes)
            return ruleA.priority > ruleB.priority;
        return comesBeforeOfLength(keyOf(ruleA) + kPrefixBytes, keyOf(ruleB) + kPrefixBytes,
                                   a.keyLength - kPrefixBytes, ruleA.priority, ruleB.priority);
    });
    for (size_t i = 0; i < n; ++i)
        sorted[i] = rules[keys[i].rule];
    std::memcpy(rules, sorted, sizeof(ConversionRule) * n);
    heapFree(sorted);
    heapFree(keys);
}

} // namespace

void reportOutOfMemory() { outOfMemory(); }

void setOutOfMemoryReporter(OutOfMemoryReporter reporter) {
    outOfMemory = reporter ? reporter : reportNothing;
}

ConversionTable::ConversionTable()
    : cyrToLatCapacity(kRuleStep), latToCyrCapacity(kRuleStep), cyrToLatCount(0), latToCyrCount(0),
      boundingChar(0), cyrToLatRules(allocRules(kFirstSlots)), latToCyrRules(allocRules(kFirstSlots)),
      classes(&charClasses), dictionaryFile() {
    if (!cyrToLatRules)
        cyrToLatCapacity = 0;
    if (!latToCyrRules)
        latToCyrCapacity = 0;
    if (!cyrToLatRules || !latToCyrRules)
        outOfMemory();
    cyrToLatReserved = cyrToLatRules ? kFirstSlots : 0;
    latToCyrReserved = latToCyrRules ? kFirstSlots : 0;
}

ConversionTable::~ConversionTable() {
    dropIndexes();
    freeRules({cyrToLatCapacity, cyrToLatCount, cyrToLatRules, cyrToLatReserved});
    freeRules({latToCyrCapacity, latToCyrCount, latToCyrRules, latToCyrReserved});
    heapFree(ownLetters);
}

void ConversionTable::addCyrToLatRule(const char* cyrillic, const char* latin, int32_t priority,
                                      int32_t line) {
    dropIndexes();
    addRule({cyrToLatCapacity, cyrToLatCount, cyrToLatRules, cyrToLatReserved}, cyrillic, latin, priority,
            line);
}

void ConversionTable::addLatToCyrRule(const char* latin, const char* cyrillic, int32_t priority,
                                      int32_t line) {
    dropIndexes();
    addRule({latToCyrCapacity, latToCyrCount, latToCyrRules, latToCyrReserved}, cyrillic, latin, priority,
            line);
}

void ConversionTable::removeCyrToLatRule(const char* cyrillic, const char* latin) {
    dropIndexes();
    removeRule({cyrToLatCapacity, cyrToLatCount, cyrToLatRules, cyrToLatReserved}, *classes, false, cyrillic,
               latin);
}

void ConversionTable::removeLatToCyrRule(const char* latin, const char* cyrillic) {
    dropIndexes();
    removeRule({latToCyrCapacity, latToCyrCount, latToCyrRules, latToCyrReserved}, *classes, true, latin,
               cyrillic);
}

void ConversionTable::useClasses(const CharClassTable& letters) {
    classes = &letters;
    if (indexState[LatToCyr] != IndexState::None || indexState[CyrToLat] != IndexState::None)
        sortRules();
}

bool ConversionTable::useAlphabet(const Alphabet& letters, const CharClassTable& codePage) {
    void* memory = ownLetters ? ownLetters : heapAlloc(sizeof(OwnLetters));
    if (!memory)
        return false;
    ownLetters = new (memory) OwnLetters{letters, {}, &codePage};
    letters.fillClasses(ownLetters->classes, codePage);
    useClasses(ownLetters->classes);
    return true;
}

void ConversionTable::keepCodePageLetters() {
    if (!ownLetters || ownLetters->alphabet.beyondCodePage() == 0)
        return;
    Alphabet& letters = ownLetters->alphabet;
    const bool sorted = indexState[LatToCyr] != IndexState::None || indexState[CyrToLat] != IndexState::None;
    dropIndexes();
    dropRulesBeyondCodePage({cyrToLatCapacity, cyrToLatCount, cyrToLatRules, cyrToLatReserved}, letters);
    dropRulesBeyondCodePage({latToCyrCapacity, latToCyrCount, latToCyrRules, latToCyrReserved}, letters);
    if (letters.gaveAway(boundingChar))
        boundingChar = 0;
    letters.keepCodePage();
    letters.fillClasses(ownLetters->classes, *ownLetters->codePage);
    if (sorted)
        sortRules();
}

void ConversionTable::sortRules() {
    dropIndexes();
    sortList(cyrToLatRules, cyrToLatCount, false);
    sortList(latToCyrRules, latToCyrCount, true);
    indexState[LatToCyr] = indexState[CyrToLat] = IndexState::Wanted;
}

const RuleIndex* ConversionTable::indexNow(Direction direction) const {
    const bool toLatin = direction == CyrToLat;
    RuleIndex& index = toLatin ? cyrToLatIndex : latToCyrIndex;
    IndexState& state = indexState[direction];
    if (state == IndexState::Wanted) {
        state = buildRuleIndex(index, toLatin ? cyrToLatRules : latToCyrRules,
                               toLatin ? cyrToLatCount : latToCyrCount, !toLatin, *classes)
                    ? IndexState::Built
                    : IndexState::None;
        if (state == IndexState::None)
            freeRuleIndex(index);
    }
    return state == IndexState::Built ? &index : nullptr;
}

void ConversionTable::dropIndexes() {
    freeRuleIndex(cyrToLatIndex);
    freeRuleIndex(latToCyrIndex);
    indexState[LatToCyr] = indexState[CyrToLat] = IndexState::None;
}
