// cli/list_command.cpp: the names as the registry holds them, in the file's order.
#include "cli/list_command.h"

#include "cli/shown_text.h"
#include "tables/table_registry.h"

#include <cstdio>
#include <cstring>

void listTables(const TableRegistry& registry) {
    for (int32_t i = 0; i < registry.count; ++i)
        std::printf("%s\n", shownText(registry.names[i], std::strlen(registry.names[i]), false).c_str());
}
