// ui/window_dictionary.h: the dictionary that the Latin-to-Cyrillic conversion asks, as the tool window has
// it: the sibling speller, our lexicon MORVANE.LEX beside the program, or both.
#pragma once

#include "engine/dictionary.h"
#include "lexicon/lexicon.h"

#include <windows.h>

#include <commctrl.h>

// In force while the tool window's dictionary check box is checked and the sibling speller runs or
// MORVANE.LEX was loaded, asked at every word: the box as the conversion read it at its start
// (AppState.useDictionary), the sibling's window as looked for in the last tenth of a second. While the
// sibling runs it decides which spellings are words, through the open speller session (none accepts anything
// while no session is open), exactly as without the lexicon; the lexicon then only ranks them. Without the
// sibling the lexicon decides and ranks. Without the lexicon nothing ranks: the first spelling the sibling
// accepts is written.
class WindowDictionary final : public Dictionary {
public:
    bool inForce() override;
    bool accepts(const unsigned char* word, int32_t length) override;
    bool ranksSpellings() override;
    int32_t frequencyClass(const unsigned char* word, int32_t length) override;
    bool answersAreFixed() override;

private:
    bool siblingDecides_ = false; // as found by the last inForce
};

// The program's one, installed into the engine at start-up.
extern WindowDictionary windowDictionary;

// Whether the tool window's dictionary check box is checked: every reading of the option goes here.
bool DictionaryOptionChecked();

// Reads MORVANE.LEX from the program's directory (ending in a backslash) once, at start-up. Absent when
// there is no such file: the program is then exactly as without the lexicon. Refused, with `why` set to
// a short English phrase, when the file cannot be used: the program runs on without it.
enum class ProgramLexicon { Absent, Loaded, Refused };
ProgramLexicon LoadProgramLexicon(const char* directory, const char** why);

// Whether the dictionary option can do anything: the sibling runs or the lexicon was loaded.
bool DictionaryAvailable();

// With the lexicon loaded, the check box's tooltip asks for its text each time it shows, and names the
// dictionary in use then; without it the tooltip stays the control's string resource.
void UseDictionaryTipOfTheMoment();
// The tooltip's question for the check box's text (TTN_GETDISPINFOA); false for any other.
bool AnswerDictionaryTip(NMHDR& header);
