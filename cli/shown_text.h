// cli/shown_text.h: code page 1251 bytes as the converter shows them: UTF-8, or the bytes themselves.
#pragma once

#include "engine/alphabet.h"

#include <cstddef>
#include <string>

// In UTF-8 a byte that no character has (the held place) shows as U+FFFD; messages and names only,
// never converted text, which keeps every character. With `alphabet` the bytes are the codes of a
// table in UTF-8 (engine/alphabet.h).
std::string shownText(const char* bytes, size_t length, bool cp1251, const Alphabet* alphabet = nullptr);
inline std::string shownText(const std::string& bytes, bool cp1251, const Alphabet* alphabet = nullptr) {
    return shownText(bytes.data(), bytes.size(), cp1251, alphabet);
}

// The UTF-8 form of names and sentences from the table file, each control character (a byte below 0x20,
// or 0x7F) written as \xHH: a terminal is given nothing raw that it would act on.
std::string shownEscaped(const char* bytes, size_t length);
// The same for a sentence in UTF-8: a sequence that is not valid UTF-8 shows as U+FFFD.
std::string shownUtf8Escaped(const char* bytes, size_t length);
