// ui/hot_key_settings.cpp: the hot-key settings through the profile functions.
#include "ui/hot_key_settings.h"

#include "platform/profile.h"

#include <cstring>

namespace {

struct ActionKey {
    const char* name;
    const char* fallback;
};

const ActionKey kKeys[kHotKeyActionCount] = {{"HotKeyConvert", "Pause"},
                                             {"HotKeyToLatin", ""},
                                             {"HotKeyToCyrillic", ""},
                                             {"HotKeyUndo", "Shift+Pause"}};

const char kSwitch[] = "HotKeys";

bool isOff(const char* value) {
    return (value[0] == 'O' || value[0] == 'o') && (value[1] == 'F' || value[1] == 'f') &&
           (value[2] == 'F' || value[2] == 'f') && value[3] == '\0';
}

} // namespace

const char* hotKeySettingName(HotKeyAction action) { return kKeys[action].name; }

HotKey defaultHotKey(HotKeyAction action) {
    HotKey hotKey;
    parseHotKey(kKeys[action].fallback, &hotKey);
    return hotKey;
}

HotKeySettings readHotKeySettings(const char* section, const char* path) {
    HotKeySettings settings;
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        HotKeySetting& s = settings.of[i];
        readProfileString(section, kKeys[i].name, kKeys[i].fallback, s.value, sizeof s.value, path);
        s.parsed = parseHotKey(s.value, &s.hotKey);
        s.refused = s.parsed ? refusalOf(s.hotKey) : refusalOfText(s.value);
        if (s.refused != HOTKEY_NOT_REFUSED) {
            s.parsed = false;
            s.hotKey = HotKey();
        }
    }
    char value[8] = "";
    readProfileString(section, kSwitch, "", value, sizeof value, path);
    settings.on = !isOff(value);
    return settings;
}

void writeHotKeySettings(const HotKeySettings& settings, const char* section, const char* path) {
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        const HotKeySetting& s = settings.of[i];
        if (!s.parsed)
            continue;
        HotKey fallback;
        parseHotKey(kKeys[i].fallback, &fallback);
        const std::string text = formatHotKey(s.hotKey);
        writeProfileString(section, kKeys[i].name, s.hotKey == fallback ? nullptr : text.c_str(), path);
    }
    char value[8] = "";
    readProfileString(section, kSwitch, "", value, sizeof value, path);
    if (settings.on == isOff(value))
        writeProfileString(section, kSwitch, settings.on ? nullptr : "Off", path);
}

void setHotKey(HotKeySetting& setting, const HotKey& hotKey) {
    setting.refused = refusalOf(hotKey);
    setting.parsed = setting.refused == HOTKEY_NOT_REFUSED;
    setting.hotKey = setting.parsed ? hotKey : HotKey();
    const std::string text = formatHotKey(hotKey);
    std::strncpy(setting.value, text.c_str(), sizeof setting.value - 1);
    setting.value[sizeof setting.value - 1] = '\0';
}
