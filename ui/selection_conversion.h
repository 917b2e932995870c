// ui/selection_conversion.h: converting the selection of the foreground window in place, for the hot
// keys: copy it, convert it on the clipboard as C2L and L2C do, paste it, and put the user's clipboard
// back.
#pragma once

#include "engine/conversion_table.h"
#include "ui/hot_key_text.h"

#include <windows.h>

// The tool window's timer that drives the steps.
constexpr UINT_PTR kSelectionTimer = 13;

// Starts a conversion in `direction`, or in the one the selection's letters decide when `decide` is
// set. `hotKey` is the key that was pressed, whose keys are let go of first. A press while a
// conversion runs is ignored. Every step waits a bounded time, so a program that does not answer
// cannot hold the tool window.
void StartSelectionConversion(HWND window, const HotKey& hotKey, bool decide, Direction direction);
bool SelectionConversionRunning();

// The tool window's messages that the conversion takes part in.
INT_PTR OnSelectionTimer(HWND window);
INT_PTR OnRenderFormat(UINT format);
INT_PTR OnRenderAllFormats(HWND window);
INT_PTR OnDestroyClipboard();

// At close: ends a conversion that runs, the user's clipboard put back.
void CancelSelectionConversion(HWND window);
