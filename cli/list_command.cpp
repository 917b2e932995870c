// cli/list_command.cpp: the names as the registry holds them, in the file's order.
#include "cli/list_command.h"

#include "cli/output.h"
#include "cli/shown_text.h"
#include "tables/table_registry.h"

#include <cstring>

void listTables(const TableRegistry& registry) {
    for (int32_t i = 0; i < registry.count; ++i)
        writeOutput(shownEscaped(registry.names[i], std::strlen(registry.names[i])) + "\n");
}
