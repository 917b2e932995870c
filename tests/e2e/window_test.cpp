// tests/e2e/window_test.cpp: the tool window's place and size, hiding, and the one running instance.
#include "e2e_support.h"

#include "resources/resource_ids.h"

#include <string>

namespace {

class Window : public E2E {};

int heightOf(const RECT& r) { return r.bottom - r.top; }
int widthOf(const RECT& r) { return r.right - r.left; }

TEST_F(Window, StartsWhereTheSettingsSayAndEnlargesWithinTheScreen) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = settings("Left=100\r\nTop=60\r\n");
    ASSERT_TRUE(morvane.start(scratchFolder("place"), options));
    const RECT full = windowRect(morvane.window);
    EXPECT_EQ(full.left, 100);
    EXPECT_EQ(full.top, 60);
    EXPECT_TRUE(IsWindowVisible(morvane.window));
    EXPECT_NE(GetWindowLongA(morvane.window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "always on top";

    // Short: cut where the hidden marker under the button row begins.
    const int shortHeight = controlRect(morvane.window, IDC_SHORT_MARKER).top - full.top;
    morvane.command(CMD_ENLARGE);
    RECT r = windowRect(morvane.window);
    EXPECT_EQ(heightOf(r), shortHeight);
    EXPECT_EQ(widthOf(r), widthOf(full));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 60);

    // A double click on the body does the same as E.
    const RECT body = windowRect(morvane.window);
    SendMessageA(morvane.window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, heightOf(body) - 2));
    EXPECT_EQ(heightOf(windowRect(morvane.window)), heightOf(full));
    morvane.command(CMD_ENLARGE);

    // Near the bottom right corner, enlarging moves the window back onto the screen.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(morvane.window, nullptr, screenWidth - 20, screenHeight - shortHeight, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    morvane.command(CMD_ENLARGE);
    r = windowRect(morvane.window);
    EXPECT_EQ(r.right, screenWidth);
    EXPECT_EQ(r.bottom, screenHeight);
    EXPECT_EQ(heightOf(r), heightOf(full));

    // One hanging off the left and top edges stays there.
    SetWindowPos(morvane.window, nullptr, -30, -10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    morvane.command(CMD_ENLARGE);
    r = windowRect(morvane.window);
    EXPECT_EQ(r.left, -30);
    EXPECT_EQ(r.top, -10);
    EXPECT_EQ(morvane.close(), 0);
}

// A stored place wholly off every monitor (the monitor gone, a position from a larger desk) moves into the
// nearest monitor's work area; a window of which any part shows stays where it was stored.
TEST_F(Window, AStoredPlaceOffEveryMonitorMovesOntoTheNearestOne) {
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const struct {
        int left, top;
        bool stays;
    } cases[] = {
        {3000, 2000, false},
        {-5000, 40, false},
        {200, -3000, false},
        {static_cast<int>(work.right) + 1, 0, false},
        {static_cast<int>(work.right) - 20, 100, true},
        {-60, -10, true},
    };
    for (const auto& c : cases) {
        const std::string stored = std::to_string(c.left) + ", " + std::to_string(c.top);
        Morvane morvane;
        StartOptions options;
        options.tableFile =
            settings("Left=" + std::to_string(c.left) + "\r\nTop=" + std::to_string(c.top) + "\r\n");
        ASSERT_TRUE(morvane.start(scratchFolder("off screen"), options)) << stored;
        const RECT r = windowRect(morvane.window);
        if (c.stays) {
            EXPECT_EQ(r.left, c.left) << stored;
            EXPECT_EQ(r.top, c.top) << stored;
        } else {
            EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right &&
                        r.bottom <= work.bottom)
                << stored << " is now " << r.left << ", " << r.top;
            // As near the stored place as the work area allows.
            EXPECT_TRUE(r.left == c.left || r.left == work.left || r.right == work.right) << stored;
            EXPECT_TRUE(r.top == c.top || r.top == work.top || r.bottom == work.bottom) << stored;
        }
        // Closing stores where it is now.
        EXPECT_EQ(morvane.close(), 0);
        EXPECT_EQ(optionValue(morvane.tableFilePath(), "Left"), std::to_string(r.left)) << stored;
    }
}

// Only "false", in any case, is false.
TEST_F(Window, TheLargeSettingIsFalseOnlyForFalse) {
    const struct {
        const char* value;
        bool large;
    } cases[] = {{"FALSE", false}, {"no", true}, {"0", true}, {"", true}};
    for (const auto& c : cases) {
        Morvane morvane;
        StartOptions options;
        options.tableFile = settings(std::string("Large=") + c.value + "\r\n");
        ASSERT_TRUE(morvane.start(scratchFolder("large"), options)) << c.value;
        const RECT r = windowRect(morvane.window);
        const bool large = heightOf(r) > controlRect(morvane.window, IDC_SHORT_MARKER).top - r.top;
        EXPECT_EQ(large, c.large) << "Large=" << c.value;
        EXPECT_EQ(morvane.close(), 0);
    }
}

TEST_F(Window, ASecondStartRaisesTheFirstAndEnds) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("instance")));

    morvane.command(CMD_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(morvane.window));
    EXPECT_EQ(morvane.startSecond(), 0);
    EXPECT_TRUE(IsWindowVisible(morvane.window)) << "back from hiding";
    EXPECT_EQ(GetForegroundWindow(), morvane.window) << "and in front";
    EXPECT_EQ(morvane.startSecond(), 0);
    EXPECT_EQ(toolWindows().size(), 1u) << "no second tool window";
    EXPECT_TRUE(morvane.running());

    // Closed while hidden: the next start stays hidden, and a second start shows it.
    morvane.command(CMD_MINIMIZE);
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "IsIcon"), "true");
    Morvane again;
    ASSERT_TRUE(again.start(morvane.folder, keepTableFile()));
    EXPECT_FALSE(IsWindowVisible(again.window));
    EXPECT_EQ(again.startSecond(), 0);
    EXPECT_TRUE(IsWindowVisible(again.window));
    EXPECT_EQ(again.close(), 0);
    EXPECT_EQ(optionValue(again.tableFilePath(), "IsIcon"), "false");
}

} // namespace
