// ui/hot_key_field.cpp: a key taken from the keyboard, shown in the settings' own syntax.
//
// The system's hot-key control names keys in its own words (under Wine "Control + KP_Home"), and takes
// the dialog's mnemonics as keys. This field shows exactly what will be written, and takes every key
// with a modifier, Alt's too, so no label's mnemonic is read as a key.
#include "ui/hot_key_field.h"

#include "ui/gdi_guards.h"
#include "ui/hot_key_text.h"
#include "ui/shortage_guard.h"

#include <commctrl.h>

#include <string>

namespace {

// The chosen key as HKM_GETHOTKEY gives it, kept in the window's user data.
WORD Chosen(HWND field) { return static_cast<WORD>(GetWindowLongPtrA(field, GWLP_USERDATA)); }

std::string Shown(WORD chosen);

// The text shown is the window's text too, so that it can be read from outside (screen readers, tests).
// The text first: without memory for it the field keeps the key it had.
void Choose(HWND field, WORD chosen) {
    const std::string shown = Shown(chosen);
    SetWindowLongPtrA(field, GWLP_USERDATA, chosen);
    SetWindowTextA(field, shown.c_str());
    InvalidateRect(field, nullptr, TRUE);
}

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

BYTE ModifierFlags() {
    return static_cast<BYTE>((Down(VK_CONTROL) ? HOTKEYF_CONTROL : 0) | (Down(VK_MENU) ? HOTKEYF_ALT : 0) |
                             (Down(VK_SHIFT) ? HOTKEYF_SHIFT : 0));
}

bool IsModifierKey(WPARAM key) {
    return key == VK_CONTROL || key == VK_MENU || key == VK_SHIFT || key == VK_LWIN || key == VK_RWIN;
}

// The text as the settings write it; a key they have no name for is "?", and no key "None".
std::string Shown(WORD chosen) {
    const HotKey hotKey = HotKeyOfFieldWord(chosen);
    if (hotKey.none())
        return "None";
    if (hasKeyName(hotKey.key))
        return formatHotKey(hotKey);
    HotKey modifiersOnly = hotKey;
    modifiersOnly.key = kKeyPause; // any named key, cut off again
    const std::string text = formatHotKey(modifiersOnly);
    return text.substr(0, text.size() - 5) + "?";
}

// Tab, Enter and Esc alone move on, confirm and cancel as in every dialog; everything else is the field's.
LRESULT DialogCode(const MSG* message) {
    if (message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)) {
        const WPARAM key = message->wParam;
        if ((key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) && !Down(VK_CONTROL) && !Down(VK_MENU))
            return 0;
    }
    return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

LRESULT OnKeyDown(HWND field, WPARAM key) {
    if (key == VK_BACK && ModifierFlags() == 0)
        Choose(field, 0);
    else if (!IsModifierKey(key))
        Choose(field, MAKEWORD(static_cast<BYTE>(key), ModifierFlags()));
    return 0; // Alt's keys too: Alt+F4 would close the dialog
}

LRESULT OnPaint(HWND field) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(field, &paint);
    RECT r;
    GetClientRect(field, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(GetParent(field), WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    char text[100] = "";
    GetWindowTextA(field, text, sizeof text);
    RECT inner = r;
    InflateRect(&inner, -2, 0);
    DrawTextA(dc, text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (GetFocus() == field)
        DrawFocusRect(dc, &r);
    EndPaint(field, &paint);
    return 0;
}

LRESULT Dispatch(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case HKM_SETHOTKEY: Choose(field, static_cast<WORD>(wParam)); return 0;
    case HKM_GETHOTKEY: return Chosen(field);
    case WM_GETDLGCODE: return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKeyDown(field, wParam);
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSKEYUP: return 0;
    case WM_CREATE: Choose(field, 0); return 0;
    case WM_LBUTTONDOWN: SetFocus(field); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(field, nullptr, TRUE); return 0;
    case WM_PAINT: return OnPaint(field);
    }
    return DefWindowProcA(field, message, wParam, lParam);
}

LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    return EndingMessageOnShortage<LRESULT>(0, [&] { return Dispatch(field, message, wParam, lParam); });
}

} // namespace

void RegisterHotKeyField(HINSTANCE instance) {
    WNDCLASSA type = {};
    if (GetClassInfoA(instance, kHotKeyFieldClass, &type))
        return;
    type.lpfnWndProc = FieldProc;
    type.hInstance = instance;
    type.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)); // the text beam
    type.lpszClassName = kHotKeyFieldClass;
    RegisterClassA(&type);
}

HotKey HotKeyOfFieldWord(WORD word) {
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
    return hotKey;
}
