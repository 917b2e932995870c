// tests/e2e/inspector.h: how the scenarios ask morvane.exe's own thread what it shows. Under Wine a menu,
// a tooltip's text and the system colours of a running program cannot be read or changed from another
// process, so a hook library (inspector_hook.cpp) is installed in the program's thread and answers there.
#pragma once

#include <windows.h>

// Posted to the tool window: wParam is the request, lParam its argument.
constexpr char kInspectorMessage[] = "Morvane e2e inspector request";
// Named shared memory with the answer to the last request.
constexpr char kInspectorMemory[] = "MorvaneE2EInspectorAnswer";
// The hook procedure's export.
constexpr char kInspectorHookName[] = "InspectorHook";

enum InspectorRequest : WPARAM {
    // The open popup menu, one line per item: "id|text|flags|left,top,right,bottom" (screen pixels);
    // flags hold 'g' (grayed), 'c' (checked), 's' (separator). Empty when no menu is open.
    INSPECT_MENU = 1,
    // The tooltip now shown: "control id|text"; empty when none is shown.
    INSPECT_TOOLTIP = 2,
    // Sets the program's button-face colour to the COLORREF in lParam, as a change of colour scheme does;
    // answers "done".
    INSPECT_SET_BUTTON_FACE = 3,
    // Takes every byte of the program's heap and address space that can be had but for lParam megabytes
    // in one piece, as a program does that runs out of memory; answers "taken N MB". The program's own
    // allocations fail from then on, once they have used those megabytes.
    INSPECT_EXHAUST_MEMORY = 4,
    // Gives back what INSPECT_EXHAUST_MEMORY took; answers "given back".
    INSPECT_RELEASE_MEMORY = 5,
};

struct InspectorAnswer {
    volatile LONG sequence; // one more for every answer
    char text[8192];
};
