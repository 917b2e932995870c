// engine/conversion_rule.h: one conversion rule, as both rule lists hold it.
#pragma once

#include <cstdint>

// Cyrillic text first, Latin text second, in both lists; which one is the key depends on the list.
struct ConversionRule {
    char* cyrillic;   // owned, NUL-terminated, code page 1251
    char* latin;      // owned, NUL-terminated
    int32_t priority; // 0 from a Common section, 1 from a one-direction section
    int32_t line;     // the table file's line it was read from, for telling authors; 0 when none
};
