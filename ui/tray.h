// ui/tray.h: the notification-area icon that stands for the hidden tool window, and the context menu.
#pragma once

#include <windows.h>

// The icon's callback message and id.
constexpr UINT MSG_TRAY_CALLBACK = WM_USER + 1000;
constexpr UINT kTrayIconId = 100;

// Adds the icon; the tip is cut to 63 characters. The shell's answer.
bool AddTrayIcon(HINSTANCE instance, HWND window, UINT callbackMessage, UINT iconId, UINT iconResource,
                 const char* tip);
bool DeleteTrayIcon(HWND window, UINT iconId);

// Gives the menu item with that command the text of the string resource (at most 99 characters).
void SetMenuItemText(HMENU menu, UINT command, UINT stringId);

// Shows the context menu with its top-left corner at the screen point and returns when it closes;
// the chosen command then reaches the tool window as WM_COMMAND.
void ShowContextMenu(int x, int y);

// The window that had the activation when the menu last opened, if it is another program's and still
// there; null otherwise.
HWND MenuTargetWindow();
