// clipboard/saved_clipboard.h: the clipboard's text forms, kept while the hot keys borrow the clipboard and
// put back afterwards.
#pragma once

#include "platform/memory_block.h"

#include <windows.h>

// Unicode, single-byte and OEM text and the locale that goes with them, in the order the clipboard
// listed them (so the form its owner placed still comes first). Other formats (pictures, formatted
// text) are not kept.
class SavedClipboard {
public:
    SavedClipboard() = default;
    ~SavedClipboard() { clear(); }
    SavedClipboard(const SavedClipboard&) = delete;
    SavedClipboard& operator=(const SavedClipboard&) = delete;

    // Copies the text forms; the clipboard must be open. False when memory ran out, or with `ownerHung`
    // set when the clipboard's owner does not give its text in time; nothing is kept then.
    bool save(bool* ownerHung);
    // Empties the clipboard and places what was kept, which the clipboard then owns; the clipboard must
    // be open. An empty clipboard is put back empty. False when the clipboard's owner does not answer:
    // nothing changed, and what was kept is kept for another try.
    bool restore();
    void clear();

private:
    static constexpr int kFormats = 4;
    UINT formats_[kFormats] = {};
    MemoryBlock blocks_[kFormats] = {};
    int count_ = 0;
};
