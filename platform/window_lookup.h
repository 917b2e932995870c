// platform/window_lookup.h: whether another program's top-level window is there, found by its title.
//
// On the host no other program's windows are known: the search finds nothing, and in a test program
// the windows that the test has made with platform/test_windows.h.
#pragma once

// True when a top-level window whose title is exactly `title` exists, whatever its class.
bool topLevelWindowExists(const char* title);
