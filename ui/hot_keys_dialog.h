// ui/hot_keys_dialog.h: the "Hot Keys" dialog, one hot-key control per action.
#pragma once

#include <windows.h>

// OK sets, registers and writes the hot keys at once, once every key chosen can be had; until then
// the dialog names what is wrong and stays open, and nothing changes. Cancel changes nothing. While it
// is open no hot key is registered, so that its fields can take them. "Defaults" shows the default keys;
// "Hot keys on" is the switch of all of them.
INT_PTR CALLBACK HotKeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
