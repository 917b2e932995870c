// ui/gdi_guards.h: GDI objects and selections that undo themselves when their scope ends.
#pragma once

#include <windows.h>

// A memory device context compatible with `dc`, deleted at the end of the scope. `dc` stays null when
// none can be had.
class MemoryDc {
public:
    explicit MemoryDc(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc() {
        if (dc)
            DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    const HDC dc;
};

// The device context of a window's client area, released at the end of the scope; null when none.
class WindowDc {
public:
    explicit WindowDc(HWND window) : dc(GetDC(window)), window_(window) {}
    ~WindowDc() {
        if (dc)
            ReleaseDC(window_, dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    const HDC dc;

private:
    HWND window_;
};

// The drawing state of `dc` (colours, modes, selections), put back as it was when the scope ends.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDcState() {
        if (saved_ != 0)
            RestoreDC(dc_, saved_);
    }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Selects `object` into `dc` and puts the one it replaced back when the scope ends.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR)
            SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
