// tests/e2e/keyboard_test.cpp: the tool window with the real keyboard: Tab and Shift+Tab with a focus
// mark, Space and Enter on the focused button, and the underlined letter of the check box.
#include "screen_support.h"

#include "resources/resource_ids.h"
#include "tests/unit/test_support.h"

#include <string>

namespace {

class Keyboard : public E2E {
protected:
    void TearDown() override { parkPointer(); }
};

HWND focusOf(HWND tool) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(tool, nullptr), &info);
    return info.hwndFocus;
}

// Keys as a person types them, into the tool window once it has the keyboard, and handled there.
::testing::AssertionResult type(const Morvane& morvane, const std::string& keys) {
    HWND tool = morvane.window;
    const auto hasKeyboard = [&] { return GetForegroundWindow() == tool && IsChild(tool, focusOf(tool)); };
    // Every time: a balloon that showed meanwhile may have had the display's keyboard focus.
    auto focused = xdotool("search --name '^Morvane ' windowfocus --sync sleep 0.2");
    if (!focused)
        return focused;
    if (!waitUntil(hasKeyboard, 5000))
        return ::testing::AssertionFailure() << "the tool window did not get the keyboard";
    auto typed = xdotool("key --delay 60 " + keys);
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(tool, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &answer);
    return typed;
}

bool isPictureButton(int id) {
    for (int picture : kPictureButtons)
        if (picture == id)
            return true;
    return false;
}

// Pixels of the ring just inside a button's raised edge that are not the button face: the focus mark.
int markPixels(HWND tool, int id) {
    const RECT r = controlRect(tool, id);
    const Screenshot shot = captureScreen(r);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int marked = 0;
    for (int x = r.left + 2; x < r.right - 2; ++x)
        marked += (shot.at(x, r.top + 2) != face) + (shot.at(x, r.bottom - 3) != face);
    return marked;
}

TEST_F(Keyboard, TabAndShiftTabMoveAMarkedFocusThroughTheControls) {
    Morvane morvane;
    StartOptions options;
    options.lexicon = builtLexicon(); // the check box enabled
    ASSERT_TRUE(morvane.start(scratchFolder("keyboard tab"), options));
    HWND tool = morvane.window;
    ASSERT_TRUE(type(morvane, "shift"));
    ASSERT_EQ(focusOf(tool), GetDlgItem(tool, CMD_CYR_TO_LAT)) << "the first control has the focus";
    EXPECT_EQ(markPixels(tool, CMD_CYR_TO_LAT), 0) << "a mark before the keyboard moved the focus";

    // Undo, dithered until a conversion, is passed over.
    const int order[] = {CMD_LAT_TO_CYR, CMD_VIEW_CLIPBOARD, CMD_EDIT_TABLES,    CMD_ABOUT, CMD_MINIMIZE,
                         CMD_ENLARGE,    IDC_TABLE_COMBO,    CMD_USE_DICTIONARY, CMD_CLOSE, CMD_CYR_TO_LAT};
    for (int id : order) {
        ASSERT_TRUE(type(morvane, "Tab"));
        EXPECT_EQ(focusOf(tool), GetDlgItem(tool, id)) << "Tab to " << id;
        if (isPictureButton(id)) {
            EXPECT_TRUE(waitUntil([&] { return markPixels(tool, id) > 0; }, 3000))
                << "no focus mark on " << id;
        }
    }
    EXPECT_EQ(markPixels(tool, CMD_LAT_TO_CYR), 0) << "the mark stayed where the focus left";
    ASSERT_TRUE(type(morvane, "shift+Tab"));
    EXPECT_EQ(focusOf(tool), GetDlgItem(tool, CMD_CLOSE));
    EXPECT_TRUE(morvane.running());
    EXPECT_EQ(morvane.close(), 0);
}

// Space presses the focused button, Enter too; Alt and the underlined B toggle the check box from
// wherever the focus is, and B alone as well while a button has it, as in any dialog box.
TEST_F(Keyboard, SpaceEnterAndTheUnderlinedLetterPress) {
    Morvane morvane;
    StartOptions options;
    options.lexicon = builtLexicon();
    ASSERT_TRUE(morvane.start(scratchFolder("keyboard press"), options));
    HWND tool = morvane.window;
    ASSERT_TRUE(type(morvane, "shift"));
    ASSERT_EQ(focusOf(tool), GetDlgItem(tool, CMD_CYR_TO_LAT));

    // The focus moved first, then the key typed on its own.
    const struct {
        const char* move;
        const char* key;
        std::string before, after;
    } presses[] = {
        {nullptr, "space", cp1251("щ"), "sht"},      // C2L
        {nullptr, "Return", cp1251("щ"), "sht"},     // C2L
        {"Tab", "space", "sht", cp1251("щ")},        // L2C
        {"shift+Tab", "Return", cp1251("щ"), "sht"}, // C2L
        {"Tab", "Return", "sht", cp1251("щ")},       // L2C
    };
    for (const auto& press : presses) {
        putText(press.before);
        if (press.move) {
            ASSERT_TRUE(type(morvane, press.move));
        }
        ASSERT_TRUE(type(morvane, press.key));
        EXPECT_TRUE(waitUntil([&] { return clipboardText() == press.after; }, 5000))
            << press.key << " on " << GetDlgCtrlID(focusOf(tool)) << ": " << clipboardText();
        if (HWND balloon = waitForBalloon(tool))
            dismissBalloon(balloon);
    }
    EXPECT_TRUE(controlEnabled(tool, CMD_UNDO)) << "the conversions enabled Undo";

    const bool checked = dictionaryChecked(tool);
    ASSERT_TRUE(type(morvane, "alt+b"));
    EXPECT_NE(dictionaryChecked(tool), checked) << "Alt+B";
    ASSERT_TRUE(type(morvane, "alt+b"));
    EXPECT_EQ(dictionaryChecked(tool), checked) << "Alt+B again";
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
