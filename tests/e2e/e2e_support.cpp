// tests/e2e/e2e_support.cpp: starting morvane.exe, finding its windows, and the clipboard from outside.
#include "e2e_support.h"

#include "e2e_paths.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char kTitle[] = "Morvane " MORVANE_VERSION;

// The clipboard needs an owner window of ours to take data. It lives on a thread of its own that answers
// its messages at once, as a program's idle window does: the scenarios' thread mostly waits.
DWORD WINAPI RunClipboardOwner(LPVOID created) {
    *static_cast<HWND*>(created) = CreateWindowExA(0, "STATIC", "e2e clipboard owner", WS_POPUP, 0, 0, 1, 1,
                                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}

HWND clipboardOwner() {
    static HWND owner = [] {
        static volatile HWND created = nullptr;
        CloseHandle(CreateThread(nullptr, 0, RunClipboardOwner, const_cast<HWND*>(&created), 0, nullptr));
        waitUntil([] { return created != nullptr; }, 5000);
        return static_cast<HWND>(created);
    }();
    return owner;
}

struct OpenedClipboard {
    OpenedClipboard() {
        opened = waitUntil([] { return OpenClipboard(clipboardOwner()) != FALSE; }, 5000);
    }
    ~OpenedClipboard() {
        if (opened)
            CloseClipboard();
    }
    bool opened;
};

// The Unix path of a path on Wine's drive Z:, which is the Unix root.
std::string unixPath(std::string path) {
    if (path.rfind("Z:", 0) == 0 || path.rfind("z:", 0) == 0)
        path.erase(0, 2);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

std::string className(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct OwnedSearch {
    HWND owner;
    const std::function<bool(HWND)>* wanted;
    HWND found;
};

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<OwnedSearch*>(data);
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
        (*search->wanted)(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findOwnedWindow(HWND owner, const std::function<bool(HWND)>& wanted) {
    OwnedSearch search = {owner, &wanted, nullptr};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (static_cast<int>(GetTickCount() - start) > milliseconds)
            return false;
        Sleep(20);
    }
    return true;
}

std::wstring wide(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &text[0],
                                      static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

std::string utf8Of(const std::wstring& text) {
    std::string bytes(text.size() * 4, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0],
                                      static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n));
    return bytes;
}

// --- Files -------------------------------------------------------------------------------------------

std::string scratchFolder(const std::string& name) {
    const std::string folder = std::string(E2E_SCRATCH_DIR) + "\\" + name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string builtLexicon() { return readFile(MORVANE_LEXICON_FILE); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string defaultTableFile() { return readFile(MORVANE_DEFAULT_INI); }

// Into the shipped file's own [Options] section: a second one would be a finding the program tells.
std::string settings(const std::string& options) {
    std::string file = defaultTableFile();
    const std::string header = "[Options]\r\n";
    const size_t at = file.find(header);
    return at == std::string::npos ? header + options + file : file.insert(at + header.size(), options);
}

StartOptions withSettings(const std::string& options) {
    StartOptions start;
    start.tableFile = settings(options);
    return start;
}

std::vector<std::string> tableLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    bool inOptions = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (!line.empty() && line[0] == '[') {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
            inOptions = lower == "[options]";
        }
        if (line.empty() || inOptions)
            continue;
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            line = trimmed(line.substr(0, equals)) + "=" + trimmed(line.substr(equals + 1));
        lines.push_back(line);
    }
    return lines;
}

std::string optionValue(const std::string& path, const char* key) {
    char value[128] = "";
    GetPrivateProfileStringA("Options", key, "(missing)", value, sizeof value, path.c_str());
    return value;
}

void setWriteTimeFromNow(const std::string& path, int minutes) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(minutes) * 60 * 10000000); // 100 ns steps
    const FILETIME then = {time.LowPart, time.HighPart};
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &then);
    CloseHandle(file);
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line))
        lines.push_back(trimmed(line));
    return lines;
}

// --- The program ---------------------------------------------------------------------------------------

std::vector<HWND> toolWindows() {
    std::vector<HWND> found;
    for (HWND w = FindWindowExA(nullptr, nullptr, nullptr, kTitle); w;
         w = FindWindowExA(nullptr, w, nullptr, kTitle))
        if (GetDlgItem(w, CMD_CYR_TO_LAT))
            found.push_back(w);
    return found;
}

Morvane::~Morvane() {
    if (!process_)
        return;
    if (running()) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 10000);
    }
    CloseHandle(process_);
}

::testing::AssertionResult Morvane::start(const std::string& dir, const StartOptions& options) {
    folder = dir;
    const std::string program = folder + "\\morvane.exe";
    if (!CopyFileA(MORVANE_EXE, program.c_str(), FALSE))
        return ::testing::AssertionFailure() << "cannot copy " << MORVANE_EXE << " to " << folder;
    if (options.writeTableFile)
        writeFile(tableFilePath(), options.tableFile.empty() ? defaultTableFile() : options.tableFile);
    if (!options.lexicon.empty())
        writeFile(folder + "\\MORVANE.LEX", options.lexicon);
    if (!options.spellerLog.empty())
        SetEnvironmentVariableA("VOKAB_STANDIN_LOG", options.spellerLog.c_str());

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    std::string commandLine;
    if (options.westernCodePage) {
        // Wine takes the code page from the Unix locale of the process tree's root, so the program has
        // to start from a Unix process of its own: Wine spawns a Unix program given by its path.
        commandLine = "Z:\\bin\\sh -c \"cd '" + unixPath(folder) + "' && LC_ALL=en_US.UTF-8 exec '" +
                      unixPath(WINE_RUN) + "' morvane.exe </dev/null >/dev/null 2>&1\"";
    } else {
        commandLine = "\"" + program + "\"";
    }
    const BOOL created = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.c_str(), &startup, &started);
    SetEnvironmentVariableA("VOKAB_STANDIN_LOG", nullptr);
    if (!created)
        return ::testing::AssertionFailure()
               << "cannot start " << commandLine << ": error " << GetLastError();
    // A Unix program has no process handle of its own here; its Wine program is found by its window.
    if (started.hProcess && !options.westernCodePage) {
        process_ = started.hProcess;
        processId_ = started.dwProcessId;
    } else if (started.hProcess) {
        CloseHandle(started.hProcess);
    }
    if (started.hThread)
        CloseHandle(started.hThread);

    const bool shown = waitUntil(
        [&] {
            for (HWND w : toolWindows()) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (processId_ == 0 || owner == processId_) {
                    window = w;
                    processId_ = owner;
                    return true;
                }
            }
            return false;
        },
        30000);
    if (!shown)
        return ::testing::AssertionFailure() << "no tool window from " << program;
    if (!process_)
        process_ =
            OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId_);
    // Its message loop runs once it answers.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 15000, &answer);
    return ::testing::AssertionSuccess();
}

int Morvane::startSecond() {
    std::string commandLine = "\"" + folder + "\\morvane.exe\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION second = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &second))
        return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(second.hProcess, 15000) == WAIT_OBJECT_0)
        GetExitCodeProcess(second.hProcess, &code);
    else
        TerminateProcess(second.hProcess, 1);
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
    return static_cast<int>(code);
}

void Morvane::command(UINT id) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_COMMAND, id, 0, SMTO_NORMAL, 20000, &answer);
}

void Morvane::postCommand(UINT id) { PostMessageA(window, WM_COMMAND, id, 0); }

int Morvane::close() {
    postCommand(CMD_CLOSE);
    DWORD code = static_cast<DWORD>(-1);
    if (process_ && WaitForSingleObject(process_, 15000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

bool Morvane::running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

RECT windowRect(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

RECT controlRect(HWND window, int id) { return windowRect(GetDlgItem(window, id)); }

bool controlEnabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }

bool dictionaryChecked(HWND window) {
    return SendMessageA(GetDlgItem(window, CMD_USE_DICTIONARY), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string windowText(HWND window) {
    char text[600] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string comboText(HWND window) {
    char text[128] = "";
    SendMessageA(GetDlgItem(window, IDC_TABLE_COMBO), WM_GETTEXT, sizeof text,
                 reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<HWND> windowsTitled(const std::string& prefix) {
    std::vector<HWND> found;
    const std::function<bool(HWND)> titled = [&](HWND w) {
        if (windowText(w).rfind(prefix, 0) == 0)
            found.push_back(w);
        return false; // go on
    };
    findOwnedWindow(nullptr, titled);
    return found;
}

// --- What the program shows ---------------------------------------------------------------------------

HWND currentBalloon(HWND tool) {
    return findOwnedWindow(tool, [](HWND w) { return GetDlgItem(w, IDC_BALLOON_FACE) != nullptr; });
}

HWND waitForBalloon(HWND tool) {
    HWND balloon = nullptr;
    waitUntil([&] { return (balloon = currentBalloon(tool)) != nullptr; });
    return balloon;
}

std::string balloonText(HWND balloon) { return windowText(GetDlgItem(balloon, IDC_BALLOON_FACE)); }

void dismissBalloon(HWND balloon) {
    PostMessageA(balloon, WM_KEYDOWN, VK_ESCAPE, 0);
    waitUntil([&] { return !IsWindow(balloon); }, 5000);
}

HWND currentMessageBox(HWND tool) {
    return findOwnedWindow(tool, [](HWND w) {
        return className(w) == "#32770" && windowText(w) == kTitle && !GetDlgItem(w, IDC_BALLOON_FACE);
    });
}

HWND waitForMessageBox(HWND tool) {
    HWND box = nullptr;
    waitUntil([&] { return (box = currentMessageBox(tool)) != nullptr; });
    return box;
}

std::string messageBoxText(HWND box) {
    std::string longest;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (className(child) == "Static" && windowText(child).size() > longest.size())
            longest = windowText(child);
    return longest;
}

void pressOk(HWND box) {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    waitUntil([&] { return !IsWindow(box); }, 5000);
}

// --- The clipboard --------------------------------------------------------------------------------------

void putBlock(UINT format, const std::string& bytes) {
    OpenedClipboard clipboard;
    ASSERT_TRUE(clipboard.opened);
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(format, block), nullptr);
}

void putText(const std::string& cp1251Bytes) { putBlock(CF_TEXT, cp1251Bytes + '\0'); }

void putUnicode(const std::wstring& text) {
    putBlock(CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2));
}

void emptyClipboard() {
    OpenedClipboard clipboard;
    EmptyClipboard();
}

std::vector<UINT> clipboardFormats() {
    OpenedClipboard clipboard;
    std::vector<UINT> formats;
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f))
        formats.push_back(f);
    return formats;
}

std::string clipboardBlock(UINT format) {
    OpenedClipboard clipboard;
    HANDLE data = clipboard.opened ? GetClipboardData(format) : nullptr;
    const void* bytes = data ? GlobalLock(data) : nullptr;
    if (!bytes)
        return "(none)";
    std::string block(static_cast<const char*>(bytes), GlobalSize(data));
    GlobalUnlock(data);
    return block;
}

std::string clipboardText() {
    const std::string block = clipboardBlock(CF_TEXT);
    return block.substr(0, block.find('\0'));
}

std::wstring clipboardUnicode() {
    const std::string block = clipboardBlock(CF_UNICODETEXT);
    std::wstring text(reinterpret_cast<const wchar_t*>(block.data()), block.size() / 2);
    return text.substr(0, text.find(L'\0'));
}

// --- The stand-in speller -------------------------------------------------------------------------------

::testing::AssertionResult StandInSibling::start() {
    std::string commandLine = std::string("\"") + GRAMORA_EXE + "\" --write-settings --hidden";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_))
        return ::testing::AssertionFailure() << "cannot start " << commandLine;
    if (!waitUntil([] { return FindWindowA(nullptr, "Gramora") != nullptr; }))
        return ::testing::AssertionFailure() << "the stand-in shows no window";
    return ::testing::AssertionSuccess();
}

void StandInSibling::stop() {
    if (!process_.hProcess)
        return;
    if (HWND window = FindWindowA(nullptr, "Gramora"))
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 10000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
}

// On a virtual display no window manager runs, and Wine then waits two seconds for every managed
// window that goes away (a balloon, the tool window at close). So morvane.exe's windows are left
// unmanaged; the setting is for morvane.exe in this Wine prefix only.
static void leaveWindowsUnmanaged() {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\morvane.exe\\X11 Driver", 0, nullptr,
                        0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
}

void E2E::SetUp() {
    leaveWindowsUnmanaged();
    ASSERT_TRUE(waitUntil([] { return toolWindows().empty(); }, 10000))
        << "another Morvane runs in this Wine prefix; the scenarios need it to themselves";
}
