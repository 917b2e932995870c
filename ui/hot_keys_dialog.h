// ui/hot_keys_dialog.h: the "Hot Keys" dialog, one hot-key control per action.
#pragma once

#include <windows.h>

// OK sets, registers and writes the hot keys at once; a key that cannot be had is named in the dialog,
// which then stays open. Cancel changes nothing. While it is open no hot key is registered, so that its
// controls can take them.
INT_PTR CALLBACK HotKeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
