// ui/table_warnings_notice.h: one balloon when a table file just read again has findings for its author.
#pragma once

// Checks the table file, whose tables the registry has just read, and, when it has findings, says how many
// and where the first one is
// ("MORVANE.INI: 3 warnings, first at line 45"). Nothing when it has none or cannot be checked. A
// balloon then shown goes first.
void TellTableWarnings();

// A reload in the course of a conversion is told after the conversion's own notice: noted here, then
// told (after that notice) by TellNotedTableWarnings, which says nothing when no reload was noted.
void NoteTablesReloaded();
void TellNotedTableWarnings();
