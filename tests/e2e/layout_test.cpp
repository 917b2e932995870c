// tests/e2e/layout_test.cpp: the tool window laid out at 96, 144 and 192 DPI, as the system's setting
// makes it for a program that knows the DPI: every control inside the window, none over another.
#include "e2e_support.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

namespace {

class Layout : public E2E {};

// The DPI of the programs started while it lives (Wine reads the setting when a program starts); the
// setting as it was afterwards.
class SystemDpi {
public:
    explicit SystemDpi(DWORD dpi) {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE,
                        nullptr, &key_, nullptr);
        DWORD size = sizeof before_;
        had_ = RegQueryValueExA(key_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&before_),
                                &size) == ERROR_SUCCESS;
        RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }
    ~SystemDpi() {
        if (had_)
            RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before_),
                           sizeof before_);
        else
            RegDeleteValueA(key_, "LogPixels");
        RegCloseKey(key_);
    }
    SystemDpi(const SystemDpi&) = delete;
    SystemDpi& operator=(const SystemDpi&) = delete;

private:
    HKEY key_ = nullptr;
    DWORD before_ = 0;
    bool had_ = false;
};

struct Control {
    HWND window;
    int id;
    RECT r;
};

BOOL CALLBACK CollectControl(HWND window, LPARAM data) {
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<Control>*>(data)->push_back(
            {window, GetDlgCtrlID(window), windowRect(window)});
    return TRUE;
}

// The line under the button row runs, by design, under the corner picture, whose drawing keeps above it.
bool isTheRowsLine(const Control& c) {
    char name[16] = "";
    GetClassNameA(c.window, name, sizeof name);
    return lstrcmpiA(name, "Static") == 0 &&
           (GetWindowLongA(c.window, GWL_STYLE) & SS_TYPEMASK) == SS_BLACKRECT;
}

std::string describe(const Control& c) {
    return std::to_string(c.id) + " \"" + windowText(c.window) + "\" (" + std::to_string(c.r.left) + "," +
           std::to_string(c.r.top) + ")-(" + std::to_string(c.r.right) + "," + std::to_string(c.r.bottom) +
           ")";
}

TEST_F(Layout, NoControlCoversAnotherAt96_144And192Dpi) {
    int widthAt96 = 0;
    for (const DWORD dpi : {96u, 144u, 192u}) {
        SystemDpi setting(dpi);
        Morvane morvane;
        ASSERT_TRUE(morvane.start(scratchFolder("layout"))) << dpi;
        // The setting took: the buttons grow with it.
        const int width = controlRect(morvane.window, CMD_CYR_TO_LAT).right -
                          controlRect(morvane.window, CMD_CYR_TO_LAT).left;
        if (dpi == 96)
            widthAt96 = width;
        else
            EXPECT_GT(width, widthAt96) << dpi << " DPI laid out as 96";

        const RECT window = windowRect(morvane.window);
        std::vector<Control> controls;
        EnumChildWindows(morvane.window, CollectControl, reinterpret_cast<LPARAM>(&controls));
        ASSERT_GE(controls.size(), 12u) << dpi;
        for (size_t i = 0; i < controls.size(); ++i) {
            const Control& a = controls[i];
            RECT inside;
            IntersectRect(&inside, &a.r, &window);
            EXPECT_TRUE(EqualRect(&inside, &a.r)) << dpi << " DPI: " << describe(a) << " leaves the window";
            if (isTheRowsLine(a))
                continue;
            for (size_t j = i + 1; j < controls.size(); ++j) {
                RECT both;
                if (!isTheRowsLine(controls[j]) && IntersectRect(&both, &a.r, &controls[j].r))
                    ADD_FAILURE() << dpi << " DPI: " << describe(a) << " covers " << describe(controls[j]);
            }
        }
        EXPECT_EQ(morvane.close(), 0);
    }
}

} // namespace
