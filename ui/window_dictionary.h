// ui/window_dictionary.h: the dictionary that the Latin-to-Cyrillic conversion asks, as the tool window has
// it.
#pragma once

#include "engine/dictionary.h"

// In force while the tool window's dictionary check box is checked and the sibling speller runs, both
// asked at every word; a spelling is accepted when the open speller session accepts it (none accepts
// anything while no session is open).
class WindowDictionary final : public Dictionary {
public:
    bool inForce() override;
    bool accepts(const unsigned char* word, int32_t length) override;
};

// The program's one, installed into the engine at start-up.
extern WindowDictionary windowDictionary;

// Whether the tool window's dictionary check box is checked: every reading of the option goes here.
bool DictionaryOptionChecked();
