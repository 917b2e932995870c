// clipboard/bounded_read.cpp: the owner asked first, with a bound.
//
// GetClipboardData asks an owner that delayed its rendering with a message that waits as long as the
// owner takes: a hung owner would hold this program, and the clipboard it has open, with it. The same
// question asked here first with a bound either gets the data placed or tells that the owner hangs.
// Emptying the clipboard tells the owner that it lost it, with a message that waits the same way: the
// owner is first asked whether it answers at all. An owner that answers that and then hangs in the
// message itself still holds us; telling it twice that it lost the clipboard, to find out, is not ours
// to do.
#include "clipboard/bounded_read.h"

namespace {

bool IsTextForm(UINT format) {
    return format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT || format == CF_LOCALE;
}

// The system makes one text form from another, asking the owner for the form it placed: every text form
// listed is asked for, not only the one read.
bool OwnerAnswers(HWND owner, UINT format) {
    const bool text = IsTextForm(format);
    for (UINT listed = EnumClipboardFormats(0); listed != 0; listed = EnumClipboardFormats(listed)) {
        if (listed != format && !(text && IsTextForm(listed)))
            continue;
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(owner, WM_RENDERFORMAT, listed, 0, SMTO_ABORTIFHUNG, kOwnerAnswerBound,
                                 &answer))
            return false;
    }
    return true;
}

bool OfAnotherThread(HWND owner) { return GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId(); }

} // namespace

MemoryBlock ReadClipboardData(UINT format, bool* ownerHung) {
    HWND owner = GetClipboardOwner();
    if (owner && OfAnotherThread(owner) && !OwnerAnswers(owner, format)) {
        if (ownerHung)
            *ownerHung = true;
        return nullptr;
    }
    return GetClipboardData(format);
}

bool EmptyClipboardBounded() {
    HWND owner = GetClipboardOwner();
    DWORD_PTR answer = 0;
    if (owner && OfAnotherThread(owner) &&
        !SendMessageTimeoutA(owner, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kOwnerAnswerBound, &answer))
        return false;
    EmptyClipboard();
    return true;
}
