// The dark title bar's decision against a recorded system: which calls start-up and the main window
// make, for the versions, builds, means and choices of each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dark_mode.h"

namespace {

// A made-up handle that is only compared, never used as a real window.
DarkModeWindow const kWindow = reinterpret_cast<DarkModeWindow>(0x1234);

// Answers as the case says and writes down every call that has an effect.
class RecordedSystem final : public DarkModeSystem {
public:
    // The defaults describe a system where dark mode applies, so a test changes only what its case
    // is about.
    bool hasVersion = true;
    uint32_t major = 10;
    uint32_t build = 19045;
    bool themeEntries = true;
    int lightTheme = 0;  // the stored choice: dark
    bool highContrast = false;
    // Stays false in the big table, where dark rows still turn dark: a stored choice outweighs the
    // theme's answer.
    bool themeSaysDark = false;
    bool windowAllowed = true;
    bool compositionFunction = true;
    std::vector<std::string> calls;

    // Fills in the numbers even when it returns false, so a caller that ignored the result would
    // go on with a plausible 10 and 19045.
    bool Version(uint32_t& a, uint32_t& b, uint32_t& c) override {
        a = major;
        b = 0;
        c = build;
        return hasVersion;
    }
    // 0 stands for dark, 1 for light and -1 for no stored choice.
    int AppsUseLightTheme() override { return lightTheme; }
    bool HighContrast() override { return highContrast; }
    bool LoadThemeEntries() override { return themeEntries; }
    void AllowDarkModeForAppFlag(bool allow) override { calls.push_back("135 flag " + std::to_string(allow)); }
    void SetPreferredAppMode(int mode) override { calls.push_back("135 mode " + std::to_string(mode)); }
    void RefreshColorPolicy() override { calls.push_back("104"); }
    bool ShouldAppsUseDarkMode() override { return themeSaysDark; }
    // Writes down whether the handle was the expected one, so a call for another window shows up
    // as "133 other 1" and fails the text comparison.
    bool AllowDarkModeForWindow(DarkModeWindow window, bool allow) override {
        calls.push_back(std::string("133 ") + (window == kWindow ? "window " : "other ") + std::to_string(allow));
        return true;
    }
    // A question without effect, so it leaves no entry in calls.
    bool IsDarkModeAllowedForWindow(DarkModeWindow) override { return windowAllowed; }
    bool SetCompositionDarkColors(DarkModeWindow, bool dark) override {
        // Returns before recording, so that a missing function leaves no trace in the expected
        // text.
        if (!compositionFunction) return false;
        calls.push_back("attribute 26 = " + std::to_string(dark));
        return true;
    }
    void SetDarkColorsProperty(DarkModeWindow, bool dark) override {
        calls.push_back("property = " + std::to_string(dark));
    }
    bool SetDwmDarkTitleBar(DarkModeWindow, bool dark) override {
        calls.push_back("dwm attribute = " + std::to_string(dark));
        return true;
    }
};

// One text holds both the calls and their order, so a swapped, extra or missing call fails a
// single comparison. No calls give an empty text.
std::string Joined(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : ", ") + call;
    return text;
}

// Start-up as the program runs it: Init, and, when dark mode is active, the main window.
std::string StartUp(RecordedSystem& system, DarkMode& mode) {
    // Init comes first because Active depends on what it finds. The window is allowed dark colours
    // before its title bar is refreshed, since the refresh sets the attribute to 0 for a window
    // that is not allowed them.
    mode.Init(system);
    if (mode.Active()) {
        mode.AllowForWindow(system, kWindow, true);
        mode.RefreshTitleBar(system, kWindow);
    }
    return Joined(system.calls);
}

// The rows sit on both sides of each boundary: 18361 uses the flag and the property, 18362 the
// mode and attribute 26, and 19041 the dwm attribute alone. Supported and enabled are separate
// answers: high contrast or a light choice leaves the first true and the second false, and then no
// call is made for the window.
TEST(DarkMode, CallsForEachSystem) {
    struct Case {
        const char* name;
        uint32_t major;
        uint32_t build;
        int lightTheme;
        bool highContrast;
        const char* calls;
        bool supported;
        bool enabled;
    };
    const Case cases[] = {
        {"Windows 7", 6, 7601, 0, false, "", false, false},
        {"Windows 8.1", 6, 9600, 0, false, "", false, false},
        {"major 5", 5, 2600, 0, false, "", false, false},
        {"10, build 18361, dark", 10, 18361, 0, false, "135 flag 1, 104, 133 window 1, property = 1", true, true},
        {"10, build 18362, dark", 10, 18362, 0, false, "135 mode 1, 104, 133 window 1, attribute 26 = 1", true, true},
        {"18362 with flag bits on top", 10, 0xF0000000u | 18362, 0, false,
         "135 mode 1, 104, 133 window 1, attribute 26 = 1", true, true},
        {"18361 with flag bits on top", 10, 0xA0000000u | 18361, 0, false,
         "135 flag 1, 104, 133 window 1, property = 1", true, true},
        {"high contrast on", 10, 18362, 0, true, "135 mode 1, 104", true, false},
        {"light mode", 10, 18362, 1, false, "135 mode 1, 104", true, false},
        {"light mode, 18361", 10, 18361, 1, false, "135 flag 1, 104", true, false},
        // From build 19041 on the documented attribute alone.
        {"build 19041, dark", 10, 19041, 0, false, "dwm attribute = 1", true, true},
        {"Windows 11, dark", 10, 22631, 0, false, "dwm attribute = 1", true, true},
        {"Windows 11, high contrast", 10, 22631, 0, true, "", true, false},
        {"Windows 11, light", 10, 22631, 1, false, "", true, false},
        {"build 19040, dark", 10, 19040, 0, false, "135 mode 1, 104, 133 window 1, attribute 26 = 1", true, true},
    };
    for (const Case& c : cases) {
        // A fresh system and a fresh DarkMode for each row, so that no calls or state carry over
        // from the row before.
        RecordedSystem system;
        system.major = c.major;
        system.build = c.build;
        system.lightTheme = c.lightTheme;
        system.highContrast = c.highContrast;
        DarkMode mode;
        EXPECT_EQ(StartUp(system, mode), c.calls) << c.name;
        EXPECT_EQ(mode.Supported(), c.supported) << c.name;
        EXPECT_EQ(mode.Enabled(), c.enabled) << c.name;
        // The top four bits are not part of the build number. 0xF0000000 | 18362 must come out as
        // 18362; taken whole it would be far above 19041 and pick the wrong path.
        EXPECT_EQ(mode.Build(), c.build & 0x0FFFFFFFu) << c.name;
    }
}

// Without a stored choice the theme's own answer decides, where the numbered entries are used.
TEST(DarkMode, NoStoredChoice) {
    struct Case {
        uint32_t build;
        bool themeSaysDark;
        const char* calls;
    };
    // The two rows for 18362 differ only in the theme's answer, and the calls for the window
    // appear only when it is dark.
    const Case cases[] = {
        {18362, true, "135 mode 1, 104, 133 window 1, attribute 26 = 1"},
        {18362, false, "135 mode 1, 104"},
        {17763, true, "135 flag 1, 104, 133 window 1, property = 1"},
        {19045, true, ""},  // the documented path has only the stored choice
    };
    for (const Case& c : cases) {
        RecordedSystem system;
        system.build = c.build;
        // Needed for the theme to be asked at all; with the default 0 every row would count as a
        // stored dark choice.
        system.lightTheme = -1;
        system.themeSaysDark = c.themeSaysDark;
        DarkMode mode;
        EXPECT_EQ(StartUp(system, mode), c.calls) << c.build << " " << c.themeSaysDark;
    }
}

// Every missing means leaves the title bar light and makes no call that could fail.
TEST(DarkMode, MissingMeans) {
    {
        RecordedSystem system;
        // Version still hands out 10 and 19045 here, so only its false result can keep the dwm
        // call from being made.
        system.hasVersion = false;
        DarkMode mode;
        EXPECT_EQ(StartUp(system, mode), "");
        EXPECT_FALSE(mode.Supported());
    }
    {
        RecordedSystem system;
        // An older build than the default is needed, because from 19041 on the numbered entries
        // are not what sets the title bar.
        system.build = 18362;
        system.themeEntries = false;
        DarkMode mode;
        EXPECT_EQ(StartUp(system, mode), "");
        EXPECT_FALSE(mode.Supported());
        // The recorded system would answer true, so the false has to come from DarkMode itself,
        // without passing the call on.
        EXPECT_FALSE(mode.AllowForWindow(system, kWindow, true));
        mode.RefreshTitleBar(system, kWindow);
        mode.AllowForApp(system, true);
        // Covers start-up and the three direct calls together, as the list was never cleared in
        // between.
        EXPECT_TRUE(system.calls.empty());
    }
    {
        RecordedSystem system;
        system.build = 18362;
        system.compositionFunction = false;
        DarkMode mode;
        // No composition function: nothing is set, not even the property of older builds.
        EXPECT_EQ(StartUp(system, mode), "135 mode 1, 104, 133 window 1");
    }
    {
        // The window is not allowed dark colours: the attribute is set, to light.
        RecordedSystem system;
        system.build = 18362;
        // The window is refused although StartUp asks for dark colours, so the refresh must go by
        // the system's answer and not by the request.
        system.windowAllowed = false;
        DarkMode mode;
        EXPECT_EQ(StartUp(system, mode), "135 mode 1, 104, 133 window 1, attribute 26 = 0");
    }
}

// The same request becomes a flag up to 18361 and a mode from 18362 on, with allow passed as 1 or
// 0 in both.
TEST(DarkMode, AllowForAppWithTheRoleOfTheBuild) {
    struct Case {
        uint32_t build;
        bool allow;
        const char* call;
    };
    const Case cases[] = {
        {18361, true, "135 flag 1"},
        {18361, false, "135 flag 0"},
        {18362, true, "135 mode 1"},
        {18362, false, "135 mode 0"},
    };
    for (const Case& c : cases) {
        RecordedSystem system;
        system.build = c.build;
        DarkMode mode;
        mode.Init(system);
        // Init records calls of its own, such as "135 mode 1, 104", which would otherwise stand
        // before the one under test.
        system.calls.clear();
        mode.AllowForApp(system, c.allow);
        EXPECT_EQ(Joined(system.calls), c.call) << c.build << " " << c.allow;
    }
}

}  // namespace
