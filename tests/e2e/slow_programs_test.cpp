// tests/e2e/slow_programs_test.cpp: the hot keys and the clipboard commands against programs that copy
// late, paste late, or own the clipboard and hang when asked for it: the user's clipboard is what it
// was, and the program answers throughout.
#include "e2e_support.h"
#include "screen_support.h"
#include "test_windows.h"

#include "resources/resource_ids.h"

namespace {

class SlowPrograms : public E2E {};

::testing::AssertionResult pressIn(const char* title, const std::string& keys) {
    return xdotool(std::string("search --name '") + title + "' windowfocus --sync sleep 0.3 key " + keys);
}

// The balloon's text, or "" when none shows in that time.
std::string told(HWND tool, int milliseconds) {
    HWND balloon = nullptr;
    waitUntil([&] { return (balloon = currentBalloon(tool)) != nullptr; }, milliseconds);
    return balloon ? balloonText(balloon) : "";
}

bool answers(HWND window) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer) != 0;
}

// Whether the clipboard can be opened within that time; an open that itself waits past it does not count.
bool clipboardFreeWithin(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        if (OpenClipboard(nullptr)) {
            CloseClipboard();
            return GetTickCount() - start < milliseconds;
        }
        Sleep(20);
    }
    return false;
}

// A copy that comes after the wait is not left in place of the user's clipboard.
TEST_F(SlowPrograms, ALateCopyIsTakenAwayAgain) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("slow-copy")));
    SlowTarget target(wide("щастие"), 900, 0);
    ASSERT_NE(target.window, nullptr);
    putUnicode(L"the user's own");
    ASSERT_TRUE(pressIn(SlowTarget::kTitle, "Pause"));
    EXPECT_EQ(told(morvane.window, 5000), "No text is selected!");
    Sleep(2500); // the late copy comes, and goes
    EXPECT_EQ(utf8Of(clipboardUnicode()), "the user's own");
    EXPECT_EQ(utf8Of(target.text()), "щастие") << "nothing pasted";
    EXPECT_EQ(morvane.close(), 0);
}

// The converted text waits for a slow paste, and the user's clipboard comes back once it is taken.
TEST_F(SlowPrograms, ALatePasteGetsTheConvertedText) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("slow-paste")));
    SlowTarget target(wide("щастие"), 0, 1500);
    ASSERT_NE(target.window, nullptr);
    putUnicode(L"the user's own");
    ASSERT_TRUE(pressIn(SlowTarget::kTitle, "Pause"));
    std::wstring text;
    EXPECT_TRUE(waitUntil([&] { return (text = target.text()) != wide("щастие"); }, 6000));
    EXPECT_EQ(utf8Of(text), "shtastie");
    EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"the user's own"; }, 5000))
        << utf8Of(clipboardUnicode());
    EXPECT_EQ(told(morvane.window, 2000), "Converted to Latin");
    EXPECT_EQ(morvane.close(), 0);
}

// An owner that hangs when asked for its text holds neither the program nor the clipboard: the program
// answers, lets the clipboard go within a moment, and says why nothing was converted.
TEST_F(SlowPrograms, AHungClipboardOwnerHoldsNeitherTheProgramNorTheClipboard) {
    const struct {
        const char* name;
        bool hotKey;
        const char* balloon;
    } cases[] = {
        {"the button", false, "The program that holds the clipboard does not answer!"},
        {"the hot key", true, "The program that holds the clipboard does not answer!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder(std::string("hung-owner-") + (c.hotKey ? "key" : "button"))));
        SlowTarget target(wide("щастие"), 0, 0);
        HungOwner owner;
        ASSERT_NE(owner.window, nullptr);
        if (c.hotKey)
            ASSERT_TRUE(pressIn(SlowTarget::kTitle, "Pause"));
        else
            morvane.postCommand(CMD_CYR_TO_LAT);
        EXPECT_TRUE(waitUntil([&] { return owner.asked != 0; }, 5000)) << "the owner was never asked";
        EXPECT_TRUE(answers(morvane.window)) << "the tool window hangs with the owner";
        EXPECT_TRUE(waitUntil(
            [] {
                if (!OpenClipboard(nullptr))
                    return false;
                CloseClipboard();
                return true;
            },
            3000))
            << "the clipboard stays open";
        EXPECT_EQ(told(morvane.window, 3000), c.balloon);
        owner.letGo();
        EXPECT_EQ(morvane.close(), 0);
    }
}

// Placing a result, or the undo copy, empties the clipboard, which tells its owner that it lost it and
// waits for the answer: an owner that has stopped answering is not told, nothing changes, and the
// program answers, lets the clipboard go and says why. Once the owner answers again, Undo has its copy.
TEST_F(SlowPrograms, AHungOwnerKeepsTheClipboardAndTheUndoCopyIsNotLost) {
    const struct {
        const char* name;
        UINT command;
    } cases[] = {{"C2L", CMD_CYR_TO_LAT}, {"Undo", CMD_UNDO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder(std::string("hung-owner-") + c.name)));
        putUnicode(wide("щастие"));
        morvane.postCommand(CMD_CYR_TO_LAT);
        ASSERT_TRUE(waitUntil([] { return clipboardUnicode() == L"shtastie"; }, 5000));
        ASSERT_TRUE(waitUntil([&] { return controlEnabled(morvane.window, CMD_UNDO); }, 3000));
        dismissBalloon(waitForBalloon(morvane.window)); // the done notice
        {
            HungOwner owner(HungOwner::AtOnce);
            ASSERT_NE(owner.window, nullptr);
            morvane.postCommand(c.command);
            Sleep(300);
            EXPECT_TRUE(answers(morvane.window)) << "the tool window hangs with the owner";
            EXPECT_TRUE(clipboardFreeWithin(2000)) << "the clipboard stays open";
            EXPECT_EQ(told(morvane.window, 3000), "The program that holds the clipboard does not answer!");
            EXPECT_EQ(utf8Of(clipboardUnicode()), "the hung owner's");
            EXPECT_TRUE(controlEnabled(morvane.window, CMD_UNDO));
        }
        // The owner answers again (and is gone): Undo puts back the text from before the first C2L.
        morvane.postCommand(CMD_UNDO);
        EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == wide("щастие"); }, 5000))
            << utf8Of(clipboardUnicode());
        EXPECT_EQ(morvane.close(), 0);
    }
}

} // namespace
