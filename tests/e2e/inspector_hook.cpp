// tests/e2e/inspector_hook.cpp: e2e_inspector.dll, the hook library that the scenarios install in
// morvane.exe's thread; it answers their requests from inside the program (see inspector.h).
#include "inspector.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string MenuItemLine(HWND menuWindow, HMENU menu, int position) {
    char text[128] = "";
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item))
        return "?";
    RECT r = {};
    GetMenuItemRect(menuWindow, menu, static_cast<UINT>(position), &r);
    std::string flags;
    if (item.fState & MFS_GRAYED)
        flags += 'g';
    if (item.fState & MFS_CHECKED)
        flags += 'c';
    if (item.fType & MFT_SEPARATOR)
        flags += 's';
    char line[256];
    std::snprintf(line, sizeof line, "%u|%s|%s|%ld,%ld,%ld,%ld", item.wID, text, flags.c_str(), r.left, r.top,
                  r.right, r.bottom);
    return line;
}

struct ClassSearch {
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ClassSearch*>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && lstrcmpiA(name, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// This thread's visible window of that class.
HWND ShownWindowOfClass(const char* className) {
    ClassSearch search = {className, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string DescribeMenu() {
    HWND menuWindow = ShownWindowOfClass("#32768");
    HMENU menu = menuWindow ? reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0)) : nullptr;
    // Wine may leave the menu's window shown a while after the menu is destroyed: no menu, whose text
    // would be read from freed memory.
    if (menu && !IsMenu(menu))
        menu = nullptr;
    std::string lines;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        lines += MenuItemLine(menuWindow, menu, i) + "\n";
    return lines;
}

std::string DescribeTooltip() {
    HWND tip = ShownWindowOfClass(TOOLTIPS_CLASSA);
    if (!tip)
        return "";
    char text[256] = "";
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    if (!SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
        return "";
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    // The message gives at most 80 characters; the window's own text is the whole tip it shows.
    char shown[512] = "";
    SendMessageA(tip, WM_GETTEXT, sizeof shown, reinterpret_cast<LPARAM>(shown));
    const int id = (tool.uFlags & TTF_IDISHWND) ? GetDlgCtrlID(reinterpret_cast<HWND>(tool.uId)) : -1;
    return std::to_string(id) + "|" + (std::strlen(shown) > std::strlen(text) ? shown : text);
}

std::string SetButtonFace(LPARAM colour) {
    const int element = COLOR_BTNFACE;
    const COLORREF value = static_cast<COLORREF>(colour);
    SetSysColors(1, &element, &value);
    return "done";
}

// The answer's view, mapped for one answer, or for as long as the memory is taken: without address space
// no view can be mapped, and unmapping one would give some back.
InspectorAnswer* answerView = nullptr;
HANDLE answerMemory = nullptr;

bool MapAnswer() {
    if (answerView)
        return true;
    answerMemory = OpenFileMappingA(FILE_MAP_WRITE, FALSE, kInspectorMemory);
    answerView = answerMemory
                     ? static_cast<InspectorAnswer*>(MapViewOfFile(answerMemory, FILE_MAP_WRITE, 0, 0, 0))
                     : nullptr;
    return answerView != nullptr;
}

void UnmapAnswer() {
    if (answerView)
        UnmapViewOfFile(answerView);
    if (answerMemory)
        CloseHandle(answerMemory);
    answerView = nullptr;
    answerMemory = nullptr;
}

void Write(const char* text) {
    lstrcpynA(answerView->text, text, sizeof answerView->text);
    InterlockedIncrement(&answerView->sequence);
}

// What INSPECT_EXHAUST_MEMORY took, each block or region holding the address of the one taken before it:
// the lists need no memory of their own.
void* takenBlocks = nullptr;
void* reservedRegions = nullptr;

void Answer(const std::string& text) {
    if (MapAnswer())
        Write(text.c_str());
    if (!takenBlocks && !reservedRegions)
        UnmapAnswer();
}

// The C runtime's heap first, from large blocks to the smallest, until not even those can be had; then
// whatever address space is left, but for the megabytes asked to be left free (in one piece).
void ExhaustMemory(LPARAM leftMegabytes) {
    if (!MapAnswer())
        return;
    void* left = VirtualAlloc(nullptr, static_cast<size_t>(leftMegabytes) << 20, MEM_RESERVE, PAGE_NOACCESS);
    unsigned long long taken = 0;
    for (size_t size = size_t{1} << 28; size >= sizeof(void*); size /= 2)
        while (void* block = std::malloc(size)) {
            *static_cast<void**>(block) = takenBlocks;
            takenBlocks = block;
            taken += size;
        }
    for (size_t size = size_t{1} << 28; size >= 65536; size /= 2)
        while (void* region = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)) {
            *static_cast<void**>(region) = reservedRegions;
            reservedRegions = region;
            taken += size;
        }
    if (left)
        VirtualFree(left, 0, MEM_RELEASE);
    char text[64];
    wsprintfA(text, "taken %lu MB", static_cast<unsigned long>(taken >> 20));
    Write(text);
}

void ReleaseMemory() {
    while (void* block = takenBlocks) {
        takenBlocks = *static_cast<void**>(block);
        std::free(block);
    }
    while (void* region = reservedRegions) {
        reservedRegions = *static_cast<void**>(region);
        VirtualFree(region, 0, MEM_RELEASE);
    }
    Answer("given back");
}

void Serve(WPARAM request, LPARAM argument) {
    switch (request) {
    case INSPECT_MENU: Answer(DescribeMenu()); break;
    case INSPECT_TOOLTIP: Answer(DescribeTooltip()); break;
    case INSPECT_SET_BUTTON_FACE: Answer(SetButtonFace(argument)); break;
    case INSPECT_EXHAUST_MEMORY: ExhaustMemory(argument); break;
    case INSPECT_RELEASE_MEMORY: ReleaseMemory(); break;
    default: Answer("unknown request"); break;
    }
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK InspectorHook(int code, WPARAM removal, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageA(kInspectorMessage);
    auto* message = reinterpret_cast<MSG*>(lParam);
    // A menu's loop peeks at a message before it takes it: answer once, when it is taken.
    if (code >= 0 && removal == PM_REMOVE && message->message == request) {
        Serve(message->wParam, message->lParam);
        message->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}
