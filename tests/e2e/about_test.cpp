// tests/e2e/about_test.cpp: the About box, its contact and See Also boxes and the credits box: each opens
// centred and modal, Esc closes it, and the credits picture animates.
#include "screen_support.h"

#include "resources/resource_ids.h"

#include <set>
#include <string>

namespace {

class About : public E2E {
protected:
    void TearDown() override { parkPointer(); }
};

std::string at(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

HWND ownedDialog(HWND owner, const char* title, int milliseconds = 10000) {
    HWND found = nullptr;
    waitUntil(
        [&] {
            for (HWND w : shownWindows("#32770", title))
                if (GetWindow(w, GW_OWNER) == owner) {
                    found = w;
                    return true;
                }
            return false;
        },
        milliseconds);
    return found;
}

// Esc in a box is its Cancel, which closes it as OK does.
::testing::AssertionResult closesWithEsc(HWND box) {
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    if (waitUntilGone(box, 5000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << windowText(box) << " stayed open after Esc";
}

// A point of the About box's body: just under its long text, where no control lies.
POINT aboutBody(HWND about) {
    HWND longest = nullptr;
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!longest || windowText(child).size() > windowText(longest).size())
            longest = child;
    const RECT text = windowRect(longest);
    return {text.left + 4, text.bottom + 4};
}

RECT creditsPicture(HWND credits) { return controlRect(credits, IDC_CREDITS_ICON); }

TEST_F(About, TheAboutBoxAndItsInformationBoxesOpenCentredAndCloseWithEsc) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = "[Options]\r\nLeft=900\r\nTop=700\r\n" + defaultTableFile(); // far from the middle
    ASSERT_TRUE(morvane.start(scratchFolder("about"), options));
    ASSERT_TRUE(
        xdotool("mousemove " + at(centreOf(controlRect(morvane.window, CMD_ABOUT))) + " sleep 0.1 click 1"));
    HWND about = ownedDialog(morvane.window, "About Morvane");
    ASSERT_NE(about, nullptr) << "the A button opened no About box";
    EXPECT_TRUE(centredOnScreen(about));
    EXPECT_FALSE(IsWindowEnabled(morvane.window)) << "the About box is not modal";
    EXPECT_EQ(windowText(GetDlgItem(about, IDC_ABOUT_VERSION)), "Morvane \nVersion " MORVANE_VERSION " ");

    const struct {
        int button;
        const char* title;
    } boxes[] = {{IDC_CONTACT, "Contact Information"}, {IDC_SEE_ALSO, "See Also"}};
    for (const auto& b : boxes) {
        ASSERT_TRUE(
            xdotool("mousemove " + at(centreOf(controlRect(about, b.button))) + " sleep 0.1 click 1"));
        HWND box = ownedDialog(about, b.title);
        ASSERT_NE(box, nullptr) << b.title;
        EXPECT_TRUE(centredOnScreen(box));
        EXPECT_FALSE(IsWindowEnabled(about)) << b.title << " is not modal";
        EXPECT_TRUE(closesWithEsc(box));
        EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(about) != FALSE; }, 5000));
    }
    EXPECT_TRUE(closesWithEsc(about));
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(morvane.window) != FALSE; }, 5000));
    EXPECT_EQ(morvane.close(), 0);
}

// A plain click on the About box's body does nothing; with Ctrl held it opens the credits, whose picture
// shows a new frame every 120 milliseconds, five in turn.
TEST_F(About, ACtrlClickOnTheAboutBoxOpensTheAnimatedCredits) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("credits")));
    morvane.postCommand(CMD_ABOUT);
    HWND about = ownedDialog(morvane.window, "About Morvane");
    ASSERT_NE(about, nullptr);
    const POINT body = aboutBody(about);
    ASSERT_TRUE(xdotool("mousemove " + at(body) + " sleep 0.1 click 1"));
    EXPECT_EQ(ownedDialog(about, "Morvane " MORVANE_VERSION, 1000), nullptr)
        << "a plain click opened the credits";

    ASSERT_TRUE(xdotool("keydown ctrl mousemove " + at(body) + " sleep 0.1 click 1 keyup ctrl"));
    HWND credits = ownedDialog(about, "Morvane " MORVANE_VERSION);
    ASSERT_NE(credits, nullptr) << "Ctrl+click opened no credits box";
    EXPECT_TRUE(centredOnScreen(credits));
    EXPECT_NE(windowText(GetDlgItem(credits, IDC_CREDITS_TEXT)).find("Morvane " MORVANE_VERSION "\n"),
              std::string::npos);

    std::set<std::vector<COLORREF>> frames;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        frames.insert(captureScreen(creditsPicture(credits)).pixels);
        Sleep(30);
    }
    EXPECT_EQ(frames.size(), 5u) << "frames seen in 1.5 seconds";
    EXPECT_TRUE(closesWithEsc(credits));
    EXPECT_TRUE(closesWithEsc(about));
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
