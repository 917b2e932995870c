// ui/toolbar.h: the tool window's picture buttons, their tooltips, and the message hook that relays
// mouse messages to the tooltips, drags the window by its body and opens the context menu.
#pragma once

#include <windows.h>

#include <cstdint>

// Where a button's picture lies in the strip: `width` x `height` pixels from x = `index` x 16, y = 0.
struct ButtonCell {
    int32_t width;
    int32_t height;
    int32_t index;
};

// The cell of one of the nine picture buttons; all zero for any other control.
ButtonCell GetButtonCell(UINT controlId);

// Makes AppState.buttonBitmap match the current button-face colour.
void RefreshButtonBitmap(HDC dc);

// Paints one owner-drawn button of the tool window.
void DrawToolButton(const DRAWITEMSTRUCT& item);

// Registers the control with the tooltip control; the tip is the string resource of the control's id.
void AddToolTip(UINT controlId);

// Replaces the control's tooltip text, of which the tooltip control keeps a copy; LPSTR_TEXTCALLBACKA
// makes it ask its owner each time it shows.
void SetToolTipText(UINT controlId, char* text);

// The thread's get-message hook (WH_GETMESSAGE); it never removes or alters a message.
LRESULT CALLBACK ToolMessageHook(int code, WPARAM wParam, LPARAM lParam);
