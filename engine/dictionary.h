// engine/dictionary.h: the speller that the Latin-to-Cyrillic conversion may ask, as its caller installs it.
//
// The engine knows no window and no library: the tool window installs one that reads its check box
// and looks for the speller's product; the command-line converter one backed by a word list.
#pragma once

#include "engine/char_classes.h"
#include "engine/prefix_filter.h"

#include <cstdint>

constexpr int32_t kHighestFrequencyClass = 255;

class Dictionary {
public:
    // Asked once for every Latin word: whether its spelling is to be chosen by the dictionary.
    virtual bool inForce() = 0;
    // Whether the speller accepts the Cyrillic candidate spelling (in the case the rules wrote it).
    virtual bool accepts(const unsigned char* word, int32_t length) = 0;

    // The letters of the table whose spellings are asked about; set by the conversion before it asks.
    void useLetters(const CharClassTable& letters) { letters_ = &letters; }

    // Asked once for every word in force: whether it knows how common its words are. Then every
    // candidate the bounds allow is asked, and of the accepted ones the first of the highest frequency
    // class is written; otherwise the first accepted one is, and no candidate after it is asked.
    virtual bool ranksSpellings() { return false; }
    // How common an accepted spelling is: 0 (listed, never seen counted) to kHighestFrequencyClass.
    // Asked only while ranking, right after `accepts` took the spelling.
    virtual int32_t frequencyClass(const unsigned char*, int32_t) { return 0; }
    // Whether the dictionary holds an accepted spelling only with a capital first letter, as a name
    // (Варна, where върна is a word too). Asked only while ranking a capitalised Latin word, right after
    // `frequencyClass`: such a spelling ranks above every other.
    virtual bool holdsCapitalised(const unsigned char*, int32_t) { return false; }

    // The beginnings of every word it accepts, when it knows them: then a candidate that begins otherwise
    // is not asked about (engine/prefix_filter.h). Null: every candidate is.
    virtual const PrefixFilter* prefixFilter() { return nullptr; }

    // Whether every answer stays the same for the whole of a text conversion: then a word met again in
    // it takes the spelling chosen before, and the dictionary is not asked about it again.
    virtual bool answersAreFixed() { return false; }

protected:
    ~Dictionary() = default;
    const CharClassTable& letters() const { return *letters_; }
    // A word of both scripts is no word; the table's letters tell which script a letter is.
    bool holdsBothScripts(const unsigned char* word, int32_t length) const {
        const unsigned char scripts =
            classesOf(*letters_, word, static_cast<uint32_t>(length > 0 ? length : 0));
        return (scripts & CC_LATIN) && (scripts & CC_CYRILLIC);
    }

private:
    const CharClassTable* letters_ = &charClasses;
};

// With none installed (the default) every Latin word goes through the plain rule scan.
void installDictionary(Dictionary* dictionary);
// The installed one; null when there is none.
Dictionary* installedDictionary();

// Installs a dictionary for its scope and puts back the one installed before.
class InstalledDictionary {
public:
    explicit InstalledDictionary(Dictionary* dictionary) : previous_(installedDictionary()) {
        installDictionary(dictionary);
    }
    ~InstalledDictionary() { installDictionary(previous_); }
    InstalledDictionary(const InstalledDictionary&) = delete;
    InstalledDictionary& operator=(const InstalledDictionary&) = delete;

private:
    Dictionary* previous_;
};
