// bench/tool_window_bench.cpp: the tool window's L2C with the dictionary on, timed from outside, and how
// long the window keeps a caller waiting meanwhile; and its C2L, to compare. Windows build only, run
// under Wine.
//
// usage: tool_window_bench MORVANE.EXE FOLDER TEXTFILE [CYRILLICFILE]
// FOLDER holds the MORVANE.INI and MORVANE.LEX to use; morvane.exe is copied beside them and started
// there. TEXTFILE is the Latin text (code page 1251 or ASCII), put on the clipboard as CF_TEXT. Prints
// the milliseconds from the command to the converted text on the clipboard, and the longest wait of a
// message sent to the window every 20 ms meanwhile. With CYRILLICFILE (code page 1251), C2L on it too,
// and how many times its time L2C takes (the best run of each).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kCyrillicToLatin = 40001;
constexpr UINT kLatinToCyrillic = 40002;
constexpr UINT kUseDictionary = 40010;
constexpr double kAskEvery = 20; // milliseconds between the messages sent to the window

std::string readAll(const char* path) {
    std::string bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

bool putText(const std::string& text) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    return true;
}

double now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The best of three runs of the command on the text, in milliseconds (to within about one); a negative time
// when the clipboard cannot be had.
double timeCommand(HWND tool, UINT command, const std::string& text, const char* what) {
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        if (!putText(text))
            return -1;
        const DWORD before = GetClipboardSequenceNumber();
        const double start = now();
        PostMessageA(tool, WM_COMMAND, command, 0);
        double longestWait = 0;
        double askedAt = -kAskEvery;
        // The clipboard looked at every millisecond, the window asked every 20: looked at only as often as
        // the window is asked, a conversion of a few milliseconds took 20 and any ratio of two came near 1.
        while (GetClipboardSequenceNumber() == before && now() - start < 60000) {
            if (now() - askedAt >= kAskEvery) {
                askedAt = now();
                DWORD_PTR answer = 0;
                SendMessageTimeoutA(tool, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
                if (now() - askedAt > longestWait)
                    longestWait = now() - askedAt;
                continue; // the answer may have come with the conversion's end
            }
            Sleep(1);
        }
        const double took = now() - start;
        std::printf("%s on %zu bytes: %.0f ms, the window answered within %.0f ms\n", what, text.size(), took,
                    longestWait);
        if (best < 0 || took < best)
            best = took;
        // The balloon that follows goes by itself; let it.
        Sleep(300);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: tool_window_bench MORVANE.EXE FOLDER TEXTFILE [CYRILLICFILE]\n");
        return 2;
    }
    const std::string program = std::string(argv[2]) + "\\morvane.exe";
    if (!CopyFileA(argv[1], program.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    const std::string text = readAll(argv[3]);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + program + "\"";
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, argv[2], &startup,
                        &process))
        return 1;
    WaitForInputIdle(process.hProcess, 10000);
    HWND tool = nullptr;
    for (int i = 0; i < 200 && !tool; ++i, Sleep(50))
        tool = FindWindowA(nullptr, "Morvane " MORVANE_VERSION);
    if (!tool) {
        std::fprintf(stderr, "no tool window\n");
        return 1;
    }
    Sleep(500);
    if (SendDlgItemMessageA(tool, kUseDictionary, BM_GETCHECK, 0, 0) != BST_CHECKED)
        PostMessageA(tool, WM_COMMAND, kUseDictionary, 0);
    Sleep(200);
    const double latin = timeCommand(tool, kLatinToCyrillic, text, "L2C with the dictionary");
    if (latin < 0)
        return 1;
    if (argc == 5) {
        const double cyrillic = timeCommand(tool, kCyrillicToLatin, readAll(argv[4]), "C2L");
        if (cyrillic < 0)
            return 1;
        std::printf("L2C with the dictionary takes %.1f times C2L's time\n", latin / cyrillic);
    }
    PostMessageA(tool, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    return 0;
}
