// ui/balloon.cpp: the notice balloon, a modeless dialog whose one owner-drawn button is the whole picture.
#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/gdi_guards.h"
#include "ui/messages.h"

namespace {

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
    HICON icon;
    char text[512];
    COLORREF background;
    HBRUSH brush;
    NotifyBalloon* current;
} BalloonState = {};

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
    if (BalloonState.stringId)
        LoadStringA(AppState.instance, BalloonState.stringId, BalloonState.text, sizeof BalloonState.text);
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
    MoveWindow(balloon, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    MoveWindow(face, 0, 0, client.right, client.bottom, FALSE);

    BalloonState.brush = CreateSolidBrush(BalloonState.background);
    SetForegroundWindow(balloon);
    return TRUE;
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
    DestroyWindow(balloon);
    DeleteObject(BalloonState.brush);
    BalloonState.brush = nullptr;
    return TRUE;
}

} // namespace

NotifyBalloon::NotifyBalloon(HWND ownerWindow) : owner(ownerWindow), procedure(BalloonDialogProc) {
    BalloonState.iconId = 0;
}

void NotifyBalloon::Show(int32_t anchorX, int32_t anchorY, UINT stringId, UINT iconId) {
    if (window)
        return;
    BalloonState.anchorX = anchorX;
    BalloonState.anchorY = anchorY;
    BalloonState.stringId = stringId;
    BalloonState.iconId = iconId;
    BalloonState.current = this;
    BalloonState.background = RGB(192, 192, 192);
    // WM_INITDIALOG stores the handle: a deactivation may close the balloon before CreateDialog returns.
    CreateDialogParamA(AppState.instance, MAKEINTRESOURCEA(IDD_BALLOON), owner, procedure, 0);
}

void NotifyBalloon::ShowText(int32_t anchorX, int32_t anchorY, const char* text, UINT iconId) {
    if (window)
        return;
    lstrcpynA(BalloonState.text, text, sizeof BalloonState.text);
    Show(anchorX, anchorY, 0, iconId);
}

void NotifyBalloon::Close() {
    if (window)
        CloseBalloon(window);
}

INT_PTR CALLBACK BalloonDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(window);
    case WM_DRAWITEM: return OnDrawItem(window, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<INT_PTR>(BalloonState.brush);
    case WM_ACTIVATE: return LOWORD(wParam) == WA_INACTIVE ? CloseBalloon(window) : TRUE;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return CloseBalloon(window);
    }
    return FALSE;
}
