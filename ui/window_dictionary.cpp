// ui/window_dictionary.cpp: the check box, the sibling speller and MORVANE.LEX behind the engine's
// dictionary.
#include "ui/window_dictionary.h"

#include "platform/file_info.h"
#include "platform/path_limit.h"
#include "resources/resource_ids.h"
#include "speller/speller_session.h"
#include "ui/app_state.h"
#include "ui/toolbar.h"

#include <cstring>
#include <string>

WindowDictionary windowDictionary;

namespace {

Lexicon programLexicon;

// Looking for the sibling's window costs a round trip to the window system, far more than converting a
// word: asked at every word, a long text spent nearly all its time looking. The answer is kept this long.
constexpr DWORD kSiblingAnswerLifetime = 100;

bool SiblingRunningNow() {
    static DWORD askedAt = 0;
    static bool running = false;
    static bool asked = false;
    const DWORD now = GetTickCount();
    if (!asked || now - askedAt >= kSiblingAnswerLifetime) {
        running = SpellerSession::isSiblingRunning();
        askedAt = now;
        asked = true;
    }
    return running;
}

} // namespace

bool DictionaryOptionChecked() {
    return IsDlgButtonChecked(AppState.mainWindow, CMD_USE_DICTIONARY) == BST_CHECKED;
}

// The check box first and the sibling's window after it, as without the lexicon. The box as the
// conversion read it when it started: nothing can change it while the conversion runs on this thread,
// and asking the control at every word cost more than the words.
bool WindowDictionary::inForce() {
    if (!AppState.useDictionary)
        return false;
    siblingDecides_ = SiblingRunningNow();
    return siblingDecides_ || programLexicon.loaded();
}

bool WindowDictionary::accepts(const unsigned char* word, int32_t length) {
    if (holdsBothScripts(word, length))
        return false;
    return siblingDecides_ ? SpellerSession::checkWord(word, length) : programLexicon.accepts(word, length);
}

bool WindowDictionary::ranksSpellings() { return programLexicon.ranksSpellings(); }

// A word the sibling accepts and the lexicon lacks ranks as one never counted.
int32_t WindowDictionary::frequencyClass(const unsigned char* word, int32_t length) {
    return programLexicon.frequencyClass(word, length);
}

// The sibling's answers are its own: every word of a text is asked about as it comes.
bool WindowDictionary::answersAreFixed() { return !siblingDecides_ && programLexicon.loaded(); }

ProgramLexicon LoadProgramLexicon(const char* directory, const char** why) {
    const std::string path = std::string(directory) + "MORVANE.LEX";
    if (path.size() >= kPathLimit || !fileExists(path.c_str()))
        return ProgramLexicon::Absent;
    const Lexicon::Status status = programLexicon.load(path.c_str());
    *why = Lexicon::describe(status);
    return status == Lexicon::Status::Loaded ? ProgramLexicon::Loaded : ProgramLexicon::Refused;
}

bool DictionaryAvailable() { return SpellerSession::isSiblingRunning() || programLexicon.loaded(); }

void UseDictionaryTipOfTheMoment() {
    if (programLexicon.loaded())
        SetToolTipText(CMD_USE_DICTIONARY, LPSTR_TEXTCALLBACKA);
}

// Whether the sibling runs is asked as the tip shows: it may start or end at any time. An unticked box
// tells what it would use, and that it is off. Each whole tip stays below 80 characters: a longer one
// did not show under Wine.
bool AnswerDictionaryTip(NMHDR& header) {
    if (header.code != TTN_GETDISPINFOA ||
        header.idFrom != reinterpret_cast<UINT_PTR>(GetDlgItem(AppState.mainWindow, CMD_USE_DICTIONARY)))
        return false;
    static char tip[300]; // the tooltip reads it after this returns
    char addition[200] = "";
    LoadStringA(AppState.instance, CMD_USE_DICTIONARY, tip, sizeof tip - sizeof addition);
    const bool ticked = DictionaryOptionChecked();
    const UINT said = SpellerSession::isSiblingRunning()
                          ? (ticked ? IDS_DICTIONARY_SIBLING_RANKED : IDS_DICTIONARY_SIBLING_RANKED_OFF)
                          : (ticked ? IDS_DICTIONARY_LEXICON : IDS_DICTIONARY_LEXICON_OFF);
    LoadStringA(AppState.instance, said, addition, sizeof addition);
    std::strcat(tip, " ");
    std::strcat(tip, addition);
    reinterpret_cast<NMTTDISPINFOA&>(header).lpszText = tip;
    return true;
}
