// tests/e2e/hot_keys_test.cpp: the hot keys that morvane.exe registers with the system, what it says when
// one cannot be had, and what it writes back.
#include "e2e_support.h"
#include "screen_support.h"

#include "resources/resource_ids.h"

#include <commctrl.h>

namespace {

class HotKeys : public E2E {};

// Whether another program could take the key now: a key Morvane holds cannot be registered twice.
bool heldBySomeone(UINT modifiers, UINT key) {
    if (RegisterHotKey(nullptr, 0x2000, modifiers, key)) {
        UnregisterHotKey(nullptr, 0x2000);
        return false;
    }
    return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
}

// One key held by this program for as long as the object lives.
struct HeldHotKey {
    HeldHotKey(UINT modifiers, UINT key) : held(RegisterHotKey(nullptr, 0x2001, modifiers, key) != FALSE) {}
    ~HeldHotKey() {
        if (held)
            UnregisterHotKey(nullptr, 0x2001);
    }
    bool held;
};

TEST_F(HotKeys, TheDefaultsAreHeldWhileTheProgramRunsAndNotOnceItCloses) {
    ASSERT_FALSE(heldBySomeone(0, VK_PAUSE)) << "Pause is taken before Morvane starts";
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("hot-keys-defaults")));
    EXPECT_TRUE(heldBySomeone(0, VK_PAUSE));
    EXPECT_TRUE(heldBySomeone(MOD_SHIFT, VK_PAUSE));
    EXPECT_FALSE(heldBySomeone(MOD_CONTROL, VK_PAUSE)) << "only the keys that are set";
    EXPECT_EQ(currentBalloon(morvane.window), nullptr) << "every key was had: nothing to say";

    // A second start raises the first and takes nothing: the first still holds its keys.
    EXPECT_EQ(morvane.startSecond(), 0);
    EXPECT_EQ(toolWindows().size(), 1u);
    EXPECT_TRUE(heldBySomeone(0, VK_PAUSE));

    EXPECT_EQ(morvane.close(), 0);
    EXPECT_FALSE(heldBySomeone(0, VK_PAUSE));
    EXPECT_FALSE(heldBySomeone(MOD_SHIFT, VK_PAUSE));
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyConvert"), "(missing)")
        << "defaults are not written";
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyUndo"), "(missing)");
}

TEST_F(HotKeys, EmptySettingsHoldNothing) {
    Morvane morvane;
    ASSERT_TRUE(
        morvane.start(scratchFolder("hot-keys-none"), withSettings("HotKeyConvert=\r\nHotKeyUndo=\r\n")));
    EXPECT_FALSE(heldBySomeone(0, VK_PAUSE));
    EXPECT_FALSE(heldBySomeone(MOD_SHIFT, VK_PAUSE));
    EXPECT_EQ(currentBalloon(morvane.window), nullptr);
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyConvert"), "");
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyUndo"), "");
}

// The switch turns every key off and leaves them as set.
TEST_F(HotKeys, TheSwitchOffHoldsNothing) {
    Morvane morvane;
    ASSERT_TRUE(
        morvane.start(scratchFolder("hot-keys-off"), withSettings("HotKeys=Off\r\nHotKeyToLatin=F8\r\n")));
    EXPECT_FALSE(heldBySomeone(0, VK_PAUSE));
    EXPECT_FALSE(heldBySomeone(0, VK_F8));
    EXPECT_FALSE(heldBySomeone(MOD_SHIFT, VK_PAUSE));
    EXPECT_EQ(currentBalloon(morvane.window), nullptr) << "nothing to say about keys that are off";
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeys"), "Off");
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyToLatin"), "F8");
}

// Each problem is a line of the one balloon; the program runs on, with the keys it could have.
TEST_F(HotKeys, KeysThatCannotBeHadAreNamedInABalloonAtStart) {
    const struct {
        const char* name;
        const char* options;
        const char* balloon;
        const char* key; // keeps its value as written
        const char* value;
        UINT heldModifiers; // a key that is had all the same
    } cases[] = {
        {"bad-value", "HotKeyConvert=Ctrl+Foo\r\n", "\"Ctrl+Foo\" is not a hot key: HotKeyConvert is off.",
         "HotKeyConvert", "Ctrl+Foo", MOD_SHIFT},
        {"two-bad", "HotKeyToLatin=F25\r\nHotKeyUndo=Shift+\r\n",
         "\"F25\" is not a hot key: HotKeyToLatin is off.\n\"Shift+\" is not a hot key: HotKeyUndo is off.",
         "HotKeyUndo", "Shift+", 0},
        {"twice", "HotKeyToCyrillic=pause\r\n", "Pause is already the hot key of HotKeyConvert",
         "HotKeyToCyrillic", "Pause", 0},
        // Keys every program needs, with the reason; kept in the file as written.
        {"copy", "HotKeyToLatin=ctrl+c\r\n",
         "Ctrl+C copies in every program: it cannot be the hot key of HotKeyToLatin.", "HotKeyToLatin",
         "ctrl+c", MOD_SHIFT},
        {"desktop", "HotKeyToLatin=Alt+F4\r\nHotKeyToCyrillic=Alt+Tab\r\n",
         "Alt+F4 closes the window in every program: it cannot be the hot key of HotKeyToLatin.\n"
         "Alt+Tab switches between the windows: it cannot be the hot key of HotKeyToCyrillic.",
         "HotKeyToCyrillic", "Alt+Tab", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder(std::string("hot-keys-") + c.name), withSettings(c.options)));
        HWND balloon = waitForBalloon(morvane.window);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloonText(balloon), c.balloon);
        EXPECT_TRUE(heldBySomeone(c.heldModifiers, VK_PAUSE)) << "the good keys are had all the same";
        EXPECT_FALSE(heldBySomeone(MOD_CONTROL, 'C')) << "every program keeps its copy key";
        EXPECT_FALSE(heldBySomeone(MOD_ALT, VK_F4));
        dismissBalloon(balloon);
        EXPECT_EQ(morvane.close(), 0);
        // What could not be read stays as the user wrote it; a key given twice is written canonical.
        EXPECT_EQ(optionValue(morvane.tableFilePath(), c.key), c.value);
    }
}

// Every notice at start is shown, one after the other: none is dropped for another.
TEST_F(HotKeys, EveryNoticeAtStartIsShown) {
    const std::string lexicon = builtLexicon();
    ASSERT_GT(lexicon.size(), 1000u);
    StartOptions options = withSettings("HotKeyConvert=Ctrl+Foo\r\n");
    options.lexicon = lexicon.substr(0, lexicon.size() / 2);
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("hot-keys-and-lexicon"), options));
    std::vector<std::string> told;
    for (int i = 0; i < 2; ++i) {
        HWND balloon = waitForBalloon(morvane.window);
        if (!balloon)
            break;
        told.push_back(balloonText(balloon));
        dismissBalloon(balloon);
    }
    const std::vector<std::string> expected = {
        "\"Ctrl+Foo\" is not a hot key: HotKeyConvert is off.",
        "MORVANE.LEX is not used: the lexicon is truncated. The program runs on without it."};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(morvane.close(), 0);
}

TEST_F(HotKeys, AKeyAnotherProgramHoldsIsOffAndNamed) {
    HeldHotKey other(0, VK_PAUSE);
    ASSERT_TRUE(other.held);
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("hot-keys-in-use")));
    HWND balloon = waitForBalloon(morvane.window);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloonText(balloon), "Pause is in use by another program");
    EXPECT_TRUE(heldBySomeone(MOD_SHIFT, VK_PAUSE)) << "Undo's key is had";
    dismissBalloon(balloon);
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyConvert"), "(missing)") << "the setting stays";
}

TEST_F(HotKeys, CloseWritesTheCanonicalForm) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("hot-keys-canonical"),
                              withSettings("HotKeyToLatin=shift+CTRL+l\r\nHotKeyConvert=pause\r\n")));
    EXPECT_TRUE(heldBySomeone(MOD_CONTROL | MOD_SHIFT, 'L'));
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyToLatin"), "Ctrl+Shift+L");
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyConvert"), "(missing)") << "the default";
    EXPECT_EQ(tableLines(readFile(morvane.tableFilePath())), tableLines(defaultTableFile()));
}

// The hot-key dialog, opened from the tool window's command as its menu item sends it.
HWND openHotKeysDialog(Morvane& morvane) {
    morvane.postCommand(CMD_HOT_KEYS);
    return waitForShownWindow("#32770", "Hot Keys");
}

// The dialog's rows, in the order of its controls.
enum HotKeyAction { HOTKEY_CONVERT, HOTKEY_TO_LATIN, HOTKEY_TO_CYRILLIC, HOTKEY_UNDO };

HWND hotKeyControl(HWND dialog, HotKeyAction action) {
    return GetDlgItem(dialog, IDC_HOT_KEY_FIRST + action);
}

WORD shownHotKey(HWND dialog, HotKeyAction action) {
    return static_cast<WORD>(SendMessageA(hotKeyControl(dialog, action), HKM_GETHOTKEY, 0, 0));
}

void chooseHotKey(HWND dialog, HotKeyAction action, BYTE key, BYTE flags, bool win = false) {
    SendMessageA(hotKeyControl(dialog, action), HKM_SETHOTKEY, MAKEWORD(key, flags), 0);
    SendMessageA(GetDlgItem(dialog, IDC_HOT_KEY_WIN_FIRST + action), BM_SETCHECK,
                 win ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string at(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The strip under the check box is bare background, where a right click opens the menu.
POINT bodyPoint(HWND tool) {
    const RECT r = windowRect(tool);
    return {r.left + 8, r.bottom - 6};
}

TEST_F(HotKeys, TheDialogShowsSetsRegistersAndWritesAtOnce) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("hot-keys-dialog")));
    HWND dialog = openHotKeysDialog(morvane);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(centredOnScreen(dialog));
    EXPECT_EQ(shownHotKey(dialog, HOTKEY_CONVERT), MAKEWORD(VK_PAUSE, 0));
    EXPECT_EQ(shownHotKey(dialog, HOTKEY_TO_LATIN), 0);
    EXPECT_EQ(shownHotKey(dialog, HOTKEY_UNDO), MAKEWORD(VK_PAUSE, HOTKEYF_SHIFT));

    EXPECT_FALSE(heldBySomeone(0, VK_PAUSE)) << "while the dialog is open its controls take the keys";
    chooseHotKey(dialog, HOTKEY_CONVERT, VK_F9, HOTKEYF_CONTROL | HOTKEYF_ALT);
    chooseHotKey(dialog, HOTKEY_TO_LATIN, VK_F8, 0, true);
    chooseHotKey(dialog, HOTKEY_TO_CYRILLIC, VK_PAUSE, 0); // what Convert had: free once it moved
    chooseHotKey(dialog, HOTKEY_UNDO, 0, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntilGone(dialog));

    EXPECT_TRUE(heldBySomeone(MOD_CONTROL | MOD_ALT, VK_F9));
    EXPECT_TRUE(heldBySomeone(MOD_WIN, VK_F8));
    EXPECT_TRUE(heldBySomeone(0, VK_PAUSE));
    EXPECT_FALSE(heldBySomeone(MOD_SHIFT, VK_PAUSE)) << "Undo's key is gone";
    // Written at once, not only at close.
    const struct {
        const char* key;
        const char* value;
    } written[] = {{"HotKeyConvert", "Ctrl+Alt+F9"},
                   {"HotKeyToLatin", "Win+F8"},
                   {"HotKeyToCyrillic", "Pause"},
                   {"HotKeyUndo", ""}};
    for (const auto& w : written)
        EXPECT_EQ(optionValue(morvane.tableFilePath(), w.key), w.value) << w.key;

    // The button's tooltip and the menu item name the key of their command.
    Inspector inspector(morvane.window);
    ASSERT_TRUE(inspector.installed());
    ASSERT_TRUE(xdotool("mousemove " + at(centreOf(controlRect(morvane.window, CMD_CYR_TO_LAT))) +
                        " sleep 0.05 mousemove_relative 1 0"));
    std::string shown;
    EXPECT_TRUE(waitUntil(
        [&] {
            return (shown = inspector.ask(INSPECT_TOOLTIP)) ==
                   "40001|Converts cyrillic letters in the clipboard to latin letters. (Win+F8) Ctrl+Alt+F9: "
                   "a selection with more Cyrillic than Latin letters.";
        },
        8000))
        << shown;
    ASSERT_TRUE(xdotool("mousemove " + at(bodyPoint(morvane.window)) + " mousedown 3 sleep 0.2 mouseup 3"));
    const std::vector<MenuItem> items = waitForOpenMenu(inspector);
    const struct {
        int id;
        const char* text;
    } menu[] = {{CMD_CYR_TO_LAT, "&Cyrillic To Latin\tWin+F8"},
                {CMD_LAT_TO_CYR, "&Latin To Cyrillic\tPause"},
                {CMD_UNDO, "&Undo"},
                {CMD_HOT_KEYS, "&Hot keys..."},
                {CMD_CONVERT_SELECTION, "Convert selec&tion\tCtrl+Alt+F9"}};
    for (const auto& m : menu) {
        const MenuItem* item = itemOf(items, m.id);
        ASSERT_NE(item, nullptr) << m.text;
        EXPECT_EQ(item->text, m.text);
    }
    // The tool window's own menu has no other window's selection to convert.
    EXPECT_TRUE(itemOf(items, CMD_CONVERT_SELECTION)->grayed);
    ASSERT_TRUE(xdotool("key Escape"));
    EXPECT_TRUE(waitUntil([&] { return openMenu(inspector).empty(); }, 5000));
    parkPointer();

    // Cancel changes nothing.
    dialog = openHotKeysDialog(morvane);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownHotKey(dialog, HOTKEY_TO_LATIN), MAKEWORD(VK_F8, 0));
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDC_HOT_KEY_WIN_FIRST + HOTKEY_TO_LATIN), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    chooseHotKey(dialog, HOTKEY_TO_LATIN, 'Q', HOTKEYF_CONTROL);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(waitUntilGone(dialog));
    EXPECT_TRUE(heldBySomeone(MOD_WIN, VK_F8));
    EXPECT_FALSE(heldBySomeone(MOD_CONTROL, 'Q'));
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyToLatin"), "Win+F8");
}

// The whole choice is checked before anything changes, and named with the dialog's labels: a key given
// twice is neither registered nor written, and Cancel leaves the keys as they were.
TEST_F(HotKeys, TheDialogChecksTheWholeChoiceFirst) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("hot-keys-dialog-check")));
    HWND dialog = openHotKeysDialog(morvane);
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 4; ++i) // no label's mnemonic for a key field to take as a key
        EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_HOT_KEY_LABEL_FIRST + i)).find('&'), std::string::npos);
    // Keys in the settings' own words.
    EXPECT_EQ(windowText(hotKeyControl(dialog, HOTKEY_UNDO)), "Shift+Pause");
    chooseHotKey(dialog, HOTKEY_TO_LATIN, VK_HOME, HOTKEYF_CONTROL);
    EXPECT_EQ(windowText(hotKeyControl(dialog, HOTKEY_TO_LATIN)), "Ctrl+Home");
    chooseHotKey(dialog, HOTKEY_TO_CYRILLIC, VK_PAUSE, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            return windowText(GetDlgItem(dialog, IDC_HOT_KEY_PROBLEMS)) ==
                   "Pause is already the hot key of Convert the selection";
        },
        5000))
        << windowText(GetDlgItem(dialog, IDC_HOT_KEY_PROBLEMS));
    EXPECT_FALSE(heldBySomeone(MOD_CONTROL, VK_HOME)) << "nothing registered";
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyToCyrillic"), "(missing)") << "nothing written";
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(waitUntilGone(dialog));
    EXPECT_TRUE(heldBySomeone(0, VK_PAUSE));
    EXPECT_TRUE(heldBySomeone(MOD_SHIFT, VK_PAUSE));
    EXPECT_FALSE(heldBySomeone(MOD_CONTROL, VK_HOME));

    // Defaults shows the default keys; the switch off holds none and is written.
    dialog = openHotKeysDialog(morvane);
    ASSERT_NE(dialog, nullptr);
    chooseHotKey(dialog, HOTKEY_CONVERT, VK_F7, HOTKEYF_ALT);
    chooseHotKey(dialog, HOTKEY_UNDO, 0, 0);
    CheckDlgButton(dialog, IDC_HOT_KEYS_ON, BST_UNCHECKED);
    SendMessageA(dialog, WM_COMMAND, IDC_HOT_KEY_DEFAULTS, 0);
    EXPECT_EQ(shownHotKey(dialog, HOTKEY_CONVERT), MAKEWORD(VK_PAUSE, 0));
    EXPECT_EQ(shownHotKey(dialog, HOTKEY_UNDO), MAKEWORD(VK_PAUSE, HOTKEYF_SHIFT));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_HOT_KEYS_ON), static_cast<UINT>(BST_CHECKED));
    CheckDlgButton(dialog, IDC_HOT_KEYS_ON, BST_UNCHECKED);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntilGone(dialog));
    EXPECT_FALSE(heldBySomeone(0, VK_PAUSE));
    EXPECT_FALSE(heldBySomeone(MOD_SHIFT, VK_PAUSE));
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeys"), "Off");
    EXPECT_EQ(morvane.close(), 0);
}

// What cannot be had is named in the dialog, which stays open for another choice.
TEST_F(HotKeys, TheDialogNamesAKeyItCannotHave) {
    HeldHotKey other(MOD_CONTROL, VK_F9);
    ASSERT_TRUE(other.held);
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("hot-keys-dialog-in-use")));
    HWND dialog = openHotKeysDialog(morvane);
    ASSERT_NE(dialog, nullptr);
    const struct {
        BYTE key, flags;
        const char* problem;
    } cases[] = {
        {VK_F9, HOTKEYF_CONTROL, "Ctrl+F9 is in use by another program"},
        {VK_LEFT, HOTKEYF_CONTROL, "The key chosen for Convert the selection cannot be a hot key."},
        {VK_ESCAPE, HOTKEYF_CONTROL,
         "Ctrl+Esc opens the Start menu: it cannot be the hot key of Convert the selection."},
        {'V', HOTKEYF_CONTROL,
         "Ctrl+V pastes in every program: it cannot be the hot key of Convert the selection."},
    };
    for (const auto& c : cases) {
        chooseHotKey(dialog, HOTKEY_CONVERT, c.key, c.flags);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(waitUntil(
            [&] { return windowText(GetDlgItem(dialog, IDC_HOT_KEY_PROBLEMS)) == c.problem; }, 5000))
            << windowText(GetDlgItem(dialog, IDC_HOT_KEY_PROBLEMS));
        EXPECT_TRUE(IsWindowVisible(dialog));
    }
    // Nothing was set or written meanwhile.
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyConvert"), "(missing)");
    chooseHotKey(dialog, HOTKEY_CONVERT, VK_F10, HOTKEYF_CONTROL);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntilGone(dialog));
    EXPECT_TRUE(heldBySomeone(MOD_CONTROL, VK_F10));
    EXPECT_TRUE(heldBySomeone(MOD_SHIFT, VK_PAUSE)) << "Undo's key as it was";
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
