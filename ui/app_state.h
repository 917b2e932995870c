// ui/app_state.h: the tool window's one process-wide record of handles, sizes, options and flags.
//
// Every field starts at zero, null or false, except `large` and `undoFormat`. Only the program's one thread
// reads and writes it, so nothing is locked.
#pragma once

#include "platform/file_info.h"
#include "platform/memory_block.h"
#include "platform/path_limit.h"
#include "ui/hot_key_settings.h"

#include <windows.h>

#include <cstdint>

class NotifyBalloon;

struct ApplicationState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;    // the tool window, template 114
    HWND tooltipWindow = nullptr; // the tooltip control
    HHOOK messageHook = nullptr;  // the thread's get-message hook

    char tableFilePath[kPathLimit] = ""; // the program's directory followed by MORVANE.INI
    FileTime tableFileTime = 0;          // last-write time of the table file at the last load

    // Stored in the settings section.
    int32_t windowLeft = 0;
    int32_t windowTop = 0;
    bool large = true; // full height, else only the button row
    bool startAsIcon = false;
    bool useDictionary = false; // until the settings load, whose default is true

    // Measured at start-up from the window as the template makes it.
    int32_t fullWidth = 0;
    int32_t fullHeight = 0;
    int32_t shortHeight = 0; // from the window's top to the top of the marker control

    bool undoAvailable = false;
    MemoryBlock undoText = nullptr; // the clipboard text from before the last conversion, ours
    UINT undoFormat = CF_TEXT;      // the clipboard format `undoText` goes back as

    bool dragging = false;
    int32_t dragLastX = 0;
    int32_t dragLastY = 0;
    bool menuOpen = false;

    HotKeySettings hotKeys;                         // stored in the settings section
    bool hotKeyRegistered[kHotKeyActionCount] = {}; // with the system, for the tool window

    NotifyBalloon* balloon = nullptr; // owned

    HGLOBAL buttonBitmapResource = nullptr;
    void* buttonBitmapHeader = nullptr; // owned copy of the picture strip's header and palette
    HBITMAP buttonBitmap = nullptr;     // owned
    HICON disabledIcon = nullptr;
};

extern ApplicationState AppState;
