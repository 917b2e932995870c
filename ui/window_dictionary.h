// ui/window_dictionary.h: the dictionary that the Latin-to-Cyrillic conversion asks, as the tool window has
// it: the active table's own lexicon beside the table file, the sibling speller for a Bulgarian table, or
// both.
#pragma once

#include "engine/dictionary.h"
#include "lexicon/lexicon.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

// A table's dictionary is the lexicon that Dictionary= in its options names. A table whose lexicon is
// MORVANE.LEX is Bulgarian: for it alone the sibling speller, which is Bulgarian, is asked too.
// In force while the tool window's dictionary check box is checked and the active table's lexicon was
// loaded or, for a Bulgarian table, the sibling speller runs, asked at every word: the box as the
// conversion read it at its start (AppState.useDictionary), the sibling's window as looked for in the last
// tenth of a second. While the sibling runs it
// decides which spellings are words, through the open speller session (none accepts anything while no session
// is open), exactly as without the lexicon; the lexicon then only ranks them. Without the sibling the lexicon
// decides and ranks. Without the lexicon nothing ranks: the first spelling the sibling accepts is written.
class WindowDictionary final : public Dictionary {
public:
    bool inForce() override;
    bool accepts(const unsigned char* word, int32_t length) override;
    bool ranksSpellings() override;
    int32_t frequencyClass(const unsigned char* word, int32_t length) override;
    bool holdsCapitalised(const unsigned char* word, int32_t length) override;
    bool answersAreFixed() override;
    // The lexicon's, while it decides: the sibling may accept words the lexicon lacks.
    const PrefixFilter* prefixFilter() override;

private:
    bool siblingDecides_ = false; // as found by the last inForce
};

// The program's one, installed into the engine at start-up.
extern WindowDictionary windowDictionary;

// Whether the tool window's dictionary check box is checked: every reading of the option goes here.
bool DictionaryOptionChecked();

// Loads the lexicon of the active table from the table file's folder when it is not the one loaded
// already; a table without one leaves none loaded. A lexicon that cannot be used is left aside, with the
// reason kept for TellRefusedLexicon.
void UseActiveTableDictionary();
// Whether the active table's dictionary is MORVANE.LEX: then the sibling is asked.
bool ActiveTableIsBulgarian();
// Whether a conversion with the option on should open a session with the sibling.
bool SiblingSpellerWanted();

// Whether the dictionary option can do anything for the active table: its lexicon was loaded or, for a
// Bulgarian table, the sibling runs.
bool DictionaryAvailable();

// The dictionary option's text for the active table, from a string resource with "%s" for the table's name
// (its language); "" for a Bulgarian table, whose control keeps the template's own text.
std::string DictionaryOptionText(UINT formatId);

// Brings the check box to the active table: its label names the table's language, and it is disabled
// while the option can do nothing; while it is disabled the option is kept for the next table that has a
// dictionary (closing the window stores the box as it stands).
void RefreshDictionaryCheckBox();
// The first of them, once the settings are read; any before it does nothing.
void StartDictionaryCheckBox();
// The check box's state as the stored option, unless the box is disabled.
void TakeDictionaryOption();
// Tells once, in a balloon, of a lexicon left aside since the last call.
void TellRefusedLexicon();

// The check box's tooltip asks for its text each time it shows, and names the dictionary in use then.
void UseDictionaryTipOfTheMoment();
// The tooltip's question for the check box's text (TTN_GETDISPINFOA); false for any other.
bool AnswerDictionaryTip(NMHDR& header);
