// clipboard/delayed_offer.h: a text placed on the clipboard with its rendering delayed, so that the
// moment a program asks for it tells that the program has taken it.
#pragma once

#include "platform/memory_block.h"

#include <windows.h>

// Holds the text until the clipboard asks for it or drops the offer. The window that opened the
// clipboard for `offer` is the clipboard's owner, and passes its clipboard messages on here.
class DelayedOffer {
public:
    DelayedOffer() = default;
    ~DelayedOffer() { drop(); }
    DelayedOffer(const DelayedOffer&) = delete;
    DelayedOffer& operator=(const DelayedOffer&) = delete;

    // Empties the open clipboard and offers `text` (ours from now on, freed when not taken) as `format`.
    // False when the clipboard's owner does not answer: nothing offered, the clipboard as it was.
    bool offer(UINT format, MemoryBlock text);
    // Whether the text is still ours: offered and not asked for yet.
    bool pending() const { return text_ != nullptr; }

    // WM_RENDERFORMAT: the text goes to the clipboard, which owns it from then on.
    void render(UINT format);
    // WM_RENDERALLFORMATS: the same, with the clipboard opened for `owner` to do it.
    void renderAll(HWND owner);
    // WM_DESTROYCLIPBOARD, or an end without a taker: the text is not offered any more.
    void drop();

private:
    UINT format_ = 0;
    MemoryBlock text_ = nullptr;
};
