// ui/hot_keys_dialog.cpp: the hot keys shown in and taken from the system's hot-key controls.
#include "ui/hot_keys_dialog.h"

#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/hot_keys.h"
#include "ui/settings.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

// The keys that the control shows as extended keys; without the flag it names their keypad twins.
bool IsExtendedKey(uint32_t key) {
    return key == VK_INSERT || key == VK_DELETE || key == VK_HOME || key == VK_END || key == VK_PRIOR ||
           key == VK_NEXT;
}

HWND Control(HWND dialog, int first, int action) { return GetDlgItem(dialog, first + action); }

// The control knows no Win key: the check box beside it holds that.
void ShowHotKey(HWND dialog, int action, const HotKey& hotKey) {
    BYTE flags = 0;
    if (hotKey.modifiers & HOTKEY_CTRL)
        flags |= HOTKEYF_CONTROL;
    if (hotKey.modifiers & HOTKEY_ALT)
        flags |= HOTKEYF_ALT;
    if (hotKey.modifiers & HOTKEY_SHIFT)
        flags |= HOTKEYF_SHIFT;
    if (IsExtendedKey(hotKey.key))
        flags |= HOTKEYF_EXT;
    SendMessageA(Control(dialog, IDC_HOT_KEY_FIRST, action), HKM_SETHOTKEY,
                 MAKEWORD(static_cast<BYTE>(hotKey.key), flags), 0);
    CheckDlgButton(dialog, IDC_HOT_KEY_WIN_FIRST + action,
                   hotKey.modifiers & HOTKEY_WIN ? BST_CHECKED : BST_UNCHECKED);
}

// Modifiers without a key are no hot key.
HotKey ChosenHotKey(HWND dialog, int action) {
    const auto word =
        static_cast<WORD>(SendMessageA(Control(dialog, IDC_HOT_KEY_FIRST, action), HKM_GETHOTKEY, 0, 0));
    const BYTE flags = HIBYTE(word);
    HotKey hotKey;
    hotKey.key = LOBYTE(word);
    if (hotKey.none())
        return hotKey;
    if (flags & HOTKEYF_CONTROL)
        hotKey.modifiers |= HOTKEY_CTRL;
    if (flags & HOTKEYF_ALT)
        hotKey.modifiers |= HOTKEY_ALT;
    if (flags & HOTKEYF_SHIFT)
        hotKey.modifiers |= HOTKEY_SHIFT;
    if (IsDlgButtonChecked(dialog, IDC_HOT_KEY_WIN_FIRST + action) == BST_CHECKED)
        hotKey.modifiers |= HOTKEY_WIN;
    return hotKey;
}

void ShowProblems(HWND dialog, const std::string& problems) {
    SetDlgItemTextA(dialog, IDC_HOT_KEY_PROBLEMS, problems.c_str());
}

INT_PTR OnInitDialog(HWND dialog) {
    for (int i = 0; i < kHotKeyActionCount; ++i)
        ShowHotKey(dialog, i, AppState.hotKeys.of[i].hotKey);
    std::string problems;
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        const HotKeySetting& setting = AppState.hotKeys.of[i];
        if (setting.parsed && (setting.hotKey.none() || AppState.hotKeyRegistered[i]))
            continue;
        std::string problem;
        RegisterActionHotKey(static_cast<HotKeyAction>(i), &problem); // says why it is off now
        problems += (problems.empty() ? "" : "\n") + problem;
    }
    ShowProblems(dialog, problems);
    UnregisterHotKeys(); // while the dialog is open its controls take every key, the hot keys too
    return TRUE;
}

// A key the settings cannot name is refused before anything changes.
bool AllNamed(HWND dialog, const HotKey (&chosen)[kHotKeyActionCount]) {
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        if (chosen[i].none() || hasKeyName(chosen[i].key))
            continue;
        char format[260] = "";
        LoadStringA(AppState.instance, IDS_HOTKEY_NO_NAME, format, sizeof format);
        char text[300] = "";
        std::snprintf(text, sizeof text, format, hotKeySettingName(static_cast<HotKeyAction>(i)));
        ShowProblems(dialog, text);
        SetFocus(Control(dialog, IDC_HOT_KEY_FIRST, i));
        return false;
    }
    return true;
}

INT_PTR OnOk(HWND dialog) {
    HotKey chosen[kHotKeyActionCount];
    for (int i = 0; i < kHotKeyActionCount; ++i)
        chosen[i] = ChosenHotKey(dialog, i);
    if (!AllNamed(dialog, chosen))
        return TRUE;
    UnregisterHotKeys(); // so that a key moved from one action to another is free for it
    for (int i = 0; i < kHotKeyActionCount; ++i)
        setHotKey(AppState.hotKeys.of[i], chosen[i]);
    const std::string problems = RegisterHotKeys();
    RefreshHotKeyTips();
    SaveHotKeySettings();
    if (!problems.empty()) {
        ShowProblems(dialog, problems); // what is off stays set, and can be chosen anew
        UnregisterHotKeys();
        return TRUE;
    }
    EndDialog(dialog, IDOK);
    return TRUE;
}

// The keys in force before the dialog opened, or as the last OK set them.
INT_PTR OnCancel(HWND dialog) {
    RegisterHotKeys();
    RefreshHotKeyTips();
    EndDialog(dialog, IDCANCEL);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK HotKeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: return OnOk(dialog);
        case IDCANCEL: return OnCancel(dialog);
        }
        break;
    }
    return FALSE;
}
