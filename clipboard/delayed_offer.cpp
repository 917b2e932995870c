// clipboard/delayed_offer.cpp: the text of a delayed offer, and its rendering when asked for.
#include "clipboard/delayed_offer.h"

#include "clipboard/bounded_read.h"
#include "clipboard/opened_clipboard.h"

bool DelayedOffer::offer(UINT format, MemoryBlock text) {
    drop();
    // Before the text is ours to offer: emptying tells the owner to drop what it offered.
    if (!EmptyClipboardBounded()) {
        freeBlock(text);
        return false;
    }
    format_ = format;
    text_ = text;
    SetClipboardData(format, nullptr); // whose answer tells nothing: it is null for an offer either way
    return true;
}

void DelayedOffer::render(UINT format) {
    if (text_ && format == format_ && SetClipboardData(format, text_))
        text_ = nullptr; // the clipboard's now, and the program that asked has it
}

void DelayedOffer::renderAll(HWND owner) {
    if (!text_)
        return;
    OpenedClipboard clipboard(owner);
    if (clipboard)
        render(format_);
}

void DelayedOffer::drop() {
    freeBlock(text_);
    text_ = nullptr;
}
