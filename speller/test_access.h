// speller/test_access.h: what the tests reach inside the speller session; no program we ship includes it.
#pragma once

#include "speller/speller_session.h"

struct SpellerSessionTestAccess {
    // Whether a library is loaded now, for tests of what a failed open or a close leaves behind.
    static bool libraryLoaded() { return SpellerSession::libraryLoaded(); }
};
