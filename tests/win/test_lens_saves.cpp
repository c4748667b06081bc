// How often an action of the user writes the settings file: once, whatever steps it is made of.
// The writes are seen from outside, as the file system reports the settings file replaced in its
// folder; a setting waiting in memory (the Esc setting, written with the next save) makes every
// save of the action change the file.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver.h"
#include "magnifier/lens.h"
#include "one_lens.h"
#include "settings/settings_store.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

// Handles this thread's messages until the condition holds; false when the deadline passed.
bool PumpUntil(const std::function<bool()>& condition, Millis deadline = 10s) {
    return WaitFor(
        [&] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            return condition();
        },
        deadline);
}

// The changes of the names in a folder, as the file system reports them, from construction on.
class FolderChanges {
public:
    explicit FolderChanges(const std::wstring& folder) : m_folder(folder) {
        m_directory =
            CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        m_overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_watching = m_directory != INVALID_HANDLE_VALUE && m_overlapped.hEvent && Ask();
    }
    ~FolderChanges() {
        if (m_directory != INVALID_HANDLE_VALUE) {
            CancelIo(m_directory);
            CloseHandle(m_directory);
        }
        if (m_overlapped.hEvent) CloseHandle(m_overlapped.hEvent);
    }
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    bool Watching() const { return m_watching; }

    // Makes a file of the given name and collects the reports until its own has come: every change
    // made before it has been reported by then.
    bool CollectUpTo(const wchar_t* marker) {
        if (!WriteFileBytes(m_folder + L"\\" + marker, "x")) return false;
        return WaitFor(
            [&] {
                Collect(0);
                return Appeared(marker) > 0;
            },
            10s);
    }

    // How often a file of that name came to be: made, or renamed to it.
    int Appeared(const wchar_t* name) const {
        int n = 0;
        for (const auto& [action, file] : m_changes)
            if ((action == FILE_ACTION_ADDED || action == FILE_ACTION_RENAMED_NEW_NAME) && file == name) ++n;
        return n;
    }

    std::wstring Report() const {
        std::wstring text;
        for (const auto& [action, file] : m_changes) text += std::to_wstring(action) + L":" + file + L" ";
        return text;
    }

private:
    bool Ask() {
        ResetEvent(m_overlapped.hEvent);
        const BOOL asked = ReadDirectoryChangesW(m_directory, m_buffer, sizeof(m_buffer), FALSE,
                                                 FILE_NOTIFY_CHANGE_FILE_NAME, nullptr, &m_overlapped, nullptr);
        return asked != FALSE;
    }
    void Collect(DWORD waitMs) {
        if (WaitForSingleObject(m_overlapped.hEvent, waitMs) != WAIT_OBJECT_0) return;
        DWORD bytes = 0;
        if (!GetOverlappedResult(m_directory, &m_overlapped, &bytes, FALSE)) return;
        for (DWORD offset = 0; bytes != 0;) {
            const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(m_buffer + offset);
            m_changes.emplace_back(info->Action, std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)));
            if (info->NextEntryOffset == 0) break;
            offset += info->NextEntryOffset;
        }
        Ask();
    }

    std::wstring m_folder;
    HANDLE m_directory = INVALID_HANDLE_VALUE;
    OVERLAPPED m_overlapped{};
    alignas(DWORD) BYTE m_buffer[32 * 1024] = {};
    bool m_watching = false;
    std::vector<std::pair<DWORD, std::wstring>> m_changes;
};

class ScreenLensSaves : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(EnsureLens(), nullptr);
        lstrcpynW(m_savedPath, SettingsPath, 1024);
        m_folder = MakeTempFolder(L"lenssaves");
        ASSERT_FALSE(m_folder.empty());
        m_ini = m_folder + L"\\settings.ini";
        lstrcpynW(SettingsPath, m_ini.c_str(), 1024);
        m_savedEsc = g_lens.Settings().escSetting;
        g_lens.Hide();
        ChangeLensSettings([](LensSettings& s) {
            s.fullScreen = 0;
            s.cx = 600;
            s.cy = 150;
            s.zoom = 2.0f;
            s.escSetting = 0;
        });
        g_lens.SetMode(0);
    }
    void TearDown() override {
        g_lens.Hide();
        KillTimer(g_lens.Window(), kDelayedShowTimer);
        g_lens.SetMode(0);
        ChangeLensSettings([&](LensSettings& s) { s.escSetting = m_savedEsc; });
        lstrcpynW(SettingsPath, m_savedPath, 1024);
        RemoveTree(m_folder);
    }
    std::wstring Ini(const wchar_t* key) { return ReadIni(m_ini, L"Program", key); }

    std::wstring m_folder;
    std::wstring m_ini;
    wchar_t m_savedPath[1024] = {};
    int m_savedEsc = 0;
};

TEST_F(ScreenLensSaves, AnActionMadeOfSeveralStepsWritesTheFileOnce) {
    struct Row {
        const char* what;
        std::function<void()> act;
        std::function<bool()> done;
        const wchar_t* key;  // a value the action changes, as the file then holds it
        const wchar_t* value;
    };
    const Row rows[] = {
        // Hidden for the change, the mode applied by a posted message, shown again.
        {"F3: mode 1", [] { g_lens.OnKey(VK_F3); }, [] { return g_lens.Mode() == 1 && g_lens.Visible(); }, L"zoom_mode",
         L"1"},
        // Shown first, then a step in.
        {"zoom in with the lens hidden", [] { g_lens.ZoomIn(); }, [] { return g_lens.Visible(); }, L"zoom",
         L"3.000000"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        g_lens.Hide();
        g_lens.SetMode(0);
        ChangeLensSettings([](LensSettings& s) {
            s.zoom = 2.0f;
            s.escSetting = 0;
        });
        SaveProfileSettings(g_lens.Settings());
        ASSERT_EQ(Ini(L"always_hide_by_esc"), L"0") << "row " << i;

        FolderChanges changes(m_folder);
        ASSERT_TRUE(changes.Watching()) << "row " << i;
        // In memory only: the action's first save writes it.
        ChangeLensSettings([](LensSettings& s) { s.escSetting = 1; });
        r.act();
        ASSERT_TRUE(PumpUntil(r.done)) << "row " << i << " (" << r.what << ")";
        const std::wstring marker = L"marker" + std::to_wstring(i);
        ASSERT_TRUE(changes.CollectUpTo(marker.c_str())) << "row " << i;

        EXPECT_EQ(changes.Appeared(L"settings.ini"), 1) << "row " << i << " (" << r.what << "): " << [&] {
            std::string text;
            for (wchar_t c : changes.Report()) text += static_cast<char>(c);
            return text;
        }();
        EXPECT_EQ(Ini(r.key), r.value) << "row " << i << " (" << r.what << ")";
        EXPECT_EQ(Ini(L"always_hide_by_esc"), L"1") << "row " << i << " (" << r.what << ")";
    }
}

}  // namespace
