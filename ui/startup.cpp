// ui/startup.cpp: the running-instance hand-over, the start-up sequence and the clean-up.
#include "ui/startup.h"

#include "engine/char_classes.h"
#include "engine/conversion_table.h"
#include "platform/heap.h"
#include "platform/program_path.h"
#include "resources/resource_ids.h"
#include "speller/speller_session.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "ui/app_state.h"
#include "ui/hot_key_field.h"
#include "ui/hot_keys.h"
#include "ui/messages.h"
#include "ui/settings.h"
#include "ui/shortage_guard.h"
#include "ui/table_warnings_notice.h"
#include "ui/tool_window.h"
#include "ui/toolbar.h"
#include "ui/tray.h"
#include "ui/window_dictionary.h"
#include "ui/window_title.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kTableFileName[] = "MORVANE.INI";

// The tool window of a running instance. Its message boxes and credits box bear the same title, so a
// window with the tool window's buttons is preferred; any window of that title counts otherwise.
HWND FindRunningInstance() {
    HWND first = FindWindowExA(nullptr, nullptr, nullptr, kToolWindowTitle);
    for (HWND found = first; found; found = FindWindowExA(nullptr, found, nullptr, kToolWindowTitle))
        if (GetDlgItem(found, CMD_CYR_TO_LAT))
            return found;
    return first;
}

// The program's directory and the table file's name. False when the two do not fit the path buffer:
// a path cut short would name another file, so the program does not start then.
bool BuildTableFilePath() {
    char program[kPathLimit];
    if (!programFilePath(program, sizeof program))
        return false;
    char* lastBackslash = std::strrchr(program, '\\');
    const size_t directory = lastBackslash ? static_cast<size_t>(lastBackslash - program) + 1 : 0;
    if (directory + sizeof kTableFileName > sizeof AppState.tableFilePath)
        return false;
    std::memcpy(AppState.tableFilePath, program, directory);
    std::memcpy(AppState.tableFilePath + directory, kTableFileName, sizeof kTableFileName);
    return true;
}

// The hooks through which the engine reaches the tool window.
void InstallHooks() {
    keepHeapReserve();
    setOutOfMemoryReporter(ReportOutOfMemory);
    installDictionary(&windowDictionary);
}

bool CreateToolWindow() {
    AppState.mainWindow =
        CreateDialogParamA(AppState.instance, MAKEINTRESOURCEA(IDD_TOOL_WINDOW), nullptr, ToolWindowProc, 0);
    if (!AppState.mainWindow)
        return false;
    SetWindowTextA(AppState.mainWindow, kToolWindowTitle);
    SetWindowPos(AppState.mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
    return true;
}

bool CreateToolTips() {
    AppState.tooltipWindow = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, AppState.mainWindow,
                                             nullptr, AppState.instance, nullptr);
    if (!AppState.tooltipWindow)
        return false;
    for (UINT id = CMD_CYR_TO_LAT; id <= CMD_CLOSE; ++id)
        AddToolTip(id);
    return true;
}

// The corner picture, ours to destroy.
HICON cornerIcon = nullptr;

// The corner picture as large as its corner holds: left of the first button (21 dialog units) and above
// the table's label (22). The static control takes its icon's size, and the system's icon size (64
// pixels at 192 DPI) would reach over both: the dialog units follow the dialog's font, which stops
// growing where its sizes end.
void FitCornerPicture() {
    HWND picture = nullptr;
    for (HWND c = GetWindow(AppState.mainWindow, GW_CHILD); c && !picture; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[8] = "";
        GetClassNameA(c, name, sizeof name);
        if (lstrcmpiA(name, "Static") == 0 && (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            picture = c;
    }
    RECT corner = {0, 0, 21, 22};
    if (!picture || !MapDialogRect(AppState.mainWindow, &corner))
        return;
    const int size = corner.right < corner.bottom ? corner.right : corner.bottom;
    cornerIcon = static_cast<HICON>(LoadImageA(AppState.instance, MAKEINTRESOURCEA(IDI_TOOL_WINDOW),
                                               IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (cornerIcon)
        SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(cornerIcon), 0);
}

void LoadButtonPictures() {
    HRSRC found = FindResourceA(AppState.instance, MAKEINTRESOURCEA(IDB_BUTTONS), RT_BITMAP);
    AppState.buttonBitmapResource = found ? LoadResource(AppState.instance, found) : nullptr;
    HDC dc = GetDC(AppState.mainWindow);
    RefreshButtonBitmap(dc);
    ReleaseDC(AppState.mainWindow, dc);
    AppState.disabledIcon = LoadIconA(AppState.instance, MAKEINTRESOURCEA(IDI_DISABLED));
}

void LoadTablesAndSettings() {
    LoadTableFile(false, &AppState.tableFileTime); // none: no tables
    LoadSettings();
    FillTableCombo();
}

// The sizes as the template makes them; the short window ends at the top of the hidden marker.
void MeasureToolWindow() {
    RECT window;
    RECT marker;
    GetWindowRect(AppState.mainWindow, &window);
    GetWindowRect(GetDlgItem(AppState.mainWindow, IDC_SHORT_MARKER), &marker);
    AppState.fullWidth = window.right - window.left;
    AppState.fullHeight = window.bottom - window.top;
    AppState.shortHeight = marker.top - window.top;
}

// At the stored position when any of the window would show on a monitor; one wholly off every monitor
// (a monitor unplugged, a position from a larger desk) moves into the nearest one's work area, where the
// user can reach it. A partly visible window stays: it can be dragged back.
void PlaceToolWindow() {
    const int width = AppState.fullWidth;
    const int height = AppState.large ? AppState.fullHeight : AppState.shortHeight;
    int left = AppState.windowLeft;
    int top = AppState.windowTop;
    const RECT stored = {left, top, left + width, top + height};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!MonitorFromRect(&stored, MONITOR_DEFAULTTONULL) &&
        GetMonitorInfoA(MonitorFromRect(&stored, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        left = left + width > work.right ? work.right - width : left;
        top = top + height > work.bottom ? work.bottom - height : top;
        left = left < work.left ? work.left : left;
        top = top < work.top ? work.top : top;
    }
    MoveWindow(AppState.mainWindow, left, top, width, height, FALSE);
}

bool InstallMessageHook() {
    AppState.messageHook = SetWindowsHookExA(WH_GETMESSAGE, ToolMessageHook, nullptr, GetCurrentThreadId());
    return AppState.messageHook != nullptr;
}

void ShowToolWindow() {
    if (AppState.startAsIcon)
        AddTrayIcon(AppState.instance, AppState.mainWindow, MSG_TRAY_CALLBACK, kTrayIconId, IDI_PROGRAM,
                    kToolWindowTitle);
    else
        ShowWindow(AppState.mainWindow, SW_SHOW);
    UpdateWindow(AppState.mainWindow);
}

// A hot key that is off tells so in a balloon; the program runs on without it.
void RegisterHotKeysAtStart() {
    const std::string problems = RegisterHotKeys();
    RefreshHotKeyTips();
    if (!problems.empty())
        ReportText(problems.c_str(), REPORT_WARNING);
}

} // namespace

bool ActivateRunningInstance() {
    InitCommonControls(); // the tooltip control needs it
    RegisterHotKeyField(AppState.instance);
    HWND running = FindRunningInstance();
    if (!running)
        return true;
    if (!IsWindowVisible(running))
        SendMessageA(running, WM_COMMAND, CMD_MINIMIZE, 0); // out of the notification area
    SetForegroundWindow(running);
    return false;
}

bool InitApplication(HINSTANCE instance) {
    AppState.instance = instance;
    initCharClasses();
    if (!BuildTableFilePath() || !CreateToolWindow())
        return false;
    InstallHooks();
    if (!CreateToolTips())
        return false;
    LoadButtonPictures();
    FitCornerPicture();
    LoadTablesAndSettings();
    MeasureToolWindow();
    PlaceToolWindow();
    StartDictionaryCheckBox();
    UseDictionaryTipOfTheMoment();
    if (!InstallMessageHook())
        return false;
    ShowToolWindow();
    AppState.balloon = new NotifyBalloon(AppState.mainWindow);
    RegisterHotKeysAtStart();
    TellRefusedLexicon();
    // The file's author hears of its findings at start too, after the rest; a file without tables is
    // told by the error box of the first conversion.
    if (tableRegistry.count > 0)
        TellTableWarnings();
    return true;
}

void ReleaseApplication() {
    if (cornerIcon)
        DestroyIcon(cornerIcon);
    cornerIcon = nullptr;
    DeleteObject(AppState.buttonBitmap);
    AppState.buttonBitmap = nullptr;
    FreeResource(AppState.buttonBitmapResource);
    AppState.buttonBitmapResource = nullptr;
    UnhookWindowsHookEx(AppState.messageHook);
    AppState.messageHook = nullptr;
    heapFree(AppState.buttonBitmapHeader);
    AppState.buttonBitmapHeader = nullptr;
    delete AppState.balloon; // closes its window, if one is shown
    AppState.balloon = nullptr;
}
