// ui/hot_key_settings.h: the four hot-key settings of the settings section, read at start and written
// at close.
//
// A value that is no hot key switches its action off, and stays in the file as the user wrote it: the
// program never writes over what it could not read. Keys are written only when they differ from the
// default, so a file that never set a hot key gets no hot-key lines.
#pragma once

#include "ui/hot_key_text.h"

enum HotKeyAction { HOTKEY_CONVERT = 0, HOTKEY_TO_LATIN, HOTKEY_TO_CYRILLIC, HOTKEY_UNDO };
constexpr int kHotKeyActionCount = 4;

struct HotKeySetting {
    HotKey hotKey;                              // none when the value is empty, no hot key or refused
    bool parsed = true;                         // false: the value is no hot key, or a refused one
    HotKeyRefusal refused = HOTKEY_NOT_REFUSED; // why a key it names cannot be one
    char value[100] = "";                       // the value as read (at most 99 characters), for messages
};

// `HotKeys=Off` turns every hot key off and keeps them as set; any other value, or none, leaves them on.
struct HotKeySettings {
    HotKeySetting of[kHotKeyActionCount];
    bool on = true;
};

// "HotKeyConvert", "HotKeyToLatin", "HotKeyToCyrillic", "HotKeyUndo".
const char* hotKeySettingName(HotKeyAction action);

// The key an action has when the settings name none: Pause, none, none, Shift+Pause.
HotKey defaultHotKey(HotKeyAction action);

// The four keys of `section` and the switch; a missing key takes its default.
HotKeySettings readHotKeySettings(const char* section, const char* path);

// Writes what was read or set: the canonical text where it differs from the default, the key removed
// where it equals it, and a value that is no hot key left alone; the switch only where the file says
// otherwise, so any value of the user's that leaves the keys on stays. Failures are silent.
void writeHotKeySettings(const HotKeySettings& settings, const char* section, const char* path);

// The setting as the dialog sets it: parsed, and its value the canonical text; a refused key is no hot
// key, and keeps its refusal.
void setHotKey(HotKeySetting& setting, const HotKey& hotKey);
