// tests/e2e/settings_test.cpp: the settings read at start and written at close, the table file read again
// when the tool window comes back, and the errors about the table file and the programs that show it.
#include "e2e_support.h"

#include "resources/resource_ids.h"
#include "tests/unit/test_support.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class Settings : public E2E {};

std::vector<std::string> comboItems(HWND tool) {
    HWND combo = GetDlgItem(tool, IDC_TABLE_COMBO);
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Across processes Wine hands an item's text over as UTF-16 even when single bytes are asked for.
        wchar_t text[128] = L"";
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(utf8Of(text));
    }
    return items;
}

// Notepad names its window after the file, in the language of the system.
std::vector<HWND> notepadsOfTheTableFile() { return windowsTitled("MORVANE.INI - "); }

struct NotepadsClosed {
    ~NotepadsClosed() {
        for (HWND notepad : notepadsOfTheTableFile())
            PostMessageA(notepad, WM_CLOSE, 0, 0);
        waitUntil([] { return notepadsOfTheTableFile().empty(); });
    }
};

// True once the window is in front and its program has handled its activation.
bool bringToFront(HWND window) {
    SetForegroundWindow(window);
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const bool active = waitUntil(
        [&] {
            GUITHREADINFO info = {};
            info.cbSize = sizeof info;
            return GetForegroundWindow() == window && GetGUIThreadInfo(thread, &info) &&
                   info.hwndActive == window;
        },
        5000);
    DWORD_PTR answer = 0; // the rest of the activation's messages handled
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &answer);
    return active;
}

// As the user edits the tables: INI opens Notepad on them, the file is saved there, and a click on the
// tool window brings it back to the front. Only a later last-write time counts as an edit; the
// selection stays at its place in the list, or goes to the first table when the list got shorter.
TEST_F(Settings, ComingBackFromNotepadReadsTheTableFileSavedThere) {
    NotepadsClosed closeThem;
    Morvane morvane;
    StartOptions options;
    options.tableFile = cp1251("[One:Common]\r\nщ X\r\n[Two:Common]\r\nщ Y\r\n");
    ASSERT_TRUE(morvane.start(scratchFolder("activation"), options));
    SendMessageA(GetDlgItem(morvane.window, IDC_TABLE_COMBO), CB_SETCURSEL, 1, 0);
    morvane.command(CMD_EDIT_TABLES);
    ASSERT_TRUE(waitUntil([] { return !notepadsOfTheTableFile().empty(); })) << "no Notepad on MORVANE.INI";
    HWND notepad = notepadsOfTheTableFile().front();

    const struct {
        const char* tables;
        int minutesFromNow;
        std::vector<std::string> listed;
        const char* shown;
    } saves[] = {
        // Tables with a rule each: a table without one would have a warning balloon take the activation.
        {"[One:Common]\r\n\xE0 a\r\n[Three:Common]\r\n\xE0 a\r\n[Four:Common]\r\n\xE0 a\r\n",
         10,
         {"One", "Three", "Four"},
         "Three"},
        {"[Five:Common]\r\n\xE0 a\r\n", -10, {"One", "Three", "Four"}, "Three"}, // older than the last load
        {"[Five:Common]\r\n\xE0 a\r\n", 20, {"Five"}, "Five"},
    };
    std::vector<std::string> listed = {"One", "Two"};
    for (const auto& save : saves) {
        ASSERT_TRUE(bringToFront(notepad));
        writeFile(morvane.tableFilePath(), save.tables);
        setWriteTimeFromNow(morvane.tableFilePath(), save.minutesFromNow);
        EXPECT_EQ(comboItems(morvane.window), listed) << "read before the tool window is back";
        ASSERT_TRUE(bringToFront(morvane.window));
        EXPECT_EQ(comboItems(morvane.window), save.listed) << save.tables;
        EXPECT_EQ(comboText(morvane.window), save.shown) << save.tables;
        listed = save.listed;
    }
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "ActiveTable"), "Five");
}

// A table file read again that has findings for its author says so once, in a balloon; a sound one
// says nothing.
TEST_F(Settings, ATableFileReadAgainTellsItsWarnings) {
    NotepadsClosed closeThem;
    Morvane morvane;
    StartOptions options;
    options.tableFile = cp1251("[One:Common]\r\nщ sht\r\n");
    ASSERT_TRUE(morvane.start(scratchFolder("table-warnings"), options));
    morvane.command(CMD_EDIT_TABLES);
    ASSERT_TRUE(waitUntil([] { return !notepadsOfTheTableFile().empty(); })) << "no Notepad on MORVANE.INI";
    HWND notepad = notepadsOfTheTableFile().front();
    const struct {
        const char* tables;
        const char* told; // empty: no balloon
    } saves[] = {
        {"[One:Common]\r\nщ sht\r\nщ\r\n", "MORVANE.INI: 1 warning, at line 3"},
        {"[One:Common]\r\nщ sht\r\nщ sht\r\n[One:Lat2Cyr]\r\nщ sht\r\n",
         "MORVANE.INI: 2 warnings, first at line 3"},
        {"[One:Common]\r\nщ sht\r\n", ""},
    };
    int minutes = 10;
    for (const auto& save : saves) {
        ASSERT_TRUE(bringToFront(notepad));
        writeFile(morvane.tableFilePath(), cp1251(save.tables));
        setWriteTimeFromNow(morvane.tableFilePath(), minutes += 10);
        // A balloon takes the activation from the tool window while it shows.
        HWND balloon = nullptr;
        if (*save.told) {
            SetForegroundWindow(morvane.window);
            balloon = waitForBalloon(morvane.window);
        } else {
            ASSERT_TRUE(bringToFront(morvane.window));
            balloon = currentBalloon(morvane.window);
        }
        EXPECT_EQ(balloon ? balloonText(balloon) : "", save.told) << save.tables;
        if (balloon)
            dismissBalloon(balloon);
    }
    EXPECT_EQ(morvane.close(), 0);
}

// A file with findings says so at start, once the window shows; one edited and then read again by a
// conversion says so after the conversion's own notice, which the reload must not swallow.
TEST_F(Settings, TableWarningsAreToldAtStartAndAfterAConversionThatReadTheFileAgain) {
    const std::string warned = cp1251("[One:Common]\r\nщ sht\r\nщ\r\n");
    {
        Morvane morvane;
        StartOptions options;
        options.tableFile = warned;
        ASSERT_TRUE(morvane.start(scratchFolder("warnings-at-start"), options));
        HWND balloon = waitForBalloon(morvane.window);
        EXPECT_EQ(balloon ? balloonText(balloon) : "", "MORVANE.INI: 1 warning, at line 3");
        if (balloon)
            dismissBalloon(balloon);
        EXPECT_EQ(morvane.close(), 0);
    }
    const struct {
        UINT command;
        const char* text;
    } conversions[] = {{CMD_CYR_TO_LAT, "щ"}, {CMD_LAT_TO_CYR, "sht"}};
    int minutes = 10;
    for (const auto& c : conversions) {
        Morvane morvane;
        StartOptions options;
        options.tableFile = cp1251("[One:Common]\r\nщ sht\r\n");
        ASSERT_TRUE(morvane.start(scratchFolder("warnings-after-conversion"), options));
        EXPECT_EQ(currentBalloon(morvane.window), nullptr) << "a sound file says nothing at start";
        writeFile(morvane.tableFilePath(), warned);
        setWriteTimeFromNow(morvane.tableFilePath(), minutes += 10);
        putText(c.text);
        morvane.command(c.command);
        HWND notice = waitForBalloon(morvane.window);
        ASSERT_NE(notice, nullptr) << c.text;
        EXPECT_EQ(balloonText(notice), "The text was converted successfully!") << c.text;
        dismissBalloon(notice);
        HWND told = waitForBalloon(morvane.window);
        EXPECT_EQ(told ? balloonText(told) : "", "MORVANE.INI: 1 warning, at line 3") << c.text;
        if (told)
            dismissBalloon(told);
        EXPECT_EQ(morvane.close(), 0);
    }
}

// The shipped file names Bulgarian; a name is found with A to Z in any case, and one that names no
// table, or none at all, leaves the first table active.
TEST_F(Settings, TheStoredActiveTableIsTheOneShownAtStart) {
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {{"ActiveTable=Russian", "Russian"},
                 {"ActiveTable=bULGARIAN CHAT", "Bulgarian chat"},
                 {"ActiveTable=ukrainian", "Ukrainian"},
                 {"ActiveTable=Greek", "Bulgarian"},
                 {"", "Bulgarian"}};
    const std::string shipped = defaultTableFile();
    const std::string stored = "ActiveTable=Bulgarian";
    ASSERT_NE(shipped.find(stored), std::string::npos);
    for (const auto& c : cases) {
        StartOptions options;
        options.tableFile = shipped;
        options.tableFile.replace(shipped.find(stored), stored.size(), c.line);
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder("active-table"), options)) << c.line;
        EXPECT_EQ(comboText(morvane.window), c.shown) << c.line;
        EXPECT_EQ(morvane.close(), 0);
        EXPECT_EQ(optionValue(morvane.tableFilePath(), "ActiveTable"), c.shown) << c.line;
    }
}

TEST_F(Settings, CloseWritesTheSettingsAndKeepsTheTables) {
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("settings")));
    SendMessageA(GetDlgItem(morvane.window, IDC_TABLE_COMBO), CB_SETCURSEL, 1, 0); // no conversion made
    morvane.command(CMD_ENLARGE);
    SetWindowPos(morvane.window, nullptr, 33, -44, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(controlEnabled(morvane.window, CMD_USE_DICTIONARY)) << "no sibling speller runs";
    EXPECT_FALSE(dictionaryChecked(morvane.window));
    EXPECT_EQ(morvane.close(), 0);

    const std::string path = morvane.tableFilePath();
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"Left", "33"},
                    {"Top", "-44"},
                    {"Large", "false"},
                    {"IsIcon", "false"},
                    {"UseDictionary", "false"},
                    {"ActiveTable", "Russian"}};
    for (const auto& e : expected)
        EXPECT_EQ(optionValue(path, e.key), e.value) << e.key;
    // Windows' profile writer changes only the written lines. Wine's rewrites the file, dropping blank
    // lines and the blanks around "=", so the comparison is of what the tables read.
    EXPECT_EQ(tableLines(readFile(path)), tableLines(defaultTableFile()));
}

// The file without its [Options] section: every other byte, line ends included (CR LF, LF or a lone CR).
std::string outsideOptions(const std::string& bytes) {
    std::string kept;
    bool inOptions = false;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find_first_of("\r\n", at);
        end = end == std::string::npos             ? bytes.size()
              : bytes.compare(end, 2, "\r\n") == 0 ? end + 2
                                                   : end + 1;
        const std::string line = bytes.substr(at, end - at);
        // A byte-order mark is no part of the first line's text.
        const size_t from = at == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
        at = end;
        const size_t first = line.find_first_not_of(" \t", from);
        if (first != std::string::npos && line[first] == '[') {
            std::string lower = line.substr(first, 9);
            for (char& c : lower)
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            inOptions = lower == "[options]";
        }
        if (!inOptions)
            kept += line;
    }
    return kept;
}

// The settings written at close change no byte outside [Options], whatever the file's line ends and
// bytes, and a table file read right finds its active table again.
TEST_F(Settings, CloseChangesNoByteOutsideOptions) {
    const std::string shipped = defaultTableFile();
    auto withEnds = [&](const char* end) {
        std::string text;
        for (size_t at = 0; at < shipped.size(); ++at) {
            if (shipped.compare(at, 2, "\r\n") == 0) {
                text += end;
                ++at;
            } else {
                text += shipped[at];
            }
        }
        return text;
    };
    std::string controls = shipped;
    std::string comment = "; ";
    for (int c = 0; c < 0x20; ++c)
        if (c != '\r' && c != '\n')
            comment += static_cast<char>(c);
    controls.insert(controls.find("\r\n", controls.find(":Common]")) + 2, comment + "\r\n");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + shipped},
        {"LF", withEnds("\n")},
        {"CR", withEnds("\r")},
        {"control bytes in a comment", controls},
    };
    for (const auto& c : cases) {
        StartOptions options;
        options.tableFile = c.bytes;
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder("close-bytes"), options)) << c.what;
        EXPECT_EQ(comboText(morvane.window), "Bulgarian") << c.what;
        SetWindowPos(morvane.window, nullptr, 21, 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(morvane.close(), 0) << c.what;
        const std::string after = readFile(morvane.tableFilePath());
        EXPECT_TRUE(outsideOptions(after) == outsideOptions(c.bytes)) << c.what;
        EXPECT_NE(after.find("ActiveTable=Bulgarian"), std::string::npos) << c.what;
        EXPECT_NE(after.find("Left=21"), std::string::npos) << c.what;
    }
}

TEST_F(Settings, TableFileProblemsAreReportedWhenAConversionIsAsked) {
    Morvane morvane;
    StartOptions options;
    options.writeTableFile = false;
    ASSERT_TRUE(morvane.start(scratchFolder("no-table-file"), options));
    EXPECT_EQ(SendMessageA(GetDlgItem(morvane.window, IDC_TABLE_COMBO), CB_GETCOUNT, 0, 0), 0);

    morvane.postCommand(CMD_CYR_TO_LAT);
    HWND box = waitForMessageBox(morvane.window);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(messageBoxText(box), "The file MORVANE.INI with conversion tables is not found!");
    pressOk(box);

    // Closing creates the file with the settings alone; it names no table.
    EXPECT_EQ(morvane.close(), 0);
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "ActiveTable"), "(missing)");
    EXPECT_EQ(optionValue(morvane.tableFilePath(), "Large"), "true");
    Morvane again;
    ASSERT_TRUE(again.start(morvane.folder, keepTableFile()));
    putText("text");
    again.postCommand(CMD_LAT_TO_CYR);
    box = waitForMessageBox(again.window);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(messageBoxText(box), "There are no conversion tables defined!");
    pressOk(box);
    EXPECT_EQ(clipboardText(), "text");
    EXPECT_EQ(currentBalloon(again.window), nullptr) << "the command stops at the error";

    // The clipboard viewer is not part of this system.
    again.postCommand(CMD_VIEW_CLIPBOARD);
    box = waitForMessageBox(again.window);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(messageBoxText(box), "Microsoft Clipboard Viewer is not installed!");
    pressOk(box);
    EXPECT_EQ(again.close(), 0);
}

// The folder's name has a blank in it: the path must reach Notepad whole. The Notepad that INI started is
// raised again whatever its title says (another language names it otherwise), and once it is closed
// the next press starts a new one.
TEST_F(Settings, EditOpensTheTableFileInNotepadAndRaisesItsOwnAgain) {
    NotepadsClosed closeThem;
    Morvane morvane;
    ASSERT_TRUE(morvane.start(scratchFolder("edit the tables")));
    morvane.command(CMD_EDIT_TABLES);
    ASSERT_TRUE(waitUntil([] { return notepadsOfTheTableFile().size() == 1; }))
        << "no Notepad on MORVANE.INI";
    HWND notepad = notepadsOfTheTableFile().front();

    for (const char* title : {"MORVANE.INI - Notepad", "MORVANE.INI - \xc1\xe5\xeb\xe5\xe6\xed\xe8\xea"}) {
        SetWindowTextA(notepad, title);
        ShowWindow(notepad, SW_MINIMIZE);
        ASSERT_TRUE(waitUntil([&] { return IsIconic(notepad) != FALSE; }, 5000));
        morvane.command(CMD_EDIT_TABLES);
        EXPECT_TRUE(waitUntil([&] { return !IsIconic(notepad); }, 5000)) << "not raised, titled " << title;
        EXPECT_FALSE(waitUntil([] { return notepadsOfTheTableFile().size() > 1; }, 1500))
            << "a second Notepad, the first titled " << title;
    }

    PostMessageA(notepad, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(notepad); }));
    morvane.command(CMD_EDIT_TABLES);
    EXPECT_TRUE(waitUntil([] { return notepadsOfTheTableFile().size() == 1; })) << "no new Notepad";
    EXPECT_EQ(morvane.close(), 0);
}

// A folder deep enough that the program and its table file fit the path limit but Notepad's command line
// with that path does not: the error names the cause, and no Notepad starts.
TEST_F(Settings, ATableFilePathTooLongForNotepadIsReportedAsSuch) {
    NotepadsClosed closeThem;
    constexpr size_t kFolderLength = 240; // the table file's path 252, the command line 266
    std::string folder = scratchFolder("long path");
    ASSERT_LT(folder.size() + 10, kFolderLength) << folder;
    while (kFolderLength - folder.size() > 60 + 3)
        folder += "\\" + std::string(60, 'd');
    folder += "\\" + std::string(kFolderLength - folder.size() - 1, 'e');
    ASSERT_TRUE(std::filesystem::create_directories(folder)) << folder;
    Morvane morvane;
    ASSERT_TRUE(morvane.start(folder));

    morvane.postCommand(CMD_EDIT_TABLES);
    HWND box = waitForMessageBox(morvane.window);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(messageBoxText(box), "The path of MORVANE.INI is too long to open it in Notepad!");
    pressOk(box);
    EXPECT_FALSE(waitUntil([] { return !notepadsOfTheTableFile().empty(); }, 1500)) << "a Notepad started";
    EXPECT_EQ(morvane.close(), 0);
}

} // namespace
