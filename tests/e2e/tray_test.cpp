// tests/e2e/tray_test.cpp: the tool window hidden behind its notification-area icon and back, with the real
// mouse on the icon.
//
// On a bare X display there is no notification area. Wine 8 then shows its own small window titled
// "Wine System Tray" (explorer.exe's) with one 16 x 16 icon per cell from the left, and relays the mouse
// there to the icon's owner as the shell would. These scenarios drive the icon through that window; what
// a real taskbar adds (its place, its overflow, its balloon tips) cannot be seen here.
#include "screen_support.h"
#include "test_windows.h"

#include "e2e_paths.h"
#include "resources/resource_ids.h"

#include <string>

namespace {

constexpr char kWineTray[] = "Wine System Tray";

class Tray : public E2E {
protected:
    void TearDown() override { parkPointer(); }
};

std::string at(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

HWND shownTray() {
    const std::vector<HWND> trays = shownWindows(nullptr, kWineTray);
    return trays.empty() ? nullptr : trays.front();
}

// Where the icons are drawn, in screen coordinates. Wine gives the window a frame that no window manager
// draws here, so only its client area shows.
RECT iconArea(HWND tray) {
    RECT r = {};
    GetClientRect(tray, &r);
    MapWindowPoints(tray, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Our icon is the only one: the first cell, square, at the left.
POINT iconCentre(HWND tray) {
    const RECT r = iconArea(tray);
    const int cell = r.bottom - r.top;
    return {r.left + cell / 2, r.top + cell / 2};
}

// How many pixels of the square at `origin` differ from icon 1 of morvane.exe loaded at `loadSize` and drawn
// at `size` on `background`.
int differencesFromProgramIcon(const Screenshot& shot, POINT origin, int loadSize, int size,
                               COLORREF background) {
    HMODULE program = LoadLibraryExA(MORVANE_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = static_cast<HICON>(
        LoadImageA(program, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, loadSize, loadSize, LR_DEFAULTCOLOR));
    HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all = {0, 0, size, size};
    FillRect(memory, &all, brush);
    DrawIconEx(memory, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    int differing = icon ? 0 : size * size;
    for (int y = 0; icon && y < size; ++y)
        for (int x = 0; x < size; ++x)
            differing += GetPixel(memory, x, y) != shot.at(origin.x + x, origin.y + y);
    SelectObject(memory, previous);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (icon)
        DestroyIcon(icon);
    FreeLibrary(program);
    return differing;
}

// The icon's cell shows the program's icon 1 on the tray's own background. Which of its images the tray
// draws is Wine's choice: the small one, or the large one shrunk.
::testing::AssertionResult showsProgramIcon(HWND tray) {
    const RECT r = iconArea(tray);
    const int cell = r.bottom - r.top, size = GetSystemMetrics(SM_CXSMICON), border = (cell - size) / 2;
    const Screenshot shot = captureScreen(r);
    const COLORREF background = shot.at(r.right - 2, r.top + cell / 2); // no icon there
    const POINT origin = {r.left + border, r.top + border};
    const int small = differencesFromProgramIcon(shot, origin, size, size, background);
    const int shrunk =
        differencesFromProgramIcon(shot, origin, GetSystemMetrics(SM_CXICON), size, background);
    if (small == 0 || shrunk == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the icon's cell differs from icon 1 in " << small
                                         << " pixels (small image) or " << shrunk << " (large image shrunk)";
}

// Hides the window with its M button and waits for the icon.
HWND minimise(Morvane& morvane) {
    if (!xdotool("mousemove " + at(centreOf(controlRect(morvane.window, CMD_MINIMIZE))) +
                 " sleep 0.1 click 1"))
        return nullptr;
    if (!waitUntil([&] { return !IsWindowVisible(morvane.window); }, 5000))
        return nullptr;
    HWND tray = nullptr;
    waitUntil([&] { return (tray = shownTray()) != nullptr; }, 5000);
    return tray;
}

// The right button stays down until the menu shows: a click quicker than the icon's message would end the
// menu before it opens.
std::vector<MenuItem> openTrayMenu(Inspector& inspector, HWND tray) {
    if (!xdotool("mousemove " + at(iconCentre(tray)) + " mousedown 3"))
        return {};
    std::vector<MenuItem> items = waitForOpenMenu(inspector);
    xdotool("mouseup 3");
    return items;
}

TEST_F(Tray, TheIconStandsForTheHiddenWindowAndBringsItBack) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("tray")));
    Inspector inspector(morvane.window);
    ASSERT_TRUE(inspector.installed());
    EXPECT_EQ(shownTray(), nullptr) << "an icon while the window shows";

    HWND tray = minimise(morvane);
    ASSERT_NE(tray, nullptr) << "no \"" << kWineTray << "\" window with the icon";
    EXPECT_TRUE(showsProgramIcon(tray));

    // A double click brings the window back and takes the icon away.
    ASSERT_TRUE(xdotool("mousemove " + at(iconCentre(tray)) + " click --repeat 2 --delay 80 1"));
    EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(morvane.window) != FALSE; }, 5000));
    EXPECT_TRUE(waitUntil([] { return shownTray() == nullptr; }, 5000)) << "the icon stayed";

    // From the icon the menu offers Maximize and no size; Maximize brings the window back.
    tray = minimise(morvane);
    ASSERT_NE(tray, nullptr);
    std::vector<MenuItem> items = openTrayMenu(inspector, tray);
    ASSERT_FALSE(items.empty()) << "no menu from the icon";
    EXPECT_EQ(itemOf(items, CMD_ENLARGE), nullptr) << "Enlarge/Shrink from the tray";
    const MenuItem* maximize = itemOf(items, CMD_MINIMIZE);
    ASSERT_NE(maximize, nullptr);
    EXPECT_EQ(maximize->text, "&Maximize");
    ASSERT_NE(itemOf(items, CMD_EXIT), nullptr);
    const MenuItem* hotKeys = itemOf(items, CMD_HOT_KEYS);
    ASSERT_NE(hotKeys, nullptr);
    EXPECT_EQ(hotKeys->text, "&Hot keys...");
    const MenuItem* convert = itemOf(items, CMD_CONVERT_SELECTION);
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->text, "Convert selec&tion\tPause");
    EXPECT_EQ(items.size(), 14u) << "fifteen items less Enlarge";
    ASSERT_TRUE(xdotool("mousemove " + at(centreOf(maximize->rect)) + " sleep 0.1 click 1"));
    EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(morvane.window) != FALSE; }, 5000));
    EXPECT_TRUE(waitUntil([] { return shownTray() == nullptr; }, 5000)) << "the icon stayed";

    // Exit from the icon's menu: the program ends, the icon goes, and the next start is in the tray.
    // (Whether a click outside this menu closes it depends here on Wine letting the hidden window take
    // the foreground, which it does only while no other window has taken it since: not tested.)
    tray = minimise(morvane);
    ASSERT_NE(tray, nullptr);
    items = openTrayMenu(inspector, tray);
    const MenuItem* exit = itemOf(items, CMD_EXIT);
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(xdotool("mousemove " + at(centreOf(exit->rect)) + " sleep 0.1 click 1"));
    EXPECT_TRUE(waitUntil([&] { return !morvane.running(); }, 10000)) << "Exit left the program running";
    EXPECT_TRUE(waitUntil([] { return shownTray() == nullptr; }, 5000)) << "the icon outlived the program";
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "IsIcon"), "true");

    Morvane again;
    StartOptions keep;
    keep.writeTableFile = false; // the file as the first one left it
    ASSERT_TRUE(again.start(morvane.folder, keep));
    EXPECT_FALSE(IsWindowVisible(again.window));
    tray = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (tray = shownTray()) != nullptr; }, 5000))
        << "no icon at a start in the tray";
    if (tray) {
        ASSERT_TRUE(xdotool("mousemove " + at(iconCentre(tray)) + " click --repeat 2 --delay 80 1"));
        EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(again.window) != FALSE; }, 5000));
    }
    EXPECT_EQ(again.close(), 0);
}

// From the icon's menu, Convert selection converts the selection of the window the user came from.
TEST_F(Tray, ConvertSelectionFromTheIconConvertsTheWindowTheUserCameFrom) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("tray-convert")));
    Inspector inspector(morvane.window);
    ASSERT_TRUE(inspector.installed());
    HWND tray = minimise(morvane);
    ASSERT_NE(tray, nullptr);
    SlowTarget target(wide("щастие"), 0, 0);
    ASSERT_NE(target.window, nullptr);
    putUnicode(L"the user's own");
    ASSERT_TRUE(
        xdotool(std::string("search --name '") + SlowTarget::kTitle + "' windowfocus --sync sleep 0.3"));
    std::vector<MenuItem> items = openTrayMenu(inspector, tray);
    const MenuItem* convert = itemOf(items, CMD_CONVERT_SELECTION);
    ASSERT_NE(convert, nullptr);
    EXPECT_FALSE(convert->grayed);
    ASSERT_TRUE(xdotool("mousemove " + at(centreOf(convert->rect)) + " sleep 0.1 click 1"));
    std::wstring text;
    EXPECT_TRUE(waitUntil([&] { return (text = target.text()) == L"shtastie"; }, 6000)) << utf8Of(text);
    EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"the user's own"; }, 6000))
        << utf8Of(clipboardUnicode());
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
