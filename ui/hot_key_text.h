// ui/hot_key_text.h: a hot key as the settings and the screen write it, "Ctrl+Shift+F12".
//
// The syntax: any of the modifiers Ctrl, Alt, Shift and Win, each at most once and in any order, then
// one key, all joined by "+", names in any case: A to Z, 0 to 9, F1 to F24, Pause, Space, Insert,
// Delete, Home, End, PageUp, PageDown, ScrollLock. No blanks inside; the empty text is no hot key.
// The key goes last, as the text is always read; "F12+Ctrl" is not a hot key.
#pragma once

#include <cstdint>
#include <string>

// The modifier bits and the key codes are the ones the system's hot-key registration takes.
enum : uint32_t { HOTKEY_ALT = 0x1, HOTKEY_CTRL = 0x2, HOTKEY_SHIFT = 0x4, HOTKEY_WIN = 0x8 };

struct HotKey {
    uint32_t modifiers = 0; // HOTKEY_* bits
    uint32_t key = 0;       // the virtual-key code; 0: no hot key
    bool none() const { return key == 0; }
    bool operator==(const HotKey& other) const { return modifiers == other.modifiers && key == other.key; }
    bool operator!=(const HotKey& other) const { return !(*this == other); }
};

// Virtual-key codes that need a name here.
constexpr uint32_t kKeyPause = 0x13;
constexpr uint32_t kKeyF1 = 0x70;
constexpr uint32_t kKeyF12 = 0x7B;
constexpr uint32_t kKeyF24 = 0x87;

// True with `hotKey` set when the text follows the syntax (the empty text gives no hot key); false
// with `hotKey` untouched otherwise.
bool parseHotKey(const char* text, HotKey* hotKey);

// The canonical text: modifiers in the order Ctrl, Alt, Shift, Win, then the key's name as listed
// above ("PageUp", "F7", "Q"). Empty for no hot key, and for a key the syntax has no name for.
std::string formatHotKey(const HotKey& hotKey);

// Whether the syntax has a name for this virtual-key code.
bool hasKeyName(uint32_t key);

// Keys that every program or the desktop needs: a hot key takes its key from all of them, and the
// conversion itself types Ctrl+C and Ctrl+V. Each is refused, with its own reason.
enum HotKeyRefusal {
    HOTKEY_NOT_REFUSED = 0,
    HOTKEY_REFUSED_COPY,       // Ctrl+C
    HOTKEY_REFUSED_PASTE,      // Ctrl+V
    HOTKEY_REFUSED_CUT,        // Ctrl+X
    HOTKEY_REFUSED_UNDO,       // Ctrl+Z
    HOTKEY_REFUSED_SELECT_ALL, // Ctrl+A
    HOTKEY_REFUSED_CLOSE,      // Alt+F4
    HOTKEY_REFUSED_SWITCH,     // Alt+Tab
    HOTKEY_REFUSED_START,      // Ctrl+Esc
};
constexpr int kHotKeyRefusalCount = 8;

// Why the key is refused; HOTKEY_NOT_REFUSED for any other key.
HotKeyRefusal refusalOf(const HotKey& hotKey);

// The same for a text as the settings hold it: "Alt+Tab" and "Ctrl+Esc" are refused too, though the
// syntax has no name for their keys (they are no hot key either way).
HotKeyRefusal refusalOfText(const char* text);
