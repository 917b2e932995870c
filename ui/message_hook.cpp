// ui/message_hook.cpp: the thread's get-message hook: mouse messages of the controls go to the tooltip
// control, those of the window's body drag the window or open the context menu.
#include "ui/app_state.h"
#include "ui/dragging.h"
#include "ui/shortage_guard.h"
#include "ui/toolbar.h"

#include <commctrl.h>

namespace {

bool RelayedToTooltip(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return true;
    }
    return false; // double-clicks among them
}

// The controls are not subclassed by the tooltip control, so it learns of the mouse from here.
void RelayToTooltip(const MSG& message) {
    if (!RelayedToTooltip(message.message))
        return;
    MSG copy = message;
    SendMessageA(AppState.tooltipWindow, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
}

// The body: the background and the static controls, which take no mouse input of their own.
void OnBodyMouse(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE: DragMove(); break;
    case WM_LBUTTONDOWN: BeginDrag(); break;
    case WM_LBUTTONUP: EndDrag(); break;
    case WM_RBUTTONDOWN: ContextMenuAtCursor(); break;
    }
}

} // namespace

// The next hook is called whatever became of this one's work.
LRESULT CALLBACK ToolMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    EndingMessageOnShortage(false, [&] {
        if (code < 0)
            return true;
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        if (AppState.tooltipWindow && IsChild(AppState.mainWindow, message.hwnd))
            RelayToTooltip(message);
        else if (message.hwnd == AppState.mainWindow)
            OnBodyMouse(message.message);
        return true;
    });
    return CallNextHookEx(AppState.messageHook, code, wParam, lParam);
}
