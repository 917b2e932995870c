// tests/e2e/test_windows.cpp: the slow and the hung programs.
#include "test_windows.h"

#include <cstring>

TestWindow::~TestWindow() = default;

void TestWindow::open(const char* title) {
    title_ = title;
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    WaitForSingleObject(ready_, 10000);
}

void TestWindow::close() {
    if (!thread_)
        return;
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 40000);
    CloseHandle(thread_);
    CloseHandle(ready_);
    thread_ = nullptr;
}

LRESULT TestWindow::handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        DestroyWindow(w);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, message, wParam, lParam);
}

LRESULT CALLBACK TestWindow::Procedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    return self ? self->handle(w, message, wParam, lParam) : DefWindowProcA(w, message, wParam, lParam);
}

DWORD WINAPI TestWindow::Run(LPVOID data) {
    auto* self = static_cast<TestWindow*>(data);
    WNDCLASSA type = {};
    type.lpfnWndProc = Procedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "MorvaneTestWindow";
    RegisterClassA(&type); // the second time it is there already
    self->window = CreateWindowExA(0, type.lpszClassName, self->title_, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300,
                                   250, 400, 200, nullptr, nullptr, type.hInstance, nullptr);
    SetWindowLongPtrA(self->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetEvent(self->ready_);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}

namespace {

constexpr UINT_PTR kCopyTimer = 1, kPasteTimer = 2;

HGLOBAL unicodeBlock(const std::wstring& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    return block;
}

} // namespace

SlowTarget::SlowTarget(const std::wstring& text, DWORD copyDelay, DWORD pasteDelay)
    : text_(text), copyDelay_(copyDelay), pasteDelay_(pasteDelay) {
    InitializeCriticalSection(&lock_);
    open(kTitle);
}

std::wstring SlowTarget::text() {
    EnterCriticalSection(&lock_);
    std::wstring copy = text_;
    LeaveCriticalSection(&lock_);
    return copy;
}

LRESULT SlowTarget::handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (message == WM_KEYDOWN && control && (wParam == 'C' || wParam == 'V')) {
        SetTimer(w, wParam == 'C' ? kCopyTimer : kPasteTimer, wParam == 'C' ? copyDelay_ : pasteDelay_,
                 nullptr);
        return 0;
    }
    if (message == WM_TIMER && wParam == kCopyTimer) {
        KillTimer(w, kCopyTimer);
        if (OpenClipboard(w)) {
            EmptyClipboard();
            SetClipboardData(CF_UNICODETEXT, unicodeBlock(text()));
            CloseClipboard();
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kPasteTimer) {
        KillTimer(w, kPasteTimer);
        if (OpenClipboard(w)) {
            HANDLE data = GetClipboardData(CF_UNICODETEXT);
            const auto* units = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
            if (units) {
                EnterCriticalSection(&lock_);
                text_ = units; // all of it was selected
                LeaveCriticalSection(&lock_);
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return 0;
    }
    return TestWindow::handle(w, message, wParam, lParam);
}

HungOwner::HungOwner(When when) : release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), when_(when) {
    open("Morvane hung clipboard owner");
    SendMessageA(window, WM_APP, 0, 0); // takes the clipboard on its own thread
    if (when_ == AtOnce) {
        PostMessageA(window, WM_APP + 1, 0, 0);
        while (asked == 0)
            Sleep(10);
    }
}

HungOwner::~HungOwner() {
    letGo();
    close();
    CloseHandle(release_);
}

LRESULT HungOwner::handle(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_APP: // the window's thread is the one asked to render

        if (OpenClipboard(w)) {
            EmptyClipboard();
            SetClipboardData(CF_UNICODETEXT, when_ == AtOnce ? unicodeBlock(L"the hung owner's") : nullptr);
            CloseClipboard();
        }
        return 0;
    case WM_APP + 1: // stops answering, the clipboard its own
        InterlockedExchange(&asked, 1);
        WaitForSingleObject(release_, 30000);
        return 0;
    case WM_RENDERFORMAT:
        InterlockedExchange(&asked, 1);
        WaitForSingleObject(release_, 30000);
        SetClipboardData(CF_UNICODETEXT, unicodeBlock(L"the hung owner's"));
        return 0;
    case WM_RENDERALLFORMATS:
    case WM_DESTROYCLIPBOARD: return 0;
    }
    return TestWindow::handle(w, message, wParam, lParam);
}
