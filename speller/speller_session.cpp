// speller/speller_session.cpp: finds, loads, opens, asks and closes the sibling product's speller library.
#include "speller/speller_session.h"

#include "engine/char_classes.h"
#include "platform/library.h"
#include "platform/path_limit.h"
#include "platform/profile.h"
#include "platform/window_lookup.h"
#include "speller/library_interface.h"

#include <cstring>

namespace {
struct EntryPoints {
    StartSessionEntry startSession;
    CheckWordEntry checkWord;
    EndSessionEntry endSession;
    OpenLexiconEntry openLexicon;
    CloseLexiconEntry closeLexicon;
    EntryPoint unused;
};

bool opened = false;
Library library = nullptr;
EntryPoints entries = {};
uint32_t sessionId = 0;
LexiconRecord lexicon;

// A step of open went wrong; open catches it and undoes the steps before.
struct StepFailed {};

void require(bool done) {
    if (!done)
        throw StepFailed();
}

template <typename Entry>
bool fetch(Entry* entry, uint16_t ordinal) {
    *entry = reinterpret_cast<Entry>(sharedLibraryEntry(library, ordinal));
    return *entry != nullptr;
}

void unloadLibrary() {
    unloadSharedLibrary(library);
    library = nullptr;
    entries = {};
}

// `directory` followed by `name`, when the two fit into kPathLimit bytes.
bool joinPath(char* path, const char* directory, const char* name) {
    const size_t directoryLength = std::strlen(directory);
    const size_t nameLength = std::strlen(name);
    if (directoryLength + nameLength >= kPathLimit)
        return false;
    std::memcpy(path, directory, directoryLength);
    std::memcpy(path + directoryLength, name, nameLength + 1);
    return true;
}

void fillSessionCharacters(SessionCharacters* characters) {
    static const unsigned char bytes[sizeof characters->bytes] = {0, '-', 31, 30, 0, 151, 0, 0, 0, 0, 0};
    std::memcpy(characters->bytes, bytes, sizeof bytes);
}
} // namespace

bool SpellerSession::isSiblingRunning() { return topLevelWindowExists("Gramora"); }

bool SpellerSession::readLibraryDirectory(char* buffer, uint32_t size) {
    if (!buffer || size < 2)
        return false;
    const uint32_t length = readProfileString("Gramora", "GramoraDir", "", buffer, size, "ostrel.ini");
    if (length == 0 || length >= size - 1) {
        buffer[0] = '\0';
        return false;
    }
    if (buffer[length - 1] != '\\') {
        buffer[length] = '\\';
        buffer[length + 1] = '\0';
    }
    return true;
}

bool SpellerSession::loadLibrary(const char* path) {
    library = loadSharedLibrary(path);
    if (!library)
        return false;
    const bool complete =
        fetch(&entries.startSession, VOKAB_START_SESSION) && fetch(&entries.checkWord, VOKAB_CHECK_WORD) &&
        fetch(&entries.endSession, VOKAB_END_SESSION) && fetch(&entries.openLexicon, VOKAB_OPEN_LEXICON) &&
        fetch(&entries.closeLexicon, VOKAB_CLOSE_LEXICON) && fetch(&entries.unused, VOKAB_UNUSED);
    if (!complete)
        unloadLibrary();
    return complete;
}

bool SpellerSession::open() {
    if (opened)
        return true; // a second session would strand the first and its library
    bool sessionStarted = false;
    try {
        require(isSiblingRunning());
        char directory[kPathLimit];
        require(readLibraryDirectory(directory, sizeof directory));
        char libraryPath[kPathLimit];
        char lexiconPath[kPathLimit];
        require(joinPath(libraryPath, directory, "vokab32.dll"));
        require(joinPath(lexiconPath, directory, "vokab.lex"));
        require(loadLibrary(libraryPath)); // leaves nothing loaded when it fails

        SessionCharacters characters;
        fillSessionCharacters(&characters);
        require(entries.startSession(&sessionId, &characters) == 0);
        sessionStarted = true;

        require(entries.openLexicon(sessionId, lexiconPath, "", 0, 0, VOKAB_LANGUAGE_BULGARIAN, &lexicon) ==
                0);
    } catch (...) {
        if (sessionStarted)
            entries.endSession(sessionId, VOKAB_END_AFTER_FAILED_OPEN);
        unloadLibrary();
        return false;
    }
    opened = true;
    return true;
}

bool SpellerSession::close() {
    if (!opened)
        return false;
    entries.closeLexicon(sessionId, &lexicon);
    entries.endSession(sessionId, VOKAB_END_NORMAL);
    unloadLibrary();
    opened = false;
    return true;
}

bool SpellerSession::checkWord(const unsigned char* word, int32_t length) {
    if (!opened || length < 0 || length > 0xFFFF)
        return false;
    const unsigned char classes = classesOf(word, static_cast<uint32_t>(length));
    if ((classes & CC_LATIN) && (classes & CC_CYRILLIC))
        return false;
    CheckRequest request = {static_cast<uint16_t>(length), 1, 0, 2, word, &lexicon, nullptr};
    CheckResult result;
    result.verdict = 0xFFFF; // a library that leaves the verdict alone accepts nothing
    const uint16_t status = entries.checkWord(sessionId, 1, &request, &result);
    return status == 0 && result.verdict == 0;
}

bool SpellerSession::libraryLoaded() { return library != nullptr; }
