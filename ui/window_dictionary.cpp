// ui/window_dictionary.cpp: the check box and the sibling speller behind the engine's dictionary.
#include "ui/window_dictionary.h"

#include "resources/resource_ids.h"
#include "speller/speller_session.h"
#include "ui/app_state.h"

WindowDictionary windowDictionary;

bool DictionaryOptionChecked() {
    return IsDlgButtonChecked(AppState.mainWindow, CMD_USE_DICTIONARY) == BST_CHECKED;
}

bool WindowDictionary::inForce() { return DictionaryOptionChecked() && SpellerSession::isSiblingRunning(); }

bool WindowDictionary::accepts(const unsigned char* word, int32_t length) {
    return SpellerSession::checkWord(word, length);
}
