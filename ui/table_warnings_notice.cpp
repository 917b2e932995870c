// ui/table_warnings_notice.cpp: counts the table check's findings; the command-line converter lists them.
#include "ui/table_warnings_notice.h"

#include "resources/resource_ids.h"
#include "tables/table_registry.h"
#include "tables/table_warnings.h"
#include "ui/app_state.h"
#include "ui/messages.h"

#include <cstdio>

namespace {

struct Count : TableWarningReport {
    void warning(int32_t line, const char*) override {
        if (count++ == 0 || line < firstLine)
            firstLine = line;
    }
    int32_t count = 0;
    int32_t firstLine = 0;
};

bool reloadNoted = false;

} // namespace

void NoteTablesReloaded() { reloadNoted = true; }

void TellNotedTableWarnings() {
    if (reloadNoted) {
        reloadNoted = false;
        TellTableWarnings();
    }
}

void TellTableWarnings() {
    Count found;
    if (!FindTableFileWarnings(AppState.tableFilePath, tableRegistry, nullptr, found) || found.count == 0)
        return;
    char format[128];
    LoadStringA(AppState.instance, found.count == 1 ? IDS_TABLE_WARNING : IDS_TABLE_WARNINGS, format,
                sizeof format);
    char text[160];
    if (found.count == 1)
        std::snprintf(text, sizeof text, format, static_cast<int>(found.firstLine));
    else
        std::snprintf(text, sizeof text, format, static_cast<int>(found.count),
                      static_cast<int>(found.firstLine));
    ReportText(text, REPORT_WARNING);
}
