// engine/rule_matching.cpp: key forms, consumed counts and emitted texts of rules.
#include "engine/rule_matching.h"

#include "engine/char_classes.h"

#include <cstring>

PreparedRule prepareRule(const CharClassTable& classes, const char* keyText, const char* targetText) {
    PreparedRule rule{};
    rule.key = reinterpret_cast<const unsigned char*>(keyText);
    rule.keyLength = static_cast<int32_t>(std::strlen(keyText));
    const int32_t n = rule.keyLength;
    const unsigned char first = n > 0 ? rule.key[0] : 0;
    rule.form = first == '^'                   ? KeyForm::WordStart
                : first == '#' || first == '$' ? KeyForm::LookBehind
                                               : KeyForm::Plain;
    // A pattern character that ends a key of two or more bytes is a condition on what follows.
    const bool trailingCondition = n >= 2 && hasClass(rule.key[n - 1], CC_META);
    rule.consumed = (rule.form == KeyForm::Plain ? n : n - 1) - (trailingCondition ? 1 : 0);
    // Never applied: a key that covers nothing outside the word-start pass would stall the scan,
    // and a lone ^ would step before the word.
    rule.usable = n > 0 && (rule.form == KeyForm::WordStart ? n >= 2 : rule.consumed >= 1);

    const unsigned char* target = reinterpret_cast<const unsigned char*>(targetText);
    int32_t m = static_cast<int32_t>(std::strlen(targetText));
    if (m > 0 && hasClass(target[0], CC_META)) {
        ++target;
        --m;
    }
    if (m > 0 && hasClass(target[m - 1], CC_META))
        --m;
    rule.emitted = target;
    rule.emittedLength = m;
    rule.emitsUpper = (classesOf(classes, target, static_cast<uint32_t>(m)) & CC_UPPER) != 0;
    return rule;
}
