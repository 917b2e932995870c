// ui/toolbar.cpp: the tool window's picture buttons, drawn on the system's button face, and their tooltips.
#include "ui/toolbar.h"

#include "platform/heap.h"
#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/gdi_guards.h"
#include "ui/keyboard.h"

#include <commctrl.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int kCellPitch = 16;       // strip pixels from one cell to the next
constexpr size_t kPaletteBytes = 64; // 16 entries of blue, green, red, reserved
constexpr int kBackgroundEntry = 7;  // the pictures' light grey background

struct CellOfControl {
    UINT controlId;
    ButtonCell cell;
};

const CellOfControl kCells[] = {
    {CMD_CYR_TO_LAT, {16, 15, 0}},     {CMD_LAT_TO_CYR, {16, 15, 1}},  {CMD_ABOUT, {16, 15, 2}},
    {CMD_VIEW_CLIPBOARD, {16, 15, 3}}, {CMD_EDIT_TABLES, {16, 15, 4}}, {CMD_UNDO, {16, 15, 5}},
    {CMD_MINIMIZE, {9, 9, 6}},         {CMD_ENLARGE, {9, 9, 7}},       {CMD_CLOSE, {9, 9, 8}},
};

uint32_t HeaderSize(const unsigned char* resource) {
    uint32_t size;
    std::memcpy(&size, resource, sizeof size);
    return size;
}

// Palette entry 7 of the header copy.
RGBQUAD& BackgroundEntry() {
    auto* header = static_cast<unsigned char*>(AppState.buttonBitmapHeader);
    return reinterpret_cast<RGBQUAD*>(header + HeaderSize(header))[kBackgroundEntry];
}

bool HoldsColour(const RGBQUAD& entry, COLORREF colour) {
    return entry.rgbRed == GetRValue(colour) && entry.rgbGreen == GetGValue(colour) &&
           entry.rgbBlue == GetBValue(colour);
}

// The pressed picture sits one pixel right and down of the normal one.
void DrawPicture(HDC dc, HDC strip, const RECT& r, const ButtonCell& cell, int shift) {
    if (!AppState.buttonBitmap)
        return;
    const int x = r.left + (r.right - cell.width - r.left) / 2 + shift;
    const int y = r.top + (r.bottom - cell.height - r.top) / 2 + shift;
    BitBlt(dc, x, y, cell.width, cell.height, strip, cell.index * kCellPitch, 0, SRCCOPY);
}

} // namespace

ButtonCell GetButtonCell(UINT controlId) {
    for (const CellOfControl& c : kCells)
        if (c.controlId == controlId)
            return c.cell;
    return {0, 0, 0};
}

void RefreshButtonBitmap(HDC dc) {
    const auto* resource = static_cast<const unsigned char*>(LockResource(AppState.buttonBitmapResource));
    if (!resource)
        return;
    const size_t headerBytes = HeaderSize(resource) + kPaletteBytes;
    if (!AppState.buttonBitmapHeader) {
        AppState.buttonBitmapHeader = heapAlloc(headerBytes);
        if (!AppState.buttonBitmapHeader)
            return; // no pictures, plain faces
        std::memcpy(AppState.buttonBitmapHeader, resource, headerBytes);
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    RGBQUAD& background = BackgroundEntry();
    if (AppState.buttonBitmap && HoldsColour(background, face))
        return;
    background.rgbRed = GetRValue(face);
    background.rgbGreen = GetGValue(face);
    background.rgbBlue = GetBValue(face);
    if (AppState.buttonBitmap)
        DeleteObject(AppState.buttonBitmap);
    const auto* info = static_cast<const BITMAPINFO*>(AppState.buttonBitmapHeader);
    AppState.buttonBitmap =
        CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, resource + headerBytes, info, DIB_RGB_COLORS);
}

void DrawToolButton(const DRAWITEMSTRUCT& item) {
    RefreshButtonBitmap(item.hDC);
    MemoryDc strip(item.hDC);
    SelectedObject keep(strip.dc, AppState.buttonBitmap);
    const ButtonCell cell = GetButtonCell(item.CtlID);
    RECT face = item.rcItem;
    if (item.itemState & ODS_SELECTED) {
        DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
        DrawPicture(item.hDC, strip.dc, item.rcItem, cell, 1);
    } else {
        DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawPicture(item.hDC, strip.dc, item.rcItem, cell, 0);
        // The dither is larger than the button; the button's own device context clips it.
        if (item.itemState & ODS_DISABLED)
            DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, AppState.disabledIcon, 0, 0, 0, nullptr,
                       DI_NORMAL);
    }
    // Just inside the raised edge, clear of the picture.
    if ((item.itemState & ODS_FOCUS) && FocusMarksShown()) {
        RECT mark = item.rcItem;
        InflateRect(&mark, -2, -2);
        DrawFocusRect(item.hDC, &mark);
    }
}

void AddToolTip(UINT controlId) {
    TOOLINFOA tool = {};
    // A size that every comctl32 accepts, version 6 of the manifest as well as the older ones.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND; // the control itself is the tool, not a rectangle of the window
    tool.hwnd = AppState.mainWindow;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(AppState.mainWindow, static_cast<int>(controlId)));
    tool.hinst = AppState.instance;
    tool.lpszText = MAKEINTRESOURCEA(controlId);
    SendMessageA(AppState.tooltipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void SetToolTipText(UINT controlId, char* text) {
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE; // as the tool was added
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = AppState.mainWindow;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(AppState.mainWindow, static_cast<int>(controlId)));
    tool.hinst = AppState.instance;
    tool.lpszText = text;
    SendMessageA(AppState.tooltipWindow, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}
