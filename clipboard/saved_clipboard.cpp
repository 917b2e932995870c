// clipboard/saved_clipboard.cpp: copies of the clipboard's text forms.
#include "clipboard/saved_clipboard.h"

#include "clipboard/bounded_read.h"

namespace {

bool IsTextForm(UINT format) {
    return format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT || format == CF_LOCALE;
}

} // namespace

bool SavedClipboard::save(bool* ownerHung) {
    clear();
    *ownerHung = false;
    for (UINT format = EnumClipboardFormats(0); format != 0 && count_ < kFormats;
         format = EnumClipboardFormats(format)) {
        if (!IsTextForm(format))
            continue;
        MemoryBlock data = ReadClipboardData(format, ownerHung);
        if (*ownerHung) {
            clear(); // what it holds would be lost when the clipboard is put back
            return false;
        }
        if (!data)
            continue; // offered but not given: nothing to keep
        MemoryBlock copy = copyBlock(data);
        if (!copy) {
            clear();
            return false;
        }
        formats_[count_] = format;
        blocks_[count_++] = copy;
    }
    return true;
}

bool SavedClipboard::restore() {
    if (!EmptyClipboardBounded())
        return false;
    for (int i = 0; i < count_; ++i)
        if (SetClipboardData(formats_[i], blocks_[i]))
            blocks_[i] = nullptr; // the clipboard's now
    clear();
    return true;
}

void SavedClipboard::clear() {
    for (int i = 0; i < count_; ++i)
        freeBlock(blocks_[i]);
    count_ = 0;
}
