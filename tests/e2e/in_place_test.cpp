// tests/e2e/in_place_test.cpp: the hot keys converting a selection in Wine's Notepad in place, the real
// keys pressed on the X display.
#include "e2e_support.h"
#include "screen_support.h"

#include "resources/resource_ids.h"
#include "tests/unit/test_support.h"

namespace {

class InPlace : public E2E {};

// A title of our own, so that xdotool finds the window whatever language Notepad speaks.
const char kNotepadTitle[] = "Morvane hot key target";

// Wine's Notepad, placed away from the tool window, holding a text of ours.
class Notepad {
public:
    ~Notepad() {
        if (!process_.hProcess)
            return;
        TerminateProcess(process_.hProcess, 0); // it would ask whether to save the changed text
        WaitForSingleObject(process_.hProcess, 10000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }

    ::testing::AssertionResult start(const std::wstring& text) {
        std::string commandLine = "notepad.exe";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process_))
            return ::testing::AssertionFailure() << "cannot start Notepad: error " << GetLastError();
        WaitForInputIdle(process_.hProcess, 10000);
        if (!waitUntil([&] { return (window = windowOfProcess()) != nullptr; }, 10000))
            return ::testing::AssertionFailure() << "Notepad shows no window";
        edit = FindWindowExA(window, nullptr, "Edit", nullptr);
        if (!edit)
            return ::testing::AssertionFailure() << "Notepad has no edit control";
        SetWindowTextA(window, kNotepadTitle);
        MoveWindow(window, 300, 250, 600, 300, TRUE);
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        selectAll();
        return ::testing::AssertionSuccess();
    }

    std::wstring text() const {
        wchar_t buffer[1024] = L"";
        SendMessageW(edit, WM_GETTEXT, sizeof buffer / sizeof buffer[0], reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    void selectAll() const { SendMessageW(edit, EM_SETSEL, 0, -1); }
    void selectNothing() const { SendMessageW(edit, EM_SETSEL, 0, 0); }

    // The keys, pressed on the display with Notepad's window holding the keyboard.
    ::testing::AssertionResult press(const std::string& keys) const {
        return xdotool(std::string("search --name '") + kNotepadTitle +
                       "' windowfocus --sync sleep 0.3 key " + keys);
    }

    HWND window = nullptr;
    HWND edit = nullptr;

private:
    HWND windowOfProcess() const {
        for (HWND w = FindWindowExA(nullptr, nullptr, "Notepad", nullptr); w;
             w = FindWindowExA(nullptr, w, "Notepad", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == process_.dwProcessId && IsWindowVisible(w))
                return w;
        }
        return nullptr;
    }

    PROCESS_INFORMATION process_ = {};
};

// Waits for Notepad to show `expected`; what it showed last, for the failure message.
std::string waitForText(const Notepad& notepad, const std::wstring& expected) {
    std::wstring shown;
    waitUntil([&] { return (shown = notepad.text()) == expected; }, 5000);
    return utf8Of(shown);
}

TEST_F(InPlace, TheConvertKeyTurnsTheSelectionBothWaysAndKeepsTheClipboard) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("in-place")));
    Notepad notepad;
    // A character that code page 1251 lacks keeps its place.
    ASSERT_TRUE(notepad.start(wide("Здравей, свят \xE2\x9C\x93 щастие")));
    putText("the user's own");

    ASSERT_TRUE(notepad.press("Pause"));
    EXPECT_EQ(waitForText(notepad, wide("Zdravey, svyat \xE2\x9C\x93 shtastie")),
              "Zdravey, svyat \xE2\x9C\x93 shtastie");
    EXPECT_TRUE(waitUntil([] { return clipboardText() == "the user's own"; }, 5000)) << clipboardText();
    EXPECT_TRUE(controlEnabled(morvane.window, CMD_UNDO));
    // A short notice says it was done, and leaves the keyboard with Notepad.
    HWND done = waitForBalloon(morvane.window);
    EXPECT_EQ(done ? balloonText(done) : "", "Converted to Latin");
    EXPECT_EQ(GetForegroundWindow(), notepad.window);
    EXPECT_TRUE(waitUntilGone(done)) << "the short notice goes by itself";

    // The same key back: now the Latin letters decide.
    notepad.selectAll();
    ASSERT_TRUE(notepad.press("Pause"));
    EXPECT_EQ(waitForText(notepad, wide("Здравей, свят \xE2\x9C\x93 щастие")),
              "Здравей, свят \xE2\x9C\x93 щастие");
    EXPECT_TRUE(waitUntil([] { return clipboardText() == "the user's own"; }, 5000)) << clipboardText();

    // The undo key puts the selection as it was before the last conversion on the clipboard.
    ASSERT_TRUE(notepad.press("shift+Pause"));
    EXPECT_TRUE(
        waitUntil([] { return clipboardUnicode() == wide("Zdravey, svyat \xE2\x9C\x93 shtastie"); }, 5000))
        << utf8Of(clipboardUnicode());
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_UNDO));
    EXPECT_EQ(morvane.close(), 0);
}

// Each key on a text of its own; `balloon` is what the tool window says, "" for nothing.
TEST_F(InPlace, EachKeyAndEachSelection) {
    const struct {
        const char* name;
        const char* options;
        const char* text;
        bool selected;
        const char* keys;
        const char* expected;
        const char* balloon;
    } cases[] = {
        // Latin passages of a Cyrillic text are bracketed on the way to Latin.
        {"to-latin", "HotKeyToLatin=Ctrl+F11\r\n", "Hello свят", true, "ctrl+F11", "~Hello~ svyat", ""},
        {"to-cyrillic", "HotKeyToCyrillic=ctrl+shift+F12\r\n", "свят zdravey мир", true, "ctrl+shift+F12",
         "свят здравей мир", ""},
        {"no-letters", "", "12:30 - 14:45!", true, "Pause", "12:30 - 14:45!",
         "The selection has no letters to convert."},
        {"nothing-selected", "", "Здравей", false, "Pause", "Здравей", "No text is selected!"},
        // The second press comes while the first conversion runs: converted once, not back again.
        {"twice", "", "щастие", true, "--delay 20 Pause Pause", "shtastie", ""},
        // A key that is not set does nothing.
        {"unset", "HotKeyConvert=\r\n", "щастие", true, "Pause", "щастие", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder(std::string("in-place-") + c.name), withSettings(c.options)));
        Notepad notepad;
        ASSERT_TRUE(notepad.start(wide(c.text)));
        if (!c.selected)
            notepad.selectNothing();
        putUnicode(L"the user's own");
        ASSERT_TRUE(notepad.press(c.keys));
        if (*c.balloon) {
            HWND balloon = waitForBalloon(morvane.window);
            ASSERT_NE(balloon, nullptr);
            EXPECT_EQ(balloonText(balloon), c.balloon);
            dismissBalloon(balloon);
        } else {
            Sleep(700); // long enough for a conversion, should one come
        }
        EXPECT_EQ(waitForText(notepad, wide(c.expected)), c.expected);
        EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"the user's own"; }, 5000))
            << utf8Of(clipboardUnicode());
        EXPECT_EQ(clipboardFormats().front(), static_cast<UINT>(CF_UNICODETEXT))
            << "the form the user placed first";
        EXPECT_EQ(morvane.close(), 0);
    }
}

// A notice never takes the keyboard: the next key goes on to the window it was typed in, and closes the
// notice; a notice left alone goes by itself.
TEST_F(InPlace, ANoticeLeavesTheKeyboardAndGoesByItself) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("in-place-notice")));
    Notepad notepad;
    ASSERT_TRUE(notepad.start(L"xyz"));
    notepad.selectNothing();
    putUnicode(L"the user's own");
    for (bool typeOn : {true, false}) {
        SCOPED_TRACE(typeOn ? "typed on" : "left alone");
        ASSERT_TRUE(notepad.press("Pause"));
        HWND balloon = waitForBalloon(morvane.window);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloonText(balloon), "No text is selected!");
        EXPECT_EQ(GetForegroundWindow(), notepad.window) << "Notepad keeps the activation";
        if (typeOn) {
            ASSERT_TRUE(xdotool("key --delay 80 a b c")); // to whatever has the keyboard
            EXPECT_EQ(waitForText(notepad, L"abcxyz"), "abcxyz");
            EXPECT_TRUE(waitUntil([&] { return !IsWindow(balloon); }, 3000)) << "gone at the key press";
        } else {
            const DWORD shown = GetTickCount();
            EXPECT_TRUE(waitUntil([&] { return !IsWindow(balloon); }, 12000)) << "still there";
            EXPECT_GT(GetTickCount() - shown, 2000u) << "long enough to be read";
        }
        notepad.selectNothing();
    }
    EXPECT_EQ(morvane.close(), 0);
}

// Held down, the key converts once, however often the system repeats it: the repeats are pressed here,
// as the display's own key repeat would send them, and once the conversion is done, posted as the
// system's repeated hot key while the key is still down.
TEST_F(InPlace, AKeyHeldDownConvertsOnce) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("in-place-held")));
    Notepad notepad;
    ASSERT_TRUE(notepad.start(wide("щастие")));
    putUnicode(L"the user's own");
    ASSERT_TRUE(xdotool(std::string("search --name '") + kNotepadTitle +
                        "' windowfocus --sync sleep 0.3 keydown Pause sleep 0.4 keydown Pause sleep 0.4 "
                        "keydown Pause sleep 0.4 keydown Pause sleep 0.4 keydown Pause"));
    EXPECT_EQ(waitForText(notepad, wide("shtastie")), "shtastie");
    Sleep(1000); // the first run ends, the key still down
    for (int repeat = 0; repeat < 4; ++repeat) {
        PostMessageA(morvane.window, WM_HOTKEY, 1, MAKELPARAM(0, VK_PAUSE)); // the convert key's id
        Sleep(200);
    }
    ASSERT_TRUE(xdotool("keyup Pause"));
    Sleep(1500); // long enough for a second conversion, should one come
    EXPECT_EQ(utf8Of(notepad.text()), "shtastie");
    HWND balloon = currentBalloon(morvane.window);
    EXPECT_NE(balloon ? balloonText(balloon) : "", "No text is selected!") << "a second run";
    EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"the user's own"; }, 5000))
        << utf8Of(clipboardUnicode());
    EXPECT_EQ(morvane.close(), 0);
}

// A window of this program's own that stops answering once it has seen the hot key let go of: a program
// that never answers the copy, held until the scenario lets it go.
class HungTarget {
public:
    HungTarget() : release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        WaitForSingleObject(ready_, 10000);
    }
    ~HungTarget() {
        SetEvent(release_);
        if (window)
            PostMessageA(window, WM_CLOSE, 0, 0);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    HungTarget(const HungTarget&) = delete;
    HungTarget& operator=(const HungTarget&) = delete;

    HWND window = nullptr;
    volatile LONG hung = 0;

private:
    static LRESULT CALLBACK Procedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<HungTarget*>(GetWindowLongPtrA(w, GWLP_USERDATA));
        if (self && message == WM_KEYUP && wParam == VK_PAUSE) {
            InterlockedExchange(&self->hung, 1);
            WaitForSingleObject(self->release_, 30000);
        }
        if (message == WM_CLOSE) {
            DestroyWindow(w);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(w, message, wParam, lParam);
    }
    static DWORD WINAPI Run(LPVOID data) {
        auto* self = static_cast<HungTarget*>(data);
        WNDCLASSA type = {};
        type.lpfnWndProc = Procedure;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "MorvaneHungTarget";
        RegisterClassA(&type);
        self->window = CreateWindowExA(0, type.lpszClassName, kHungTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       300, 250, 400, 200, nullptr, nullptr, type.hInstance, nullptr);
        SetWindowLongPtrA(self->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->ready_);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
        return 0;
    }

    static constexpr char kHungTitle[] = "Morvane hung target";
    HANDLE release_;
    HANDLE ready_;
    HANDLE thread_;
};

TEST_F(InPlace, AWindowThatNeverAnswersTheCopyCannotHoldTheProgram) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("in-place-hung")));
    HungTarget target;
    ASSERT_NE(target.window, nullptr);
    putText("the user's own");
    ASSERT_TRUE(xdotool("search --name 'Morvane hung target' windowfocus --sync sleep 0.3 key Pause"));
    HWND balloon = waitForBalloon(morvane.window);
    EXPECT_EQ(target.hung, 1) << "the target saw the key and stopped answering";
    ASSERT_NE(balloon, nullptr) << "the program waits for the hung window";
    EXPECT_EQ(balloonText(balloon), "No text is selected!");
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(morvane.window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer), 0)
        << "the tool window answers";
    EXPECT_EQ(clipboardText(), "the user's own");
    dismissBalloon(balloon);
    EXPECT_EQ(morvane.close(), 0);
}

// A table that would move the characters set aside is refused as the L2C button refuses it: the
// selection and the user's clipboard stay as they were, and the tool window says why.
TEST_F(InPlace, ATableThatMovesHeldPlacesLeavesTheSelection) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = "[Odd:Lat2Cyr]\r\nq \x98\r\n[Odd:Options]\r\nNonTransBoundingChar=\x98\r\n";
    ASSERT_TRUE(morvane.start(scratchFolder("in-place-held-place"), options));
    Notepad notepad;
    ASSERT_TRUE(notepad.start(wide("😀a😀qq")));
    putUnicode(L"the user's own");
    ASSERT_TRUE(notepad.press("Pause"));
    HWND balloon = waitForBalloon(morvane.window);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloonText(balloon),
              "The table writes the byte 0x98, which no character has: the text is left as it was.");
    dismissBalloon(balloon);
    EXPECT_EQ(waitForText(notepad, wide("😀a😀qq")), "😀a😀qq");
    EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"the user's own"; }, 5000))
        << utf8Of(clipboardUnicode());
    EXPECT_EQ(morvane.close(), 0);
}

// A table file edited while the program ran is read again by the key's conversion, and its findings are
// told once the selection is converted.
TEST_F(InPlace, TheKeysConversionTellsTheWarningsOfAFileReadAgain) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = cp1251("[One:Common]\r\nщ sht\r\n");
    ASSERT_TRUE(morvane.start(scratchFolder("in-place-warnings"), options));
    writeFile(morvane.tableFilePath(), cp1251("[One:Common]\r\nщ sht\r\nщ\r\n"));
    setWriteTimeFromNow(morvane.tableFilePath(), 10);
    Notepad notepad;
    ASSERT_TRUE(notepad.start(wide("щ")));
    ASSERT_TRUE(notepad.press("Pause"));
    EXPECT_EQ(waitForText(notepad, L"sht"), "sht");
    // The key's own notice first, then the findings.
    HWND done = waitForBalloon(morvane.window);
    EXPECT_EQ(done ? balloonText(done) : "", "Converted to Latin");
    if (done)
        dismissBalloon(done);
    HWND balloon = waitForBalloon(morvane.window);
    EXPECT_EQ(balloon ? balloonText(balloon) : "", "MORVANE.INI: 1 warning, at line 3");
    if (balloon)
        dismissBalloon(balloon);
    EXPECT_EQ(morvane.close(), 0);
}

// Latin to Cyrillic through the same dictionary as the L2C button: the spelling the speller accepts.
TEST_F(InPlace, TheDictionaryOptionChoosesTheSpelling) {
    StandInSibling sibling;
    ASSERT_TRUE(sibling.start());
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("in-place-dictionary")));
    ASSERT_TRUE(dictionaryChecked(morvane.window));
    Notepad notepad;
    ASSERT_TRUE(notepad.start(wide("kashta")));
    putText("before");
    ASSERT_TRUE(notepad.press("Pause"));
    EXPECT_EQ(waitForText(notepad, wide("къща")), "къща");
    EXPECT_TRUE(waitUntil([] { return clipboardText() == "before"; }, 5000)) << clipboardText();

    morvane.command(CMD_USE_DICTIONARY); // off: the rules' own spelling
    SendMessageW(notepad.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kashta"));
    notepad.selectAll();
    ASSERT_TRUE(notepad.press("Pause"));
    EXPECT_EQ(waitForText(notepad, wide("каща")), "каща");
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
