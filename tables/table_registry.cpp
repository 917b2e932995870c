// tables/table_registry.cpp: the table names and the loaded tables, owned together.
#include "tables/table_registry.h"

#include "engine/char_classes.h"
#include "platform/heap.h"
#include "tables/table_loader.h"

#include <cstdio>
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
}

int32_t TableRegistry::findByName(const char* text) const {
    for (int32_t i = 0; i < count; ++i)
        if (equalsAsciiIgnoreCase(names[i], text))
            return i;
    return -1;
}

bool TableRegistry::addName(const char* name) {
    if (findByName(name) != -1)
        return true;
    if (count == capacity) {
        void* grown = heapResize(names, sizeof(char*) * static_cast<size_t>(capacity + kNameStep));
        if (!grown)
            return false;
        names = static_cast<char**>(grown);
        capacity += kNameStep;
    }
    char* copy = heapCopyText(name);
    if (!copy)
        return false;
    names[count++] = copy;
    return true;
}

void TableRegistry::loadTables(const char* path) {
    FILE* stream = std::fopen(path, "r");
    void* memory = stream ? heapAlloc(sizeof(ConversionTable) * static_cast<size_t>(count)) : nullptr;
    if (!memory) {
        // No names without tables.
        if (stream)
            std::fclose(stream);
        clear();
        return;
    }
    tables = static_cast<ConversionTable*>(memory);
    for (int32_t i = 0; i < count; ++i)
        new (&tables[i]) ConversionTable();
    for (int32_t i = 0; i < count; ++i)
        LoadTable(stream, path, names[i], tables[i]);
    std::fclose(stream);
}
