// cli/usage_text.h: the command line's usage, shown with a usage error, and the help.
#pragma once

extern const char kUsage[];
extern const char kHelp[];
