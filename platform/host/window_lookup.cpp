// platform/host/window_lookup.cpp: the host knows no other program's windows.
#include "platform/window_lookup.h"

bool topLevelWindowExists(const char*) { return false; }
