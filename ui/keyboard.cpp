// ui/keyboard.cpp: the dialog manager's keys for the modeless tool window, and Enter on the picture buttons.
#include "ui/keyboard.h"

#include "ui/app_state.h"

namespace {

bool focusMarksShown = false;
HWND focusBeforeDeactivation = nullptr;

bool IsPictureButton(HWND control) {
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "Button") == 0 &&
           (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
}

// Keys that move the focus or pick a control by its letter make the focus mark show from then on.
bool MovesFocus(const MSG& message) {
    return (message.message == WM_KEYDOWN && message.wParam == VK_TAB) || message.message == WM_SYSKEYDOWN;
}

} // namespace

bool FocusMarksShown() { return focusMarksShown; }

bool HandleToolWindowMessage(MSG& message) {
    HWND tool = AppState.mainWindow;
    if (!tool || (message.hwnd != tool && !IsChild(tool, message.hwnd)))
        return false;
    if (MovesFocus(message) && !focusMarksShown) {
        focusMarksShown = true;
        InvalidateRect(GetFocus(), nullptr, FALSE);
    }
    // An owner-drawn button is no push button to the dialog manager, which would send Enter elsewhere.
    HWND focus = GetFocus();
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsChild(tool, focus) &&
        IsPictureButton(focus)) {
        if (IsWindowEnabled(focus))
            SendMessageA(tool, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
        return true;
    }
    return IsDialogMessageA(tool, &message) != FALSE;
}

void RememberFocus(HWND window) {
    HWND focus = GetFocus();
    if (IsChild(window, focus))
        focusBeforeDeactivation = focus;
}

void RestoreFocus(HWND window) {
    HWND focus = focusBeforeDeactivation;
    if (!IsChild(window, focus) || !IsWindowEnabled(focus) || !IsWindowVisible(focus))
        focus = GetNextDlgTabItem(window, nullptr, FALSE);
    if (focus)
        SetFocus(focus);
}
