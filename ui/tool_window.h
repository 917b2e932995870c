// ui/tool_window.h: the tool window's dialog procedure: its messages and commands.
#pragma once

#include <windows.h>

// TRUE for the messages and commands it handles, FALSE for the dialog manager's default.
INT_PTR CALLBACK ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
