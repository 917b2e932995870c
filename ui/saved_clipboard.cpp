// ui/saved_clipboard.cpp: copies of the clipboard's text forms.
#include "ui/saved_clipboard.h"

#include <cstring>

namespace {

bool IsTextForm(UINT format) {
    return format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT || format == CF_LOCALE;
}

MemoryBlock CopyOf(MemoryBlock source) {
    const size_t size = blockSize(source);
    MemoryBlock copy = allocBlock(size);
    const void* from = copy ? lockBlock(source) : nullptr;
    void* to = from ? lockBlock(copy) : nullptr;
    if (to) {
        std::memcpy(to, from, size);
        unlockBlock(copy);
    }
    if (from)
        unlockBlock(source);
    if (!to) {
        freeBlock(copy);
        return nullptr;
    }
    return copy;
}

} // namespace

bool SavedClipboard::save() {
    clear();
    for (UINT format = EnumClipboardFormats(0); format != 0 && count_ < kFormats;
         format = EnumClipboardFormats(format)) {
        if (!IsTextForm(format))
            continue;
        MemoryBlock data = GetClipboardData(format);
        if (!data)
            continue; // offered but not given: nothing to keep
        MemoryBlock copy = CopyOf(data);
        if (!copy) {
            clear();
            return false;
        }
        formats_[count_] = format;
        blocks_[count_++] = copy;
    }
    return true;
}

void SavedClipboard::restore() {
    EmptyClipboard();
    for (int i = 0; i < count_; ++i)
        if (SetClipboardData(formats_[i], blocks_[i]))
            blocks_[i] = nullptr; // the clipboard's now
    clear();
}

void SavedClipboard::clear() {
    for (int i = 0; i < count_; ++i)
        freeBlock(blocks_[i]);
    count_ = 0;
}
