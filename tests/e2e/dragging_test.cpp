// tests/e2e/dragging_test.cpp: the tool window dragged by its body with the real mouse, kept on the screen,
// and the context menu that a right click on the body opens.
#include "screen_support.h"

#include "resources/resource_ids.h"

#include <string>

namespace {

class Dragging : public E2E {
protected:
    void TearDown() override { parkPointer(); }
};

std::string at(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
int widthOf(const RECT& r) { return r.right - r.left; }
int heightOf(const RECT& r) { return r.bottom - r.top; }

// A point of the body: the strip under the check box and the INI button is bare background.
POINT bodyPoint(HWND tool, int fromLeft) {
    const RECT r = windowRect(tool);
    return {r.left + fromLeft, r.bottom - 6};
}

RECT clipRectangle() {
    RECT r = {};
    GetClipCursor(&r);
    return r;
}

TEST_F(Dragging, TheBodyDragsTheWindowWhichStopsAtTheScreensEdges) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = settings("Left=200\r\nTop=150\r\n");
    ASSERT_TRUE(morvane.start(scratchFolder("drag"), options));
    const RECT start = windowRect(morvane.window);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);

    // While the button is held the cursor is confined so that the window stays on the screen.
    const POINT grip = bodyPoint(morvane.window, 8);
    ASSERT_TRUE(xdotool("mousemove " + at(grip) + " mousedown 1 sleep 0.2"));
    const RECT confinement = {grip.x - start.left, grip.y - start.top, screenWidth + grip.x - start.right + 1,
                              screenHeight + grip.y - start.bottom + 1};
    EXPECT_TRUE(waitUntil(
        [&] {
            const RECT clip = clipRectangle();
            return EqualRect(&clip, &confinement) != FALSE;
        },
        5000))
        << "cursor confined to " << clipRectangle().left << "," << clipRectangle().top << "-"
        << clipRectangle().right << "," << clipRectangle().bottom;
    ASSERT_TRUE(xdotool("mousemove_relative 20 10 sleep 0.05 mousemove_relative 20 10 sleep 0.1 mouseup 1"));
    EXPECT_TRUE(waitUntil([&] { return windowRect(morvane.window).left == start.left + 40; }, 5000));
    RECT r = windowRect(morvane.window);
    EXPECT_EQ(r.left, start.left + 40);
    EXPECT_EQ(r.top, start.top + 20);
    EXPECT_EQ(widthOf(r), widthOf(start));
    EXPECT_EQ(heightOf(r), heightOf(start));
    EXPECT_TRUE(waitUntil([] { return clipRectangle().right >= GetSystemMetrics(SM_CXSCREEN); }, 5000))
        << "the confinement outlived the drag";

    // Far past the bottom right corner, then far past the top left one.
    const struct {
        const char* step;
        int right, bottom, left, top; // -1: not compared
    } pulls[] = {{"400 300", screenWidth, screenHeight, -1, -1}, {"-400 -300", -1, -1, 0, 0}};
    for (const auto& pull : pulls) {
        const std::string step = " sleep 0.05 mousemove_relative -- " + std::string(pull.step);
        ASSERT_TRUE(xdotool("mousemove " + at(bodyPoint(morvane.window, 8)) + " mousedown 1 sleep 0.2" +
                            step + step + step + step + " sleep 0.1 mouseup 1"));
        waitUntil([&] { return !morvane.running() || clipRectangle().right >= screenWidth; }, 5000);
        r = windowRect(morvane.window);
        if (pull.right >= 0) {
            EXPECT_EQ(r.right, pull.right) << pull.step;
            EXPECT_EQ(r.bottom, pull.bottom) << pull.step;
        } else {
            EXPECT_EQ(r.left, pull.left) << pull.step;
            EXPECT_EQ(r.top, pull.top) << pull.step;
        }
        EXPECT_EQ(widthOf(r), widthOf(start));
    }
    // The place is kept at the close.
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "Left"), "0");
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "Top"), "0");
}

// The confinement holds the cursor where the window lies wholly on the screen, so the first movement
// brings a window that hung off the edges back.
TEST_F(Dragging, AWindowOffTheScreenComesBackAtTheFirstMovement) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = settings("Left=-30\r\nTop=-10\r\n");
    ASSERT_TRUE(morvane.start(scratchFolder("drag back"), options));
    ASSERT_EQ(windowRect(morvane.window).left, -30);
    const POINT grip = bodyPoint(morvane.window, 40);
    ASSERT_TRUE(xdotool("mousemove " + at(grip) + " mousedown 1 sleep 0.2 mousemove " + at(grip) +
                        " sleep 0.1 mouseup 1"));
    EXPECT_TRUE(waitUntil([&] { return windowRect(morvane.window).left == 0; }, 5000));
    EXPECT_EQ(windowRect(morvane.window).left, 0);
    EXPECT_EQ(windowRect(morvane.window).top, 0);
    EXPECT_EQ(morvane.close(), 0);
}

struct Expected {
    int id;
    const char* text;
    bool grayed, checked;
};

void expectMenu(const std::vector<MenuItem>& items, const std::vector<Expected>& expected,
                const char* where) {
    ASSERT_EQ(items.size(), expected.size()) << where;
    for (size_t i = 0; i < items.size(); ++i) {
        if (expected[i].id == 0) {
            EXPECT_TRUE(items[i].separator) << where << ": item " << i;
            continue;
        }
        EXPECT_EQ(items[i].id, expected[i].id) << where << ": item " << i;
        EXPECT_EQ(items[i].text, expected[i].text) << where << ": item " << i;
        EXPECT_EQ(items[i].grayed, expected[i].grayed) << where << ": " << expected[i].text;
        EXPECT_EQ(items[i].checked, expected[i].checked) << where << ": " << expected[i].text;
    }
}

std::vector<Expected> contextMenu(bool undo, bool dictionaryEnabled, bool dictionaryChecked, bool large) {
    return {{CMD_CYR_TO_LAT, "&Cyrillic To Latin", false, false},
            {CMD_LAT_TO_CYR, "&Latin To Cyrillic", false, false},
            // With the convert key; grey in the tool window's own menu, which has no selection of another's.
            {CMD_CONVERT_SELECTION, "Convert selec&tion\tPause", true, false},
            {CMD_UNDO, "&Undo\tShift+Pause", !undo, false}, // with its hot key, set by default
            {CMD_VIEW_CLIPBOARD, "&View Clipboard", false, false},
            {CMD_EDIT_TABLES, "&Edit MORVANE.INI", false, false},
            {CMD_ABOUT, "&About...", false, false},
            {CMD_HOT_KEYS, "&Hot keys...", false, false},
            {0, "", false, false},
            {CMD_USE_DICTIONARY, "Use &Bulgarian dictionary", !dictionaryEnabled, dictionaryChecked},
            {0, "", false, false},
            {CMD_MINIMIZE, "&Minimize", false, false},
            {CMD_ENLARGE, large ? "&Shrink" : "E&nlarge", false, false},
            {0, "", false, false},
            {CMD_EXIT, "E&xit\tAlt+F4", false, false}};
}

TEST_F(Dragging, ARightClickOnTheBodyOpensTheContextMenuThere) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("body menu")));
    Inspector inspector(morvane.window);
    ASSERT_TRUE(inspector.installed());

    // Not on a button.
    ASSERT_TRUE(xdotool("mousemove " + at(centreOf(controlRect(morvane.window, CMD_CYR_TO_LAT))) +
                        " mousedown 3 sleep 0.2 mouseup 3 sleep 0.5"));
    EXPECT_TRUE(openMenu(inspector).empty()) << "a right click on a button opened the menu";

    // On the body, with its top-left corner at the cursor. Before any conversion Undo is grey, and so is
    // the dictionary while the sibling is absent.
    const POINT click = bodyPoint(morvane.window, 8);
    ASSERT_TRUE(xdotool("mousemove " + at(click) + " mousedown 3 sleep 0.2 mouseup 3"));
    std::vector<MenuItem> items = waitForOpenMenu(inspector);
    expectMenu(items, contextMenu(false, false, false, true), "full height");
    const std::vector<HWND> menus = shownWindows("#32768", nullptr);
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(windowRect(menus.front()).left, click.x);
    EXPECT_EQ(windowRect(menus.front()).top, click.y);

    // Its command arrives as the button's would.
    const MenuItem* shrink = itemOf(items, CMD_ENLARGE);
    ASSERT_NE(shrink, nullptr);
    ASSERT_TRUE(xdotool("mousemove " + at(centreOf(shrink->rect)) + " sleep 0.1 click 1"));
    EXPECT_TRUE(waitUntil([&] {
        return windowRect(morvane.window).bottom == controlRect(morvane.window, IDC_SHORT_MARKER).top;
    }));
    ASSERT_TRUE(
        xdotool("mousemove " + at(bodyPoint(morvane.window, 140)) + " mousedown 3 sleep 0.2 mouseup 3"));
    expectMenu(waitForOpenMenu(inspector), contextMenu(false, false, false, false), "short");
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_TRUE(waitUntil([&] { return openMenu(inspector).empty(); }, 5000)) << "Esc left the menu open";
    EXPECT_EQ(morvane.close(), 0);
}

// With the sibling running the item follows the check box; after a conversion Undo is there.
TEST_F(Dragging, TheContextMenuFollowsTheDictionaryBoxAndUndo) {
    StandInSibling sibling;
    ASSERT_TRUE(sibling.start());
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("menu states")));
    ASSERT_TRUE(dictionaryChecked(morvane.window));
    putText("abc");
    morvane.command(CMD_CYR_TO_LAT);
    if (HWND balloon = waitForBalloon(morvane.window))
        dismissBalloon(balloon);
    Inspector inspector(morvane.window);
    ASSERT_TRUE(inspector.installed());
    ASSERT_TRUE(
        xdotool("mousemove " + at(bodyPoint(morvane.window, 8)) + " mousedown 3 sleep 0.2 mouseup 3"));
    const std::vector<MenuItem> items = waitForOpenMenu(inspector);
    expectMenu(items, contextMenu(true, true, true, true), "dictionary on");
    const MenuItem* dictionary = itemOf(items, CMD_USE_DICTIONARY);
    ASSERT_NE(dictionary, nullptr);
    ASSERT_TRUE(xdotool("mousemove " + at(centreOf(dictionary->rect)) + " sleep 0.1 click 1"));
    EXPECT_TRUE(waitUntil([&] { return !dictionaryChecked(morvane.window); }, 5000))
        << "the item toggles the box";
    ASSERT_TRUE(
        xdotool("mousemove " + at(bodyPoint(morvane.window, 8)) + " mousedown 3 sleep 0.2 mouseup 3"));
    expectMenu(waitForOpenMenu(inspector), contextMenu(true, true, false, true), "dictionary off");
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_TRUE(waitUntil([&] { return openMenu(inspector).empty(); }, 5000));
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "UseDictionary"), "false");
}

} // namespace
