// tables/table_registry.h: the table names of the table file, in file order, and one loaded table per name.
//
// Its methods live in table_registry.cpp; loadTables fills each table through tables/table_loader.h, and
// tables/table_file.h decides which names there are.
#pragma once

#include "engine/conversion_table.h"
#include "tables/text_index.h"

#include <cstdint>

// foldAscii as a map, for the name index.
struct AsciiFold {
    unsigned char map[256];
    constexpr AsciiFold() : map() {
        for (int c = 0; c < 256; ++c)
            map[c] = foldAscii(static_cast<unsigned char>(c));
    }
};
inline constexpr AsciiFold kAsciiFold{};

struct TableRegistry {
    char** names = nullptr;            // owned copies, in the order they first appear in the file
    int32_t count = 0;                 // names; after a load also tables
    int32_t capacity = 0;              // slots of `names`, grown by 10
    int32_t activeIndex = 0;           // the table conversions use
    ConversionTable* tables = nullptr; // owned; tables[i] is named names[i]; null before a load
    // Every name's index, so that a file of many tables is listed in time linear in its names. Kept by
    // addName and clear; findByName goes through it.
    TextIndex nameIndex{kAsciiFold.map};

    TableRegistry() = default;
    ~TableRegistry(); // clears and frees the names array
    TableRegistry(const TableRegistry&) = delete;
    TableRegistry& operator=(const TableRegistry&) = delete;

    // Frees every name and table; the names array and its capacity stay. The active index becomes 0.
    void clear();

    // Adds a copy of the name unless an equal one (findByName) is there. False when memory ran out,
    // with the registry unchanged.
    bool addName(const char* name);

    // The index of the first name equal to the text with only A to Z folded, or -1.
    int32_t findByName(const char* text) const;

    // Builds one table per name from the table file at `path` (a path with its directory). When the
    // file cannot be opened or the tables cannot be allocated, the registry ends up empty: never
    // names without tables.
    void loadTables(const char* path);

private:
    void giveOlderFilesTheirDictionary();
};

// The Bulgarian lexicon's file name: the dictionary of a table that names none in a file where no table
// names one, and the one whose tables also ask the Bulgarian speller.
constexpr char kBulgarianLexicon[] = "MORVANE.LEX";

// The program's one registry, emptied before the program starts and freed at its exit.
extern TableRegistry tableRegistry;
