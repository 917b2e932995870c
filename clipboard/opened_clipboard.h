// clipboard/opened_clipboard.h: the clipboard held open for one scope, closed on every way out of it.
#pragma once

#include <windows.h>

// Opens the clipboard for `owner`; closes it when the scope ends, if it opened.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    // False when another program holds it open.
    explicit operator bool() const { return open_; }

private:
    const bool open_;
};
