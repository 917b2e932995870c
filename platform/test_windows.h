// platform/test_windows.h: lets tests make a top-level window with a given title appear and go away.
//
// On Windows the window is real (never shown), so the real search by title finds it; on the host it is
// an entry in the list that the host's search looks in. Only the test programs have it (platform_test_hooks).
#pragma once

using TestWindow = void*;

// A top-level window titled `title`, there until destroyTestWindow. Null when it cannot be made
// (on Windows without a desktop to make it on, for example).
TestWindow createTestWindow(const char* title);

// Takes the window away again; null is ignored.
void destroyTestWindow(TestWindow window);
