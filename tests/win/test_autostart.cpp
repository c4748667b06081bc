// The autostart value in the real per-user Run key. The tests use a value name of their own, so
// that the value of a real installation is left alone.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "driver.h"
#include "platform/win.h"
#include "settings/autostart_entry_win.h"
#include "settings_test_files.h"

// After the Windows headers it builds on.
#include <sddl.h>

namespace {

const wchar_t* kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

struct StoredValue {
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
    // The stored code units. The program counts none for a terminator; the system itself adds
    // one when the character after the counted data is a NUL (Windows and Wine alike), so a
    // single trailing NUL is not part of the text.
    std::wstring Text() const {
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        if (!text.empty() && text.back() == L'\0') text.pop_back();
        return text;
    }
};

std::wstring OwnPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

class Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        m_name = L"OptivaneTest-" + std::to_wstring(GetCurrentProcessId());
        // Windows always has the Run key; a fresh Wine prefix may not yet.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRun, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        Delete();
    }
    void TearDown() override { Delete(); }

    void Delete() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, m_name.c_str()); }

    void Store(DWORD type, const void* data, DWORD bytes) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRun, m_name.c_str(), type, data, bytes), ERROR_SUCCESS);
    }
    void StoreText(const std::wstring& text) {
        Store(REG_SZ, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
    }

    StoredValue Read() const {
        StoredValue value;
        DWORD bytes = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kRun, m_name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr,
                         &bytes) != ERROR_SUCCESS)
            return value;
        value.data.resize(bytes);
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_QUERY_VALUE, &key);
        // RegQueryValueExW gives the bytes exactly as stored, without a terminator added.
        RegQueryValueExW(key, m_name.c_str(), nullptr, &value.type, value.data.data(), &bytes);
        RegCloseKey(key);
        value.data.resize(bytes);
        value.present = true;
        return value;
    }

    std::wstring m_name;
};

TEST_F(Autostart, FirstStartFindsNoValueAndEnableWritesTheQuotedPathWithoutTerminator) {
    EXPECT_EQ(ProbeAutostart(m_name.c_str()), 0);
    EXPECT_FALSE(Read().present);

    EXPECT_EQ(EnableAutostart(GetModuleHandleW(nullptr), m_name.c_str()), 1);
    StoredValue value = Read();
    ASSERT_TRUE(value.present);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
    std::wstring expected = L"\"" + OwnPath() + L"\" -bg";
    EXPECT_EQ(value.Text(), expected);

    // Found as it is, and left as it is.
    EXPECT_EQ(ProbeAutostart(m_name.c_str()), 1);
    EXPECT_EQ(Read().data, value.data);

    EXPECT_EQ(DisableAutostart(m_name.c_str()), 1);
    EXPECT_FALSE(Read().present);
    EXPECT_EQ(ProbeAutostart(m_name.c_str()), 0);
    EXPECT_EQ(DisableAutostart(m_name.c_str()), 0);

    EXPECT_EQ(EnableAutostart(GetModuleHandleW(nullptr), m_name.c_str()), 1);
    EXPECT_EQ(Read().Text(), expected);
}

TEST_F(Autostart, ProbeRewritesAValueThatNamesAnotherPath) {
    std::wstring own = OwnPath();
    std::wstring expected = L"\"" + own + L"\" -bg";
    std::wstring upper = own;
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    ASSERT_NE(upper, own);
    std::wstring exactly1024(511, L'x');  // with the terminator the system adds
    const std::wstring stored[] = {
        L"\"C:\\Old Place\\Optivane.exe\" -bg",  // the program was moved
        L"\"" + upper + L"\" -bg",               // differs only in letter case
        L"\"" + own + L"\"",                     // no -bg
        exactly1024,                             // 1024 bytes still fit the probe
        L"",
    };
    for (size_t i = 0; i < std::size(stored); ++i) {
        StoreText(stored[i]);
        EXPECT_EQ(ProbeAutostart(m_name.c_str()), 1) << "row " << i;
        StoredValue value = Read();
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << "row " << i;
        EXPECT_EQ(value.Text(), expected) << "row " << i;
    }

    // A value written by someone else with its terminator counts as the same text.
    std::wstring terminated = expected + L'\0';
    StoreText(terminated);
    EXPECT_EQ(ProbeAutostart(m_name.c_str()), 1);
    EXPECT_EQ(Read().data.size(), terminated.size() * sizeof(wchar_t));
    EXPECT_EQ(Read().Text(), expected);
}

TEST_F(Autostart, AValueOfMoreThan1024BytesCountsAsAbsentAndIsLeftAlone) {
    std::wstring big = L"\"C:\\Old\\" + std::wstring(600, L'p') + L"\\Optivane.exe\" -bg";
    ASSERT_GT(big.size() * sizeof(wchar_t), 1024u);
    StoreText(big);
    EXPECT_EQ(ProbeAutostart(m_name.c_str()), 0);
    EXPECT_EQ(Read().Text(), big);
}

// A program path of more than 253 characters: the command text no longer fits 259 characters,
// and the value must still start the real program.
TEST_F(Autostart, EnableWritesTheWholeTextForALongProgramPath) {
    std::wstring base = settings_test::ShellFolder(CSIDL_LOCAL_APPDATA);
    std::wstring folder = base + L"\\optivane-long-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring name = L"\\probe.exe";
    std::wstring sub = folder + L"\\" + std::wstring(258 - folder.size() - 1 - name.size(), L'd');
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    std::wstring exe = sub + name;
    ASSERT_EQ(exe.size(), 258u);

    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring probe = own;
    probe = probe.substr(0, probe.rfind(L'\\')) + L"\\locate_probe.exe";
    ASSERT_TRUE(CopyFileW(probe.c_str(), exe.c_str(), FALSE));
    {
        e2e::Process process;
        ASSERT_TRUE(process.Start(exe, L"enable_autostart=" + m_name));
        EXPECT_EQ(process.WaitExit(std::chrono::seconds(20)), 1);
    }
    std::wstring expected = L"\"" + exe + L"\" -bg";
    ASSERT_GT(expected.size(), 259u);
    EXPECT_EQ(Read().Text(), expected);
    e2e::RemoveTree(folder);
}

// A profile without a Run key (nor the key above it): enabling makes both and writes the value,
// which the probe then finds as it is.
TEST(AutostartWithoutRunKey, EnableMakesTheKeyAndWritesTheValue) {
    const std::wstring parent = L"SOFTWARE\\OptivaneTest-" + std::to_wstring(GetCurrentProcessId()) + L"-norun";
    const std::wstring run = parent + L"\\Run";
    RegDeleteTreeW(HKEY_CURRENT_USER, parent.c_str());
    HKEY probe = nullptr;
    ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, parent.c_str(), 0, KEY_QUERY_VALUE, &probe), ERROR_SUCCESS);

    EXPECT_EQ(EnableAutostartIn(HKEY_CURRENT_USER, run.c_str(), GetModuleHandleW(nullptr), L"Optivane"), 1);
    wchar_t text[600] = {};
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, run.c_str(), L"Optivane", RRF_RT_REG_SZ, nullptr, text, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(text), L"\"" + OwnPath() + L"\" -bg");
    EXPECT_EQ(ProbeAutostartIn(HKEY_CURRENT_USER, run.c_str(), L"Optivane"), 1);
    RegDeleteTreeW(HKEY_CURRENT_USER, parent.c_str());
}

// A Run key that the user may read but not change: a key of the test's own with a security
// descriptor that grants everyone read access (and the delete and DACL rights to remove it).
class ReadOnlyRunKey : public ::testing::Test {
protected:
    void SetUp() override {
        m_key = L"SOFTWARE\\OptivaneTest-" + std::to_wstring(GetCurrentProcessId()) + L"-readonly";
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyW(HKEY_CURRENT_USER, m_key.c_str()); }

    void Store(const std::wstring& text) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), L"Optivane", REG_SZ, text.data(),
                                  static_cast<DWORD>(text.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    void MakeReadOnly() {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;0x70019;;;WD)", SDDL_REVISION_1,
                                                                         &descriptor, nullptr));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, WRITE_DAC, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
        RegCloseKey(key);
        LocalFree(descriptor);
        // The system now refuses write access to the key.
        ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    }
    std::wstring Stored() const {
        wchar_t text[600] = {};
        DWORD bytes = sizeof(text) - sizeof(wchar_t);
        if (RegGetValueW(HKEY_CURRENT_USER, m_key.c_str(), L"Optivane", RRF_RT_REG_SZ, nullptr, text, &bytes) !=
            ERROR_SUCCESS)
            return L"<absent>";
        return text;
    }

    std::wstring m_key;
};

TEST_F(ReadOnlyRunKey, ProbeFindsTheValueAndLeavesItAlone) {
    const std::wstring own = L"\"" + OwnPath() + L"\" -bg";
    const std::wstring other = L"\"C:\\Old Place\\Optivane.exe\" -bg";
    struct Case {
        const wchar_t* name;
        std::wstring stored;
        bool readOnly;
        std::wstring after;
    };
    const Case cases[] = {
        {L"read-only, this program's path", own, true, own},
        {L"read-only, another path: cannot be rewritten", other, true, other},
        {L"writable, another path: rewritten", other, false, own},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Store(c.stored);
        if (c.readOnly) MakeReadOnly();
        EXPECT_EQ(ProbeAutostartIn(HKEY_CURRENT_USER, m_key.c_str(), L"Optivane"), 1) << c.name;
        EXPECT_EQ(Stored(), c.after) << c.name;
    }
}

}  // namespace
