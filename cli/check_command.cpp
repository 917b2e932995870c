// cli/check_command.cpp: the table check's findings, one line each, so that editors can jump to them.
#include "cli/check_command.h"

#include "cli/cli_error.h"
#include "cli/input_file.h"
#include "cli/output.h"
#include "cli/shown_text.h"
#include "tables/table_registry.h"
#include "tables/table_warnings.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class LineWriter : public TableWarningReport {
public:
    explicit LineWriter(const char* shown) : shown_(shown) {}

    void warning(int32_t line, const char* text) override {
        ++count;
        writeOutput(std::string(shown_) + ":" + std::to_string(line) +
                    ": warning: " + shownEscaped(text, std::strlen(text)) + "\n");
    }
    void warningInUtf8(int32_t line, const char* text) override {
        ++count;
        writeOutput(std::string(shown_) + ":" + std::to_string(line) +
                    ": warning: " + shownUtf8Escaped(text, std::strlen(text)) + "\n");
    }

    int64_t count = 0;

private:
    const char* shown_;
};

} // namespace

int64_t writeTableFindings(const char* path, const char* shown, TableRegistry& registry,
                           const char* onlyTable) {
    LineWriter writer(shown);
    return FindTableFileWarnings(path, registry, onlyTable, writer) ? writer.count : -1;
}

int checkTableFile(const char* path, const char* shown, const char* onlyTable) {
    const int64_t found = writeTableFindings(path, shown, tableRegistry, onlyTable);
    // The check fails for want of the file or of memory; the file was read a moment ago, so when it
    // opens still, memory ran out.
    if (found < 0 && !whyUnreadable(path).empty())
        return report(Failure{CliError::CannotReadTableFile, path, whyUnreadable(path)});
    if (found < 0)
        return report(Failure{CliError::NoMemoryFor, std::string("the check of the table file ") + path, ""});
    if (!flushOutput())
        return report(writeFailure());
    if (found > 0)
        std::fprintf(stderr, "morvane-convert: %lld warning%s\n", static_cast<long long>(found),
                     found == 1 ? "" : "s");
    return found > 0 ? 1 : 0;
}
