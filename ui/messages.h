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

// A short notice that something asked for from elsewhere was done (a hot key's conversion): no sound,
// and the balloon goes again after a moment.
void ReportDone(UINT stringId);

// The balloon: a small grey popup with an icon and one line of text. It never takes the keyboard or the
// activation from the window the user works in, goes after a few seconds, and at once at the next
// click or key press anywhere. There is never more than one on the screen: a notice that comes while
// one shows waits for it to go.
class NotifyBalloon {
public:
    explicit NotifyBalloon(HWND ownerWindow);
    ~NotifyBalloon() { Close(); }
    NotifyBalloon(const NotifyBalloon&) = delete;
    NotifyBalloon& operator=(const NotifyBalloon&) = delete;

    // Centred on `anchorX` with its top at `anchorY`, kept on the screen, for `lifetime` milliseconds
    // at most. While a balloon is shown the notice waits its turn; beyond a few waiting, it is dropped.
    void Show(int32_t anchorX, int32_t anchorY, UINT stringId, UINT iconId, UINT lifetime = kLifetime);
    // The same with the text itself in place of a string resource.
    void ShowText(int32_t anchorX, int32_t anchorY, const char* text, UINT iconId, UINT lifetime = kLifetime);
    // Removes the balloon now shown, if any, and every notice that waits.
    void Close();
    // The balloon now shown has gone: the next notice that waits, if any.
    void ShowNext();

    static constexpr UINT kLifetime = 6000;
    static constexpr UINT kBriefLifetime = 1500;

    HWND window = nullptr; // the balloon now shown, null when none
    HWND owner;
    DLGPROC procedure;

private:
    struct Waiting {
        int32_t anchorX, anchorY;
        UINT iconId, lifetime;
        char text[512];
    };
    static constexpr int kWaiting = 4;
    Waiting waiting_[kWaiting] = {};
    int waitingCount_ = 0;
};

INT_PTR CALLBACK BalloonDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
