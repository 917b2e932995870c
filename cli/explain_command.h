// cli/explain_command.h: --explain, what the conversion does with each word of a text, and why.
#pragma once

#include "engine/conversion_table.h"
#include "platform/memory_block.h"

// Converts the NUL-terminated text in `text` with the table and, in place of the converted text, writes
// one block per word: the rules applied with their lines in the table file (named `shownPath`), the case
// restored, a passage kept by the bounding character, and under an installed dictionary every candidate
// with its verdict and which one was chosen. In UTF-8, or with `cp1251` as code page 1251 bytes. False
// when the conversion fails (memory) or the output cannot be written.
bool writeExplanation(ConversionTable& table, Direction direction, MemoryBlock text, const char* shownPath,
                      bool cp1251);
