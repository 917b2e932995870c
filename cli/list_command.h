// cli/list_command.h: --list-tables, the names of the table file's tables.
#pragma once

struct TableRegistry;

// Writes each table's name on a line of its own, in UTF-8.
void listTables(const TableRegistry& registry);
