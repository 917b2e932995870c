// platform/host/test_windows.cpp: the windows tests make on the host are titles in a list, which the
// search by title looks in first, in the test programs only.
//
// The test programs are linked with ld's --wrap for the search (platform/CMakeLists.txt), so a call to
// it from another file reaches the wrapper here; the plain search, which finds nothing, comes after.
#include "platform/test_windows.h"

#include "platform/window_lookup.h"

#include <list>
#include <string>

bool realTopLevelWindowExists(const char* title) __asm__("__real__Z20topLevelWindowExistsPKc");
bool searchTestWindowsFirst(const char* title) __asm__("__wrap__Z20topLevelWindowExistsPKc");

namespace {
// A list, so the address of each title (the window's handle) stays put while others come and go.
std::list<std::string> windowTitles;
} // namespace

TestWindow createTestWindow(const char* title) {
    windowTitles.emplace_back(title);
    return &windowTitles.back();
}

void destroyTestWindow(TestWindow window) {
    windowTitles.remove_if([window](const std::string& title) { return &title == window; });
}

bool searchTestWindowsFirst(const char* title) {
    for (const std::string& existing : windowTitles)
        if (existing == title)
            return true;
    return realTopLevelWindowExists(title);
}
