// The Magnification path of the lens, with the stand-in Magnification.dll in the system folder (of a
// prefix of its own, which the test set-up prepares): what the lens hands the control, and the
// picture the control then shows.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "lens_picture.h"
#include "magstub/mag_record.h"

using namespace e2e;

namespace {

constexpr unsigned kShowHide = 32773, kZoomIn = 33102, kMode1 = 32779, kMode2 = 32780, kExit = 105;

class Magnification : public ::testing::Test {
protected:
    void SetUp() override {
        m_section =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(MagRecord), kMagRecordName);
        ASSERT_NE(m_section, nullptr);
        m_record = static_cast<MagRecord*>(MapViewOfFile(m_section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(MagRecord)));
        ASSERT_NE(m_record, nullptr);
        ZeroMemory(m_record, sizeof(MagRecord));

        ASSERT_TRUE(SystemFolderHolds(L"Magnification.dll")) << "the stand-in is not in the system folder";
        m_folder = MakeProgramFolder(L"mag");
        ASSERT_FALSE(m_folder.empty());
        m_exe = m_folder + L"\\Optivane.exe";
        ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), m_exe.c_str(), FALSE));
        MovePointer(640, 400);
    }
    void TearDown() override {
        m_app.Exit();
        if (m_record) UnmapViewOfFile(m_record);
        if (m_section) CloseHandle(m_section);
        RemoveTree(m_folder);
    }

    void StartProgram() {
        ASSERT_TRUE(m_app.Start(m_folder + L"\\optivane.ini", L"-bg", m_exe));
        m_main = m_app.Main();
        m_lens = m_app.Lens();
        // The lens makes its control after its window, when it applies its mode: wait until the
        // program's start-up is over and its message loop idles.
        WaitForInputIdle(m_app.Handle(), 10000);
        m_control = FindWindowExW(m_lens, nullptr, L"Magnifier", nullptr);
    }

    void Command(unsigned id) { m_app.Command(id); }

    bool ControlShown() const { return (GetWindowLongW(m_control, GWL_STYLE) & WS_VISIBLE) != 0; }

    // Waits until the picture matches; the last mismatch when it never did.
    std::string WaitPicture(POINT pointer, float zoom, bool control = true) {
        ExpectedLens want = Expected(pointer, zoom, false);
        std::string mismatch = "lens not placed";
        WaitFor(
            [&] {
                if (!IsVisible(m_lens) || !SameRect(WindowRect(m_lens), want.lens)) return false;
                mismatch = LensPictureMismatch(m_lens, want, control ? zoom : 0.0f);
                return mismatch.empty();
            },
            5s, 50ms);
        return mismatch;
    }

    bool WaitTransform(float zoom) {
        return WaitFor(
            [&] {
                const float* m = m_record->lastTransform;
                return m[0] == zoom && m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == zoom && m[5] == 0 && m[6] == 0 &&
                       m[7] == 0 && m[8] == 1.0f;
            },
            5s);
    }

    HANDLE m_section = nullptr;
    MagRecord* m_record = nullptr;
    std::wstring m_folder;
    std::wstring m_exe;
    RunningProgram m_app;
    HWND m_main = nullptr;
    HWND m_lens = nullptr;
    HWND m_control = nullptr;
};

TEST_F(Magnification, ControlIsCreatedOnceAndHiddenInModeZero) {
    StartProgram();
    ASSERT_NE(m_control, nullptr);
    EXPECT_EQ(m_record->controlsCreated, 1);
    EXPECT_EQ(m_record->lastControl, reinterpret_cast<ULONGLONG>(m_control));
    EXPECT_EQ(m_record->lastControlParent, reinterpret_cast<ULONGLONG>(m_lens));
    EXPECT_EQ(m_record->lastControlStyle & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    // Zoom 2: the control shows the magnified cursor.
    EXPECT_EQ(m_record->lastControlStyle & 1u, 1u);
    EXPECT_GE(m_record->initializeCalls, 1);
    EXPECT_FALSE(ControlShown());

    // Mode 0: the lens paints its still picture itself, the control stays hidden.
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    Command(kShowHide);
    EXPECT_EQ(WaitPicture({640, 400}, 2.0f, false), "");
    EXPECT_FALSE(ControlShown());
    EXPECT_EQ(m_record->controlsCreated, 1);
}

// A stored zoom of 1: the control is made without the magnified cursor, which would only cover
// the real one at the same place.
TEST_F(Magnification, ZoomOneMakesTheControlWithoutTheMagnifiedCursor) {
    ASSERT_TRUE(WritePrivateProfileStringW(L"Program", L"zoom", L"1.000000", (m_folder + L"\\optivane.ini").c_str()));
    StartProgram();
    ASSERT_NE(m_control, nullptr);
    EXPECT_EQ(m_record->controlsCreated, 1);
    EXPECT_EQ(m_record->lastControlStyle & 1u, 0u);
}

TEST_F(Magnification, ModeOneShowsTheControlWithSourceTransformAndFilter) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    StartProgram();
    const LONG initializeBefore = m_record->initializeCalls;
    Command(kMode2);
    EXPECT_TRUE(ControlShown());
    EXPECT_GT(m_record->initializeCalls, initializeBefore);
    EXPECT_TRUE(WaitTransform(2.0f));
    Command(kShowHide);
    EXPECT_EQ(WaitPicture({640, 400}, 2.0f), "");

    // The source follows the pointer at every refresh (below the lens: on the touch bar above it
    // the lens would stay where it is).
    const POINT moved{500, 600};
    MovePointer(moved.x, moved.y);
    const ExpectedLens want = Expected(moved, 2.0f, false);
    EXPECT_TRUE(WaitFor(
        [&] {
            const RECT& s = m_record->lastSource;
            return s.left == want.source.left && s.top == want.source.top && s.right == want.source.right &&
                   s.bottom == want.source.bottom;
        },
        5s));
    const LONG sources = m_record->sourceCalls;
    EXPECT_TRUE(WaitFor([&] { return m_record->sourceCalls >= sources + 10; }, 5s));

    // The touch bar's window is left out of the picture. The control keeps that list, so the
    // refreshes that follow, with the same control and bar, do not hand it over again.
    HWND bar = FindWindowOf(L"TheTouchHelper-Class", m_app.Id());
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(m_record->filterCalls, 1);
    EXPECT_EQ(m_record->lastFilterControl, reinterpret_cast<ULONGLONG>(m_control));
    EXPECT_EQ(m_record->lastFilterMode, 0u);
    EXPECT_EQ(m_record->lastFilterCount, 1);
    EXPECT_EQ(m_record->lastFilterWindow, reinterpret_cast<ULONGLONG>(bar));
    const LONG filters = m_record->filterCalls;
    const LONG later = m_record->sourceCalls;
    EXPECT_TRUE(WaitFor([&] { return m_record->sourceCalls >= later + 10; }, 5s));
    EXPECT_EQ(m_record->filterCalls, filters);
    EXPECT_EQ(m_record->controlsCreated, 1);
}

TEST_F(Magnification, EveryZoomChangeReachesTheControl) {
    PatternWindow pattern(RECT{100, 100, 1180, 700});
    StartProgram();
    Command(kMode2);
    Command(kShowHide);
    ASSERT_TRUE(WaitTransform(2.0f));

    LONG calls = m_record->transformCalls;
    Command(kZoomIn);
    EXPECT_TRUE(WaitTransform(3.0f));
    EXPECT_GT(m_record->transformCalls, calls);
    EXPECT_EQ(WaitPicture({640, 400}, 3.0f), "");

    // The wheel and the scroll messages give the control the new scale too.
    calls = m_record->transformCalls;
    PostMessageW(m_lens, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(640, 400));
    EXPECT_TRUE(WaitTransform(4.0f));
    EXPECT_EQ(WaitPicture({640, 400}, 4.0f), "");
    PostMessageW(m_lens, WM_HSCROLL, SB_LINEUP, 0);
    EXPECT_TRUE(WaitTransform(3.0f));
    EXPECT_GT(m_record->transformCalls, calls + 1);
}

// The stored colour filter reaches the control as its colour matrix, written out here by hand:
// (R, G, B, A, 1) times the matrix, inverted as 1 - c, greyscale by the Rec. 709 weights.
TEST_F(Magnification, TheColourFilterReachesTheControlAsItsMatrix) {
    constexpr float r = 0.2126f, g = 0.7152f, b = 0.0722f;
    const float expected[4][25] = {
        {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1},
        {-1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1},
        {r, r, r, 0, 0, g, g, g, 0, 0, b, b, b, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1},
        {-r, -r, -r, 0, 0, -g, -g, -g, 0, 0, -b, -b, -b, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1},
    };
    const std::wstring ini = m_folder + L"\\optivane.ini";
    for (int filter = 0; filter < 4; ++filter) {
        ZeroMemory(m_record, sizeof(MagRecord));
        ASSERT_TRUE(
            WritePrivateProfileStringW(L"Program", L"color_filter", std::to_wstring(filter).c_str(), ini.c_str()));
        StartProgram();
        ASSERT_NE(m_control, nullptr) << "filter " << filter;
        Command(kMode2);
        EXPECT_TRUE(WaitFor([&] { return m_record->colorEffectCalls > 0; }, 5s)) << "filter " << filter;
        EXPECT_EQ(m_record->lastColorEffectControl, reinterpret_cast<ULONGLONG>(m_control)) << "filter " << filter;
        for (int i = 0; i < 25; ++i)
            EXPECT_NEAR(m_record->lastColorEffect[i], expected[filter][i], 1e-6f)
                << "filter " << filter << ", row " << i / 5 << ", column " << i % 5;
        PostMessageW(m_main, WM_COMMAND, kExit, 0);
        EXPECT_EQ(m_app.WaitExit(10s), 0) << "filter " << filter;
    }
}

TEST_F(Magnification, ExitReleasesTheApiOnce) {
    StartProgram();
    EXPECT_EQ(m_record->uninitializeCalls, 0);
    EXPECT_EQ(m_app.Exit(), 0);
    EXPECT_EQ(m_record->uninitializeCalls, 1);
}

}  // namespace
