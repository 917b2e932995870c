// ui/window_dictionary.cpp: the check box, the sibling speller and MORVANE.LEX behind the engine's
// dictionary.
#include "ui/window_dictionary.h"

#include "platform/file_info.h"
#include "platform/path_limit.h"
#include "resources/resource_ids.h"
#include "speller/speller_session.h"
#include "tables/table_registry.h"
#include "ui/app_state.h"
#include "ui/messages.h"
#include "ui/toolbar.h"

#include <cstdio>
#include <cstring>
#include <string>

WindowDictionary windowDictionary;

namespace {

// The active table's lexicon, and the file name it was loaded from or refused for ("" for none).
Lexicon tableLexicon;
char lexiconFile[kDictionaryFileBuffer] = "";
bool bulgarian = false;
char refusedFile[kDictionaryFileBuffer] = "";
const char* refusal = nullptr; // why, until told

const ConversionTable* activeTable() {
    const int32_t active = tableRegistry.activeIndex;
    return tableRegistry.tables && active >= 0 && active < tableRegistry.count ? &tableRegistry.tables[active]
                                                                               : nullptr;
}

HWND checkBox() { return GetDlgItem(AppState.mainWindow, CMD_USE_DICTIONARY); }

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

void UseActiveTableDictionary() {
    const ConversionTable* table = activeTable();
    const char* file = table ? table->dictionaryFile : "";
    if (std::strcmp(file, lexiconFile) == 0)
        return;
    std::strcpy(lexiconFile, file);
    bulgarian = equalsAsciiIgnoreCase(file, kBulgarianLexicon);
    tableLexicon.load(""); // a file that cannot be read: that empties it
    if (!file[0])
        return;
    // Beside the table file, which the program's folder holds.
    std::string path = AppState.tableFilePath;
    path.erase(path.find_last_of('\\') + 1);
    path += file;
    if (path.size() >= kPathLimit || !fileExists(path.c_str()))
        return;
    const Lexicon::Status status = tableLexicon.load(path.c_str());
    if (status != Lexicon::Status::Loaded) {
        std::strcpy(refusedFile, file);
        refusal = Lexicon::describe(status);
    }
}

bool ActiveTableIsBulgarian() {
    UseActiveTableDictionary();
    return bulgarian;
}

bool SiblingSpellerWanted() {
    return DictionaryOptionChecked() && ActiveTableIsBulgarian() && SpellerSession::isSiblingRunning();
}

bool DictionaryOptionChecked() {
    return IsDlgButtonChecked(AppState.mainWindow, CMD_USE_DICTIONARY) == BST_CHECKED;
}

// The check box first and the sibling's window after it, as without the lexicon. The box as the
// conversion read it when it started: nothing can change it while the conversion runs on this thread,
// and asking the control at every word cost more than the words.
bool WindowDictionary::inForce() {
    if (!AppState.useDictionary)
        return false;
    siblingDecides_ = ActiveTableIsBulgarian() && SiblingRunningNow();
    return siblingDecides_ || tableLexicon.loaded();
}

bool WindowDictionary::accepts(const unsigned char* word, int32_t length) {
    if (holdsBothScripts(word, length))
        return false;
    return siblingDecides_ ? SpellerSession::checkWord(word, length) : tableLexicon.accepts(word, length);
}

bool WindowDictionary::ranksSpellings() { return tableLexicon.ranksSpellings(); }

// A word the sibling accepts and the lexicon lacks ranks as one never counted.
int32_t WindowDictionary::frequencyClass(const unsigned char* word, int32_t length) {
    return tableLexicon.frequencyClass(word, length);
}

bool WindowDictionary::holdsCapitalised(const unsigned char* word, int32_t length) {
    return tableLexicon.holdsCapitalised(word, length);
}

// The sibling's answers are its own: every word of a text is asked about as it comes.
bool WindowDictionary::answersAreFixed() { return !siblingDecides_ && tableLexicon.loaded(); }

const PrefixFilter* WindowDictionary::prefixFilter() {
    return siblingDecides_ ? nullptr : tableLexicon.prefixFilter();
}

std::string DictionaryOptionText(UINT formatId) {
    UseActiveTableDictionary();
    if (bulgarian || !activeTable())
        return "";
    char format[64] = "";
    LoadStringA(AppState.instance, formatId, format, sizeof format);
    std::string name;
    for (const char* c = tableRegistry.names[tableRegistry.activeIndex]; *c; ++c)
        name += *c == '&' ? std::string("&&") : std::string(1, *c); // no access key of its own
    char text[300] = "";
    std::snprintf(text, sizeof text, format, name.c_str());
    return text;
}

bool DictionaryAvailable() {
    return (ActiveTableIsBulgarian() && SpellerSession::isSiblingRunning()) || tableLexicon.loaded();
}

namespace {
// Set by the start-up's refresh, which sets the box from the stored option: a reload while the window
// is made (its first activation) comes before the settings.
bool boxSet = false;

void setDictionaryCheckBox();
} // namespace

void TakeDictionaryOption() {
    if (boxSet && IsWindowEnabled(checkBox()))
        AppState.useDictionary = DictionaryOptionChecked();
}

void StartDictionaryCheckBox() {
    boxSet = true;
    setDictionaryCheckBox();
}

void RefreshDictionaryCheckBox() {
    if (!boxSet)
        return;
    TakeDictionaryOption();
    setDictionaryCheckBox();
}

namespace {

void setDictionaryCheckBox() {
    UseActiveTableDictionary();
    const bool available = DictionaryAvailable();
    // A Bulgarian table keeps the template's label.
    static char bulgarianLabel[100] = ""; // the template's
    if (!bulgarianLabel[0])
        GetWindowTextA(checkBox(), bulgarianLabel, sizeof bulgarianLabel);
    const std::string label = DictionaryOptionText(IDS_DICTIONARY_LABEL);
    SetWindowTextA(checkBox(), label.empty() ? bulgarianLabel : label.c_str());
    EnableWindow(checkBox(), available ? TRUE : FALSE);
    CheckDlgButton(AppState.mainWindow, CMD_USE_DICTIONARY,
                   available && AppState.useDictionary ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace

void TellRefusedLexicon() {
    if (!refusal)
        return;
    char format[300] = "";
    char text[600] = "";
    if (equalsAsciiIgnoreCase(refusedFile, kBulgarianLexicon)) {
        LoadStringA(AppState.instance, IDS_LEXICON_REFUSED, format, sizeof format);
        std::snprintf(text, sizeof text, format, refusal);
    } else {
        LoadStringA(AppState.instance, IDS_TABLE_LEXICON_REFUSED, format, sizeof format);
        std::snprintf(text, sizeof text, format, refusedFile, refusal);
    }
    refusal = nullptr;
    ReportText(text, REPORT_WARNING);
}

void UseDictionaryTipOfTheMoment() { SetToolTipText(CMD_USE_DICTIONARY, LPSTR_TEXTCALLBACKA); }

// Whether the sibling runs is asked as the tip shows: it may start or end at any time. An unticked box
// tells what it would use, and that it is off. Each whole tip stays below 80 characters: a longer one
// did not show under Wine.
bool AnswerDictionaryTip(NMHDR& header) {
    if (header.code != TTN_GETDISPINFOA || header.idFrom != reinterpret_cast<UINT_PTR>(checkBox()))
        return false;
    static char tip[400]; // the tooltip reads it after this returns
    char own[200] = "";
    char addition[200] = "";
    const ConversionTable* table = activeTable();
    UseActiveTableDictionary();
    const bool ticked = DictionaryOptionChecked();
    if (bulgarian || !table) {
        LoadStringA(AppState.instance, CMD_USE_DICTIONARY, own, sizeof own);
        const UINT said = SpellerSession::isSiblingRunning()
                              ? (ticked ? IDS_DICTIONARY_SIBLING_RANKED : IDS_DICTIONARY_SIBLING_RANKED_OFF)
                              : (ticked ? IDS_DICTIONARY_LEXICON : IDS_DICTIONARY_LEXICON_OFF);
        if (tableLexicon.loaded()) // without it the sibling alone: the control's own text
            LoadStringA(AppState.instance, said, addition, sizeof addition);
    } else {
        char format[100] = "";
        LoadStringA(AppState.instance, IDS_DICTIONARY_TIP, format, sizeof format);
        std::snprintf(own, sizeof own, format, tableRegistry.names[tableRegistry.activeIndex]);
        if (tableLexicon.loaded()) {
            LoadStringA(AppState.instance,
                        ticked ? IDS_TABLE_DICTIONARY_LEXICON : IDS_TABLE_DICTIONARY_LEXICON_OFF, format,
                        sizeof format);
            std::snprintf(addition, sizeof addition, format, lexiconFile);
        } else if (!lexiconFile[0]) {
            LoadStringA(AppState.instance, IDS_DICTIONARY_NONE, addition, sizeof addition);
        }
    }
    std::snprintf(tip, sizeof tip, addition[0] ? "%s %s" : "%s", own, addition);
    reinterpret_cast<NMTTDISPINFOA&>(header).lpszText = tip;
    return true;
}
