// tests/e2e/out_of_memory_test.cpp: the program when its memory runs out: one message, and the program
// goes on with the user's text, its table file and its dialogs' choices as they were.
#include "e2e_support.h"
#include "screen_support.h"

#include "resources/resource_ids.h"
#include "tests/unit/test_support.h"

#include <commctrl.h>

#include <string>

namespace {

class OutOfMemory : public E2E {};

// Keys of four Cyrillic letters, one for each number.
std::string key(int number) {
    const std::string letters = cp1251("абвгдежзийклмнопрстуфхцчшщъьюя");
    std::string text;
    for (int place = 0; place < 4; ++place, number /= 30)
        text += letters[static_cast<size_t>(number % 30)];
    return text;
}

// A table file read again while no memory is left but a little: its rules cannot all be stored. The
// second table is larger than all the heap held back for such a moment, so the load runs out whatever
// it finds free, and the rest of it finds no memory either.
TEST_F(OutOfMemory, ATableFileReadWithoutMemoryIsToldOnceAndLosesNothing) {
    Morvane morvane;
    StartOptions options;
    options.tableFile = cp1251("[One:Common]\r\nщ x\r\n");
    ASSERT_TRUE(morvane.start(scratchFolder("out-of-memory"), options));
    std::string tables = cp1251("[One:Common]\r\nщ x\r\n[Two:Common]\r\n");
    for (int i = 0; i < 100000; ++i)
        tables += key(i) + " y\r\n";
    putText("the user's own text");

    Inspector inspector(morvane.window);
    const std::string taken = inspector.ask(INSPECT_EXHAUST_MEMORY, 16);
    ASSERT_EQ(taken.rfind("taken ", 0), 0u) << taken;
    writeFile(morvane.tableFilePath(), tables);
    setWriteTimeFromNow(morvane.tableFilePath(), 10);
    // As when the user comes back to the window after saving the file.
    PostMessageA(morvane.window, WM_ACTIVATE, WA_ACTIVE, 0);
    HWND box = waitForMessageBox(morvane.window);
    ASSERT_NE(box, nullptr) << "no message box; " << taken;
    EXPECT_EQ(messageBoxText(box), "Not enough memory to complete the operation!");
    pressOk(box);
    HWND again = nullptr;
    waitUntil([&] { return (again = currentMessageBox(morvane.window)) != nullptr; }, 3000);
    EXPECT_EQ(again, nullptr) << "a second message: " << (again ? messageBoxText(again) : "");
    if (again)
        pressOk(again);
    EXPECT_EQ(inspector.ask(INSPECT_RELEASE_MEMORY), "given back");

    ASSERT_TRUE(morvane.running());
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(morvane.window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &answer), 0u);
    EXPECT_EQ(clipboardText(), "the user's own text");
    // With memory again, the file saved once more is read whole.
    setWriteTimeFromNow(morvane.tableFilePath(), 20);
    putText(cp1251("щ ") + key(99999));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(clipboardText(), "x " + key(99999));
    SendMessageA(GetDlgItem(morvane.window, IDC_TABLE_COMBO), CB_SETCURSEL, 1, 0);
    putText(cp1251("щ ") + key(99999));
    morvane.command(CMD_CYR_TO_LAT);
    EXPECT_EQ(clipboardText(), cp1251("щ y"));
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(readFile(morvane.tableFilePath()).compare(0, tables.size(), tables), 0) << "the tables changed";
}

// Closing writes the settings, and the file's text needs memory: without it the window says so and stays,
// the file as it was; once memory is back, closing writes them.
TEST_F(OutOfMemory, AClosingWithoutMemoryIsToldAndTheNextWritesTheSettings) {
    Morvane morvane;
    StartOptions options;
    const std::string tables = cp1251("[One:Common]\r\nщ x\r\n[Two:Common]\r\nщ y\r\n");
    options.tableFile = tables;
    ASSERT_TRUE(morvane.start(scratchFolder("out-of-memory-close"), options));
    SendMessageA(GetDlgItem(morvane.window, IDC_TABLE_COMBO), CB_SETCURSEL, 1, 0);
    Inspector inspector(morvane.window);
    const std::string taken = inspector.ask(INSPECT_EXHAUST_MEMORY, 0);
    ASSERT_EQ(taken.rfind("taken ", 0), 0u) << taken;
    morvane.postCommand(CMD_CLOSE);
    HWND box = waitForMessageBox(morvane.window);
    ASSERT_NE(box, nullptr) << "no message box; " << taken;
    EXPECT_EQ(messageBoxText(box), "Not enough memory to complete the operation!");
    EXPECT_EQ(inspector.ask(INSPECT_RELEASE_MEMORY), "given back");
    pressOk(box);
    ASSERT_TRUE(morvane.running());
    EXPECT_EQ(readFile(morvane.tableFilePath()), tables);
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "ActiveTable"), "Two");
    EXPECT_EQ(readFile(morvane.tableFilePath()).compare(0, tables.size(), tables), 0) << "the tables changed";
}

// The hot keys dialog's key field, told a key whose name needs memory while there is none: the field keeps
// the key it had, one message says why and the dialog goes on; with memory back the key is taken.
TEST_F(OutOfMemory, AKeyChosenWithoutMemoryIsToldAndTheHotKeysFieldKeepsItsKey) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("out-of-memory-hot-keys")));
    Inspector inspector(morvane.window);
    morvane.postCommand(CMD_HOT_KEYS);
    HWND dialog = waitForShownWindow("#32770", "Hot Keys");
    ASSERT_NE(dialog, nullptr);
    HWND convert = GetDlgItem(dialog, IDC_HOT_KEY_FIRST);
    ASSERT_EQ(windowText(convert), "Pause");
    // A name too long to be held without the heap, as when it is typed.
    const WPARAM chosen = MAKEWORD(VK_F12, HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT);
    const std::string taken = inspector.ask(INSPECT_EXHAUST_MEMORY, 0);
    ASSERT_EQ(taken.rfind("taken ", 0), 0u) << taken;
    PostMessageA(convert, HKM_SETHOTKEY, chosen, 0);
    HWND box = waitForMessageBox(morvane.window);
    ASSERT_NE(box, nullptr) << "no message box; " << taken;
    EXPECT_EQ(messageBoxText(box), "Not enough memory to complete the operation!");
    EXPECT_EQ(inspector.ask(INSPECT_RELEASE_MEMORY), "given back");
    pressOk(box);
    HWND again = nullptr;
    waitUntil([&] { return (again = currentMessageBox(morvane.window)) != nullptr; }, 2000);
    EXPECT_EQ(again, nullptr) << "a second message: " << (again ? messageBoxText(again) : "");
    if (again)
        pressOk(again);

    ASSERT_TRUE(morvane.running());
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(windowText(convert), "Pause");
    EXPECT_EQ(SendMessageA(convert, HKM_GETHOTKEY, 0, 0), MAKEWORD(VK_PAUSE, 0))
        << "the key shown is the key kept";
    SendMessageA(convert, HKM_SETHOTKEY, chosen, 0);
    EXPECT_EQ(windowText(convert), "Ctrl+Alt+Shift+F12");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntilGone(dialog));
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyConvert"), "Ctrl+Alt+Shift+F12");
    EXPECT_EQ(morvane.close(), 0);
}

// OK in the hot keys dialog without memory for the keys' texts: one message, nothing set, and the dialog
// stays, so Cancel still leaves the keys as they were.
TEST_F(OutOfMemory, HotKeysChosenWithoutMemoryChangeNothingAndCancelStillHolds) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("out-of-memory-hot-keys-ok")));
    Inspector inspector(morvane.window);
    morvane.postCommand(CMD_HOT_KEYS);
    HWND dialog = waitForShownWindow("#32770", "Hot Keys");
    ASSERT_NE(dialog, nullptr);
    SendMessageA(GetDlgItem(dialog, IDC_HOT_KEY_FIRST), HKM_SETHOTKEY,
                 MAKEWORD(VK_F12, HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT), 0);
    const std::string taken = inspector.ask(INSPECT_EXHAUST_MEMORY, 0);
    ASSERT_EQ(taken.rfind("taken ", 0), 0u) << taken;
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    HWND box = waitForMessageBox(morvane.window);
    ASSERT_NE(box, nullptr) << "no message box; " << taken;
    EXPECT_EQ(messageBoxText(box), "Not enough memory to complete the operation!");
    EXPECT_EQ(inspector.ask(INSPECT_RELEASE_MEMORY), "given back");
    pressOk(box);
    ASSERT_TRUE(morvane.running());
    EXPECT_TRUE(IsWindowVisible(dialog));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(waitUntilGone(dialog));
    EXPECT_EQ(currentMessageBox(morvane.window), nullptr);
    const struct {
        UINT modifiers, key;
        bool held;
    } keys[] = {{0, VK_PAUSE, true}, {MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F12, false}};
    for (const auto& k : keys) {
        const bool free = RegisterHotKey(nullptr, 0x2000, k.modifiers, k.key) != FALSE;
        if (free)
            UnregisterHotKey(nullptr, 0x2000);
        EXPECT_EQ(!free, k.held) << k.key;
    }
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "HotKeyConvert"), "(missing)");
}

} // namespace
