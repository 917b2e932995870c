// cli/check_command.cpp: the table check's findings, one line each, so that editors can jump to them.
#include "cli/check_command.h"

#include "cli/cli_error.h"
#include "cli/shown_text.h"
#include "tables/table_registry.h"
#include "tables/table_warnings.h"

#include <cstring>

namespace {

class LineWriter : public TableWarningReport {
public:
    LineWriter(const char* shown, FILE* out) : shown_(shown), out_(out) {}

    void warning(int32_t line, const char* text) override {
        ++count;
        std::fprintf(out_, "%s:%d: warning: %s\n", shown_, static_cast<int>(line),
                     shownText(text, std::strlen(text), false).c_str());
    }

    int64_t count = 0;

private:
    const char* shown_;
    FILE* out_;
};

} // namespace

int64_t writeTableFindings(const char* path, const char* shown, TableRegistry& registry,
                           const char* onlyTable, FILE* out) {
    LineWriter writer(shown, out);
    return FindTableFileWarnings(path, registry, onlyTable, writer) ? writer.count : -1;
}

int checkTableFile(const char* path, const char* shown, const char* onlyTable) {
    const int64_t found = writeTableFindings(path, shown, tableRegistry, onlyTable, stdout);
    if (found < 0)
        return report(Failure{CliError::CannotReadTableFile, path, std::string()});
    if (std::fflush(stdout) != 0)
        return report(writeFailure());
    if (found > 0)
        std::fprintf(stderr, "morvane-convert: %lld warning%s\n", static_cast<long long>(found),
                     found == 1 ? "" : "s");
    return found > 0 ? 1 : 0;
}
