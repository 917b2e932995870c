// ui/hot_key_field.h: the field of the hot-key dialog that takes a key as it is pressed and shows it as
// the settings write it ("Ctrl+Shift+F12").
#pragma once

#include "ui/hot_key_text.h"

#include <windows.h>

// The class name for a dialog template's CONTROL line. The field answers the system hot-key control's
// HKM_SETHOTKEY and HKM_GETHOTKEY (the key in the low byte, HOTKEYF_CONTROL, HOTKEYF_ALT and
// HOTKEYF_SHIFT in the high one). Backspace alone clears it; Tab, Enter and Esc alone are the dialog's.
constexpr char kHotKeyFieldClass[] = "MorvaneHotKeyField";

// Registers the class once; before the dialog is made.
void RegisterHotKeyField(HINSTANCE instance);

// The key of an HKM_GETHOTKEY or HKM_SETHOTKEY word, without Win (the field has no Win); no key with no
// modifiers when the word holds no key.
HotKey HotKeyOfFieldWord(WORD word);
