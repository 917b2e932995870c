// ui/clipboard_conversion.h: the conversion of the clipboard's text that C2L, L2C and the hot keys all
// run, with the tool window's table, dictionary option and Undo button.
#pragma once

#include "clipboard/delayed_offer.h"
#include "engine/conversion_table.h"

#include <windows.h>

// How a conversion of the clipboard's text ended.
enum class ClipboardConversion {
    Converted,   // the converted text is on the clipboard, and Undo is enabled
    Failed,      // for any of the clipboard's reasons; nothing shown yet
    HeldPlace,   // the table cannot give a Unicode text back whole; nothing shown yet
    OwnerHung,   // the clipboard's owner did not give its text in time; nothing shown yet
    NoTableFile, // the table file is missing or names no table; its error box was shown
};

// The conversion as C2L, L2C and the hot keys run it: the table-file check, the table that the combo
// box shows, the speller session for Latin to Cyrillic while the dictionary option is on. No notice.
// With `offer` the converted text is offered by it (the hot keys' paste) rather than placed.
ClipboardConversion ConvertClipboardText(HWND window, Direction direction, DelayedOffer* offer = nullptr);

// The Undo button, and the flag that the context menu's Undo item follows.
void SetUndoAvailable(HWND window, bool available);
