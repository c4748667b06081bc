// The tray object with a window of the test as its owner, against Wine's real notification area.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/system_tray_win.h"
#include "driver.h"
// After the Windows headers.
#include <shellapi.h>
#include <tlhelp32.h>

using namespace e2e;

namespace {

constexpr UINT kIconId = 107;

int ThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

bool IconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return true;
}

class ScreenTray : public ::testing::Test {
protected:
    void SetUp() override {
        m_owner = CreateWindowExW(0, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_owner, nullptr);
        m_iconsBefore = CountTrayIconWindows();
    }
    void TearDown() override {
        DeleteTrayIcon(m_owner, kIconId);
        DestroyWindow(m_owner);
    }

    HWND m_owner = nullptr;
    int m_iconsBefore = 0;
};

TEST_F(ScreenTray, RemoveAndTheDestructorDeleteTheIconOfALiveOwner) {
    {
        CToTray tray;
        tray.SetOwner(m_owner);
        EXPECT_EQ(tray.Install(kIconId, L"Optivane", 0), 1);
        EXPECT_TRUE(TrayIconPresent(m_owner, kIconId));
        EXPECT_EQ(tray.IsPresent(), 1);
        tray.Remove();
        EXPECT_FALSE(TrayIconPresent(m_owner, kIconId));
        EXPECT_EQ(tray.IsPresent(), 0);
        tray.Install(kIconId, L"Optivane", 1);
        EXPECT_TRUE(TrayIconPresent(m_owner, kIconId));
    }
    EXPECT_FALSE(TrayIconPresent(m_owner, kIconId));
    EXPECT_TRUE(IsWindow(m_owner));
    EXPECT_TRUE(WaitFor([&] { return CountTrayIconWindows() == m_iconsBefore; }, 5s));
}

// The probe decides between add and modify: one icon however often it is refreshed, and back after
// the shell lost it.
TEST_F(ScreenTray, RefreshAddsOrModifiesNeverTwoIcons) {
    CToTray tray;
    tray.SetOwner(m_owner);
    tray.Install(kIconId, L"Optivane", 0);
    tray.Install(kIconId, L"Optivane", 0);
    tray.Refresh();
    EXPECT_EQ(CountTrayIconWindows(), m_iconsBefore + 1);
    ASSERT_TRUE(DeleteTrayIcon(m_owner, kIconId));
    tray.Refresh();
    EXPECT_TRUE(TrayIconPresent(m_owner, kIconId));
    EXPECT_EQ(CountTrayIconWindows(), m_iconsBefore + 1);
    tray.Remove();
}

TEST_F(ScreenTray, WatcherAddsTheIconAgainAfterTheShellLostIt) {
    CToTray tray;
    tray.SetOwner(m_owner);
    tray.Install(kIconId, L"Optivane", 1);
    ASSERT_TRUE(tray.WatcherRunning());
    ASSERT_TRUE(DeleteTrayIcon(m_owner, kIconId));
    EXPECT_TRUE(WaitFor([&] { return TrayIconPresent(m_owner, kIconId); }, 20s, 50ms));
    tray.Remove();
    EXPECT_FALSE(tray.WatcherRunning());
}

// Remove returns only after the watcher has ended, with its exit code.
TEST_F(ScreenTray, WatcherHasEndedWith1092WhenRemoveReturns) {
    CToTray tray;
    tray.SetOwner(m_owner);
    tray.Install(kIconId, L"Optivane", 1);
    HANDLE watcher = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, tray.WatcherThreadId());
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(WaitForSingleObject(watcher, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    tray.Remove();
    EXPECT_EQ(WaitForSingleObject(watcher, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(watcher, &code));
    EXPECT_EQ(code, 1092u);
    CloseHandle(watcher);
}

// A watcher that is busy (held here by suspending it) is waited for: Remove does not return until the
// watcher has finished and ended by itself.
TEST_F(ScreenTray, RemoveWaitsForABusyWatcher) {
    CToTray tray;
    tray.SetOwner(m_owner);
    tray.Install(kIconId, L"Optivane", 1);
    HANDLE watcher =
        OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION | THREAD_SUSPEND_RESUME, FALSE, tray.WatcherThreadId());
    ASSERT_NE(watcher, nullptr);
    ASSERT_NE(SuspendThread(watcher), static_cast<DWORD>(-1));
    std::atomic<bool> removed{false};
    std::thread remover([&] {
        tray.Remove();
        removed = true;
    });
    // Removing deletes the icon only after the watcher has ended; until then both stay. (A delete
    // takes Wine some 2 seconds: an early one shows as the icon going within this window.)
    WaitFor([&] { return removed.load() || !TrayIconPresent(m_owner, kIconId); }, 5s, 50ms);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(TrayIconPresent(m_owner, kIconId));
    EXPECT_EQ(WaitForSingleObject(watcher, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ResumeThread(watcher);
    EXPECT_TRUE(WaitFor([&] { return removed.load(); }, 20s));
    remover.join();
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(watcher, &code));
    EXPECT_EQ(code, 1092u);
    EXPECT_FALSE(TrayIconPresent(m_owner, kIconId));
    CloseHandle(watcher);
}

// A hundred watchers started and stopped leave no thread behind: each Install stops the running
// watcher and starts a new one. A stop that waited for the watcher's 5-second period to run out would
// need more than 500 seconds for them; the deadline of 60 seconds only tells the two apart.
TEST_F(ScreenTray, HundredStartsAndStopsLeaveNoThreadAndDoNotWaitForThePeriod) {
    const int threadsBefore = ThreadsOfThisProcess();
    ASSERT_GT(threadsBefore, 0);
    std::atomic<int> done{0};
    std::atomic<int> replaced{0};
    CToTray tray;
    tray.SetOwner(m_owner);
    std::thread cycles([&] {
        DWORD previous = 0;
        for (int i = 0; i < 100; ++i) {
            tray.Install(kIconId, L"Optivane", 1);
            if (tray.WatcherRunning() && tray.WatcherThreadId() != previous) ++replaced;
            previous = tray.WatcherThreadId();
            ++done;
        }
        tray.Remove();
    });
    const bool finished = WaitFor([&] { return done == 100; }, 60s, 20ms);
    cycles.join();
    EXPECT_TRUE(finished) << done << " of 100 in 60 s";
    EXPECT_EQ(replaced, 100);
    EXPECT_FALSE(tray.WatcherRunning());
    EXPECT_TRUE(WaitFor([&] { return ThreadsOfThisProcess() == threadsBefore; }, 10s));
    EXPECT_FALSE(TrayIconPresent(m_owner, kIconId));
}

// The icon handed over is destroyed whether the shell took the record or not.
TEST_F(ScreenTray, NotifyTrayIconReleasesTheIconWhateverTheAnswer) {
    HICON refused = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
    ASSERT_TRUE(IconAlive(refused));
    EXPECT_FALSE(NotifyTrayIcon(m_owner, NIM_MODIFY, NIF_ICON, kIconId + 5, refused, L"never added"));
    EXPECT_FALSE(IconAlive(refused));

    HICON taken = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
    ASSERT_TRUE(IconAlive(taken));
    // A tip of 300 characters is cut to the record's 127.
    std::wstring longTip;
    for (int i = 0; i < 300; ++i) longTip += static_cast<wchar_t>(L'a' + i % 26);
    EXPECT_TRUE(NotifyTrayIcon(m_owner, NIM_ADD, NIF_ICON | NIF_TIP | NIF_MESSAGE, kIconId, taken, longTip.c_str()));
    EXPECT_FALSE(IconAlive(taken));
    EXPECT_TRUE(TrayIconPresent(m_owner, kIconId));
    const std::vector<std::wstring> tips = TrayIconTips();
    EXPECT_EQ(std::count(tips.begin(), tips.end(), longTip.substr(0, 127)), 1);
    EXPECT_TRUE(NotifyTrayIcon(m_owner, NIM_DELETE, 0, kIconId, nullptr, nullptr));
    EXPECT_FALSE(TrayIconPresent(m_owner, kIconId));
}

// Wine has a hidden "Shell_TrayWnd" without a "TrayNotifyWnd" and answers the taskbar position:
// the second rule, an 84-pixel strip ending 16 pixels before the taskbar's right end.
TEST(TrayRect, FromTheTaskbarPositionWithoutANotifyWindow) {
    HWND tray = FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr);
    if (tray && FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr)) GTEST_SKIP() << "a real notify window";
    APPBARDATA bar{};
    bar.cbSize = sizeof(bar);
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) GTEST_SKIP() << "no taskbar position";
    RECT rect{};
    GetTrayRect(&rect);
    if (bar.uEdge == ABE_LEFT || bar.uEdge == ABE_RIGHT) {
        EXPECT_EQ(rect.left, bar.rc.left);
        EXPECT_EQ(rect.right, bar.rc.right);
        EXPECT_EQ(rect.top, bar.rc.bottom - 100);
        EXPECT_EQ(rect.bottom, bar.rc.bottom - 16);
    } else {
        EXPECT_EQ(rect.left, bar.rc.right - 100);
        EXPECT_EQ(rect.right, bar.rc.right - 16);
        EXPECT_EQ(rect.top, bar.rc.top);
        EXPECT_EQ(rect.bottom, bar.rc.bottom);
    }
}

// With minimise animations on or off the window ends hidden: never minimised, never destroyed.
TEST_F(ScreenTray, HideToTrayHidesTheOwnerWithAndWithoutAnimation) {
    ANIMATIONINFO saved{};
    saved.cbSize = sizeof(saved);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETANIMATION, sizeof(saved), &saved, 0));
    for (int animate : {0, 1}) {
        ANIMATIONINFO setting{};
        setting.cbSize = sizeof(setting);
        setting.iMinAnimate = animate;
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETANIMATION, sizeof(setting), &setting, 0));
        ShowWindow(m_owner, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(IsWindowVisible(m_owner));
        CToTray tray;
        tray.SetOwner(m_owner);
        tray.HideToTray();
        EXPECT_FALSE(IsWindowVisible(m_owner)) << "animate " << animate;
        EXPECT_FALSE(IsIconic(m_owner)) << "animate " << animate;
        EXPECT_TRUE(IsWindow(m_owner)) << "animate " << animate;
    }
    SystemParametersInfoW(SPI_SETANIMATION, sizeof(saved), &saved, 0);
}

}  // namespace
