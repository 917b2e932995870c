// ui/selection_conversion.cpp: the steps of an in-place conversion, one timer tick at a time.
//
// The waits (for the hot key's keys to be let go of, for the copy, for the paste) are steps of a small
// state machine on a timer of the tool window, not a loop that waits: the message loop runs on as ever,
// so the window paints, its buttons answer and the clipboard's owner messages reach us, and no command
// or second hot key can run inside a step half done. The converted text goes on the clipboard with its
// rendering delayed: the target's asking for it tells that it has taken it, so the user's clipboard can
// go back at once and not after a guessed pause.
#include "ui/selection_conversion.h"

#include "clipboard/bounded_read.h"
#include "clipboard/clipboard_commands.h"
#include "clipboard/delayed_offer.h"
#include "clipboard/opened_clipboard.h"
#include "clipboard/saved_clipboard.h"
#include "resources/resource_ids.h"
#include "tables/table_registry.h"
#include "ui/clipboard_conversion.h"
#include "ui/messages.h"
#include "ui/selection_direction.h"
#include "ui/settings.h"
#include "ui/table_warnings_notice.h"

namespace {

constexpr UINT kTickMilliseconds = 15;
constexpr DWORD kReleaseBound = 1000;  // for the hot key's keys to be let go of
constexpr DWORD kCopyBound = 500;      // for the copy to reach the clipboard
constexpr DWORD kLateCopyBound = 2500; // after that, for a copy that comes late, to be taken away again
constexpr DWORD kPasteBound = 5000;    // for the target to take the converted text, slow as it may be
constexpr DWORD kRestoreBound = 2000;  // for the target to let go of the clipboard after taking it

// Watching: the copy did not come in time, and the user was told; one that comes late must not stay in
// place of the user's clipboard. A new press ends the watch.
enum class Step { Idle, Releasing, Copying, Watching, Pasting, Restoring };

struct Run {
    Step step = Step::Idle;
    DWORD deadline = 0;
    HotKey hotKey;
    bool decide = false;
    Direction direction = CyrToLat;
    DWORD sequence = 0;
    DWORD targetProcess = 0; // of the window that had the keyboard for the copy
    SavedClipboard saved;
    DelayedOffer paste; // the converted text until the target asks for it
} run;

bool Held(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool KeysHeld() {
    return Held(VK_CONTROL) || Held(VK_MENU) || Held(VK_SHIFT) || Held(VK_LWIN) || Held(VK_RWIN) ||
           Held(static_cast<int>(run.hotKey.key));
}

bool Passed(DWORD deadline) { return static_cast<LONG>(GetTickCount() - deadline) >= 0; }

void Next(Step step, DWORD bound) {
    run.step = step;
    run.deadline = GetTickCount() + bound;
}

// Ctrl and the letter, pressed and let go of, to whatever window has the keyboard.
void SendControlAnd(WORD letter) {
    const WORD keys[] = {VK_CONTROL, letter, letter, VK_CONTROL};
    INPUT inputs[4] = {};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[i].ki.wScan = static_cast<WORD>(MapVirtualKeyA(keys[i], MAPVK_VK_TO_VSC));
        inputs[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, inputs, sizeof(INPUT));
}

// The run's notice, if any (a warning, or a done one), then the findings of a table file read again on
// the way.
void Finish(HWND window, UINT notice = 0, bool done = false) {
    KillTimer(window, kSelectionTimer);
    run.saved.clear();
    run.paste.drop();
    run.step = Step::Idle;
    if (notice && done)
        ReportDone(notice);
    else if (notice)
        ReportMessage(notice, REPORT_WARNING);
    TellNotedTableWarnings();
}

// Puts the user's clipboard back; false while another program holds the clipboard, or its owner does
// not answer.
bool Restore(HWND window) {
    OpenedClipboard clipboard(window);
    return clipboard && run.saved.restore();
}

void FinishWith(HWND window, UINT stringId) { Finish(window, stringId); }

// The direction that the selection's letters decide, counted with the letters of the table that the
// conversion will use; false when it has none. The clipboard is open. With no table loaded the
// conversion is left to fail as C2L and L2C do.
bool DirectionOfSelection(Direction* direction) {
    TakeComboSelection();
    const int32_t shown = tableRegistry.activeIndex;
    if (!tableRegistry.tables || shown < 0 || shown >= tableRegistry.count)
        return true;
    const ConversionTable& table = tableRegistry.tables[shown];
    const UINT format = PlacedTextFormat();
    MemoryBlock text = ReadClipboardData(format);
    const void* bytes = text ? lockBlock(text) : nullptr;
    if (!bytes)
        return false;
    const size_t size = blockSize(text);
    bool found;
    if (format == CF_UNICODETEXT) {
        const auto* units = static_cast<const uint16_t*>(bytes);
        size_t length = 0;
        while (length < size / 2 && units[length] != 0)
            ++length;
        found = directionOfUnicodeText(table, units, length, direction);
    } else {
        found = directionOfText(table, static_cast<const unsigned char*>(bytes),
                                strnlen(static_cast<const char*>(bytes), size), direction);
    }
    unlockBlock(text);
    return found;
}

void StepRelease(HWND window) {
    if (KeysHeld() && !Passed(run.deadline))
        return;
    bool saved = false, ownerHung = false;
    {
        OpenedClipboard clipboard(window);
        if (!clipboard) {
            FinishWith(window, IDS_CLIPBOARD_BUSY);
            return;
        }
        saved = run.saved.save(&ownerHung);
    }
    if (!saved) {
        FinishWith(window, ownerHung ? IDS_CLIPBOARD_OWNER_HUNG : IDS_OUT_OF_MEMORY);
        return;
    }
    run.sequence = GetClipboardSequenceNumber();
    run.targetProcess = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &run.targetProcess);
    SendControlAnd('C');
    Next(Step::Copying, kCopyBound);
}

// What the copy left on the clipboard.
enum class Copied { NotYet, Text, NoLetters };

// Text, and the direction of its letters when the selection decides it; NotYet while the clipboard holds
// no text or the copying program holds it open a moment longer.
Copied ReadCopied(HWND window, Direction* direction) {
    OpenedClipboard clipboard(window);
    if (!clipboard || (!IsClipboardFormatAvailable(CF_TEXT) && !IsClipboardFormatAvailable(CF_UNICODETEXT)))
        return Copied::NotYet; // something else than text: wait on for the text
    return !run.decide || DirectionOfSelection(direction) ? Copied::Text : Copied::NoLetters;
}

// The selection is on the clipboard: convert it as C2L and L2C do, offer the result, then paste it.
void ConvertCopied(HWND window, Direction direction) {
    KillTimer(window, kSelectionTimer); // the conversion may show a message box, whose loop runs timers
    run.direction = direction;          // for the notice at the end
    const ClipboardConversion converted = ConvertClipboardText(window, direction, &run.paste);
    if (converted != ClipboardConversion::Converted) {
        Restore(window); // the selection is in the undo copy when it got that far
        if (converted == ClipboardConversion::NoTableFile)
            Finish(window);
        else
            FinishWith(window, converted == ClipboardConversion::HeldPlace   ? IDS_HELD_PLACE_WRITTEN
                               : converted == ClipboardConversion::OwnerHung ? IDS_CLIPBOARD_OWNER_HUNG
                                                                             : IDS_CLIPBOARD_EMPTY);
        return;
    }
    SendControlAnd('V');
    Next(Step::Pasting, kPasteBound);
    SetTimer(window, kSelectionTimer, kTickMilliseconds, nullptr);
}

void StepCopy(HWND window) {
    const bool changed = GetClipboardSequenceNumber() != run.sequence;
    Direction direction = run.direction;
    const Copied copied = changed ? ReadCopied(window, &direction) : Copied::NotYet;
    if (copied == Copied::Text) {
        ConvertCopied(window, direction);
        return;
    }
    if (copied == Copied::NoLetters) {
        Restore(window);
        FinishWith(window, IDS_NO_LETTERS);
        return;
    }
    if (!Passed(run.deadline))
        return;
    if (changed && Restore(window))
        run.sequence = GetClipboardSequenceNumber();
    ReportMessage(IDS_NOTHING_SELECTED, REPORT_WARNING);
    Next(Step::Watching, kLateCopyBound);
}

// A late copy is the target's (or placed with no owner); the user's own copy in another program stays.
bool LateCopy() {
    if (GetClipboardSequenceNumber() == run.sequence)
        return false;
    DWORD process = 0;
    HWND owner = GetClipboardOwner();
    if (owner)
        GetWindowThreadProcessId(owner, &process);
    return !owner || process == run.targetProcess;
}

void StepWatch(HWND window) {
    if (LateCopy() && Restore(window)) {
        Finish(window);
        return;
    }
    if (Passed(run.deadline))
        Finish(window);
}

void StepPaste(HWND window) {
    if (run.paste.pending() && !Passed(run.deadline))
        return; // not asked for yet
    if (run.paste.pending()) {
        // Never taken: the selection stays as it was, and the converted text goes.
        if (Restore(window))
            FinishWith(window, IDS_NOT_PASTED);
        else
            Next(Step::Restoring, kRestoreBound);
        return;
    }
    Next(Step::Restoring, kRestoreBound);
    OnSelectionTimer(window);
}

void StepRestore(HWND window) {
    if (Restore(window)) {
        Finish(window, run.direction == CyrToLat ? IDS_CONVERTED_TO_LATIN : IDS_CONVERTED_TO_CYRILLIC, true);
        return;
    }
    if (Passed(run.deadline))
        FinishWith(window, IDS_CLIPBOARD_NOT_RESTORED);
}

} // namespace

void StartSelectionConversion(HWND window, const HotKey& hotKey, bool decide, Direction direction) {
    if (run.step == Step::Watching)
        Finish(window);
    if (run.step != Step::Idle)
        return;
    run.hotKey = hotKey;
    run.decide = decide;
    run.direction = direction;
    Next(Step::Releasing, kReleaseBound);
    SetTimer(window, kSelectionTimer, kTickMilliseconds, nullptr);
    StepRelease(window);
}

bool SelectionConversionRunning() { return run.step != Step::Idle && run.step != Step::Watching; }

INT_PTR OnSelectionTimer(HWND window) {
    switch (run.step) {
    case Step::Idle: KillTimer(window, kSelectionTimer); break;
    case Step::Releasing: StepRelease(window); break;
    case Step::Copying: StepCopy(window); break;
    case Step::Watching: StepWatch(window); break;
    case Step::Pasting: StepPaste(window); break;
    case Step::Restoring: StepRestore(window); break;
    }
    return TRUE;
}

INT_PTR OnRenderFormat(UINT format) {
    run.paste.render(format);
    return TRUE;
}

INT_PTR OnRenderAllFormats(HWND window) {
    run.paste.renderAll(window);
    return TRUE;
}

// Emptied by someone: the converted text was never asked for, and now it will not be.
INT_PTR OnDestroyClipboard() {
    run.paste.drop();
    return TRUE;
}

void CancelSelectionConversion(HWND window) {
    if (run.step == Step::Idle)
        return;
    if (run.step != Step::Releasing)
        Restore(window);
    Finish(window);
}
