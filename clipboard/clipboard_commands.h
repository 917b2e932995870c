// clipboard/clipboard_commands.h: converts the clipboard's text in place, with one level of undo.
//
// Text that its owner placed as Unicode is converted as Unicode: every character that code page 1251
// holds goes through the conversion, every other one keeps its place, and the result and the undo copy
// go back as Unicode. Text placed as single bytes is taken as code page 1251, whatever the system's own,
// and goes back so; but where the table writes letters beyond the code page the result goes back as
// Unicode, which the system gives a reader of single bytes in its code page (the undo copy stays the
// bytes), so that no letter is lost on the way.
//
// Nothing here knows a window's controls or shows anything: the caller passes the window that owns the
// clipboard meanwhile, the table and the undo copy it keeps, and turns the outcome into a notice.
#pragma once

#include "clipboard/delayed_offer.h"
#include "engine/conversion_table.h"
#include "platform/memory_block.h"

#include <windows.h>

// The one undo copy, kept by the caller so that every command that converts the clipboard shares it.
struct UndoCopy {
    MemoryBlock* text; // ours until Undo hands it to the clipboard; null when there is none
    UINT* format;      // the clipboard format the copy goes back as
};

// Every way a conversion ends. Only the first puts converted text on the clipboard.
enum class ConversionOutcome {
    Converted,     // the converted text is on the clipboard; the undo copy is the text from before
    ClipboardBusy, // another program holds the clipboard open: nothing changed
    NoText,        // the clipboard holds no text: nothing changed, the undo copy included
    OwnerHung,     // the clipboard's owner did not give its text in time, or stopped answering before it
                   // could be told that it lost the clipboard: the clipboard unchanged, and the undo copy
                   // too unless the owner stopped in between (it holds the clipboard's text then)
    NoUndoCopy,    // the copy could not be made: the clipboard untouched, and no undo copy left
    NotConverted,  // the table writes or moves the byte that holds the place of a character set aside,
                   // so the text cannot come back whole: the clipboard and the undo copy both hold it
    Failed,        // memory ran out, or the block holds no whole text: the same
    NotPlaced,     // the result could not be placed: the clipboard is empty, the text is in the undo copy
};

// The text format that the clipboard's owner placed, CF_UNICODETEXT or CF_TEXT (also for none); the
// clipboard must be open.
UINT PlacedTextFormat();

// Converts the clipboard's text with `table`, `owner` holding the clipboard meanwhile. The undo copy is
// replaced by the text found before anything is converted. The result is placed on the clipboard, or,
// with `offer`, offered there with its rendering delayed ("Converted" then means offered).
ConversionOutcome ConvertClipboard(HWND owner, ConversionTable& table, Direction direction, UndoCopy undo,
                                   DelayedOffer* offer = nullptr);

// Replaces the undo copy by a byte copy of the whole block, to go back as `format`. False when the copy
// cannot be made; there is then no undo copy.
bool KeepUndoCopy(MemoryBlock source, UINT format, UndoCopy undo);

enum class UndoOutcome {
    Restored,  // the copy is on the clipboard, which owns it now; there is no undo copy any more
    NotPlaced, // the clipboard was emptied but did not take the copy, which stays ours
    NotRun,    // no copy, or another program holds the clipboard open: nothing changed
    OwnerHung, // the clipboard's owner does not answer, to be told that it lost the clipboard: the same
};

// Puts the undo copy back on the clipboard in place of whatever it holds, `owner` holding it meanwhile.
UndoOutcome UndoClipboard(HWND owner, UndoCopy undo);
