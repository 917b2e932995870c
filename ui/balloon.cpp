// ui/balloon.cpp: the notice balloon, a modeless dialog whose one owner-drawn button is the whole picture.
//
// It is shown without being activated and never gets the focus, so the keys the user types go on to the
// window they were typed in; it hears of the next click or key press anywhere through low-level input
// hooks that live only while it shows.
#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/gdi_guards.h"
#include "ui/messages.h"
#include "ui/shortage_guard.h"

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;

constexpr int kIconSpace = 22;
constexpr int kIconSize = 16;
constexpr int kWidthMargin = 6;
constexpr int kHeightMargin = 10;

// What Show hands to the dialog procedure; there is never more than one balloon.
struct BalloonStateRecord {
    int32_t anchorX;
    int32_t anchorY;
    UINT stringId; // 0: `text` is given
    UINT iconId;
    UINT lifetime; // milliseconds
    HICON icon;
    char text[512];
    COLORREF background;
    HBRUSH brush;
    NotifyBalloon* current;
    HHOOK keyboardHook;
    HHOOK mouseHook;
} BalloonState = {};

// Input that the system and the program itself inject (the conversion's Ctrl+C and Ctrl+V) is not the
// user's next key.
void CloseOnInput(bool injected) {
    if (!injected && BalloonState.current && BalloonState.current->window)
        PostMessageA(BalloonState.current->window, WM_CLOSE, 0, 0);
}

// The next hook is called whatever became of this one's work.
LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    EndingMessageOnShortage(false, [&] {
        if (code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN))
            CloseOnInput((reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->flags & LLKHF_INJECTED) != 0);
        return true;
    });
    return CallNextHookEx(BalloonState.keyboardHook, code, wParam, lParam);
}

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
    EndingMessageOnShortage(false, [&] {
        if (code == HC_ACTION &&
            (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN ||
             wParam == WM_NCLBUTTONDOWN || wParam == WM_NCRBUTTONDOWN))
            CloseOnInput((reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam)->flags & LLMHF_INJECTED) != 0);
        return true;
    });
    return CallNextHookEx(BalloonState.mouseHook, code, wParam, lParam);
}

void Unhook() {
    if (BalloonState.keyboardHook)
        UnhookWindowsHookEx(BalloonState.keyboardHook);
    if (BalloonState.mouseHook)
        UnhookWindowsHookEx(BalloonState.mouseHook);
    BalloonState.keyboardHook = BalloonState.mouseHook = nullptr;
}

HFONT BalloonFont(HWND balloon) { return reinterpret_cast<HFONT>(SendMessageA(balloon, WM_GETFONT, 0, 0)); }

// Shifts the rectangle onto the bounds; the later shifts win, so a balloon wider than the screen ends
// up at its right edge.
void ClampToBounds(RECT& r, const RECT& bounds) {
    if (r.left < 0)
        OffsetRect(&r, -r.left, 0);
    if (r.top < 0)
        OffsetRect(&r, 0, -r.top);
    if (r.right > bounds.right)
        OffsetRect(&r, bounds.right - r.right, 0);
    if (r.bottom > bounds.bottom)
        OffsetRect(&r, 0, bounds.bottom - r.bottom);
}

// The text measured with word wrapping in the face's width, in the balloon's own font, which the
// drawing uses too.
RECT MeasureText(HWND balloon, HWND face) {
    RECT faceRect;
    GetWindowRect(face, &faceRect);
    RECT text = {0, 0, faceRect.right - faceRect.left, 0};
    WindowDc window(balloon);
    SelectedObject font(window.dc, BalloonFont(balloon));
    DrawTextA(window.dc, BalloonState.text, -1, &text, DT_CALCRECT | DT_WORDBREAK);
    return text;
}

INT_PTR OnInitDialog(HWND balloon) {
    BalloonState.current->window = balloon;
    RECT bounds;
    GetWindowRect(GetDesktopWindow(), &bounds);
    bounds.bottom = GetSystemMetrics(SM_CYFULLSCREEN);
    HWND face = GetDlgItem(balloon, IDC_BALLOON_FACE);
    // The text as the face's caption too, so that it can be read from outside (screen readers, tests).
    SetWindowTextA(face, BalloonState.text);
    SetWindowTextA(balloon, BalloonState.text);
    BalloonState.icon =
        BalloonState.iconId ? LoadIconA(AppState.instance, MAKEINTRESOURCEA(BalloonState.iconId)) : nullptr;
    const int iconSpace = BalloonState.icon ? kIconSpace : 0;

    // The margins are inside the frame: the face fills the client area, and the frame comes on top.
    const RECT text = MeasureText(balloon, face);
    RECT client = {0, 0, (text.right - text.left) + iconSpace + kWidthMargin,
                   (text.bottom - text.top) + kHeightMargin};
    RECT r = client;
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(balloon, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(balloon, GWL_EXSTYLE)));
    // Centred on the anchor as a whole.
    OffsetRect(&r, BalloonState.anchorX - (r.left + r.right) / 2, BalloonState.anchorY - r.top);
    ClampToBounds(r, bounds);
    MoveWindow(face, 0, 0, client.right, client.bottom, FALSE);

    BalloonState.brush = CreateSolidBrush(BalloonState.background);
    // Shown here, without activation: the dialog manager then leaves it as it is, and with FALSE
    // returned it gives no control the focus (which would activate the balloon).
    SetWindowLongA(balloon, GWL_EXSTYLE,
                   GetWindowLongA(balloon, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_TOPMOST |
                       WS_EX_TOOLWINDOW);
    SetWindowPos(balloon, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetTimer(balloon, kLifetimeTimer, BalloonState.lifetime, nullptr);
    BalloonState.keyboardHook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardHook, AppState.instance, 0);
    BalloonState.mouseHook = SetWindowsHookExA(WH_MOUSE_LL, MouseHook, AppState.instance, 0);
    return FALSE;
}

INT_PTR OnDrawItem(HWND balloon, const DRAWITEMSTRUCT& item) {
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, BalloonState.brush);
    if (BalloonState.icon) {
        DrawIconEx(item.hDC, r.left + 3, 2, BalloonState.icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
        r.left += kIconSpace;
    }
    SavedDcState keep(item.hDC); // the face's mode, colour and font as the system gave them
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    SelectedObject font(item.hDC, BalloonFont(balloon));
    // Wrapped as it was measured, and centred in what the icon leaves.
    RECT measured = {0, 0, r.right - r.left, 0};
    DrawTextA(item.hDC, BalloonState.text, -1, &measured, DT_CALCRECT | DT_WORDBREAK);
    const int spare = (r.bottom - r.top) - (measured.bottom - measured.top);
    r.top += spare > 0 ? spare / 2 : 0;
    DrawTextA(item.hDC, BalloonState.text, -1, &r, DT_CENTER | DT_WORDBREAK);
    return TRUE;
}

INT_PTR CloseBalloon(HWND balloon) {
    NotifyBalloon* current = BalloonState.current;
    if (!current || current->window != balloon)
        return TRUE; // already on its way: destroying it deactivates it once more
    current->window = nullptr;
    Unhook();
    KillTimer(balloon, kLifetimeTimer);
    DestroyWindow(balloon);
    DeleteObject(BalloonState.brush);
    BalloonState.brush = nullptr;
    current->ShowNext();
    return TRUE;
}

// A click on the balloon closes it and is not passed on: the face would take the focus.
INT_PTR OnMouseActivate(HWND balloon) {
    SetWindowLongPtrA(balloon, DWLP_MSGRESULT, MA_NOACTIVATEANDEAT);
    PostMessageA(balloon, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

NotifyBalloon::NotifyBalloon(HWND ownerWindow) : owner(ownerWindow), procedure(BalloonDialogProc) {
    BalloonState.iconId = 0;
}

void NotifyBalloon::Show(int32_t anchorX, int32_t anchorY, UINT stringId, UINT iconId, UINT lifetime) {
    char text[sizeof BalloonState.text] = "";
    LoadStringA(AppState.instance, stringId, text, sizeof text);
    ShowText(anchorX, anchorY, text, iconId, lifetime);
}

void NotifyBalloon::ShowText(int32_t anchorX, int32_t anchorY, const char* text, UINT iconId, UINT lifetime) {
    if (window) {
        if (waitingCount_ == kWaiting)
            return;
        Waiting& w = waiting_[waitingCount_++];
        w = {anchorX, anchorY, iconId, lifetime, ""};
        lstrcpynA(w.text, text, sizeof w.text);
        return;
    }
    lstrcpynA(BalloonState.text, text, sizeof BalloonState.text);
    BalloonState.anchorX = anchorX;
    BalloonState.anchorY = anchorY;
    BalloonState.stringId = 0;
    BalloonState.iconId = iconId;
    BalloonState.lifetime = lifetime;
    BalloonState.current = this;
    BalloonState.background = RGB(192, 192, 192);
    // WM_INITDIALOG stores the handle: a click may close the balloon before CreateDialog returns.
    CreateDialogParamA(AppState.instance, MAKEINTRESOURCEA(IDD_BALLOON), owner, procedure, 0);
}

void NotifyBalloon::ShowNext() {
    if (window || waitingCount_ == 0)
        return;
    const Waiting next = waiting_[0];
    for (int i = 1; i < waitingCount_; ++i)
        waiting_[i - 1] = waiting_[i];
    --waitingCount_;
    ShowText(next.anchorX, next.anchorY, next.text, next.iconId, next.lifetime);
}

void NotifyBalloon::Close() {
    waitingCount_ = 0;
    if (window)
        CloseBalloon(window);
}

namespace {

INT_PTR Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(window);
    case WM_DRAWITEM: return OnDrawItem(window, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<INT_PTR>(BalloonState.brush);
    case WM_ACTIVATE: return LOWORD(wParam) == WA_INACTIVE ? CloseBalloon(window) : TRUE;
    case WM_MOUSEACTIVATE: return OnMouseActivate(window);
    case WM_TIMER:
    case WM_CLOSE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return CloseBalloon(window);
    }
    return FALSE;
}

} // namespace

INT_PTR CALLBACK BalloonDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return EndingMessageOnShortage<INT_PTR>(TRUE, [&] { return Dispatch(window, message, wParam, lParam); });
}
