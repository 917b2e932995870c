// ui/hot_keys_dialog.cpp: the hot keys shown in and taken from the dialog's key fields.
//
// OK checks the whole choice first: a key with no name, a refused key, a key given twice and a key that
// another program holds are named with the dialog's own labels, and nothing is set, registered or
// written until every key can be had. So Cancel always leaves the keys as they were.
#include "ui/hot_keys_dialog.h"

#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/hot_key_field.h"
#include "ui/hot_keys.h"
#include "ui/settings.h"
#include "ui/shortage_guard.h"

#include <commctrl.h>

#include <string>

namespace {

HWND Control(HWND dialog, int first, int action) { return GetDlgItem(dialog, first + action); }

// The field knows no Win key: the check box beside it holds that.
void ShowHotKey(HWND dialog, int action, const HotKey& hotKey) {
    BYTE flags = 0;
    if (hotKey.modifiers & HOTKEY_CTRL)
        flags |= HOTKEYF_CONTROL;
    if (hotKey.modifiers & HOTKEY_ALT)
        flags |= HOTKEYF_ALT;
    if (hotKey.modifiers & HOTKEY_SHIFT)
        flags |= HOTKEYF_SHIFT;
    SendMessageA(Control(dialog, IDC_HOT_KEY_FIRST, action), HKM_SETHOTKEY,
                 MAKEWORD(static_cast<BYTE>(hotKey.key), flags), 0);
    CheckDlgButton(dialog, IDC_HOT_KEY_WIN_FIRST + action,
                   hotKey.modifiers & HOTKEY_WIN ? BST_CHECKED : BST_UNCHECKED);
}

// Modifiers without a key are no hot key.
HotKey ChosenHotKey(HWND dialog, int action) {
    const auto word =
        static_cast<WORD>(SendMessageA(Control(dialog, IDC_HOT_KEY_FIRST, action), HKM_GETHOTKEY, 0, 0));
    HotKey hotKey = HotKeyOfFieldWord(word);
    if (hotKey.none())
        return hotKey;
    if (IsDlgButtonChecked(dialog, IDC_HOT_KEY_WIN_FIRST + action) == BST_CHECKED)
        hotKey.modifiers |= HOTKEY_WIN;
    return hotKey;
}

// The row's label as the dialog shows it, without its colon.
std::string Label(HWND dialog, int action) {
    char text[100] = "";
    GetDlgItemTextA(dialog, IDC_HOT_KEY_LABEL_FIRST + action, text, sizeof text);
    std::string label = text;
    if (!label.empty() && label.back() == ':')
        label.pop_back();
    return label;
}

void ShowProblems(HWND dialog, const std::string& problems) {
    SetDlgItemTextA(dialog, IDC_HOT_KEY_PROBLEMS, problems.c_str());
}

void ShowChoice(HWND dialog, const HotKey (&keys)[kHotKeyActionCount], bool on) {
    for (int i = 0; i < kHotKeyActionCount; ++i)
        ShowHotKey(dialog, i, keys[i]);
    CheckDlgButton(dialog, IDC_HOT_KEYS_ON, on ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR OnInitDialog(HWND dialog) {
    HotKey keys[kHotKeyActionCount];
    for (int i = 0; i < kHotKeyActionCount; ++i)
        keys[i] = AppState.hotKeys.of[i].hotKey;
    ShowChoice(dialog, keys, AppState.hotKeys.on);
    std::string problems;
    for (int i = 0; i < kHotKeyActionCount && AppState.hotKeys.on; ++i) {
        const HotKeySetting& setting = AppState.hotKeys.of[i];
        if (setting.parsed && (setting.hotKey.none() || AppState.hotKeyRegistered[i]))
            continue;
        std::string problem;
        RegisterActionHotKey(static_cast<HotKeyAction>(i), &problem); // says why it is off now
        problems += (problems.empty() ? "" : "\n") + problem;
    }
    ShowProblems(dialog, problems);
    UnregisterHotKeys(); // while the dialog is open its fields take every key, the hot keys too
    return TRUE;
}

// The first thing wrong with the choice, named by the labels; -1 when there is none.
int ProblemOf(HWND dialog, const HotKey (&chosen)[kHotKeyActionCount], bool on, std::string* problem) {
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        if (chosen[i].none())
            continue;
        const HotKeyRefusal refusal = refusalOf(chosen[i]);
        if (refusal != HOTKEY_NOT_REFUSED) {
            *problem = HotKeyMessage(IDS_HOTKEY_REFUSED_FIRST + refusal - 1, Label(dialog, i));
            return i;
        }
        if (!hasKeyName(chosen[i].key)) {
            *problem = HotKeyMessage(IDS_HOTKEY_NO_NAME, Label(dialog, i));
            return i;
        }
        for (int j = 0; j < i; ++j) {
            if (chosen[j] == chosen[i]) {
                *problem = HotKeyMessage(IDS_HOTKEY_TWICE, formatHotKey(chosen[i]), Label(dialog, j));
                return i;
            }
        }
    }
    int failed = -1;
    if (on && !TryHotKeys(chosen, problem, &failed))
        return failed;
    return -1;
}

INT_PTR OnOk(HWND dialog) {
    HotKey chosen[kHotKeyActionCount];
    for (int i = 0; i < kHotKeyActionCount; ++i)
        chosen[i] = ChosenHotKey(dialog, i);
    const bool on = IsDlgButtonChecked(dialog, IDC_HOT_KEYS_ON) == BST_CHECKED;
    std::string problem;
    const int wrong = ProblemOf(dialog, chosen, on, &problem);
    if (wrong >= 0) {
        ShowProblems(dialog, problem); // and nothing changed: another choice, or Cancel
        SetFocus(Control(dialog, IDC_HOT_KEY_FIRST, wrong));
        return TRUE;
    }
    // Set aside first: a key's text needs memory, and without it nothing has changed.
    HotKeySettings taken = AppState.hotKeys;
    for (int i = 0; i < kHotKeyActionCount; ++i)
        setHotKey(taken.of[i], chosen[i]);
    taken.on = on;
    AppState.hotKeys = taken;
    RegisterHotKeys(); // they were just had
    // The keys are in force: without memory for the tips or the file (which the close writes) the dialog
    // ends all the same, for Cancel could not take them back.
    EndingMessageOnShortage(false, [] {
        RefreshHotKeyTips();
        SaveHotKeySettings();
        return true;
    });
    EndDialog(dialog, IDOK);
    return TRUE;
}

// The keys in force before the dialog opened.
INT_PTR OnCancel(HWND dialog) {
    RegisterHotKeys();
    RefreshHotKeyTips();
    EndDialog(dialog, IDCANCEL);
    return TRUE;
}

// Shown only: OK takes them as any other choice.
INT_PTR OnDefaults(HWND dialog) {
    HotKey keys[kHotKeyActionCount];
    for (int i = 0; i < kHotKeyActionCount; ++i)
        keys[i] = defaultHotKey(static_cast<HotKeyAction>(i));
    ShowChoice(dialog, keys, true);
    ShowProblems(dialog, "");
    return TRUE;
}

INT_PTR Dispatch(HWND dialog, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: return OnOk(dialog);
        case IDCANCEL: return OnCancel(dialog);
        case IDC_HOT_KEY_DEFAULTS: return OnDefaults(dialog);
        }
        break;
    }
    return FALSE;
}

} // namespace

INT_PTR CALLBACK HotKeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return EndingMessageOnShortage<INT_PTR>(TRUE, [&] { return Dispatch(dialog, message, wParam); });
}
