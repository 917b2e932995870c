// platform/path_limit.h: how many bytes the program's fixed path buffers hold.
#pragma once

#include <cstdint>

// The Windows limit, the terminating NUL included; the host build keeps it too, so that both builds
// take the same paths. A path that does not fit is refused, never cut short: a cut path names another file.
constexpr uint32_t kPathLimit = 260;
