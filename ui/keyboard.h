// ui/keyboard.h: the tool window's keys: Tab and Shift+Tab, Space and Enter on the focused button, and the
// underlined letters, as in any dialog box.
#pragma once

#include <windows.h>

// Handles the message when it is a key of the tool window or one of its controls, and dispatches the
// window's other messages as the dialog manager does. False: the caller translates and dispatches it.
bool HandleToolWindowMessage(MSG& message);

// Whether the focused button shows its focus mark: once the keyboard has moved the focus, as Windows
// shows focus marks; a window only ever clicked keeps its buttons as they look.
bool FocusMarksShown();

// The control that has the keyboard focus when the window loses the activation, and the focus back on it
// (or on the first control that takes it) when the window is active again.
void RememberFocus(HWND window);
void RestoreFocus(HWND window);
