// ui/shortage_guard.h: what every window procedure, dialog procedure and hook of the program runs its
// work in, so that memory running out ends a message, never the program.
#pragma once

#include <new>

// The engine's report of a shortage of memory, for every rule that one leaves out, and every procedure's:
// a message box, once for a whole load of the table file however many rules it lost, and not again while
// it shows. (ui/settings.cpp, beside the load it counts for.)
void ReportOutOfMemory();

// Below a message, memory runs out as results do, except in the standard library's containers (paths,
// texts of keys and settings), whose `new` throws. An exception cannot pass back through the system's
// code that called the procedure, so the work stops there: the shortage is told, in the one message box
// of ReportOutOfMemory, and the procedure answers `onShortage`.
template <typename Result, typename Work>
Result EndingMessageOnShortage(Result onShortage, Work work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
        return onShortage;
    }
}
