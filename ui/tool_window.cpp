// ui/tool_window.cpp: what each message and command of the tool window does; the work is elsewhere.
#include "ui/tool_window.h"

#include "clipboard/clipboard_commands.h"
#include "resources/resource_ids.h"
#include "ui/about.h"
#include "ui/app_state.h"
#include "ui/clipboard_conversion.h"
#include "ui/hot_keys.h"
#include "ui/hot_keys_dialog.h"
#include "ui/keyboard.h"
#include "ui/messages.h"
#include "ui/selection_conversion.h"
#include "ui/settings.h"
#include "ui/shortage_guard.h"
#include "ui/table_warnings_notice.h"
#include "ui/toolbar.h"
#include "ui/tray.h"
#include "ui/window_dictionary.h"
#include "ui/window_title.h"

namespace {

// Mouse messages that the tray icon's callback carries in lParam.
constexpr LPARAM kTrayDoubleClick = WM_LBUTTONDBLCLK;
constexpr LPARAM kTrayRightButtonDown = WM_RBUTTONDOWN;

// A failure leaves the Undo button as it was; a table that cannot give the text back whole says so, any
// other cause shows the same warning.
INT_PTR RunConversion(HWND window, Direction direction) {
    switch (ConvertClipboardText(window, direction)) {
    case ClipboardConversion::Converted: ReportMessage(IDS_CONVERTED_OK, REPORT_INFO); break;
    case ClipboardConversion::Failed: ReportMessage(IDS_CLIPBOARD_EMPTY, REPORT_WARNING); break;
    case ClipboardConversion::HeldPlace: ReportMessage(IDS_HELD_PLACE_WRITTEN, REPORT_WARNING); break;
    case ClipboardConversion::OwnerHung: ReportMessage(IDS_CLIPBOARD_OWNER_HUNG, REPORT_WARNING); break;
    case ClipboardConversion::NoTableFile: break; // its error box was the message
    }
    TellNotedTableWarnings();
    return TRUE;
}

// Undo is spent once the clipboard was emptied for the copy, whether or not it took it; an owner that
// does not answer keeps the clipboard and Undo its copy.
INT_PTR RunUndo(HWND window) {
    switch (UndoClipboard(window, {&AppState.undoText, &AppState.undoFormat})) {
    case UndoOutcome::Restored:
    case UndoOutcome::NotPlaced: SetUndoAvailable(window, false); break;
    case UndoOutcome::OwnerHung: ReportMessage(IDS_CLIPBOARD_OWNER_HUNG, REPORT_WARNING); break;
    case UndoOutcome::NotRun: break;
    }
    return TRUE;
}

INT_PTR OpenAbout(HWND window) {
    DialogBoxParamA(AppState.instance, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutDialogProc, 0);
    return TRUE;
}

INT_PTR OpenHotKeys(HWND window) {
    DialogBoxParamA(AppState.instance, MAKEINTRESOURCEA(IDD_HOT_KEYS), window, HotKeysDialogProc, 0);
    return TRUE;
}

// The menu's Convert selection: the convert key's work on the window the user came from, whose keys
// are already let go of.
INT_PTR ConvertSelectionFromMenu(HWND window) {
    HWND target = MenuTargetWindow();
    if (!target)
        return TRUE;
    SetForegroundWindow(target);
    StartSelectionConversion(window, HotKey(), true, CyrToLat);
    return TRUE;
}

// The close command, from the X button or the menu's Exit; the hidden window's icon goes with it.
INT_PTR CloseCommand(HWND window) {
    const bool inTray = !IsWindowVisible(window);
    SendMessageA(window, WM_CLOSE, 0, 0);
    if (inTray)
        DeleteTrayIcon(window, kTrayIconId);
    return TRUE;
}

// Between shown and hidden behind the notification-area icon.
INT_PTR ToggleTray(HWND window) {
    if (IsWindowVisible(window)) {
        ShowWindow(window, SW_HIDE);
        AddTrayIcon(AppState.instance, window, MSG_TRAY_CALLBACK, kTrayIconId, IDI_PROGRAM, kToolWindowTitle);
    } else {
        DeleteTrayIcon(window, kTrayIconId);
        ShowWindow(window, SW_SHOWNORMAL);
    }
    return TRUE;
}

// Between full height and the button row; a window that would leave the screen on the right or at the
// bottom moves back onto it (one off the left or top edge stays there).
INT_PTR ToggleSize(HWND window) {
    AppState.large = !AppState.large;
    const int width = AppState.fullWidth;
    const int height = AppState.large ? AppState.fullHeight : AppState.shortHeight;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT r;
    GetWindowRect(window, &r);
    const int left = r.left + width > screenWidth ? screenWidth - width : r.left;
    const int top = r.top + height > screenHeight ? screenHeight - height : r.top;
    MoveWindow(window, left, top, width, height, TRUE);
    return TRUE;
}

// The check box does not toggle itself.
INT_PTR ToggleDictionary(HWND window) {
    CheckDlgButton(window, CMD_USE_DICTIONARY, DictionaryOptionChecked() ? BST_UNCHECKED : BST_CHECKED);
    return TRUE;
}

INT_PTR OnCommand(HWND window, UINT command) {
    switch (command) {
    case CMD_EXIT:
    case CMD_CLOSE: return CloseCommand(window);
    case CMD_CYR_TO_LAT: return RunConversion(window, CyrToLat);
    case CMD_LAT_TO_CYR: return RunConversion(window, LatToCyr);
    case CMD_ABOUT: return OpenAbout(window);
    case CMD_HOT_KEYS: return OpenHotKeys(window);
    case CMD_CONVERT_SELECTION: return ConvertSelectionFromMenu(window);
    case CMD_VIEW_CLIPBOARD: ViewClipboard(); return TRUE;
    case CMD_EDIT_TABLES: EditTableFile(); return TRUE;
    case CMD_UNDO: return RunUndo(window);
    case CMD_MINIMIZE: return ToggleTray(window);
    case CMD_ENLARGE: return ToggleSize(window);
    case CMD_USE_DICTIONARY: return ToggleDictionary(window);
    }
    return FALSE; // the table combo box among them: a choice there takes effect when it is needed
}

// The check box follows the table: its language, and whether it has a dictionary.
INT_PTR OnTableChosen() {
    TakeComboSelection();
    RefreshDictionaryCheckBox();
    TellRefusedLexicon();
    return FALSE;
}

// Edits saved in Notepad show when the user comes back to the window. The keyboard focus goes back first:
// later it would take the activation from a warnings balloon that has just shown.
INT_PTR OnActivate(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus(window);
        return TRUE;
    }
    RestoreFocus(window);
    // The author of a table hears of its findings here, never in the middle of a conversion.
    if (ReloadTablesIfChanged())
        TellTableWarnings();
    return TRUE;
}

INT_PTR OnClose(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    AppState.windowLeft = r.left;
    AppState.windowTop = r.top;
    AppState.useDictionary = DictionaryOptionChecked(); // a disabled box is unchecked: stored so
    TakeComboSelection();
    AppState.startAsIcon = !IsWindowVisible(window);
    CancelSelectionConversion(window);
    SaveSettings();
    UnregisterHotKeys();
    DestroyWindow(window);
    return TRUE;
}

INT_PTR OnDestroy() {
    PostQuitMessage(0);
    return TRUE;
}

INT_PTR OnDrawItem(const DRAWITEMSTRUCT& item) {
    DrawToolButton(item);
    return TRUE;
}

INT_PTR OnTrayCallback(HWND window, LPARAM mouseMessage) {
    if (mouseMessage == kTrayDoubleClick) {
        SendMessageA(window, WM_COMMAND, CMD_MINIMIZE, 0);
    } else if (mouseMessage == kTrayRightButtonDown) {
        POINT cursor;
        GetCursorPos(&cursor);
        AppState.menuOpen = true; // no drag starts while the menu is tracked
        ShowContextMenu(cursor.x, cursor.y);
        AppState.menuOpen = false;
    }
    return TRUE;
}

INT_PTR OnTimer(HWND window, WPARAM timer) {
    switch (timer) {
    case kSelectionTimer: return OnSelectionTimer(window);
    case kHotKeyReleaseTimer: return OnHotKeyReleaseTimer(window);
    }
    return FALSE;
}

INT_PTR Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_DESTROY: return OnDestroy();
    case WM_ACTIVATE: return OnActivate(window, wParam);
    case WM_CLOSE: return OnClose(window);
    case WM_DRAWITEM: return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_NOTIFY: return AnswerDictionaryTip(*reinterpret_cast<NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_TABLE_COMBO && HIWORD(wParam) == CBN_SELCHANGE)
            return OnTableChosen();
        return OnCommand(window, LOWORD(wParam));
    case WM_LBUTTONDBLCLK: SendMessageA(window, WM_COMMAND, CMD_ENLARGE, 0); return TRUE;
    case MSG_TRAY_CALLBACK: return OnTrayCallback(window, lParam);
    case WM_HOTKEY: return OnHotKey(window, wParam);
    case WM_TIMER: return OnTimer(window, wParam);
    case WM_RENDERFORMAT: return OnRenderFormat(static_cast<UINT>(wParam));
    case WM_RENDERALLFORMATS: return OnRenderAllFormats(window);
    case WM_DESTROYCLIPBOARD: return OnDestroyClipboard();
    }
    return FALSE; // the dialog manager does the rest
}

} // namespace

INT_PTR CALLBACK ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return EndingMessageOnShortage<INT_PTR>(TRUE, [&] { return Dispatch(window, message, wParam, lParam); });
}
