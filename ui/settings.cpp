// ui/settings.cpp: the settings section "Options", the table combo box and the table-file watch.
#include "ui/settings.h"

#include "platform/heap.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "ui/app_state.h"
#include "ui/messages.h"
#include "ui/shortage_guard.h"
#include "ui/window_dictionary.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const char kSection[] = "Options";
constexpr int kValueBuffer = 100; // values of at most 99 characters

// False only for "false", with A to Z in any case; anything else, the empty text included, is true.
bool ReadFlag(const char* key, const char* fallback) {
    char value[kValueBuffer];
    readProfileString(kSection, key, fallback, value, sizeof value, AppState.tableFilePath);
    return !equalsAsciiIgnoreCase(value, "false");
}

void WriteFlag(const char* key, bool value) {
    writeProfileString(kSection, key, value ? "true" : "false", AppState.tableFilePath);
}

void WriteNumber(const char* key, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    writeProfileString(kSection, key, text, AppState.tableFilePath);
}

HWND TableCombo() { return GetDlgItem(AppState.mainWindow, IDC_TABLE_COMBO); }

// WinExec's answer, and CreateProcess's error, when the program file is not there.
constexpr UINT kProgramNotFound = ERROR_FILE_NOT_FOUND;

// The Notepad that the INI button started. It is known by its process, not by its title, which is in
// the system's language and follows the file's name as Notepad spells it.
struct StartedProgram {
    HANDLE process;
    DWORD id;
};
StartedProgram notepad = {nullptr, 0};

struct MainWindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM data) {
    return EndingMessageOnShortage<BOOL>(FALSE, [&]() -> BOOL {
        auto* search = reinterpret_cast<MainWindowSearch*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
            return TRUE;
        search->found = window;
        return FALSE;
    });
}

// Brings our Notepad to the front; false when it is gone (it is forgotten then). One that runs but shows
// no window yet is still starting: nothing to raise, and no second one.
bool RaiseOurNotepad() {
    if (!notepad.process)
        return false;
    if (WaitForSingleObject(notepad.process, 0) != WAIT_TIMEOUT) {
        CloseHandle(notepad.process);
        notepad = {nullptr, 0};
        return false;
    }
    MainWindowSearch search = {notepad.id, nullptr};
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
        if (IsIconic(search.found))
            ShowWindow(search.found, SW_RESTORE);
        SetForegroundWindow(search.found);
    }
    return true;
}

} // namespace

void LoadSettings() {
    const char* path = AppState.tableFilePath;
    AppState.windowLeft = readProfileInt(kSection, "Left", 0, path);
    AppState.windowTop = readProfileInt(kSection, "Top", 0, path);
    AppState.large = ReadFlag("Large", "true");
    AppState.startAsIcon = ReadFlag("IsIcon", "false");
    AppState.useDictionary = ReadFlag("UseDictionary", "true");
    tableRegistry.activeIndex = FindActiveTable(tableRegistry, path);
    AppState.hotKeys = readHotKeySettings(kSection, path);
}

void SaveSettings() {
    WriteNumber("Left", AppState.windowLeft);
    WriteNumber("Top", AppState.windowTop);
    WriteFlag("Large", AppState.large);
    WriteFlag("IsIcon", AppState.startAsIcon);
    WriteFlag("UseDictionary", AppState.useDictionary);
    const bool active = tableRegistry.activeIndex >= 0 && tableRegistry.activeIndex < tableRegistry.count;
    writeProfileString(kSection, "ActiveTable",
                       active ? tableRegistry.names[tableRegistry.activeIndex] : nullptr,
                       AppState.tableFilePath);
    SaveHotKeySettings();
}

void SaveHotKeySettings() { writeHotKeySettings(AppState.hotKeys, kSection, AppState.tableFilePath); }

int32_t TakeComboSelection() {
    HWND combo = TableCombo();
    const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR || SendMessageA(combo, CB_GETLBTEXTLEN, selected, 0) >= kValueBuffer)
        return -1; // longer than any table name, and it would overrun the buffer
    char name[kValueBuffer] = "";
    if (SendMessageA(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(name)) == CB_ERR)
        return -1;
    const int32_t index = tableRegistry.findByName(name);
    if (index >= 0)
        tableRegistry.activeIndex = index;
    return index;
}

void FillTableCombo() {
    HWND combo = TableCombo();
    SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < tableRegistry.count; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tableRegistry.names[i]));
    SendMessageA(combo, CB_SETCURSEL, tableRegistry.count > 0 ? tableRegistry.activeIndex : -1, 0);
    SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(combo, nullptr, TRUE);
}

bool TableFileChanged() {
    FileTime now = 0;
    return GetTableFileTime(AppState.tableFilePath, &now) && now > AppState.tableFileTime;
}

namespace {

bool loading = false;      // a load of the table file runs
bool shortageTold = false; // and has told a shortage of memory

} // namespace

bool LoadTableFile(bool probeOnly, FileTime* fileTime) {
    // Ended by an exception too (the tool window tells a shortage that ends a message).
    struct Loading {
        Loading() {
            loading = true;
            shortageTold = false;
        }
        ~Loading() { loading = false; }
    } during;
    return ScanTableFile(tableRegistry, AppState.tableFilePath, probeOnly, fileTime);
}

void ReportOutOfMemory() {
    // The box's own loop runs the program's other messages, which may run short too: told once, and the
    // memory given to the box left to it.
    static bool telling = false;
    if (telling)
        return;
    if (loading && shortageTold) {
        keepHeapReserve(); // as far as memory has come back
        return;
    }
    shortageTold = true;
    telling = true;
    // The message box needs the heap: the reserve makes room for it, and is kept again once it is told.
    releaseHeapReserve();
    ReportMessage(IDS_OUT_OF_MEMORY, REPORT_ERROR);
    keepHeapReserve();
    telling = false;
}

bool CheckTableFile() {
    if (!fileExists(AppState.tableFilePath)) {
        ReportMessage(IDS_TABLE_FILE_MISSING, REPORT_ERROR);
        return false;
    }
    FileTime unused = 0;
    if (!LoadTableFile(true, &unused)) {
        ReportMessage(IDS_NO_TABLES, REPORT_ERROR);
        return false;
    }
    return true;
}

bool ReloadTablesIfChanged() {
    if (!TableFileChanged())
        return false;
    TakeComboSelection();
    const int32_t position = tableRegistry.activeIndex;
    LoadTableFile(false, &AppState.tableFileTime);
    tableRegistry.activeIndex = position < tableRegistry.count ? position : 0;
    FillTableCombo();
    RefreshDictionaryCheckBox(); // the table's dictionary may be another now
    return true;
}

bool EditTableFile() {
    if (RaiseOurNotepad())
        return true;
    // The path in quotes, or a path with blanks would open the wrong file. One that leaves no room for
    // the rest of the command is refused, and said so, rather than cut short.
    char command[kPathLimit];
    const int length = std::snprintf(command, sizeof command, "notepad.exe \"%s\"", AppState.tableFilePath);
    if (length < 0 || length >= static_cast<int>(sizeof command)) {
        ReportMessage(IDS_PATH_TOO_LONG_FOR_NOTEPAD, REPORT_ERROR);
        return false;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        if (GetLastError() == kProgramNotFound)
            ReportMessage(IDS_NO_NOTEPAD, REPORT_ERROR);
        return false;
    }
    CloseHandle(started.hThread);
    notepad = {started.hProcess, started.dwProcessId};
    return true;
}

void ViewClipboard() {
    if (WinExec("Clipbrd.exe", SW_SHOWNORMAL) == kProgramNotFound)
        ReportMessage(IDS_NO_CLIPBOARD_VIEWER, REPORT_ERROR);
}
