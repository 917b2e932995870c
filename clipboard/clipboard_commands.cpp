// clipboard/clipboard_commands.cpp: the clipboard side of the conversion commands and of Undo.
#include "clipboard/clipboard_commands.h"

#include "clipboard/unicode_text.h"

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

ConversionOutcome ConvertOpenClipboard(ConversionTable& table, Direction direction, UndoCopy undo) {
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return ConversionOutcome::NoText;
    const UINT format = PlacedTextFormat();
    MemoryBlock text = GetClipboardData(format);
    if (!text)
        return ConversionOutcome::NoText;
    if (!KeepUndoCopy(text, format, undo))
        return ConversionOutcome::NoUndoCopy;
    // The undo copy is the input: the clipboard's own block is never written.
    MemoryBlock result = nullptr;
    const bool converted = format == CF_UNICODETEXT
                               ? convertUnicodeText(table, *undo.text, &result, direction)
                               : table.convertText(*undo.text, &result, direction);
    if (!converted)
        return ConversionOutcome::NotConverted;
    EmptyClipboard();
    if (!SetClipboardData(format, result)) {
        freeBlock(result);
        return ConversionOutcome::NotPlaced;
    }
    return ConversionOutcome::Converted;
}

} // namespace

ConversionOutcome ConvertClipboard(HWND owner, ConversionTable& table, Direction direction, UndoCopy undo) {
    if (!OpenClipboard(owner))
        return ConversionOutcome::ClipboardBusy;
    const ConversionOutcome outcome = ConvertOpenClipboard(table, direction, undo);
    CloseClipboard();
    return outcome;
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
    if (!*undo.text || !OpenClipboard(owner))
        return UndoOutcome::NotRun;
    EmptyClipboard();
    UndoOutcome outcome = UndoOutcome::NotPlaced;
    if (SetClipboardData(*undo.format, *undo.text)) {
        *undo.text = nullptr; // the clipboard's from now on
        outcome = UndoOutcome::Restored;
    }
    CloseClipboard();
    return outcome;
}
