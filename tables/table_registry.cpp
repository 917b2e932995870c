// tables/table_registry.cpp: the table names and the loaded tables, owned together.
#include "tables/table_registry.h"

#include "engine/char_classes.h"
#include "platform/heap.h"
#include "platform/heap_array.h"
#include "tables/table_lines.h"
#include "tables/table_loader.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
constexpr int32_t kNameStep = 10;
} // namespace

// Its destructor is the exit handler: every table and name is freed when the process ends.
TableRegistry tableRegistry;

TableRegistry::~TableRegistry() {
    clear();
    heapFree(names);
}

void TableRegistry::clear() {
    for (int32_t i = 0; i < count; ++i)
        heapFree(names[i]);
    if (tables) {
        for (int32_t i = 0; i < count; ++i)
            tables[i].~ConversionTable();
        heapFree(tables);
        tables = nullptr;
    }
    count = 0;
    activeIndex = 0;
    nameIndex.clear();
}

int32_t TableRegistry::findByName(const char* text) const {
    // The index folds as equalsAsciiIgnoreCase does.
    return static_cast<int32_t>(nameIndex.find(text, std::strlen(text)));
}

bool TableRegistry::addName(const char* name) {
    if (findByName(name) != -1)
        return true;
    if (!growArray(names, capacity, static_cast<size_t>(count) + 1, kNameStep, Growth::BySteps))
        return false;
    char* copy = heapCopyText(name);
    if (!copy || !nameIndex.add(copy, std::strlen(copy), count)) {
        heapFree(copy);
        return false;
    }
    names[count++] = copy;
    return true;
}

void TableRegistry::loadTables(const char* path) {
    FILE* stream = OpenTableFile(path);
    void* memory = stream ? heapAlloc(sizeof(ConversionTable) * static_cast<size_t>(count)) : nullptr;
    if (!memory) {
        // No names without tables; a shortage is told as the rule lists tell theirs.
        if (stream) {
            std::fclose(stream);
            reportOutOfMemory();
        }
        clear();
        return;
    }
    tables = static_cast<ConversionTable*>(memory);
    for (int32_t i = 0; i < count; ++i)
        new (&tables[i]) ConversionTable();
    // The file's sections are found once for all the tables. Without memory for that, each table's
    // are looked for from the first line, and its options read from the file again.
    SectionIndex sections;
    const bool indexed = sections.build(stream);
    ProfileSnapshot* profile = openProfileSnapshot(path);
    for (int32_t i = 0; i < count; ++i)
        LoadTable(stream, indexed ? &sections : nullptr, profile, path, names[i], tables[i]);
    closeProfileSnapshot(profile);
    std::fclose(stream);
    giveOlderFilesTheirDictionary();
}

// A file written before tables named their dictionaries names none: every table then asks MORVANE.LEX,
// as every table did then, so that a user's own file keeps the dictionary it had.
void TableRegistry::giveOlderFilesTheirDictionary() {
    for (int32_t i = 0; i < count; ++i)
        if (tables[i].dictionaryFile[0] != 0)
            return;
    for (int32_t i = 0; i < count; ++i)
        std::strcpy(tables[i].dictionaryFile, kBulgarianLexicon);
}
