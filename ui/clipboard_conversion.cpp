// ui/clipboard_conversion.cpp: the tool window's side of a clipboard conversion; the clipboard's side is
// clipboard/.
#include "ui/clipboard_conversion.h"

#include "clipboard/clipboard_commands.h"
#include "resources/resource_ids.h"
#include "speller/speller_session.h"
#include "tables/table_registry.h"
#include "ui/app_state.h"
#include "ui/settings.h"
#include "ui/table_warnings_notice.h"
#include "ui/window_dictionary.h"

namespace {

UndoCopy TheUndoCopy() { return {&AppState.undoText, &AppState.undoFormat}; }

// With the table that the combo box shows, which becomes the active one. With no table loaded the
// clipboard is not touched and the conversion counts as failed.
ConversionOutcome ConvertWithShownTable(HWND window, Direction direction, DelayedOffer* offer) {
    TakeComboSelection();
    const int32_t active = tableRegistry.activeIndex;
    if (!tableRegistry.tables || active < 0 || active >= tableRegistry.count)
        return ConversionOutcome::Failed;
    return ConvertClipboard(window, tableRegistry.tables[active], direction, TheUndoCopy(), offer);
}

} // namespace

// The speller session is open only around a Latin-to-Cyrillic conversion with the dictionary option on
// and a Bulgarian table, while the sibling runs.
ClipboardConversion ConvertClipboardText(HWND window, Direction direction, DelayedOffer* offer) {
    if (!CheckTableFile())
        return ClipboardConversion::NoTableFile;
    if (ReloadTablesIfChanged())
        NoteTablesReloaded();
    const bool latinToCyrillic = direction == LatToCyr;
    bool sessionOpened = false;
    if (latinToCyrillic) {
        TakeComboSelection(); // the table decides whether the sibling is asked
        TakeDictionaryOption();
        sessionOpened = SiblingSpellerWanted();
        if (sessionOpened)
            SpellerSession::open();
    }
    const ConversionOutcome outcome = ConvertWithShownTable(window, direction, offer);
    if (sessionOpened)
        SpellerSession::close();
    if (outcome == ConversionOutcome::NotConverted)
        return ClipboardConversion::HeldPlace;
    if (outcome == ConversionOutcome::OwnerHung)
        return ClipboardConversion::OwnerHung;
    if (outcome != ConversionOutcome::Converted)
        return ClipboardConversion::Failed;
    SetUndoAvailable(window, true);
    return ClipboardConversion::Converted;
}

void SetUndoAvailable(HWND window, bool available) {
    EnableWindow(GetDlgItem(window, CMD_UNDO), available ? TRUE : FALSE);
    AppState.undoAvailable = available;
}
