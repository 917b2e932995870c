// ui/settings.cpp: the settings section "Options", the table combo box and the table-file watch.
#include "ui/settings.h"

#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "ui/app_state.h"
#include "ui/messages.h"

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

// WinExec's answer when the program file is not there.
constexpr UINT kProgramNotFound = ERROR_FILE_NOT_FOUND;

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

bool CheckTableFile() {
    if (!fileExists(AppState.tableFilePath)) {
        ReportMessage(IDS_TABLE_FILE_MISSING, REPORT_ERROR);
        return false;
    }
    FileTime unused = 0;
    if (!ScanTableFile(tableRegistry, AppState.tableFilePath, true, &unused)) {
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
    ScanTableFile(tableRegistry, AppState.tableFilePath, false, &AppState.tableFileTime);
    tableRegistry.activeIndex = position < tableRegistry.count ? position : 0;
    FillTableCombo();
    return true;
}

bool EditTableFile() {
    HWND notepad = FindWindowA(nullptr, "morvane.ini - Notepad");
    if (notepad) {
        ShowWindow(notepad, SW_RESTORE);
        SetForegroundWindow(notepad);
        return true;
    }
    // The path in quotes, or a path with blanks would open the wrong file. One that leaves no room for
    // the rest of the command is refused, and said so, rather than cut short.
    char command[kPathLimit];
    const int length = std::snprintf(command, sizeof command, "notepad.exe \"%s\"", AppState.tableFilePath);
    if (length < 0 || length >= static_cast<int>(sizeof command)) {
        ReportMessage(IDS_PATH_TOO_LONG_FOR_NOTEPAD, REPORT_ERROR);
        return false;
    }
    if (WinExec(command, SW_SHOWNORMAL) == kProgramNotFound) {
        ReportMessage(IDS_NO_NOTEPAD, REPORT_ERROR);
        return false;
    }
    return true;
}

void ViewClipboard() {
    if (WinExec("Clipbrd.exe", SW_SHOWNORMAL) == kProgramNotFound)
        ReportMessage(IDS_NO_CLIPBOARD_VIEWER, REPORT_ERROR);
}
