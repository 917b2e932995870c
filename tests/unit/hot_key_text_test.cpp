// Hot keys in their text form: every name, the modifiers, what is no hot key, and the canonical text.
#include "test_support.h"
#include "ui/hot_key_text.h"

#include <string>

namespace {

// The virtual-key codes as the system numbers them, written out here rather than taken from the code.
struct Named {
    const char* text;
    uint32_t key;
};
const Named kWordKeys[] = {{"Pause", 0x13},      {"Space", 0x20}, {"Insert", 0x2D}, {"Delete", 0x2E},
                           {"Home", 0x24},       {"End", 0x23},   {"PageUp", 0x21}, {"PageDown", 0x22},
                           {"ScrollLock", 0x91}, {"F1", 0x70},    {"F9", 0x78},     {"F10", 0x79},
                           {"F12", 0x7B},        {"F13", 0x7C},   {"F24", 0x87},    {"A", 0x41},
                           {"Z", 0x5A},          {"0", 0x30},     {"9", 0x39}};

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return text;
}

std::string uppered(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return text;
}

} // namespace

TEST(HotKeyText, EveryKeyNameInAnyCaseGivesItsCodeAndComesBackCanonical) {
    for (const Named& k : kWordKeys) {
        for (const std::string& written : {std::string(k.text), lowered(k.text), uppered(k.text)}) {
            HotKey hotKey;
            ASSERT_TRUE(parseHotKey(written.c_str(), &hotKey)) << written;
            EXPECT_EQ(hotKey.key, k.key) << written;
            EXPECT_EQ(hotKey.modifiers, 0u) << written;
            EXPECT_EQ(formatHotKey(hotKey), k.text) << written;
        }
    }
}

TEST(HotKeyText, EveryLetterDigitAndFunctionKeyRoundTrips) {
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'Z'; ++c)
        names.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c)
        names.push_back(std::string(1, c));
    for (int f = 1; f <= 24; ++f)
        names.push_back("F" + std::to_string(f));
    std::vector<uint32_t> seen;
    for (const std::string& name : names) {
        HotKey hotKey;
        ASSERT_TRUE(parseHotKey(("Alt+" + name).c_str(), &hotKey)) << name;
        EXPECT_EQ(formatHotKey(hotKey), "Alt+" + name);
        EXPECT_TRUE(hasKeyName(hotKey.key)) << name;
        for (uint32_t other : seen)
            EXPECT_NE(other, hotKey.key) << name << " shares its code";
        seen.push_back(hotKey.key);
    }
}

TEST(HotKeyText, ModifiersInAnyOrderAndCaseComeOutInTheCanonicalOrder) {
    const struct {
        const char* text;
        uint32_t modifiers;
        const char* canonical;
    } cases[] = {
        {"Ctrl+Shift+F12", HOTKEY_CTRL | HOTKEY_SHIFT, "Ctrl+Shift+F12"},
        {"shift+ctrl+f12", HOTKEY_CTRL | HOTKEY_SHIFT, "Ctrl+Shift+F12"},
        {"SHIFT+CTRL+F12", HOTKEY_CTRL | HOTKEY_SHIFT, "Ctrl+Shift+F12"},
        {"Win+Shift+Alt+Ctrl+q", HOTKEY_CTRL | HOTKEY_ALT | HOTKEY_SHIFT | HOTKEY_WIN,
         "Ctrl+Alt+Shift+Win+Q"},
        {"alt+win+pageDOWN", HOTKEY_ALT | HOTKEY_WIN, "Alt+Win+PageDown"},
        {"Shift+Pause", HOTKEY_SHIFT, "Shift+Pause"},
        {"wIn+7", HOTKEY_WIN, "Win+7"},
        {"Alt+Ctrl+scrolllock", HOTKEY_CTRL | HOTKEY_ALT, "Ctrl+Alt+ScrollLock"},
    };
    for (const auto& c : cases) {
        HotKey hotKey;
        ASSERT_TRUE(parseHotKey(c.text, &hotKey)) << c.text;
        EXPECT_EQ(hotKey.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(formatHotKey(hotKey), c.canonical) << c.text;
    }
}

TEST(HotKeyText, WhatIsNoHotKeyLeavesTheResultAlone) {
    const char* cases[] = {
        "Ctrl",        // a modifier with no key
        "Ctrl+Shift",  // only modifiers
        "Ctrl+",       // nothing after the last "+"
        "+A",          // nothing before the first
        "Ctrl++A",     // an empty part between
        "A+B",         // two keys
        "Pause+Ctrl",  // the key first
        "Ctrl+Ctrl+A", // a modifier twice
        "ctrl+CTRL+A", // also when written differently
        "Control+A",   // not a modifier's name
        "F0",          // no such function key
        "F25",         //
        "F01",         // a leading zero
        "F1A",         //
        "Esc",         // a key the syntax has no name for
        "Page Up",     // a blank inside a name
        "Ctrl + A",    // blanks around "+"
        " Pause",      // a blank before
        "AB",          //
        "Scroll",      //
        "\xC0",        // a byte outside ASCII
        "Ctrl+\xE0",   //
    };
    for (const char* text : cases) {
        HotKey hotKey;
        hotKey.modifiers = HOTKEY_WIN;
        hotKey.key = 0x41;
        EXPECT_FALSE(parseHotKey(text, &hotKey)) << text;
        EXPECT_EQ(hotKey.modifiers, static_cast<uint32_t>(HOTKEY_WIN)) << text;
        EXPECT_EQ(hotKey.key, 0x41u) << text;
    }
    HotKey untouched;
    EXPECT_FALSE(parseHotKey(nullptr, &untouched));
}

TEST(HotKeyText, TheEmptyTextIsNoHotKeyAndNoHotKeyIsTheEmptyText) {
    HotKey hotKey;
    hotKey.modifiers = HOTKEY_CTRL;
    hotKey.key = kKeyF12;
    ASSERT_TRUE(parseHotKey("", &hotKey));
    EXPECT_TRUE(hotKey.none());
    EXPECT_EQ(hotKey.modifiers, 0u);
    EXPECT_EQ(formatHotKey(HotKey()), "");
    HotKey modifiersOnly;
    modifiersOnly.modifiers = HOTKEY_SHIFT;
    EXPECT_EQ(formatHotKey(modifiersOnly), "");
}

TEST(HotKeyText, KeysWithoutANameHaveNoText) {
    const uint32_t unnamed[] = {
        0x1B /* Esc */,       0x25 /* Left */,     0x60 /* numeric 0 */, 0x6A /* numeric * */,
        0x88 /* after F24 */, 0x90 /* Num Lock */, 0xBA /* ; */,         0x10 /* Shift */};
    for (uint32_t key : unnamed) {
        HotKey hotKey;
        hotKey.modifiers = HOTKEY_CTRL;
        hotKey.key = key;
        EXPECT_FALSE(hasKeyName(key)) << key;
        EXPECT_EQ(formatHotKey(hotKey), "") << key;
    }
}

// Keys that every program needs are refused, each with its own reason; the same key with another
// modifier is a hot key like any other.
TEST(HotKeyText, TheKeysOfEveryProgramAndOfTheDesktopAreRefused) {
    const struct {
        const char* text;
        HotKeyRefusal refusal;
    } cases[] = {
        {"Ctrl+C", HOTKEY_REFUSED_COPY},
        {"ctrl+v", HOTKEY_REFUSED_PASTE},
        {"CTRL+X", HOTKEY_REFUSED_CUT},
        {"Ctrl+Z", HOTKEY_REFUSED_UNDO},
        {"Ctrl+A", HOTKEY_REFUSED_SELECT_ALL},
        {"Alt+F4", HOTKEY_REFUSED_CLOSE},
        {"alt+tab", HOTKEY_REFUSED_SWITCH},
        {"Ctrl+Esc", HOTKEY_REFUSED_START},
        {"Ctrl+Shift+C", HOTKEY_NOT_REFUSED},
        {"Alt+C", HOTKEY_NOT_REFUSED},
        {"C", HOTKEY_NOT_REFUSED},
        {"Ctrl+Alt+F4", HOTKEY_NOT_REFUSED},
        {"F4", HOTKEY_NOT_REFUSED},
        {"Ctrl+B", HOTKEY_NOT_REFUSED},
        {"Ctrl+Tab", HOTKEY_NOT_REFUSED}, // no hot key either: the syntax has no name for Tab
        {"Alt+Tabs", HOTKEY_NOT_REFUSED},
        {"Tab+Alt", HOTKEY_NOT_REFUSED},
        {"", HOTKEY_NOT_REFUSED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusalOfText(c.text), c.refusal) << c.text;
        HotKey hotKey;
        if (parseHotKey(c.text, &hotKey)) {
            EXPECT_EQ(refusalOf(hotKey), c.refusal) << c.text;
        }
    }
    // Tab and Esc are still no hot key's name: they are named only to be refused.
    HotKey untouched;
    EXPECT_FALSE(parseHotKey("Alt+Tab", &untouched));
    EXPECT_FALSE(parseHotKey("Ctrl+Esc", &untouched));
    EXPECT_EQ(refusalOfText(nullptr), HOTKEY_NOT_REFUSED);
    // The codes the dialog's controls give.
    EXPECT_EQ(refusalOf({HOTKEY_ALT, 0x09}), HOTKEY_REFUSED_SWITCH);
    EXPECT_EQ(refusalOf({HOTKEY_CTRL, 0x1B}), HOTKEY_REFUSED_START);
    EXPECT_EQ(refusalOf({HOTKEY_CTRL | HOTKEY_WIN, 0x1B}), HOTKEY_NOT_REFUSED);
}
