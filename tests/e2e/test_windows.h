// tests/e2e/test_windows.h: windows of the test's own, each on a thread of its own, that behave as slow
// or hung programs do towards the clipboard.
#pragma once

#include <windows.h>

#include <string>

// A window on its own thread; the subclasses say what its messages do.
class TestWindow {
public:
    virtual ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND window = nullptr;

protected:
    TestWindow() = default;
    // Makes the window, titled `title`, and waits until its thread runs.
    void open(const char* title);
    // Ends the window and its thread; each subclass calls it first in its destructor.
    void close();
    virtual LRESULT handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI Run(LPVOID data);
    const char* title_ = "";
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
};

// Holds a text, all of it selected: Ctrl+C copies it and Ctrl+V pastes over it, each that late.
class SlowTarget : public TestWindow {
public:
    static constexpr char kTitle[] = "Morvane slow target";
    SlowTarget(const std::wstring& text, DWORD copyDelay, DWORD pasteDelay);
    ~SlowTarget() override { close(); }
    std::wstring text();

private:
    LRESULT handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam) override;
    CRITICAL_SECTION lock_;
    std::wstring text_;
    const DWORD copyDelay_, pasteDelay_;
};

// Owns the clipboard with Unicode text and hangs, until it is let go of (at the latest after half a
// minute): with the text rendered on demand, when asked for it; with the text placed, at once, as a
// program that stopped answering while it held the clipboard.
class HungOwner : public TestWindow {
public:
    enum When { WhenAsked, AtOnce };
    explicit HungOwner(When when = WhenAsked);
    ~HungOwner() override;
    void letGo() { SetEvent(release_); }
    volatile LONG asked = 0; // set once it hangs

private:
    LRESULT handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam) override;
    HANDLE release_;
    const When when_;
};
