// tests/e2e/e2e_support.h: drives the real morvane.exe from outside, as a user's other programs meet it:
// through its window, the clipboard and its table file.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Polls until the condition holds; false after `milliseconds`.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 15000);

// UTF-16 from UTF-8, for Unicode clipboard texts written in this source's own encoding.
std::wstring wide(const std::string& utf8);
std::string utf8Of(const std::wstring& text); // for failure messages

// --- Files -----------------------------------------------------------------------------------------

// A new empty folder of that name for one scenario, under the build tree.
std::string scratchFolder(const std::string& name);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The shipped table file, as bytes.
std::string defaultTableFile();
// The shipped tables after a settings section holding these lines (each ended by CR LF).
std::string settings(const std::string& options);
// The lines of a table file outside its [Options] section as a profile writer keeps them: without
// blank lines, blanks at either end, or blanks around the first "=".
std::vector<std::string> tableLines(const std::string& bytes);
// The value of a key of [Options], "(missing)" when there is none.
std::string optionValue(const std::string& path, const char* key);
// Gives the file a last-write time that many minutes from now (earlier when negative), as a save
// made then would.
void setWriteTimeFromNow(const std::string& path, int minutes);

// --- The program -------------------------------------------------------------------------------------

struct StartOptions {
    std::string tableFile;        // written as MORVANE.INI beside the program; none when empty
    bool writeTableFile = true;   // false: no MORVANE.INI at all
    bool westernCodePage = false; // under Wine's ANSI code page 1252 instead of 1251
    std::string spellerLog;       // VOKAB_STANDIN_LOG for the program's process
    std::string lexicon;          // written as MORVANE.LEX beside the program; none when empty
};
// The bytes of the MORVANE.LEX that the build made.
std::string builtLexicon();
// A start with settings(options) as the table file.
StartOptions withSettings(const std::string& options);
// A start with the table file that the folder already holds.
inline StartOptions keepTableFile() {
    StartOptions options;
    options.writeTableFile = false;
    return options;
}

// One morvane.exe, copied into its own folder with its table file and started there.
class Morvane {
public:
    Morvane() = default;
    ~Morvane(); // ends the process if it still runs
    Morvane(const Morvane&) = delete;
    Morvane& operator=(const Morvane&) = delete;

    // Starts it and waits for its tool window; false (with a message) when none shows up.
    ::testing::AssertionResult start(const std::string& folder, const StartOptions& options = {});
    // Starts one more morvane.exe in the same folder and waits for it to end; its exit code, or -1.
    int startSecond();

    // The command as the buttons send it; returns when the program has handled it.
    void command(UINT id);
    // The same, without waiting: for commands that open a modal box.
    void postCommand(UINT id);
    // Closes it with the X button and waits for the process to end; its exit code, or -1.
    int close();
    bool running() const;

    HWND window = nullptr;
    std::string folder;
    std::string tableFilePath() const { return folder + "\\MORVANE.INI"; }

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// The tool windows of running programs ("Morvane VERSION" with the conversion buttons).
std::vector<HWND> toolWindows();
RECT windowRect(HWND window);
RECT controlRect(HWND window, int id);
bool controlEnabled(HWND window, int id);
bool dictionaryChecked(HWND window);
std::string windowText(HWND window); // the caption as stored, which for most controls is their text
std::string comboText(HWND window);  // the table combo box's text
// Visible top-level windows whose title begins with `prefix`.
std::vector<HWND> windowsTitled(const std::string& prefix);

// --- What the program shows --------------------------------------------------------------------------

// The balloon of the tool window and its text; null / empty when none shows up in time.
HWND waitForBalloon(HWND tool);
HWND currentBalloon(HWND tool); // without waiting
std::string balloonText(HWND balloon);
void dismissBalloon(HWND balloon);
// The error box owned by the tool window, its text, and OK.
HWND waitForMessageBox(HWND tool);
HWND currentMessageBox(HWND tool); // without waiting
std::string messageBoxText(HWND box);
void pressOk(HWND box);

// --- The clipboard ----------------------------------------------------------------------------------

void putText(const std::string& cp1251Bytes);         // placed as CF_TEXT, with its NUL
void putUnicode(const std::wstring& text);            // placed as CF_UNICODETEXT, with its NUL
void putBlock(UINT format, const std::string& bytes); // exactly these bytes
void emptyClipboard();
std::vector<UINT> clipboardFormats();    // in the order the clipboard lists them
std::string clipboardText();             // CF_TEXT up to its NUL; "(none)" when not there
std::string clipboardBlock(UINT format); // the whole block; "(none)" when not there
std::wstring clipboardUnicode();         // CF_UNICODETEXT up to its NUL

// --- The stand-in speller ----------------------------------------------------------------------------

// gramora.exe --write-settings --hidden, running until the object goes.
class StandInSibling {
public:
    ::testing::AssertionResult start();
    void stop();
    ~StandInSibling() { stop(); }

private:
    PROCESS_INFORMATION process_ = {};
};
std::vector<std::string> readLines(const std::string& path);

// Every scenario starts with no tool window of any program about, and ends any that it left.
class E2E : public ::testing::Test {
protected:
    void SetUp() override;
};
