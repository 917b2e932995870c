// tests/e2e/toolbar_test.cpp: the buttons' pictures as the screen shows them, and the tooltips that hovering
// with the real mouse brings up.
#include "screen_support.h"

#include "resources/resource_ids.h"

#include <string>

namespace {

class Toolbar : public E2E {
protected:
    void TearDown() override { parkPointer(); }
    PictureStrip strip;
};

COLORREF buttonFace() { return GetSysColor(COLOR_BTNFACE); }

bool isOneOf(int id, std::initializer_list<int> ids) {
    for (int i : ids)
        if (i == id)
            return true;
    return false;
}

// Full height shows all nine pictures; the short window only the row at the top, with Undo dithered.
TEST_F(Toolbar, EveryButtonShowsItsPictureAtFullAndShortHeight) {
    ASSERT_TRUE(strip.loaded);
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("pictures")));
    for (int id : kPictureButtons)
        EXPECT_EQ(waitForPicture(strip, morvane.window, id, {buttonFace(), false, id == CMD_UNDO}), "");

    morvane.command(CMD_ENLARGE);
    const RECT window = windowRect(morvane.window);
    ASSERT_EQ(window.bottom, controlRect(morvane.window, IDC_SHORT_MARKER).top);
    for (int id : kPictureButtons) {
        if (isOneOf(id, {CMD_ABOUT, CMD_EDIT_TABLES})) {
            EXPECT_GE(controlRect(morvane.window, id).top, window.bottom)
                << id << " shows in the short window";
            continue;
        }
        EXPECT_LE(controlRect(morvane.window, id).bottom, window.bottom) << id;
        RedrawWindow(GetDlgItem(morvane.window, id), nullptr, nullptr, RDW_INVALIDATE);
        EXPECT_EQ(waitForPicture(strip, morvane.window, id, {buttonFace(), false, id == CMD_UNDO}), "");
    }
    EXPECT_EQ(morvane.close(), 0);
}

// The button control draws itself pressed while its state says so, as under a held mouse button.
TEST_F(Toolbar, APressedButtonShowsItsPictureOnePixelRightAndDown) {
    ASSERT_TRUE(strip.loaded);
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("pressed")));
    for (int id : {CMD_LAT_TO_CYR, CMD_CLOSE}) {
        HWND button = GetDlgItem(morvane.window, id);
        SendMessageA(button, BM_SETSTATE, TRUE, 0);
        EXPECT_EQ(waitForPicture(strip, morvane.window, id, {buttonFace(), true, false}), "");
        SendMessageA(button, BM_SETSTATE, FALSE, 0);
        EXPECT_EQ(waitForPicture(strip, morvane.window, id, {buttonFace(), false, false}), "");
    }
    EXPECT_EQ(morvane.close(), 0);
}

TEST_F(Toolbar, UndoIsDitheredUntilAConversionEnablesIt) {
    ASSERT_TRUE(strip.loaded);
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("undo picture")));
    EXPECT_EQ(waitForPicture(strip, morvane.window, CMD_UNDO, {buttonFace(), false, true}), "");
    putText("abc");
    morvane.command(CMD_LAT_TO_CYR);
    if (HWND balloon = waitForBalloon(morvane.window))
        dismissBalloon(balloon);
    ASSERT_TRUE(controlEnabled(morvane.window, CMD_UNDO));
    EXPECT_EQ(waitForPicture(strip, morvane.window, CMD_UNDO, {buttonFace(), false, false}), "");
    morvane.command(CMD_UNDO);
    EXPECT_EQ(waitForPicture(strip, morvane.window, CMD_UNDO, {buttonFace(), false, true}), "");
    EXPECT_EQ(morvane.close(), 0);
}

// Under Wine a colour that one program sets reaches only the programs started after it, so the
// inspector sets it inside morvane.exe, which then also gets WM_SYSCOLORCHANGE.
TEST_F(Toolbar, PictureBackgroundsFollowTheButtonFaceColour) {
    ASSERT_TRUE(strip.loaded);
    const COLORREF original = buttonFace();
    const COLORREF green = RGB(200, 230, 180);
    struct RestoreFace { // new programs of this Wine session would inherit the scenario's colour
        COLORREF colour;
        ~RestoreFace() {
            const int element = COLOR_BTNFACE;
            SetSysColors(1, &element, &colour);
        }
    } restore{original};
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("button face")));
    Inspector inspector(morvane.window);
    ASSERT_TRUE(inspector.installed());
    ASSERT_EQ(inspector.ask(INSPECT_SET_BUTTON_FACE, static_cast<LPARAM>(green)), "done");
    SendMessageA(morvane.window, WM_SYSCOLORCHANGE, 0, 0);
    for (int id : kPictureButtons) {
        RedrawWindow(GetDlgItem(morvane.window, id), nullptr, nullptr, RDW_INVALIDATE);
        EXPECT_EQ(waitForPicture(strip, morvane.window, id, {green, false, id == CMD_UNDO}), "");
    }
    // And back: the bitmap is made again for the colour it is drawn on.
    ASSERT_EQ(inspector.ask(INSPECT_SET_BUTTON_FACE, static_cast<LPARAM>(original)), "done");
    RedrawWindow(GetDlgItem(morvane.window, CMD_CYR_TO_LAT), nullptr, nullptr, RDW_INVALIDATE);
    EXPECT_EQ(waitForPicture(strip, morvane.window, CMD_CYR_TO_LAT, {original, false, false}), "");
    EXPECT_EQ(morvane.close(), 0);
}

// Every control, the combo box and the check box among them. The check box and Undo take the mouse only
// while enabled: the stand-in sibling enables the one, a conversion the other.
TEST_F(Toolbar, HoveringOverAControlShowsItsTooltip) {
    StandInSibling sibling;
    ASSERT_TRUE(sibling.start());
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("tooltips")));
    ASSERT_TRUE(controlEnabled(morvane.window, CMD_USE_DICTIONARY));
    putText("abc");
    morvane.command(CMD_CYR_TO_LAT);
    if (HWND balloon = waitForBalloon(morvane.window))
        dismissBalloon(balloon);
    Inspector inspector(morvane.window);
    ASSERT_TRUE(inspector.installed());
    const struct {
        int id;
        const char* tip;
    } cases[] = {
        // With the convert key's rule for their direction, set by default.
        {CMD_CYR_TO_LAT,
         "Converts cyrillic letters in the clipboard to latin letters. Pause: a selection with "
         "more Cyrillic than Latin letters."},
        {CMD_LAT_TO_CYR,
         "Converts latin letters in the clipboard to cyrillic letters. Pause: a selection with "
         "no more Cyrillic than Latin letters."},
        {CMD_ABOUT, "Displays program information and copyright."},
        {CMD_VIEW_CLIPBOARD, "Displays clipboard contents via Clipboard Viewer."},
        {CMD_EDIT_TABLES, "Displays MORVANE.INI via Notepad so you can edit it."},
        {IDC_TABLE_COMBO, "Changes current conversion table."},
        {CMD_UNDO, "Undo clipboard contents. (Shift+Pause)"}, // with its hot key, set by default
        {CMD_MINIMIZE, "Hides the toolbar and adds its icon into the taskbar."},
        {CMD_ENLARGE, "Shrinks or enlarges the toolbar."},
        {CMD_USE_DICTIONARY, "Use Bulgarian dictionary on conversion."},
        {CMD_CLOSE, "Closes Morvane."},
    };
    for (const auto& c : cases) {
        const RECT control = controlRect(morvane.window, c.id);
        // The combo box's rectangle as created includes its dropped list: aim at its closed part.
        const POINT target = {(control.left + control.right) / 2, control.top + 5};
        ASSERT_TRUE(xdotool("mousemove " + std::to_string(target.x) + " " + std::to_string(target.y) +
                            " sleep 0.05 mousemove_relative 1 0"));
        const std::string expected = std::to_string(c.id) + "|" + c.tip;
        std::string shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = inspector.ask(INSPECT_TOOLTIP)) == expected; }, 8000))
            << "over " << c.id << " the tooltip says '" << shown << "'";
    }
    parkPointer();
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
