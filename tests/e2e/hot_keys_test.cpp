// tests/e2e/hot_keys_test.cpp: the hot keys that morvane.exe registers with the system, what it says when
// one cannot be had, and what it writes back.
#include "e2e_support.h"

#include "resources/resource_ids.h"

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder(std::string("hot-keys-") + c.name), withSettings(c.options)));
        HWND balloon = waitForBalloon(morvane.window);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloonText(balloon), c.balloon);
        EXPECT_TRUE(heldBySomeone(c.heldModifiers, VK_PAUSE)) << "the good keys are had all the same";
        dismissBalloon(balloon);
        EXPECT_EQ(morvane.close(), 0);
        // What could not be read stays as the user wrote it; a key given twice is written canonical.
        EXPECT_EQ(optionValue(morvane.tableFilePath(), c.key), c.value);
    }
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

} // namespace
