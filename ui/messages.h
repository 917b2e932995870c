// ui/messages.h: the one way the program shows a message, and the notice balloon under the tool window.
#pragma once

#include <windows.h>

#include <cstdint>

enum ReportKind { REPORT_INFO = 1, REPORT_WARNING = 2, REPORT_ERROR = 10 };

// The text is the string resource `stringId`. Errors are a modal box owned by the tool window; notices
// a beep and the balloon below the window (bottom right of the screen while the window is hidden),
// which needs the balloon object of AppState: before it exists a notice only beeps.
void ReportMessage(UINT stringId, int kind);

// The same for a text made from string resources and names (a setting, a key); at most 511 characters.
void ReportText(const char* text, int kind);

// The balloon: a small grey popup with an icon and one line of text, gone at the next click, key press
// or change of the active window. There is never more than one.
class NotifyBalloon {
public:
    explicit NotifyBalloon(HWND ownerWindow);
    ~NotifyBalloon() { Close(); }
    NotifyBalloon(const NotifyBalloon&) = delete;
    NotifyBalloon& operator=(const NotifyBalloon&) = delete;

    // Centred on `anchorX` with its top at `anchorY`, kept on the screen. Does nothing while a balloon
    // is shown: the new notice is dropped.
    void Show(int32_t anchorX, int32_t anchorY, UINT stringId, UINT iconId);
    // The same with the text itself in place of a string resource.
    void ShowText(int32_t anchorX, int32_t anchorY, const char* text, UINT iconId);
    // Removes the balloon now shown, if any.
    void Close();

    HWND window = nullptr; // the balloon now shown, null when none
    HWND owner;
    DLGPROC procedure;
};

INT_PTR CALLBACK BalloonDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
