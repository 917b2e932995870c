// tests/unit/resources_test.cpp: every resource of morvane.rc loads by its id, with the texts, picture
// formats and dialog layouts that the tool window relies on.
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

HINSTANCE module() { return GetModuleHandleA(nullptr); }

LPSTR numbered(int id) { return MAKEINTRESOURCEA(id); }

struct Bytes {
    const unsigned char* data = nullptr;
    DWORD size = 0;
};

Bytes resourceBytes(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module(), name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module(), found);
    return {static_cast<const unsigned char*>(LockResource(loaded)), SizeofResource(module(), found)};
}

unsigned littleWord(const unsigned char* p) { return p[0] | p[1] << 8; }

BITMAPINFOHEADER headerOf(const unsigned char* data) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    return header;
}

// -------------------------------------------------------------------------------------------------------
// Strings

TEST(Resources, EveryStringHasItsExactText) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {IDS_CONVERTED_OK, "The text was converted successfully!"},
        {IDS_CLIPBOARD_EMPTY, "Clipboard is empty!"},
        {IDS_MAXIMIZE, "&Maximize"},
        {IDS_NO_CLIPBOARD_VIEWER, "Microsoft Clipboard Viewer is not installed!"},
        {IDS_NO_NOTEPAD, "Microsoft Notepad is not installed!"},
        {IDS_TABLE_FILE_MISSING, "The file MORVANE.INI with conversion tables is not found!"},
        {IDS_OUT_OF_MEMORY, "Not enough memory to complete the operation!"},
        {IDS_SHRINK, "&Shrink"},
        {IDS_NO_TABLES, "There are no conversion tables defined!"},
        {IDS_HELD_PLACE_WRITTEN,
         "The table writes the byte 0x98, which no character has: the text is left as it was."},
        {IDS_HOTKEY_BAD_VALUE, "\"%s\" is not a hot key: %s is off."},
        {IDS_HOTKEY_IN_USE, "%s is in use by another program"},
        {IDS_HOTKEY_NOT_REGISTERED, "%s cannot be registered as a hot key"},
        {IDS_HOTKEY_TWICE, "%s is already the hot key of %s"},
        {IDS_NOTHING_SELECTED, "No text is selected!"},
        {IDS_NO_LETTERS, "The selection has no letters to convert."},
        {IDS_CLIPBOARD_BUSY, "The clipboard is in use by another program!"},
        {IDS_NOT_PASTED, "The window did not take the converted text."},
        {IDS_CLIPBOARD_NOT_RESTORED, "The clipboard could not be put back as it was!"},
        {IDS_HOTKEY_NO_NAME, "The key chosen for %s cannot be a hot key."},
        {IDS_LEXICON_REFUSED, "MORVANE.LEX is not used: %s. The program runs on without it."},
        {IDS_DICTIONARY_LEXICON, "In use: MORVANE.LEX."},
        {IDS_DICTIONARY_SIBLING_RANKED, "In use: Gramora, ranked by MORVANE.LEX."},
        {IDS_DICTIONARY_LEXICON_OFF, "Off now. Ticked: MORVANE.LEX."},
        {IDS_DICTIONARY_SIBLING_RANKED_OFF, "Off now. Ticked: Gramora, MORVANE.LEX."},
        {CMD_CYR_TO_LAT, "Converts cyrillic letters in the clipboard to latin letters."},
        {CMD_LAT_TO_CYR, "Converts latin letters in the clipboard to cyrillic letters."},
        {CMD_ABOUT, "Displays program information and copyright."},
        {CMD_VIEW_CLIPBOARD, "Displays clipboard contents via Clipboard Viewer."},
        {CMD_EDIT_TABLES, "Displays MORVANE.INI via Notepad so you can edit it."},
        {IDC_TABLE_COMBO, "Changes current conversion table."},
        {CMD_UNDO, "Undo clipboard contents."},
        {CMD_MINIMIZE, "Hides the toolbar and adds its icon into the taskbar."},
        {CMD_ENLARGE, "Shrinks or enlarges the toolbar."},
        {CMD_USE_DICTIONARY, "Use Bulgarian dictionary on conversion."},
        {CMD_CLOSE, "Closes Morvane."},
    };
    for (const Case& c : cases) {
        char text[512] = {};
        int length = LoadStringA(module(), c.id, text, sizeof text);
        EXPECT_EQ(std::string(text, length > 0 ? length : 0), c.text) << c.id;
    }
}

// -------------------------------------------------------------------------------------------------------
// Icons

struct IconImage {
    int width;
    int height;
    int bits;
    bool operator==(const IconImage& other) const {
        return width == other.width && height == other.height && bits == other.bits;
    }
};

std::ostream& operator<<(std::ostream& out, const IconImage& image) {
    return out << image.width << "x" << image.height << "x" << image.bits;
}

// The images an icon resource holds, as its group directory lists them, each checked against its own header.
std::vector<IconImage> imagesOfIcon(int id) {
    std::vector<IconImage> images;
    Bytes group = resourceBytes(numbered(id), RT_GROUP_ICON);
    if (!group.data || group.size < 6)
        return images;
    const unsigned count = littleWord(group.data + 4);
    for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= group.size; ++i) {
        const unsigned char* entry = group.data + 6 + 14 * i;
        IconImage listed = {entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256,
                            static_cast<int>(littleWord(entry + 6))};
        Bytes image = resourceBytes(numbered(littleWord(entry + 12)), RT_ICON);
        if (!image.data || image.size < sizeof(BITMAPINFOHEADER)) {
            ADD_FAILURE() << "icon " << id << " lists an image it does not hold";
            continue;
        }
        BITMAPINFOHEADER header = headerOf(image.data);
        EXPECT_EQ(header.biWidth, listed.width) << id;
        EXPECT_EQ(header.biHeight, 2 * listed.height) << id; // colour rows, then the mask's
        EXPECT_EQ(header.biBitCount, listed.bits) << id;
        HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(image.data), image.size, TRUE, 0x00030000,
                                              listed.width, listed.height, LR_DEFAULTCOLOR);
        EXPECT_NE(icon, nullptr) << id;
        if (icon)
            DestroyIcon(icon);
        images.push_back(listed);
    }
    return images;
}

TEST(Resources, IconsHoldTheirSizesAndDepths) {
    struct Case {
        int id;
        std::vector<IconImage> images;
    };
    const Case cases[] = {
        {IDI_PROGRAM, {{32, 32, 4}, {16, 16, 4}}},
        {IDI_CONVERTER, {{32, 32, 4}}},
        {IDI_TOOL_WINDOW, {{32, 32, 4}, {48, 48, 8}}},
        {IDI_SPELLER, {{32, 32, 4}}},
        {IDI_DISABLED, {{32, 32, 4}}},
        {IDI_NOTICE_WARNING, {{16, 16, 4}}},
        {IDI_NOTICE_INFO, {{16, 16, 4}}},
        {IDI_CREDITS_FIRST, {{32, 32, 4}}},
        {IDI_CREDITS_FIRST + 1, {{32, 32, 4}}},
        {IDI_CREDITS_FIRST + 2, {{32, 32, 4}}},
        {IDI_CREDITS_FIRST + 3, {{32, 32, 4}}},
        {IDI_CREDITS_FIRST + 4, {{32, 32, 4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imagesOfIcon(c.id), c.images) << "icon " << c.id;
        for (const IconImage& size : c.images) {
            HANDLE icon = LoadImageA(module(), numbered(c.id), IMAGE_ICON, size.width, size.height, 0);
            EXPECT_NE(icon, nullptr) << "icon " << c.id << " at " << size;
            if (icon)
                DestroyIcon(static_cast<HICON>(icon));
        }
    }
}

// One icon image decoded: opaque or not, and the colour, per pixel (x from the left, y from the top).
struct DecodedIcon {
    int width = 0, height = 0;
    std::vector<bool> opaque;
    std::vector<COLORREF> colour;
    bool isOpaque(int x, int y) const { return opaque[y * width + x]; }
    COLORREF colourAt(int x, int y) const { return colour[y * width + x]; }
};

DecodedIcon decodeIcon(int id, int width, int bits) {
    DecodedIcon decoded;
    Bytes group = resourceBytes(numbered(id), RT_GROUP_ICON);
    if (!group.data)
        return decoded;
    for (unsigned i = 0; i < littleWord(group.data + 4); ++i) {
        const unsigned char* entry = group.data + 6 + 14 * i;
        if (entry[0] != width || static_cast<int>(littleWord(entry + 6)) != bits)
            continue;
        Bytes image = resourceBytes(numbered(littleWord(entry + 12)), RT_ICON);
        BITMAPINFOHEADER header = headerOf(image.data);
        const unsigned char* palette = image.data + header.biSize;
        const unsigned char* colours = palette + 4 * (1 << bits);
        const int height = header.biHeight / 2;
        const int colourStride = ((width * bits + 31) / 32) * 4, maskStride = ((width + 31) / 32) * 4;
        const unsigned char* mask = colours + colourStride * height;
        decoded.width = width;
        decoded.height = height;
        for (int y = 0; y < height; ++y) {
            const int row = height - 1 - y; // rows are stored bottom up
            for (int x = 0; x < width; ++x) {
                const bool transparent = mask[row * maskStride + x / 8] & (0x80 >> (x % 8));
                int index = colours[row * colourStride + x * bits / 8];
                if (bits == 4)
                    index = x % 2 ? index & 15 : index >> 4;
                const unsigned char* rgb = palette + 4 * index;
                decoded.opaque.push_back(!transparent);
                decoded.colour.push_back(RGB(rgb[2], rgb[1], rgb[0]));
            }
        }
    }
    return decoded;
}

// Each frame of the credits animation differs from the one before it, or nothing would move.
TEST(Resources, CreditsFramesChangeFromOneToTheNext) {
    for (int frame = 0; frame < IDI_CREDITS_FRAME_COUNT; ++frame) {
        DecodedIcon current = decodeIcon(IDI_CREDITS_FIRST + frame, 32, 4);
        DecodedIcon next = decodeIcon(IDI_CREDITS_FIRST + (frame + 1) % IDI_CREDITS_FRAME_COUNT, 32, 4);
        ASSERT_EQ(current.height, 32);
        ASSERT_EQ(next.height, 32);
        EXPECT_NE(current.colour, next.colour) << "frame " << frame;
    }
}

TEST(Resources, DisabledOverlayIsAGreyCheckerboardOverThePictureOnly) {
    DecodedIcon icon = decodeIcon(IDI_DISABLED, 32, 4);
    ASSERT_EQ(icon.height, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inPicture = x >= 4 && x <= 19 && y >= 4 && y <= 19;
            const bool expected = inPicture && (x + y) % 2 == 1;
            ASSERT_EQ(icon.isOpaque(x, y), expected) << x << "," << y;
            if (expected) {
                ASSERT_EQ(icon.colourAt(x, y), RGB(192, 192, 192)) << x << "," << y;
            }
        }
}

// The shrunk tool window ends 16 dialog units (26 pixels) down and the line under the buttons lies there,
// so the corner icon keeps its picture above that.
TEST(Resources, ToolWindowIconKeepsAboveTheShrunkWindowsEdge) {
    struct Case {
        int size, bits, firstClearRow;
    };
    const Case cases[] = {{32, 4, 25}, {48, 8, 38}};
    for (const Case& c : cases) {
        DecodedIcon icon = decodeIcon(IDI_TOOL_WINDOW, c.size, c.bits);
        ASSERT_EQ(icon.height, c.size);
        bool someOpaque = false;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                if (y >= c.firstClearRow) {
                    EXPECT_FALSE(icon.isOpaque(x, y)) << c.size << ": " << x << "," << y;
                }
                someOpaque = someOpaque || icon.isOpaque(x, y);
            }
        EXPECT_TRUE(someOpaque) << c.size;
    }
}

// -------------------------------------------------------------------------------------------------------
// The buttons' picture strip

TEST(Resources, ButtonStripIsAPacked4BitBitmapOfNineCellsOnGrey) {
    Bytes strip = resourceBytes(numbered(IDB_BUTTONS), RT_BITMAP);
    ASSERT_NE(strip.data, nullptr);
    ASSERT_EQ(strip.size, 40u + 64u + 1080u);
    BITMAPINFOHEADER header = headerOf(strip.data);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 9 * 16);
    EXPECT_EQ(header.biHeight, 15); // bottom up
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 4);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biSizeImage, 1080u);
    EXPECT_TRUE(header.biClrUsed == 0 || header.biClrUsed == 16);

    const unsigned char standard[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                           {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                           {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                           {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    const unsigned char* palette = strip.data + 40;
    for (int i = 0; i < 16; ++i) {
        const unsigned char* entry = palette + 4 * i; // blue, green, red, reserved
        EXPECT_EQ(RGB(entry[2], entry[1], entry[0]), RGB(standard[i][0], standard[i][1], standard[i][2]))
            << "palette entry " << i;
    }

    // Every cell shows something, and the small buttons' cells hold nothing outside the 9 x 9 they show.
    const unsigned char* rows = palette + 64;
    auto pixel = [&](int x, int y) {
        const unsigned char byte = rows[(14 - y) * 72 + x / 2];
        return x % 2 ? byte & 15 : byte >> 4;
    };
    for (int cell = 0; cell < 9; ++cell) {
        const int shown = cell >= 6 ? 9 : 16, shownHeight = cell >= 6 ? 9 : 15;
        int drawn = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool background = pixel(cell * 16 + x, y) == 7;
                if (x >= shown || y >= shownHeight) {
                    EXPECT_TRUE(background) << "cell " << cell << " at " << x << "," << y;
                } else
                    drawn += background ? 0 : 1;
            }
        EXPECT_GT(drawn, 8) << "cell " << cell;
    }

    HBITMAP bitmap = LoadBitmapA(module(), numbered(IDB_BUTTONS));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 144);
    EXPECT_EQ(info.bmHeight, 15);
    DeleteObject(bitmap);
}

// -------------------------------------------------------------------------------------------------------
// The context menu

TEST(Resources, ContextMenuListsItsCommandsInOrder) {
    struct Item {
        int command; // 0 for a separator
        const char* text;
    };
    const Item items[] = {
        {CMD_CYR_TO_LAT, "&Cyrillic To Latin"},
        {CMD_LAT_TO_CYR, "&Latin To Cyrillic"},
        {CMD_CONVERT_SELECTION, "Convert selec&tion"},
        {CMD_UNDO, "&Undo"},
        {CMD_VIEW_CLIPBOARD, "&View Clipboard"},
        {CMD_EDIT_TABLES, "&Edit MORVANE.INI"},
        {CMD_ABOUT, "&About..."},
        {CMD_HOT_KEYS, "&Hot keys..."},
        {0, ""},
        {CMD_USE_DICTIONARY, "Use &Bulgarian dictionary"},
        {0, ""},
        {CMD_MINIMIZE, "&Minimize"},
        {CMD_ENLARGE, "E&nlarge"},
        {0, ""},
        {CMD_EXIT, "E&xit\tAlt+F4"},
    };
    HMENU menu = LoadMenuA(module(), numbered(IDM_CONTEXT));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(sizeof items / sizeof items[0]));
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        char text[100] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(popup, i, TRUE, &info)) << i;
        if (items[i].command == 0) {
            EXPECT_TRUE(info.fType & MFT_SEPARATOR) << i;
            continue;
        }
        EXPECT_FALSE(info.fType & MFT_SEPARATOR) << i;
        EXPECT_EQ(static_cast<int>(info.wID), items[i].command) << i;
        EXPECT_STREQ(text, items[i].text) << i;
        EXPECT_EQ(info.fState & (MFS_GRAYED | MFS_CHECKED), 0u) << i; // the menu's owner adjusts these
    }
    DestroyMenu(menu);
}

// -------------------------------------------------------------------------------------------------------
// Dialog templates

INT_PTR CALLBACK quietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

struct Control {
    const char* className;
    int id;
    const char* text; // nullptr: not compared
    DWORD type;       // the class's own style field
    DWORD flags;      // of WS_VISIBLE, WS_DISABLED, WS_TABSTOP, WS_GROUP, WS_VSCROLL
    bool staticEdge;
    RECT
        units; // x, y, width, height in dialog units; an icon sizes itself, a combo box's is its dropped list
};

struct Template {
    LPCSTR name;
    const char* label;
    DWORD styleSet, styleClear;
    bool toolWindow;
    const char* caption;
    int width, height;
    std::vector<Control> controls;
};

const DWORD VIS = WS_VISIBLE, TAB = WS_TABSTOP, GRP = WS_GROUP;

std::vector<Template> templates() {
    const DWORD captioned = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    return {
        {numbered(IDD_TOOL_WINDOW),
         "tool window",
         DS_MODALFRAME | WS_POPUP,
         WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
         true,
         nullptr,
         131,
         68,
         {
             {"Button", CMD_CYR_TO_LAT, "C2L", BS_OWNERDRAW, VIS | TAB, false, {21, 0, 16, 14}},
             {"Button", CMD_LAT_TO_CYR, "L2C", BS_OWNERDRAW, VIS | TAB, false, {37, 0, 16, 14}},
             {"Button", CMD_UNDO, "U", BS_OWNERDRAW, VIS | TAB | WS_DISABLED, false, {57, 0, 16, 14}},
             {"Button", CMD_VIEW_CLIPBOARD, "VC", BS_OWNERDRAW, VIS | TAB, false, {73, 0, 16, 14}},
             {"Button", CMD_EDIT_TABLES, "INI", BS_OWNERDRAW, VIS | TAB, false, {112, 49, 16, 14}},
             {"Button", CMD_ABOUT, "A", BS_OWNERDRAW, VIS | TAB, false, {112, 33, 16, 14}},
             {"Button", CMD_MINIMIZE, "M", BS_OWNERDRAW, VIS | TAB, false, {100, 2, 9, 9}},
             {"Button", CMD_ENLARGE, "E", BS_OWNERDRAW, VIS | TAB, false, {110, 2, 9, 9}},
             {"ComboBox",
              IDC_TABLE_COMBO,
              nullptr,
              CBS_DROPDOWNLIST,
              VIS | TAB | WS_VSCROLL,
              false,
              {10, 34, 86, 63}},
             {"Button",
              CMD_USE_DICTIONARY,
              "Use &Bulgarian Dictionary",
              BS_CHECKBOX,
              VIS | TAB,
              false,
              {10, 53, 93, 10}},
             {"Static", IDC_SHORT_MARKER, "", SS_BLACKRECT, 0, false, {56, 16, 20, 1}},
             {"Static", -1, nullptr, SS_ICON, VIS, false, {0, 0, 20, 20}},
             {"Static", -1, "", SS_BLACKRECT, VIS, true, {0, 16, 131, 1}},
             {"Button", CMD_CLOSE, "X", BS_OWNERDRAW, VIS | TAB, false, {122, 2, 9, 9}},
             {"Static", -1, "Conversion table:", SS_LEFT, VIS | GRP, false, {10, 22, 56, 8}},
         }},
        {numbered(IDD_BALLOON),
         "balloon",
         DS_MODALFRAME | WS_POPUP | WS_VISIBLE,
         WS_CAPTION | WS_SYSMENU,
         false,
         nullptr,
         186,
         30,
         {
             {"Button", IDC_BALLOON_FACE, "", BS_OWNERDRAW, VIS | TAB, false, {3, 3, 179, 24}},
         }},
        {numbered(IDD_ABOUT),
         "About",
         captioned,
         WS_VISIBLE,
         false,
         "About Morvane",
         225,
         122,
         {
             {"Button", IDOK, "OK", BS_DEFPUSHBUTTON, VIS | TAB, false, {160, 19, 50, 14}},
             {"Static", -1, nullptr, SS_ICON, VIS, false, {15, 16, 21, 20}},
             {"Static",
              IDC_ABOUT_VERSION,
              "Morvane \nVersion " MORVANE_VERSION " ",
              SS_CENTER,
              VIS | GRP,
              false,
              {50, 18, 81, 24}},
             {"Static", -1, nullptr, SS_CENTER, VIS | GRP, false, {13, 41, 142, 47}},
             {"Button", IDC_SEE_ALSO, "See also...", BS_PUSHBUTTON, VIS | TAB, false, {161, 89, 50, 14}},
             {"Button", IDC_CONTACT, "Contact...", BS_PUSHBUTTON, VIS | TAB, false, {161, 70, 50, 14}},
             {"Button", -1, "", BS_GROUPBOX, VIS, false, {7, 7, 211, 108}},
         }},
        {numbered(IDD_CONTACT),
         "contact",
         captioned,
         WS_VISIBLE,
         false,
         "Contact Information",
         172,
         169,
         {
             {"Button", IDOK, "OK", BS_DEFPUSHBUTTON, VIS | TAB, false, {60, 148, 50, 14}},
             {"Button", -1, "", BS_GROUPBOX, VIS, false, {5, 3, 161, 137}},
             {"Static", -1, nullptr, SS_LEFT, VIS | GRP, false, {18, 11, 133, 90}},
             {"Static", -1, nullptr, SS_LEFT, VIS | GRP, false, {17, 105, 144, 25}},
         }},
        {numbered(IDD_PRODUCTS),
         "products",
         captioned,
         WS_VISIBLE,
         false,
         nullptr,
         172,
         153,
         {
             {"Button", IDOK, "OK", BS_DEFPUSHBUTTON, VIS | TAB, false, {60, 132, 50, 14}},
             {"Button", -1, "", BS_GROUPBOX, VIS, false, {5, 3, 161, 125}},
             {"Static", -1, nullptr, SS_ICON, VIS, false, {15, 14, 21, 20}},
             {"Static", -1, nullptr, SS_LEFT, VIS | GRP, false, {45, 14, 110, 8}},
             {"Static", -1, nullptr, SS_LEFT, VIS | GRP, false, {45, 26, 110, 32}},
             {"Static", -1, nullptr, SS_ICON, VIS, false, {15, 68, 21, 20}},
             {"Static", -1, nullptr, SS_LEFT, VIS | GRP, false, {45, 68, 110, 8}},
             {"Static", -1, nullptr, SS_LEFT, VIS | GRP, false, {45, 80, 110, 40}},
         }},
        {IDD_CREDITS,
         "credits",
         captioned,
         WS_VISIBLE,
         false,
         "Morvane " MORVANE_VERSION,
         186,
         84,
         {
             {"Button", IDC_CREDITS_OK, "&OK", BS_DEFPUSHBUTTON, VIS | TAB, false, {67, 65, 50, 14}},
             {"Button", -1, "", BS_GROUPBOX, VIS, false, {9, 3, 166, 57}},
             {"Static", IDC_CREDITS_TEXT, nullptr, SS_CENTER, VIS | GRP, false, {43, 11, 125, 46}},
             {"Static", IDC_CREDITS_ICON, nullptr, SS_ICON, VIS, false, {17, 20, 21, 20}},
         }},
    };
}

std::string windowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Dialog units to pixels the way the dialog manager places a control: each of x, y, width and height alone.
RECT toPixels(HWND dialog, RECT units) {
    MapDialogRect(dialog, &units);
    return units;
}

void expectControl(HWND dialog, HWND control, const Control& expected, const std::string& where) {
    char className[64] = {};
    GetClassNameA(control, className, sizeof className);
    EXPECT_EQ(lstrcmpiA(className, expected.className), 0) << where << ": class " << className;
    EXPECT_EQ(GetDlgCtrlID(control), expected.id) << where;
    if (expected.text) {
        EXPECT_EQ(windowText(control), expected.text) << where;
    }

    const std::string kind = expected.className;
    const DWORD style = GetWindowLongA(control, GWL_STYLE);
    const DWORD typeMask = kind == "Button" ? BS_TYPEMASK : kind == "Static" ? SS_TYPEMASK : 3u;
    EXPECT_EQ(style & typeMask, expected.type) << where;
    // A combo box hands its scroll bar to its list, which shows it only when it needs it.
    const DWORD flagMask =
        WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_GROUP | (kind == "ComboBox" ? 0 : WS_VSCROLL);
    EXPECT_EQ(style & flagMask, expected.flags & flagMask) << where;
    const bool staticEdge = GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_STATICEDGE;
    EXPECT_EQ(staticEdge, expected.staticEdge) << where;

    RECT actual;
    GetWindowRect(control, &actual);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    const RECT wanted = toPixels(dialog, expected.units); // right and bottom hold the width and height
    EXPECT_EQ(actual.left, wanted.left) << where;
    EXPECT_EQ(actual.top, wanted.top) << where;
    if (kind == "ComboBox") {
        RECT dropped = {};
        SendMessageA(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        const int closed = actual.bottom - actual.top, droppedHeight = dropped.bottom - dropped.top;
        EXPECT_EQ(actual.right - actual.left, wanted.right) << where;
        EXPECT_LE(droppedHeight, wanted.bottom) << where;
        // The template's height is the combo box's when dropped, which Windows and Wine measure a little
        // differently; either way it leaves room for a few tables.
        EXPECT_GT(droppedHeight, 2 * closed) << where << ": dropped " << droppedHeight << " pixels";
    } else if (expected.type == SS_ICON && kind == "Static") {
        EXPECT_NE(SendMessageA(control, STM_GETICON, 0, 0), 0) << where << ": no icon";
    } else {
        EXPECT_EQ(actual.right - actual.left, wanted.right) << where;
        EXPECT_EQ(actual.bottom - actual.top, wanted.bottom) << where;
    }
}

TEST(Resources, DialogTemplatesLayOutTheirControls) {
    for (const Template& t : templates()) {
        HWND dialog = CreateDialogParamA(module(), t.name, nullptr, quietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << t.label;

        const DWORD style = GetWindowLongA(dialog, GWL_STYLE);
        EXPECT_EQ(style & t.styleSet, t.styleSet) << t.label;
        EXPECT_EQ(style & t.styleClear, 0u) << t.label;
        EXPECT_EQ((GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0, t.toolWindow) << t.label;
        if (t.caption) {
            EXPECT_EQ(windowText(dialog), t.caption) << t.label;
        }

        RECT client;
        GetClientRect(dialog, &client);
        const RECT wanted = toPixels(dialog, {0, 0, t.width, t.height});
        EXPECT_EQ(client.right, wanted.right) << t.label;
        EXPECT_EQ(client.bottom, wanted.bottom) << t.label;

        LOGFONTA font = {};
        HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        ASSERT_NE(dialogFont, nullptr) << t.label;
        GetObjectA(dialogFont, sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, "MS Sans Serif") << t.label;
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72)) << t.label;
        ReleaseDC(nullptr, screen);

        // Children come in creation order, which is also the tab order.
        size_t n = 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++n) {
            ASSERT_LT(n, t.controls.size()) << t.label << " has more controls";
            expectControl(dialog, child, t.controls[n],
                          std::string(t.label) + " control " + std::to_string(n));
        }
        EXPECT_EQ(n, t.controls.size()) << t.label;
        DestroyWindow(dialog);
    }
}

} // namespace
