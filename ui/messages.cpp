// ui/messages.cpp: errors as a message box, notices as a beep and the balloon.
#include "ui/messages.h"

#include "resources/resource_ids.h"
#include "ui/app_state.h"
#include "ui/window_title.h"

namespace {

// Centred 5 pixels below the visible window; the full-screen corner, to which the balloon is then
// clamped, while the window is hidden.
POINT BalloonAnchor() {
    RECT r;
    if (AppState.mainWindow && IsWindowVisible(AppState.mainWindow) && GetWindowRect(AppState.mainWindow, &r))
        return {r.left + (r.right - r.left) / 2, r.bottom + 5};
    return {GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
}

// The text is the string resource, or `text` when that is not null.
void ShowNotice(UINT stringId, const char* text, UINT beep, UINT iconId) {
    MessageBeep(beep);
    if (!AppState.balloon)
        return;
    const POINT anchor = BalloonAnchor();
    if (text)
        AppState.balloon->ShowText(anchor.x, anchor.y, text, iconId);
    else
        AppState.balloon->Show(anchor.x, anchor.y, stringId, iconId);
}

} // namespace

void ReportDone(UINT stringId) {
    if (!AppState.balloon)
        return;
    const POINT anchor = BalloonAnchor();
    AppState.balloon->Show(anchor.x, anchor.y, stringId, IDI_NOTICE_INFO, NotifyBalloon::kBriefLifetime);
}

namespace {

void ShowError(const char* text) {
    MessageBoxA(AppState.mainWindow, text, kToolWindowTitle, MB_OK | MB_ICONERROR);
}

} // namespace

void ReportMessage(UINT stringId, int kind) {
    switch (kind) {
    case REPORT_ERROR: {
        char text[260] = "";
        LoadStringA(AppState.instance, stringId, text, sizeof text);
        ShowError(text);
        break;
    }
    case REPORT_INFO: ShowNotice(stringId, nullptr, MB_ICONASTERISK, IDI_NOTICE_INFO); break;
    case REPORT_WARNING: ShowNotice(stringId, nullptr, MB_ICONEXCLAMATION, IDI_NOTICE_WARNING); break;
    }
}

void ReportText(const char* text, int kind) {
    switch (kind) {
    case REPORT_ERROR: ShowError(text); break;
    case REPORT_INFO: ShowNotice(0, text, MB_ICONASTERISK, IDI_NOTICE_INFO); break;
    case REPORT_WARNING: ShowNotice(0, text, MB_ICONEXCLAMATION, IDI_NOTICE_WARNING); break;
    }
}
