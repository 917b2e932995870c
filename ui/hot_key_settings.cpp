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

} // namespace

const char* hotKeySettingName(HotKeyAction action) { return kKeys[action].name; }

HotKeySettings readHotKeySettings(const char* section, const char* path) {
    HotKeySettings settings;
    for (int i = 0; i < kHotKeyActionCount; ++i) {
        HotKeySetting& s = settings.of[i];
        readProfileString(section, kKeys[i].name, kKeys[i].fallback, s.value, sizeof s.value, path);
        s.parsed = parseHotKey(s.value, &s.hotKey);
    }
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
}

void setHotKey(HotKeySetting& setting, const HotKey& hotKey) {
    setting.hotKey = hotKey;
    setting.parsed = true;
    const std::string text = formatHotKey(hotKey);
    std::strncpy(setting.value, text.c_str(), sizeof setting.value - 1);
    setting.value[sizeof setting.value - 1] = '\0';
}
