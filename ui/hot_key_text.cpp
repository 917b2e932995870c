// ui/hot_key_text.cpp: hot keys from and to their text form.
#include "ui/hot_key_text.h"

#include "engine/char_classes.h"

#include <cstring>

namespace {

struct Name {
    const char* text;
    uint32_t code;
};

// In the canonical order.
const Name kModifiers[] = {
    {"Ctrl", HOTKEY_CTRL}, {"Alt", HOTKEY_ALT}, {"Shift", HOTKEY_SHIFT}, {"Win", HOTKEY_WIN}};

// The keys with a word for a name; letters, digits and F1 to F24 are made from their codes.
const Name kWordKeys[] = {{"Pause", kKeyPause}, {"Space", 0x20},    {"Insert", 0x2D},
                          {"Delete", 0x2E},     {"Home", 0x24},     {"End", 0x23},
                          {"PageUp", 0x21},     {"PageDown", 0x22}, {"ScrollLock", 0x91}};

// `length` bytes of `part` against a NUL-terminated name, A to Z in any case, as table names compare.
bool sameName(const char* part, size_t length, const char* name) {
    char copy[16];
    if (length >= sizeof copy)
        return false; // longer than any name
    std::memcpy(copy, part, length);
    copy[length] = 0;
    return equalsAsciiIgnoreCase(copy, name);
}

unsigned char foldedAt(const char* part, size_t i) { return foldAscii(static_cast<unsigned char>(part[i])); }

uint32_t modifierOf(const char* part, size_t length) {
    for (const Name& m : kModifiers)
        if (sameName(part, length, m.text))
            return m.code;
    return 0;
}

// F1 to F24 written without a leading zero.
uint32_t functionKeyOf(const char* part, size_t length) {
    if (length < 2 || length > 3 || foldedAt(part, 0) != 'f' || part[1] < '1' || part[1] > '9')
        return 0;
    uint32_t number = static_cast<uint32_t>(part[1] - '0');
    if (length == 3) {
        if (part[2] < '0' || part[2] > '9')
            return 0;
        number = number * 10 + static_cast<uint32_t>(part[2] - '0');
    }
    return number <= 24 ? kKeyF1 + number - 1 : 0;
}

constexpr uint32_t kKeyTab = 0x09;
constexpr uint32_t kKeyEscape = 0x1B;
constexpr uint32_t kKeyF4 = 0x73;

// Named only to be refused.
const Name kSystemKeys[] = {{"Tab", kKeyTab}, {"Esc", kKeyEscape}};

const struct {
    uint32_t modifiers;
    uint32_t key;
    HotKeyRefusal refusal;
} kRefused[] = {
    {HOTKEY_CTRL, 'C', HOTKEY_REFUSED_COPY},       {HOTKEY_CTRL, 'V', HOTKEY_REFUSED_PASTE},
    {HOTKEY_CTRL, 'X', HOTKEY_REFUSED_CUT},        {HOTKEY_CTRL, 'Z', HOTKEY_REFUSED_UNDO},
    {HOTKEY_CTRL, 'A', HOTKEY_REFUSED_SELECT_ALL}, {HOTKEY_ALT, kKeyF4, HOTKEY_REFUSED_CLOSE},
    {HOTKEY_ALT, kKeyTab, HOTKEY_REFUSED_SWITCH},  {HOTKEY_CTRL, kKeyEscape, HOTKEY_REFUSED_START},
};

// The key's code; 0 when the part names no key.
uint32_t keyOf(const char* part, size_t length) {
    if (length == 1) {
        const unsigned char c = foldedAt(part, 0);
        if (c >= 'a' && c <= 'z')
            return static_cast<uint32_t>(c - 'a' + 'A');
        return c >= '0' && c <= '9' ? static_cast<uint32_t>(c) : 0;
    }
    for (const Name& k : kWordKeys)
        if (sameName(part, length, k.text))
            return k.code;
    return functionKeyOf(part, length);
}

uint32_t systemKeyOf(const char* part, size_t length) {
    for (const Name& k : kSystemKeys)
        if (sameName(part, length, k.text))
            return k.code;
    return 0;
}

// parseHotKey, with the keys named only to be refused when `systemKeys` is set.
bool parse(const char* text, HotKey* hotKey, bool systemKeys) {
    if (!text)
        return false;
    if (*text == '\0') {
        *hotKey = HotKey();
        return true;
    }
    HotKey parsed;
    for (const char* part = text;;) {
        const char* plus = std::strchr(part, '+');
        const size_t length = plus ? static_cast<size_t>(plus - part) : std::strlen(part);
        if (!plus) { // the last part is the key
            parsed.key = keyOf(part, length);
            if (parsed.key == 0 && systemKeys)
                parsed.key = systemKeyOf(part, length);
            if (parsed.key == 0)
                return false;
            *hotKey = parsed;
            return true;
        }
        const uint32_t modifier = modifierOf(part, length);
        if (modifier == 0 || (parsed.modifiers & modifier) != 0)
            return false; // not a modifier, or one given twice
        parsed.modifiers |= modifier;
        part = plus + 1;
    }
}

} // namespace

bool parseHotKey(const char* text, HotKey* hotKey) { return parse(text, hotKey, false); }

std::string formatHotKey(const HotKey& hotKey) {
    if (hotKey.none() || !hasKeyName(hotKey.key))
        return std::string();
    std::string text;
    for (const Name& m : kModifiers)
        if (hotKey.modifiers & m.code)
            text.append(m.text).append("+");
    const uint32_t key = hotKey.key;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return text + static_cast<char>(key);
    if (key >= kKeyF1 && key <= kKeyF24)
        return text + "F" + std::to_string(key - kKeyF1 + 1);
    for (const Name& k : kWordKeys)
        if (k.code == key)
            text.append(k.text);
    return text;
}

bool hasKeyName(uint32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || (key >= kKeyF1 && key <= kKeyF24))
        return true;
    for (const Name& k : kWordKeys)
        if (k.code == key)
            return true;
    return false;
}

HotKeyRefusal refusalOf(const HotKey& hotKey) {
    for (const auto& r : kRefused)
        if (r.modifiers == hotKey.modifiers && r.key == hotKey.key)
            return r.refusal;
    return HOTKEY_NOT_REFUSED;
}

HotKeyRefusal refusalOfText(const char* text) {
    HotKey hotKey;
    return parse(text, &hotKey, true) ? refusalOf(hotKey) : HOTKEY_NOT_REFUSED;
}
