// ui/main.cpp: morvane.exe's entry point: one instance, start-up, the message loop, clean-up.
#include "ui/keyboard.h"
#include "ui/startup.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!ActivateRunningInstance() || !InitApplication(instance))
        return 0;
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) > 0) {
        if (HandleToolWindowMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ReleaseApplication();
    return got == 0 ? static_cast<int>(message.wParam) : 0;
}
