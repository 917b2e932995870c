// ui/window_title.h: the tool window's text, which every part of the program may need.
#pragma once

// Never shown (the window has no caption), it tells a second start that this one runs. Message boxes
// carry it as their title.
constexpr char kToolWindowTitle[] = "Morvane " MORVANE_VERSION; // CMakeLists.txt defines the version
