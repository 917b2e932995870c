// resources/resource_ids.h: dialogs, icons, bitmaps, menus, strings and control ids, grouped by kind.
// Shared by morvane.rc and the code, so it holds nothing but #define lines.
#ifndef MORVANE_RESOURCE_IDS_H
#define MORVANE_RESOURCE_IDS_H

// Dialog templates
#define IDD_ABOUT 112
#define IDD_TOOL_WINDOW 114
#define IDD_BALLOON 116
#define IDD_CONTACT 147
#define IDD_PRODUCTS 148
#define IDD_CREDITS "P" // a name, not a number
#define IDD_HOT_KEYS 150

// Icons
#define IDI_PROGRAM 1       // 32 x 32 and 16 x 16, 16 colours: notification area, About box, the file's icon
#define IDI_CONVERTER 115   // 32 x 32, 16 colours: the command-line converter in the See Also box
#define IDI_TOOL_WINDOW 116 // 32 x 32 16 colours and 48 x 48 256 colours: the tool window's corner
#define IDI_SPELLER 117     // 32 x 32, 16 colours: the spelling checker in the See Also box
#define IDI_DISABLED 118    // 32 x 32, 16 colours: the grey dither over a disabled button's picture
#define IDI_NOTICE_WARNING 119 // 16 x 16, 16 colours: a warning notice
#define IDI_NOTICE_INFO 120    // 16 x 16, 16 colours: a success notice
#define IDI_CREDITS_FIRST 1001 // 1001 to 1005, 32 x 32, 16 colours: the credits animation's frames
#define IDI_CREDITS_FRAME_COUNT 5

// Bitmaps
#define IDB_BUTTONS 103 // the buttons' picture strip: 4 bits per pixel, palette entry 7 the background

// Menus
#define IDM_CONTEXT 111

// Strings: messages and menu texts
#define IDS_CONVERTED_OK 100
#define IDS_CLIPBOARD_EMPTY 101
#define IDS_MAXIMIZE 102
#define IDS_NO_CLIPBOARD_VIEWER 103
#define IDS_NO_NOTEPAD 104
#define IDS_TABLE_FILE_MISSING 105
#define IDS_OUT_OF_MEMORY 106
#define IDS_SHRINK 107
#define IDS_NO_TABLES 108
#define IDS_PATH_TOO_LONG_FOR_NOTEPAD 109 // ours: a table file whose path Notepad's command line cannot hold
#define IDS_HELD_PLACE_WRITTEN 110        // ours: a table that cannot give a Unicode text back whole

// Strings: the hot keys' messages, each with "%s" for a key's or a setting's name
#define IDS_HOTKEY_BAD_VALUE 130      // the value, the setting
#define IDS_HOTKEY_IN_USE 131         // the key
#define IDS_HOTKEY_NOT_REGISTERED 132 // the key
#define IDS_HOTKEY_TWICE 133          // the key, the setting that has it
#define IDS_TABLE_WARNINGS 160        // ours: the number of findings, the line of the first
#define IDS_TABLE_WARNING 161         // ours: the line of the one finding

// Strings: what an in-place conversion can meet
#define IDS_NOTHING_SELECTED 134
#define IDS_NO_LETTERS 135
#define IDS_CLIPBOARD_BUSY 136
#define IDS_NOT_PASTED 137
#define IDS_CLIPBOARD_NOT_RESTORED 138
#define IDS_HOTKEY_NO_NAME 139 // the setting
#define IDS_CONVERTED_TO_LATIN 148
#define IDS_CONVERTED_TO_CYRILLIC 149
#define IDS_CLIPBOARD_OWNER_HUNG 155
#define IDS_TIP_SELECTION_TO_LATIN 153    // ours: the convert key's name, after the C2L tooltip
#define IDS_TIP_SELECTION_TO_CYRILLIC 154 // ours: the same after L2C's

// Strings: why a key cannot be a hot key, one per refused key in the order of HotKeyRefusal, each with
// "%s" for the setting or the dialog's label
#define IDS_HOTKEY_REFUSED_FIRST 140 // 140 to 147

// Strings: our lexicon MORVANE.LEX beside the program
#define IDS_LEXICON_REFUSED 150           // why, as "%s"
#define IDS_DICTIONARY_LEXICON 151        // the check box's tooltip goes on with it: the lexicon alone
#define IDS_DICTIONARY_SIBLING_RANKED 152 // the sibling's speller, ranked by the lexicon
#define IDS_DICTIONARY_LEXICON_OFF 156    // the same two while the box is unticked
#define IDS_DICTIONARY_SIBLING_RANKED_OFF 157
// The same for a table whose lexicon is another: its file name or the table's name as "%s"
#define IDS_TABLE_LEXICON_REFUSED 180 // the file and why
#define IDS_TABLE_DICTIONARY_LEXICON 181
#define IDS_DICTIONARY_NONE 182  // the tooltip goes on with it: the table names no lexicon
#define IDS_DICTIONARY_LABEL 183 // the check box's label
#define IDS_DICTIONARY_TIP 184   // its tooltip
#define IDS_TABLE_DICTIONARY_LEXICON_OFF 185
#define IDS_DICTIONARY_MENU_ITEM 186 // the context menu's item

// Commands of the tool window: each is the control id, the menu command and the string id of its tooltip
#define CMD_CYR_TO_LAT 40001
#define CMD_LAT_TO_CYR 40002
#define CMD_ABOUT 40003
#define CMD_VIEW_CLIPBOARD 40004
#define CMD_EDIT_TABLES 40005
#define IDC_TABLE_COMBO 40006
#define CMD_UNDO 40007
#define CMD_MINIMIZE 40008
#define CMD_ENLARGE 40009
#define CMD_USE_DICTIONARY 40010
#define CMD_CLOSE 40011
#define CMD_EXIT 8         // the context menu's Exit
#define CMD_HOT_KEYS 40012 // the context menu's Hot keys: a menu command only, no control and no tooltip
#define CMD_CONVERT_SELECTION 40013 // the context menu's Convert selection: a menu command only

// Controls of the tool window
#define IDC_SHORT_MARKER 1008 // invisible; its top is where the shrunk window ends

// Controls of the balloon
#define IDC_BALLOON_FACE 1055 // owner-drawn: carries the whole picture and takes the clicks

// Controls of the About box and the credits box
#define IDC_ABOUT_VERSION 1056
#define IDC_SEE_ALSO 1010
#define IDC_CONTACT 1011
#define IDC_CREDITS_TEXT 101
#define IDC_CREDITS_OK 102
#define IDC_CREDITS_ICON 1013

// Controls of the hot-key dialog: one hot-key control and one Win check box per action, in the order of
// the actions (convert, to Latin, to Cyrillic, undo)
#define IDC_HOT_KEY_FIRST 1101     // 1101 to 1104
#define IDC_HOT_KEY_WIN_FIRST 1111 // 1111 to 1114
#define IDC_HOT_KEY_PROBLEMS 1120
#define IDC_HOT_KEY_LABEL_FIRST 1121 // 1121 to 1124
#define IDC_HOT_KEYS_ON 1125
#define IDC_HOT_KEY_DEFAULTS 1126

#endif
