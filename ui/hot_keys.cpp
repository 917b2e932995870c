// ui/hot_keys.cpp: registering the hot keys and starting their actions.
#include "ui/hot_keys.h"

#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/selection_conversion.h"
#include "ui/toolbar.h"

#include <cstdio>

static_assert(HOTKEY_ALT == MOD_ALT && HOTKEY_CTRL == MOD_CONTROL && HOTKEY_SHIFT == MOD_SHIFT &&
                  HOTKEY_WIN == MOD_WIN,
              "the modifier bits are the ones RegisterHotKey takes");
static_assert(kKeyPause == VK_PAUSE && kKeyF1 == VK_F1 && kKeyF24 == VK_F24,
              "the keys are virtual-key codes");

namespace {

// Hot-key ids of an application lie below 0xC000; each action's is its number plus one.
int IdOf(HotKeyAction action) { return static_cast<int>(action) + 1; }

// The string resource with up to two "%s" in it, filled in order.
std::string Formatted(UINT stringId, const std::string& first, const std::string& second = std::string()) {
    char format[260] = "";
    LoadStringA(AppState.instance, stringId, format, sizeof format);
    char text[512] = "";
    std::snprintf(text, sizeof text, format, first.c_str(), second.c_str());
    return text;
}

// An earlier action that has the same hot key; -1 when none.
int EarlierActionWith(HotKeyAction action, const HotKey& hotKey) {
    for (int i = 0; i < action; ++i)
        if (AppState.hotKeyRegistered[i] && AppState.hotKeys.of[i].hotKey == hotKey)
            return i;
    return -1;
}

// A key held down fires once, not once per repeat; a system that does not know the flag (before Windows
// 7) refuses it, and the key is registered without it there.
bool RegisterWithoutRepeat(int id, const HotKey& hotKey) {
    if (RegisterHotKey(AppState.mainWindow, id, hotKey.modifiers | MOD_NOREPEAT, hotKey.key))
        return true;
    if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED)
        return false;
    return RegisterHotKey(AppState.mainWindow, id, hotKey.modifiers, hotKey.key) != FALSE;
}

} // namespace

bool RegisterActionHotKey(HotKeyAction action, std::string* problem) {
    const int id = IdOf(action);
    if (AppState.hotKeyRegistered[action])
        UnregisterHotKey(AppState.mainWindow, id);
    AppState.hotKeyRegistered[action] = false;
    const HotKeySetting& setting = AppState.hotKeys.of[action];
    if (setting.refused != HOTKEY_NOT_REFUSED) {
        *problem = Formatted(IDS_HOTKEY_REFUSED_FIRST + setting.refused - 1, hotKeySettingName(action));
        return false;
    }
    if (!setting.parsed) {
        *problem = Formatted(IDS_HOTKEY_BAD_VALUE, setting.value, hotKeySettingName(action));
        return false;
    }
    if (setting.hotKey.none())
        return true;
    const std::string name = formatHotKey(setting.hotKey);
    const int earlier = EarlierActionWith(action, setting.hotKey);
    if (earlier >= 0) {
        *problem = Formatted(IDS_HOTKEY_TWICE, name, hotKeySettingName(static_cast<HotKeyAction>(earlier)));
        return false;
    }
    if (!RegisterWithoutRepeat(id, setting.hotKey)) {
        *problem = Formatted(GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? IDS_HOTKEY_IN_USE
                                                                               : IDS_HOTKEY_NOT_REGISTERED,
                             name);
        return false;
    }
    AppState.hotKeyRegistered[action] = true;
    return true;
}

bool TryHotKeys(const HotKey (&keys)[kHotKeyActionCount], std::string* problem, int* failed) {
    int registered = 0;
    for (; registered < kHotKeyActionCount; ++registered) {
        const HotKey& hotKey = keys[registered];
        if (!hotKey.none() && !RegisterWithoutRepeat(IdOf(static_cast<HotKeyAction>(registered)), hotKey))
            break;
    }
    const bool had = registered == kHotKeyActionCount;
    if (!had) {
        *problem = Formatted(GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? IDS_HOTKEY_IN_USE
                                                                               : IDS_HOTKEY_NOT_REGISTERED,
                             formatHotKey(keys[registered]));
        *failed = registered;
    }
    for (int i = 0; i < registered; ++i)
        if (!keys[i].none())
            UnregisterHotKey(AppState.mainWindow, IdOf(static_cast<HotKeyAction>(i)));
    return had;
}

std::string HotKeyMessage(UINT stringId, const std::string& first, const std::string& second) {
    return Formatted(stringId, first, second);
}

std::string RegisterHotKeys() {
    std::string problems;
    if (!AppState.hotKeys.on)
        return problems;
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        std::string problem;
        if (!RegisterActionHotKey(static_cast<HotKeyAction>(i), &problem))
            problems += (problems.empty() ? "" : "\n") + problem;
    }
    return problems;
}

std::string HotKeyTextOf(UINT command) {
    const struct {
        UINT command;
        HotKeyAction action;
    } actions[] = {{CMD_CYR_TO_LAT, HOTKEY_TO_LATIN},
                   {CMD_LAT_TO_CYR, HOTKEY_TO_CYRILLIC},
                   {CMD_UNDO, HOTKEY_UNDO},
                   {CMD_CONVERT_SELECTION, HOTKEY_CONVERT}};
    for (const auto& a : actions)
        if (a.command == command && AppState.hotKeyRegistered[a.action])
            return formatHotKey(AppState.hotKeys.of[a.action].hotKey);
    return std::string();
}

void RefreshHotKeyTips() {
    for (UINT command : {CMD_CYR_TO_LAT, CMD_LAT_TO_CYR, CMD_UNDO}) {
        char tip[300] = "";
        LoadStringA(AppState.instance, command, tip, sizeof tip);
        std::string text = tip;
        const std::string hotKey = HotKeyTextOf(command);
        if (!hotKey.empty())
            text += " (" + hotKey + ")";
        const std::string convertKey = HotKeyTextOf(CMD_CONVERT_SELECTION);
        if (!convertKey.empty() && command != CMD_UNDO)
            text += " " + Formatted(command == CMD_CYR_TO_LAT ? IDS_TIP_SELECTION_TO_LATIN
                                                              : IDS_TIP_SELECTION_TO_CYRILLIC,
                                    convertKey);
        SetToolTipText(command, &text[0]); // the tooltip keeps a copy
    }
}

void UnregisterHotKeys() {
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        if (AppState.hotKeyRegistered[i])
            UnregisterHotKey(AppState.mainWindow, IdOf(static_cast<HotKeyAction>(i)));
        AppState.hotKeyRegistered[i] = false;
    }
}

namespace {

constexpr UINT kReleaseTick = 30;

// The hot key whose key is still down since it was last taken; 0 when none. Where the system repeats a
// held hot key (Wine does, whatever the registration asked), the repeats come in as presses.
WPARAM pressedId = 0;

bool KeyDown(uint32_t key) { return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0; }

// True when this is a new press, not a repeat of the one still held.
bool TakePress(HWND window, WPARAM id, const HotKey& hotKey) {
    if (pressedId == id && KeyDown(hotKey.key))
        return false;
    pressedId = id;
    SetTimer(window, kHotKeyReleaseTimer, kReleaseTick, nullptr);
    return true;
}

} // namespace

INT_PTR OnHotKeyReleaseTimer(HWND window) {
    const WPARAM id = pressedId;
    if (id >= 1 && id <= kHotKeyActionCount && KeyDown(AppState.hotKeys.of[id - 1].hotKey.key))
        return TRUE;
    pressedId = 0;
    KillTimer(window, kHotKeyReleaseTimer);
    return TRUE;
}

// A press while a conversion runs is dropped, Undo's too: it would change the clipboard under it.
INT_PTR OnHotKey(HWND window, WPARAM id) {
    if (id < 1 || id > kHotKeyActionCount)
        return TRUE;
    const auto action = static_cast<HotKeyAction>(id - 1);
    const HotKey& hotKey = AppState.hotKeys.of[action].hotKey;
    if (!TakePress(window, id, hotKey) || SelectionConversionRunning())
        return TRUE;
    switch (action) {
    case HOTKEY_CONVERT: StartSelectionConversion(window, hotKey, true, CyrToLat); break;
    case HOTKEY_TO_LATIN: StartSelectionConversion(window, hotKey, false, CyrToLat); break;
    case HOTKEY_TO_CYRILLIC: StartSelectionConversion(window, hotKey, false, LatToCyr); break;
    case HOTKEY_UNDO: SendMessageA(window, WM_COMMAND, CMD_UNDO, 0); break; // as the Undo button does it
    }
    return TRUE;
}
