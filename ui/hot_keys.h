// ui/hot_keys.h: the hot keys registered with the system for the tool window, and what they do.
#pragma once

#include "ui/hot_key_settings.h"

#include <windows.h>

#include <string>

// Registers the hot key of one action from AppState.hotKeys, dropping the one registered before. True
// when it is registered or none is set; false with the reason in `problem` (a value that is no hot key,
// a key that another program holds, a key that an earlier action already has).
bool RegisterActionHotKey(HotKeyAction action, std::string* problem);

// Tries the keys as a choice of the dialog would have them (none registered now): registers each and
// lets them all go again. False with the first that cannot be had named in `problem`, and its action
// in `failed`.
bool TryHotKeys(const HotKey (&keys)[kHotKeyActionCount], std::string* problem, int* failed);

// The string resource with up to two "%s" in it, filled.
std::string HotKeyMessage(UINT stringId, const std::string& first, const std::string& second = std::string());

// Registers every action's hot key, none while the switch is off; the problems, one line each ("" when
// there is none).
std::string RegisterHotKeys();

// Unregisters them all; at close, and before they are set anew.
void UnregisterHotKeys();

// The registered hot key of the action that a command of the tool window also runs (C2L: to Latin,
// L2C: to Cyrillic, Undo, the menu's Convert selection), in its canonical text; "" when there is none.
std::string HotKeyTextOf(UINT command);

// The tooltips of C2L, L2C and Undo with their registered hot keys, "... (Ctrl+Shift+F11)", and for C2L
// and L2C the convert key's rule for that direction.
void RefreshHotKeyTips();

// The tool window's timer that watches a pressed hot key until it is let go of.
constexpr UINT_PTR kHotKeyReleaseTimer = 14;

// WM_HOTKEY: the action of the hot key with that id, once per press.
INT_PTR OnHotKey(HWND window, WPARAM id);
INT_PTR OnHotKeyReleaseTimer(HWND window);
