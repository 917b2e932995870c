// ui/tray.cpp: the notification-area icon of the hidden tool window, and the context menu that it and
// the window's body open.
#include "ui/tray.h"

#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/hot_keys.h"
#include "ui/window_dictionary.h"

#include <shellapi.h>

#include <cstring>

namespace {

// The text of a menu item; the menu keeps a copy.
void SetMenuItemString(HMENU menu, UINT command, char* text) {
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_TYPE;
    item.fType = MFT_STRING;
    item.dwTypeData = text;
    item.cch = static_cast<UINT>(std::strlen(text));
    SetMenuItemInfoA(menu, command, FALSE, &item);
}

// The record's first layout, which every shell takes; its tip holds 63 characters.
constexpr DWORD kNotifyRecordSize = NOTIFYICONDATAA_V1_SIZE;
constexpr size_t kTipLimit = 63;
constexpr int kMenuTextLimit = 100; // 99 characters and the terminator

NOTIFYICONDATAA NotifyRecord(HWND window, UINT iconId) {
    NOTIFYICONDATAA record = {};
    record.cbSize = kNotifyRecordSize;
    record.hWnd = window;
    record.uID = iconId;
    return record;
}

HWND DictionaryCheckBox() { return GetDlgItem(AppState.mainWindow, CMD_USE_DICTIONARY); }

// The item follows the check box, its text and state, and the option follows it too; grey while the box is
// disabled.
void AdjustDictionaryItem(HMENU menu) {
    std::string text = DictionaryOptionText(IDS_DICTIONARY_MENU_ITEM);
    if (!text.empty())
        SetMenuItemString(menu, CMD_USE_DICTIONARY, &text[0]);
    if (!IsWindowEnabled(DictionaryCheckBox())) {
        EnableMenuItem(menu, CMD_USE_DICTIONARY, MF_BYCOMMAND | MF_GRAYED);
        return;
    }
    AppState.useDictionary = DictionaryOptionChecked();
    CheckMenuItem(menu, CMD_USE_DICTIONARY,
                  MF_BYCOMMAND | (AppState.useDictionary ? MF_CHECKED : MF_UNCHECKED));
}

void AdjustUndoItem(HMENU menu) {
    if (!AppState.undoAvailable)
        EnableMenuItem(menu, CMD_UNDO, MF_BYCOMMAND | MF_GRAYED);
}

// The registered hot key of a command, right-aligned after a tab as a shortcut is.
void AdjustHotKeyItems(HMENU menu) {
    for (UINT command : {CMD_CYR_TO_LAT, CMD_LAT_TO_CYR, CMD_UNDO, CMD_CONVERT_SELECTION}) {
        const std::string hotKey = HotKeyTextOf(command);
        char text[kMenuTextLimit] = "";
        if (hotKey.empty() || !GetMenuStringA(menu, command, text, sizeof text, MF_BYCOMMAND))
            continue;
        std::string item = std::string(text) + "\t" + hotKey;
        SetMenuItemString(menu, command, &item[0]);
    }
}

// The window the user worked in when the menu opened: Convert selection works on its selection, and is
// grey where there is none (the tool window's own menu).
HWND menuTarget = nullptr;

bool Ours(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// The notification area itself has no selection: a click on its icon may have activated it. The
// second class is Wine's own notification area, where no desktop shell runs.
bool IsNotificationArea(HWND window) {
    char name[40] = "";
    GetClassNameA(window, name, sizeof name);
    return std::strcmp(name, "Shell_TrayWnd") == 0 || std::strcmp(name, "__winex11_standalone_tray") == 0;
}

// Another program's visible window that is not the notification area.
bool CanBeTarget(HWND window) {
    return window && IsWindowVisible(window) && !Ours(window) && !IsNotificationArea(window);
}

// From the icon, the notification area may have the activation: the topmost other window is then the
// one the user came from.
void TakeMenuTarget(HMENU menu) {
    HWND foreground = GetForegroundWindow();
    menuTarget = CanBeTarget(foreground) ? foreground : nullptr;
    if (!menuTarget && foreground && !Ours(foreground))
        for (HWND w = GetTopWindow(nullptr); w && !menuTarget; w = GetWindow(w, GW_HWNDNEXT))
            if (CanBeTarget(w) && !(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
                menuTarget = w;
    if (!menuTarget)
        EnableMenuItem(menu, CMD_CONVERT_SELECTION, MF_BYCOMMAND | MF_GRAYED);
}

void AdjustSizeItem(HMENU menu) {
    if (AppState.large)
        SetMenuItemText(menu, CMD_ENLARGE, IDS_SHRINK);
}

// From the tray the window comes back whole: Maximize instead of Minimize, and no size to change.
void AdjustForHiddenWindow(HMENU menu) {
    SetMenuItemText(menu, CMD_MINIMIZE, IDS_MAXIMIZE);
    DeleteMenu(menu, CMD_ENLARGE, MF_BYCOMMAND);
}

void TrackMenu(HMENU menu, int x, int y) {
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, AppState.mainWindow, nullptr);
}

} // namespace

bool AddTrayIcon(HINSTANCE instance, HWND window, UINT callbackMessage, UINT iconId, UINT iconResource,
                 const char* tip) {
    NOTIFYICONDATAA record = NotifyRecord(window, iconId);
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = callbackMessage;
    // The notification area shows small icons: the resource's own small picture, not a shrunk large one.
    record.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(iconResource), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                 LR_DEFAULTCOLOR));
    if (tip) {
        const size_t length = strnlen(tip, kTipLimit);
        std::memcpy(record.szTip, tip, length);
        record.szTip[length] = '\0';
    }
    const bool added = Shell_NotifyIconA(NIM_ADD, &record) != FALSE;
    if (record.hIcon)
        DestroyIcon(record.hIcon); // the shell keeps its own copy
    return added;
}

HWND MenuTargetWindow() { return IsWindow(menuTarget) ? menuTarget : nullptr; }

bool DeleteTrayIcon(HWND window, UINT iconId) {
    NOTIFYICONDATAA record = NotifyRecord(window, iconId);
    return Shell_NotifyIconA(NIM_DELETE, &record) != FALSE;
}

void SetMenuItemText(HMENU menu, UINT command, UINT stringId) {
    char text[kMenuTextLimit] = "";
    LoadStringA(AppState.instance, stringId, text, sizeof text);
    SetMenuItemString(menu, command, text);
}

void ShowContextMenu(int x, int y) {
    HMENU resource = LoadMenuA(AppState.instance, MAKEINTRESOURCEA(IDM_CONTEXT));
    if (!resource)
        return;
    HMENU menu = GetSubMenu(resource, 0);
    AdjustDictionaryItem(menu);
    AdjustUndoItem(menu);
    AdjustHotKeyItems(menu);
    TakeMenuTarget(menu);
    AdjustSizeItem(menu);
    if (IsWindowVisible(AppState.mainWindow)) {
        TrackMenu(menu, x, y);
    } else {
        AdjustForHiddenWindow(menu);
        SetForegroundWindow(AppState.mainWindow); // otherwise the menu stays open after a click elsewhere
        TrackMenu(menu, x, y);
        PostMessageA(AppState.mainWindow, WM_USER, 0, 0); // and the next click on the icon would be lost
    }
    DestroyMenu(resource);
}
