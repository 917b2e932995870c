// ui/about_dialogs.cpp: the About box, its contact and See Also boxes, and the credits box with its
// small animation; each opens centred on the screen.
#include "ui/about.h"

#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/shortage_guard.h"

namespace {

constexpr UINT_PTR kCreditsTimer = 1;
constexpr UINT kCreditsFramePeriod = 120; // milliseconds

// Only this box has text of its own: who made the program.
constexpr char kCreditsText[] =
    "Morvane " MORVANE_VERSION "\n\nWritten and tested by\nthe Morvane developers";

// The credits box's picture: five icons shown in turn. Only one credits box can be open.
struct CreditsFrames {
    HICON frames[IDI_CREDITS_FRAME_COUNT] = {};
    int frame = 0;      // the next one to show
    UINT_PTR timer = 0; // as SetTimer returned it
} CreditsAnimation;

// Centred before it shows, so that it never flashes where the template put it.
INT_PTR ShowCentred(HWND window) {
    ShowWindow(window, SW_HIDE);
    CenterWindowOnScreen(window);
    ShowWindow(window, SW_SHOW);
    return TRUE;
}

INT_PTR OpenModal(HWND owner, LPCSTR name, DLGPROC procedure) {
    DialogBoxParamA(AppState.instance, name, owner, procedure, 0);
    return FALSE;
}

INT_PTR Close(HWND window) {
    EndDialog(window, 1);
    return TRUE;
}

INT_PTR OnAboutCommand(HWND window, UINT command) {
    switch (command) {
    case IDC_SEE_ALSO: return OpenModal(window, MAKEINTRESOURCEA(IDD_PRODUCTS), InfoDialogProc);
    case IDC_CONTACT: return OpenModal(window, MAKEINTRESOURCEA(IDD_CONTACT), InfoDialogProc);
    }
    return Close(window); // OK, Enter, Esc
}

// A Ctrl+click on the body opens the credits; a plain click does nothing.
INT_PTR OnAboutClick(HWND window, WPARAM keys) {
    if (keys & MK_CONTROL)
        return OpenModal(window, IDD_CREDITS, CreditsDialogProc);
    return FALSE;
}

INT_PTR StartCredits(HWND window) {
    CenterWindowOnScreen(window);
    SetDlgItemTextA(window, IDC_CREDITS_TEXT, kCreditsText);
    for (int i = 0; i < IDI_CREDITS_FRAME_COUNT; ++i)
        CreditsAnimation.frames[i] = LoadIconA(AppState.instance, MAKEINTRESOURCEA(IDI_CREDITS_FIRST + i));
    CreditsAnimation.timer = SetTimer(window, kCreditsTimer, kCreditsFramePeriod, nullptr);
    CreditsAnimation.frame = 1; // the template shows the first
    return TRUE;
}

INT_PTR NextCreditsFrame(HWND window) {
    SendDlgItemMessageA(window, IDC_CREDITS_ICON, STM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(CreditsAnimation.frames[CreditsAnimation.frame]));
    CreditsAnimation.frame = (CreditsAnimation.frame + 1) % IDI_CREDITS_FRAME_COUNT;
    return TRUE;
}

INT_PTR StopCredits(HWND window) {
    KillTimer(window, CreditsAnimation.timer);
    return Close(window);
}

} // namespace

void CenterWindowOnScreen(HWND window) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, (r.left - r.right + width) / 2, (r.top - r.bottom + height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK AboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    return EndingMessageOnShortage<INT_PTR>(TRUE, [&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: return ShowCentred(window);
        case WM_COMMAND: return OnAboutCommand(window, LOWORD(wParam));
        case WM_LBUTTONDOWN: return OnAboutClick(window, wParam);
        }
        return FALSE;
    });
}

INT_PTR CALLBACK InfoDialogProc(HWND window, UINT message, WPARAM, LPARAM) {
    return EndingMessageOnShortage<INT_PTR>(TRUE, [&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: return ShowCentred(window);
        case WM_COMMAND: return Close(window);
        }
        return FALSE;
    });
}

INT_PTR CALLBACK CreditsDialogProc(HWND window, UINT message, WPARAM, LPARAM) {
    return EndingMessageOnShortage<INT_PTR>(TRUE, [&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: return StartCredits(window);
        case WM_TIMER: return NextCreditsFrame(window);
        case WM_COMMAND: return StopCredits(window);
        }
        return FALSE;
    });
}
