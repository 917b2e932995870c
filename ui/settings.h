// ui/settings.h: the settings section of the table file, the table combo box, the watch of the table
// file, and the two outside programs (Notepad for the table file, the clipboard viewer).
#pragma once

#include "platform/file_info.h"

#include <cstdint>

// Reads "Left", "Top", "Large", "IsIcon", "UseDictionary", "ActiveTable" and the hot keys of section
// "Options" into AppState and the registry's active index (which stays when the name is missing or
// unknown).
void LoadSettings();

// Writes the same keys back; "ActiveTable" is removed when no table is active, the hot keys follow
// writeHotKeySettings. Failures are silent.
void SaveSettings();

// Writes the hot keys alone, as the hot-key dialog's OK does. Failures are silent.
void SaveHotKeySettings();

// Makes the table selected in the combo box the active one; its index, or -1 (active index kept).
int32_t TakeComboSelection();

// Refills the combo box with the registry's names and selects the active table.
void FillTableCombo();

// Whether the table file's last-write time is later than the one recorded at the last load; false
// when it cannot be read.
bool TableFileChanged();

// ScanTableFile on the program's table file into the registry.
bool LoadTableFile(bool probeOnly, FileTime* fileTime);

// Whether the table file exists and names a table; shows the error box when not. Changes nothing.
bool CheckTableFile();

// Reloads every table and refills the combo box when the file has changed; the selection stays at the
// same position in the list (the first table when the list got shorter). True when it reloaded.
bool ReloadTablesIfChanged();

// Raises the Notepad that this program started on the table file while it runs, or starts one. False,
// with an error box, when Notepad is missing or the table file's path leaves no room for the rest of its
// command line.
bool EditTableFile();

// Starts the system's clipboard viewer; reports only its absence.
void ViewClipboard();
