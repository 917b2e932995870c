// ui/tool_window.h: the tool window's dialog procedure: its messages and commands.
#pragma once

#include "engine/conversion_table.h"

#include <windows.h>

// The tool window's text: never shown (the window has no caption), it tells a second start that this
// one runs. Message boxes carry it as their title.
constexpr char kToolWindowTitle[] = "Morvane 1.0";

// TRUE for the messages and commands it handles, FALSE for the dialog manager's default.
INT_PTR CALLBACK ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// How a conversion of the clipboard's text ended.
enum class ClipboardConversion {
    Converted,   // the converted text is on the clipboard, and Undo is enabled
    Failed,      // for any of the clipboard's reasons; nothing shown yet
    NoTableFile, // the table file is missing or names no table; its error box was shown
};

// The conversion as C2L, L2C and the hot keys run it: the table-file check, the table that the combo
// box shows, the speller session for Latin to Cyrillic while the dictionary option is on. No notice.
ClipboardConversion ConvertClipboardText(HWND window, Direction direction);
