// speller/speller_session.h: the one connection to the sibling product's speller library, one command long.
//
// The sibling spell checker "Gramora" runs when a top-level window of that title exists. Its directory
// is key "GramoraDir" of section "Gramora" in the shared settings file "ostrel.ini" in the Windows
// directory; the library "vokab32.dll" and the main lexicon "vokab.lex" lie there. The state is
// process-wide (every operation is static) and belongs to the tool window's thread.
#pragma once

#include <cstdint>

class SpellerSession {
public:
    // True when a top-level window titled "Gramora" exists.
    static bool isSiblingRunning();

    // Reads the directory setting into `buffer` (`size` bytes) and makes it end in one backslash.
    // False when the value is empty, or when it does not fit with that backslash (a value that fills
    // the buffer may have been cut short); the buffer then holds nothing useful.
    static bool readLibraryDirectory(char* buffer, uint32_t size);

    // Loads the library of that full path and fetches its six entry points. False when it cannot be
    // loaded or lacks any of them, and then nothing is left loaded.
    static bool loadLibrary(const char* path);

    // Loads the library, starts a session and opens the main lexicon. True when the session is open
    // (at once when it was open already); false otherwise, and then nothing is left loaded or started.
    static bool open();

    // Closes the lexicon, ends the session and unloads the library. False when no session was open.
    static bool close();

    // Whether the library accepts the Cyrillic word of `length` bytes. False with no open session, for
    // a word that mixes Latin and Cyrillic letters (the library is not asked then), and for a length
    // outside 0 to 65535.
    static bool checkWord(const unsigned char* word, int32_t length);

private:
    friend struct SpellerSessionTestAccess; // speller/test_access.h

    // Whether a library is loaded now.
    static bool libraryLoaded();
};
