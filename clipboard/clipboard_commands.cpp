// clipboard/clipboard_commands.cpp: the clipboard side of the conversion commands and of Undo.
#include "clipboard/clipboard_commands.h"

#include "clipboard/bounded_read.h"
#include "clipboard/opened_clipboard.h"
#include "clipboard/unicode_text.h"
#include "engine/code_page_text.h"

// Told by the order of the formats: the placed ones come first and the ones the system makes from them
// after. Asking whether Unicode text is available would not do, since the system offers it for
// single-byte text too.
UINT PlacedTextFormat() {
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        if (format == CF_UNICODETEXT)
            return CF_UNICODETEXT;
        if (format == CF_TEXT || format == CF_OEMTEXT)
            return CF_TEXT;
    }
    return CF_TEXT;
}

namespace {

// The clipboard's text converted into a new block, the caller's; the open clipboard is not changed.
ConversionOutcome ConvertOpenClipboard(ConversionTable& table, Direction direction, UndoCopy undo,
                                       UINT* format, MemoryBlock* result) {
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return ConversionOutcome::NoText;
    *format = PlacedTextFormat();
    bool ownerHung = false;
    MemoryBlock text = ReadClipboardData(*format, &ownerHung);
    if (ownerHung)
        return ConversionOutcome::OwnerHung;
    if (!text)
        return ConversionOutcome::NoText;
    if (!KeepUndoCopy(text, *format, undo))
        return ConversionOutcome::NoUndoCopy;
    // The undo copy is the input: the clipboard's own block is never written.
    if (*format != CF_UNICODETEXT && writesInCodePage(table, direction)) {
        switch (convertCodePageBlock(table, direction, *undo.text, result)) {
        case CodePageOutcome::Converted: return ConversionOutcome::Converted;
        case CodePageOutcome::HeldPlaceMoved: return ConversionOutcome::NotConverted;
        case CodePageOutcome::NoMemory: break;
        }
        return ConversionOutcome::Failed;
    }
    UnicodeOutcome why = UnicodeOutcome::Converted;
    // Single bytes cannot hold what such a table writes: the result goes back as Unicode, which the
    // system gives a reader of single bytes in its own code page; Undo gives back the bytes.
    const bool converted = *format == CF_UNICODETEXT
                               ? convertUnicodeText(table, *undo.text, result, direction, &why)
                               : convertCodePageTextAsUnicode(table, *undo.text, result, direction, &why);
    *format = CF_UNICODETEXT;
    if (converted)
        return ConversionOutcome::Converted;
    return why == UnicodeOutcome::HeldPlaceMoved ? ConversionOutcome::NotConverted
                                                 : ConversionOutcome::Failed;
}

// Puts the block on the open clipboard in place of what it holds; the clipboard's then, else freed.
ConversionOutcome Place(UINT format, MemoryBlock text) {
    if (!EmptyClipboardBounded()) {
        freeBlock(text);
        return ConversionOutcome::OwnerHung;
    }
    if (SetClipboardData(format, text))
        return ConversionOutcome::Converted;
    freeBlock(text);
    return ConversionOutcome::NotPlaced;
}

} // namespace

ConversionOutcome ConvertClipboard(HWND owner, ConversionTable& table, Direction direction, UndoCopy undo,
                                   DelayedOffer* offer) {
    OpenedClipboard clipboard(owner);
    if (!clipboard)
        return ConversionOutcome::ClipboardBusy;
    UINT format = CF_TEXT;
    MemoryBlock result = nullptr;
    const ConversionOutcome converted = ConvertOpenClipboard(table, direction, undo, &format, &result);
    if (converted != ConversionOutcome::Converted)
        return converted;
    if (!offer)
        return Place(format, result);
    return offer->offer(format, result) ? ConversionOutcome::Converted : ConversionOutcome::OwnerHung;
}

bool KeepUndoCopy(MemoryBlock source, UINT format, UndoCopy undo) {
    freeBlock(*undo.text);
    *undo.text = nullptr;
    MemoryBlock copy = copyBlock(source);
    if (!copy)
        return false;
    *undo.text = copy;
    *undo.format = format;
    return true;
}

UndoOutcome UndoClipboard(HWND owner, UndoCopy undo) {
    if (!*undo.text)
        return UndoOutcome::NotRun;
    OpenedClipboard clipboard(owner);
    if (!clipboard)
        return UndoOutcome::NotRun;
    if (!EmptyClipboardBounded())
        return UndoOutcome::OwnerHung;
    if (!SetClipboardData(*undo.format, *undo.text))
        return UndoOutcome::NotPlaced;
    *undo.text = nullptr; // the clipboard's from now on
    return UndoOutcome::Restored;
}
