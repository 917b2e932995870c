// engine/test_access.h: what the tests, fuzzers and benchmarks reach inside the engine; no program we ship
// includes it.
#pragma once

#include "engine/conversion_table.h"

struct ConversionTableTestAccess {
    // Drops the rule indexes until the next sortRules, so the plain scan runs: the reference that the
    // indexed scan is compared with.
    static void dropIndexes(ConversionTable& table) { table.dropIndexes(); }
};
