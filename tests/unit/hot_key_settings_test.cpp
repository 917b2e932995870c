// The hot-key settings in the table file: defaults, what is read, and what is written back.
#include "platform/profile.h"
#include "test_support.h"
#include "ui/hot_key_settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char kSection[] = "Options";

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The four settings as the canonical texts, "?value" for one that is no hot key.
std::string shown(const HotKeySettings& settings) {
    std::string text;
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        const HotKeySetting& s = settings.of[i];
        text += (i ? "|" : "") + (s.parsed ? formatHotKey(s.hotKey) : "?" + std::string(s.value));
    }
    return text;
}

std::string valueOf(const std::string& path, const char* key) {
    char value[100] = "";
    readProfileString(kSection, key, "(missing)", value, sizeof value, path.c_str());
    return value;
}

class HotKeySettingsFile : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        std::ostringstream name;
        name << "morvane-hot-keys-" << std::hex << random() << random();
        dir = fs::temp_directory_path() / name.str();
        fs::create_directories(dir);
        path = (dir / "MORVANE.INI").string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    fs::path dir;
    std::string path;
};

const char kTables[] = "[Sample:Common]\r\nа=a\r\n";

} // namespace

TEST_F(HotKeySettingsFile, ReadsEachKeyOrItsDefault) {
    const struct {
        const char* options;
        const char* expected; // Convert|ToLatin|ToCyrillic|Undo
    } cases[] = {
        {"", "Pause|||Shift+Pause"},
        {"Left=3\r\n", "Pause|||Shift+Pause"},
        {"HotKeyConvert=\r\nHotKeyUndo=\r\n", "|||"}, // empty is none, not the default
        {"hotkeyconvert=ctrl+alt+q\r\n", "Ctrl+Alt+Q|||Shift+Pause"},
        {"HotKeyToLatin=Shift+Ctrl+F11\r\nHotKeyToCyrillic=win+PageUp\r\n",
         "Pause|Ctrl+Shift+F11|Win+PageUp|Shift+Pause"},
        {"HotKeyUndo=Shift+Paws\r\n", "Pause|||?Shift+Paws"},
        {"HotKeyConvert=  F5  \r\n", "F5|||Shift+Pause"}, // the blanks around a value are not its own
        {"HotKeyConvert=Ctrl+Ctrl+A\r\nHotKeyToLatin=F25\r\n", "?Ctrl+Ctrl+A|?F25||Shift+Pause"},
        // Refused keys are off, and keep the value as written.
        {"HotKeyConvert=ctrl+c\r\nHotKeyUndo=Alt+Tab\r\n", "?ctrl+c|||?Alt+Tab"},
    };
    for (const auto& c : cases) {
        write(std::string("[Options]\r\n") + c.options + kTables);
        EXPECT_EQ(shown(readHotKeySettings(kSection, path.c_str())), c.expected) << c.options;
    }
    std::error_code ignored;
    fs::remove(path, ignored);
    EXPECT_EQ(shown(readHotKeySettings(kSection, path.c_str())), "Pause|||Shift+Pause") << "no file";
}

TEST_F(HotKeySettingsFile, WritesOnlyWhatDiffersFromTheDefaultAndNeverAValueItCouldNotRead) {
    write(std::string(
              "[Options]\r\nHotKeyConvert=F5\r\nHotKeyToLatin=ctrl+shift+l\r\nHotKeyToCyrillic=Ctrl+Foo\r\n"
              "HotKeyUndo=\r\n") +
          kTables);
    HotKeySettings settings = readHotKeySettings(kSection, path.c_str());
    HotKey pause;
    ASSERT_TRUE(parseHotKey("Pause", &pause));
    setHotKey(settings.of[HOTKEY_CONVERT], pause); // back to the default
    writeHotKeySettings(settings, kSection, path.c_str());

    EXPECT_EQ(valueOf(path, "HotKeyConvert"), "(missing)");
    EXPECT_EQ(valueOf(path, "HotKeyToLatin"), "Ctrl+Shift+L"); // canonical
    EXPECT_EQ(valueOf(path, "HotKeyToCyrillic"), "Ctrl+Foo");  // as the user wrote it
    EXPECT_EQ(valueOf(path, "HotKeyUndo"), "");                // none differs from the default
    EXPECT_NE(readBytes(path).find("[Sample:Common]\r\n"), std::string::npos) << readBytes(path);
    EXPECT_EQ(shown(readHotKeySettings(kSection, path.c_str())), "Pause|Ctrl+Shift+L|?Ctrl+Foo|");
}

TEST_F(HotKeySettingsFile, TheDefaultsLeaveTheFileWithoutHotKeyLines) {
    const std::string before = std::string("[Options]\r\nLeft=1\r\n") + kTables;
    write(before);
    writeHotKeySettings(readHotKeySettings(kSection, path.c_str()), kSection, path.c_str());
    EXPECT_EQ(readBytes(path).find("HotKey"), std::string::npos) << readBytes(path);
}

TEST_F(HotKeySettingsFile, WhatTheDialogSetsReadsBackTheSame) {
    write(std::string("[Options]\r\n") + kTables);
    HotKeySettings settings = readHotKeySettings(kSection, path.c_str());
    const char* chosen[kHotKeyActionCount] = {"", "Ctrl+Alt+F11", "Win+Shift+9", "ScrollLock"};
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        HotKey hotKey;
        ASSERT_TRUE(parseHotKey(chosen[i], &hotKey)) << chosen[i];
        setHotKey(settings.of[i], hotKey);
        EXPECT_STREQ(settings.of[i].value, formatHotKey(hotKey).c_str());
    }
    writeHotKeySettings(settings, kSection, path.c_str());
    EXPECT_EQ(shown(readHotKeySettings(kSection, path.c_str())), "|Ctrl+Alt+F11|Shift+Win+9|ScrollLock");
}

TEST_F(HotKeySettingsFile, ARefusedKeyIsOffWithItsReasonAndStaysAsWritten) {
    write(std::string("[Options]\r\nHotKeyToLatin=Ctrl+V\r\nHotKeyToCyrillic=ctrl+esc\r\n") + kTables);
    HotKeySettings settings = readHotKeySettings(kSection, path.c_str());
    EXPECT_EQ(settings.of[HOTKEY_TO_LATIN].refused, HOTKEY_REFUSED_PASTE);
    EXPECT_TRUE(settings.of[HOTKEY_TO_LATIN].hotKey.none());
    EXPECT_EQ(settings.of[HOTKEY_TO_CYRILLIC].refused, HOTKEY_REFUSED_START);
    EXPECT_EQ(settings.of[HOTKEY_CONVERT].refused, HOTKEY_NOT_REFUSED);
    writeHotKeySettings(settings, kSection, path.c_str());
    EXPECT_EQ(valueOf(path, "HotKeyToLatin"), "Ctrl+V");
    EXPECT_EQ(valueOf(path, "HotKeyToCyrillic"), "ctrl+esc");

    // Set as the dialog would: refused there too, and nothing written over the file's value.
    HotKey copy;
    ASSERT_TRUE(parseHotKey("Ctrl+C", &copy));
    setHotKey(settings.of[HOTKEY_CONVERT], copy);
    EXPECT_FALSE(settings.of[HOTKEY_CONVERT].parsed);
    EXPECT_EQ(settings.of[HOTKEY_CONVERT].refused, HOTKEY_REFUSED_COPY);
    EXPECT_TRUE(settings.of[HOTKEY_CONVERT].hotKey.none());
}

// "HotKeys=Off" turns them all off, keeps each key, and is written only when the switch changed.
TEST_F(HotKeySettingsFile, TheSwitchTurnsEveryKeyOffAndIsWrittenOnlyWhenItChanged) {
    const struct {
        const char* value; // nullptr: no line
        bool on;
    } cases[] = {{nullptr, true}, {"Off", false}, {"off", false}, {"OFF", false},
                 {"On", true},    {"0", true},    {"Offf", true}, {"", true}};
    for (const auto& c : cases) {
        write(std::string("[Options]\r\n") + (c.value ? std::string("HotKeys=") + c.value + "\r\n" : "") +
              "HotKeyToLatin=F8\r\n" + kTables);
        HotKeySettings settings = readHotKeySettings(kSection, path.c_str());
        const std::string what = c.value ? c.value : "(none)";
        EXPECT_EQ(settings.on, c.on) << what;
        EXPECT_EQ(formatHotKey(settings.of[HOTKEY_TO_LATIN].hotKey), "F8") << what;
        writeHotKeySettings(settings, kSection, path.c_str());
        EXPECT_EQ(valueOf(path, "HotKeys"), c.value ? c.value : "(missing)") << "unchanged: " << what;
        settings.on = !settings.on;
        writeHotKeySettings(settings, kSection, path.c_str());
        EXPECT_EQ(valueOf(path, "HotKeys"), c.on ? "Off" : "(missing)") << "switched: " << what;
        EXPECT_EQ(readHotKeySettings(kSection, path.c_str()).on, !c.on) << what;
    }
}
