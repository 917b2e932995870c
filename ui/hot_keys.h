// ui/hot_keys.h: the hot keys registered with the system for the tool window, and what they do.
#pragma once

#include "ui/hot_key_settings.h"

#include <windows.h>

#include <string>

// Registers the hot key of one action from AppState.hotKeys, dropping the one registered before. True
// when it is registered or none is set; false with the reason in `problem` (a value that is no hot key,
// a key that another program holds, a key that an earlier action already has).
bool RegisterActionHotKey(HotKeyAction action, std::string* problem);

// Registers every action's hot key; the problems, one line each ("" when there is none).
std::string RegisterHotKeys();

// Unregisters them all; at close, and before they are set anew.
void UnregisterHotKeys();

// WM_HOTKEY: the action of the hot key with that id.
INT_PTR OnHotKey(HWND window, WPARAM id);
