// clipboard/bounded_read.h: reading and emptying the open clipboard without waiting on its owner for long.
#pragma once

#include "platform/memory_block.h"

#include <windows.h>

// How long an owner that renders on demand may take to answer, each time it is asked.
constexpr UINT kOwnerAnswerBound = 750;

// The data of `format` on the open clipboard, as GetClipboardData gives it. An owner of another thread
// is first asked to render the clipboard's text forms with a bounded message, so that the read that
// follows finds them placed and does not wait on it; one that does not answer in time gives nothing,
// and `ownerHung` (when given) is set. Asking an owner that placed its data already changes nothing.
MemoryBlock ReadClipboardData(UINT format, bool* ownerHung = nullptr);

// Empties the open clipboard as EmptyClipboard does, unless its owner, a window of another thread, does
// not answer within the bound: false then, and the clipboard is left as it is.
bool EmptyClipboardBounded();
