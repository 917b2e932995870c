// tests/e2e/out_of_memory_test.cpp: the tool window when its memory runs out: one message, and the program
// goes on with the user's text and its table file as they were.
#include "e2e_support.h"
#include "screen_support.h"

#include "resources/resource_ids.h"
#include "tests/unit/test_support.h"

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

} // namespace
