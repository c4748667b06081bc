// The Windows Installer package installed for real: msiexec installs, reinstalls, upgrades and
// removes it as a user without administrator rights would, and the installed program is started.
// The packages, the build's programs and the expected values come from the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// clang-format off
#include "driver.h"  // the Windows headers, before the installer's and the shell's
#include <msi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>
// clang-format on

using namespace e2e;

namespace {

const wchar_t* kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring EnvText(const char* name) {
    const char* value = std::getenv(name);
    std::wstring text;
    for (const char* p = value ? value : ""; *p; ++p) text += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return text;
}

std::wstring EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? ToWindowsPath(value) : std::wstring();
}

std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) return std::wstring();
    return path;
}

// Where a per-user installation belongs: the user's own program folder and Start menu.
std::wstring UserProgramsFolder() { return Folder(CSIDL_LOCAL_APPDATA) + L"\\Programs"; }
std::wstring InstallFolder() { return UserProgramsFolder() + L"\\Optivane"; }
std::wstring InstalledProgram() { return InstallFolder() + L"\\Optivane.exe"; }
std::wstring Shortcut() { return Folder(CSIDL_PROGRAMS) + L"\\Optivane.lnk"; }
std::wstring SettingsFile() { return Folder(CSIDL_APPDATA) + L"\\Optivane\\Optivane.ini"; }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool SamePath(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

std::optional<FILETIME> LastWrite(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data.ftLastWriteTime;
}

bool SameTime(const std::optional<FILETIME>& a, const std::optional<FILETIME>& b) {
    return a && b && CompareFileTime(&*a, &*b) == 0;
}

// A text of the program's version resource ("FileVersion", "CompanyName", ...).
std::wstring VersionText(const std::wstring& file, const wchar_t* name) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return L"<no version resource>";
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return L"<no version resource>";
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) || !text)
        return L"<absent>";
    return text;
}

// What a shell link starts: the file and the working folder.
struct LinkTarget {
    std::wstring file;
    std::wstring folder;
};

LinkTarget ShortcutTarget(const std::wstring& link) {
    LinkTarget target;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink))))
        return target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
            wchar_t path[MAX_PATH] = {};
            if (SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, 0))) target.file = path;
            wchar_t folder[MAX_PATH] = {};
            if (SUCCEEDED(shellLink->GetWorkingDirectory(folder, MAX_PATH))) target.folder = folder;
        }
        file->Release();
    }
    shellLink->Release();
    return target;
}

// Whether the Start-menu shortcut starts the installed program in its folder (by default the user's
// program folder).
::testing::AssertionResult ShortcutStartsTheInstalledProgram(const std::wstring& installFolder = InstallFolder()) {
    const LinkTarget target = ShortcutTarget(Shortcut());
    std::wstring folder = target.folder;
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (SamePath(target.file, installFolder + L"\\Optivane.exe") && SamePath(folder, installFolder))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the shortcut starts " << ::testing::PrintToString(target.file) << " in "
                                         << ::testing::PrintToString(target.folder);
}

// Every installed product of the package's upgrade code: the entries a user sees for Optivane.
std::vector<std::wstring> InstalledProducts() {
    const std::wstring upgradeCode = L"{" + EnvText("OPTIVANE_UPGRADE_CODE") + L"}";
    std::vector<std::wstring> products;
    for (DWORD i = 0;; ++i) {
        wchar_t code[39] = {};
        if (MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, i, code) != ERROR_SUCCESS) break;
        products.emplace_back(code);
    }
    return products;
}

// A property of an installed product in the given installation context; absent when it is not
// installed there.
std::optional<std::wstring> ProductInfo(const std::wstring& product, MSIINSTALLCONTEXT context,
                                        const wchar_t* property) {
    DWORD length = 0;
    wchar_t probe[1] = {};
    UINT status = MsiGetProductInfoExW(product.c_str(), nullptr, context, property, probe, &length);
    if (status != ERROR_MORE_DATA && status != ERROR_SUCCESS) return std::nullopt;
    std::vector<wchar_t> value(++length, L'\0');
    if (MsiGetProductInfoExW(product.c_str(), nullptr, context, property, value.data(), &length) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value.data());
}

std::optional<std::wstring> UserProductInfo(const std::wstring& product, const wchar_t* property) {
    return ProductInfo(product, MSIINSTALLCONTEXT_USERUNMANAGED, property);
}

std::optional<std::wstring> RunValue() {
    std::wstring text;
    if (!ReadRegistryText(HKEY_CURRENT_USER, kRun, L"Optivane", text)) return std::nullopt;
    return text;
}

// The processes whose program file is the given one.
std::vector<DWORD> ProcessesOf(const std::wstring& exe) {
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        wchar_t image[MAX_PATH] = {};
        DWORD length = MAX_PATH;
        if (QueryFullProcessImageNameW(process, 0, image, &length) && SamePath(image, exe))
            found.push_back(entry.th32ProcessID);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

// The names in a folder (not below it); empty when it does not exist.
std::vector<std::wstring> FolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// The winget manifest's switch that hands the package a folder (InstallerSwitches, InstallLocation),
// with the folder put in for <INSTALLPATH>, as winget's --location does; "" when it has none.
std::wstring ManifestLocationSwitch(const std::wstring& folder) {
    const std::string manifest = ReadFileBytes(EnvPath("OPTIVANE_WINGET_INSTALLER"));
    const std::string key = "  InstallLocation: ";
    const size_t at = manifest.find("\n" + key);
    if (at == std::string::npos) return std::wstring();
    const size_t start = at + 1 + key.size();
    std::string value = manifest.substr(start, manifest.find('\n', start) - start);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
    std::wstring text(value.begin(), value.end());
    const std::wstring token = L"<INSTALLPATH>";
    const size_t place = text.find(token);
    if (place == std::wstring::npos) return std::wstring();
    return text.replace(place, token.size(), folder);
}

// Every message posted to the window before this call has been handled after it.
void Sync(HWND window) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
}

// Ends a copy of the program that the test did not start with the exit command; its exit code, or
// -1 when it did not end.
long ExitProgram(HWND main, DWORD pid) {
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return -1;
    PostCommand(main, 105);
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<long>(code);
}

// A text value of the product's entry in "Apps & features" (the Uninstall key: Windows keeps a
// per-user entry in the user's registry, Wine every entry in the machine's).
std::optional<std::wstring> EntryValue(const std::wstring& product, const wchar_t* name) {
    const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        std::wstring text;
        if (ReadRegistryText(root, key.c_str(), name, text)) return text;
    }
    return std::nullopt;
}

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        m_folder = MakeTempFolder(L"package");
        ASSERT_FALSE(m_folder.empty());
        m_msi = EnvPath("OPTIVANE_MSI");
        m_nextMsi = EnvPath("OPTIVANE_NEXT_MSI");
        m_version = EnvText("OPTIVANE_VERSION");
        m_nextVersion = EnvText("OPTIVANE_NEXT_VERSION");
        m_publisher = EnvText("OPTIVANE_PUBLISHER");
        ASSERT_TRUE(Exists(m_msi) && Exists(m_nextMsi)) << "the packages are missing (packaging_build)";
        // The user's own settings and autostart value go back as they were after the test.
        m_hadSettings = Exists(SettingsFile());
        m_settings = ReadFileBytes(SettingsFile());
        m_runValue = RunValue();
        RemoveEveryInstallation();
        ASSERT_TRUE(InstalledProducts().empty());
        ASSERT_FALSE(Exists(InstallFolder()));
        // Windows always has the Run key (the program only opens it); a fresh Wine prefix may not yet.
        HKEY run = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRun, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &run, nullptr),
                  ERROR_SUCCESS);
        RegDeleteValueW(run, L"Optivane");
        RegCloseKey(run);
    }

    void TearDown() override {
        RemoveEveryInstallation();
        RestoreSettings();
        if (m_runValue) {
            RegSetKeyValueW(HKEY_CURRENT_USER, kRun, L"Optivane", REG_SZ, m_runValue->c_str(),
                            static_cast<DWORD>(m_runValue->size() * sizeof(wchar_t)));
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, L"Optivane");
        }
        RemoveTree(m_folder);
        CoUninitialize();
    }

    // msiexec with the arguments, silent, with a log; its exit code. The log is shown on a failure.
    long Msiexec(const std::wstring& arguments, long expected = 0) {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        const std::wstring log = m_folder + L"\\msiexec-" + std::to_wstring(++m_runs) + L".log";
        Process msiexec;
        if (!msiexec.Start(std::wstring(system) + L"\\msiexec.exe", arguments + L" /qn /l*v \"" + log + L"\"")) {
            ADD_FAILURE() << "msiexec did not start";
            return -1;
        }
        const long code = msiexec.WaitExit(300s);
        if (code != expected) {
            std::string text = ReadFileBytes(log);
            if (text.size() > 6000) text = text.substr(text.size() - 6000);
            ADD_FAILURE() << "msiexec exit code " << code << ", expected " << expected << "; end of its log:\n" << text;
        }
        return code;
    }
    long Install(const std::wstring& package, long expected = 0) {
        return Msiexec(L"/i \"" + package + L"\"", expected);
    }
    long InstallWith(const std::wstring& package, const std::wstring& properties) {
        return Msiexec(L"/i \"" + package + L"\" " + properties);
    }
    long Uninstall(const std::wstring& package) { return Msiexec(L"/x \"" + package + L"\""); }

    void RemoveEveryInstallation() {
        for (const std::wstring& product : InstalledProducts()) Msiexec(L"/x " + product);
    }

    void RestoreSettings() {
        const std::wstring file = SettingsFile();
        if (!m_hadSettings) {
            DeleteFileW(file.c_str());
            return;
        }
        HANDLE out =
            CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(out, m_settings.data(), static_cast<DWORD>(m_settings.size()), &written, nullptr);
        CloseHandle(out);
    }

    // The installed program started as its autostart entry starts it, once its main window is up;
    // null when it did not come up.
    static HWND StartInstalledProgram(Process& app) {
        if (!app.Start(InstalledProgram(), L"-bg")) return nullptr;
        HWND main = WaitForWindow(L"Optivane", app.Id(), 20s);
        if (main) Sync(main);
        return main;
    }

    // The user's settings as the installed program writes them, with one setting changed from its
    // default (the window border off): the bytes of the file.
    static std::string UsersSettings() {
        Process app;
        HWND main = StartInstalledProgram(app);
        if (!main) return std::string();
        PostCommand(main, 32792);
        PostCommand(main, 105);
        if (app.WaitExit(20s) != 0) return std::string();
        const std::string settings = ReadFileBytes(SettingsFile());
        return settings.find("window_border=0") == std::string::npos ? std::string() : settings;
    }

    std::wstring m_folder, m_msi, m_nextMsi, m_version, m_nextVersion, m_publisher;
    bool m_hadSettings = false;
    std::string m_settings;
    std::optional<std::wstring> m_runValue;
    int m_runs = 0;
};

TEST_F(Package, InstallsForTheUserAndTheInstalledProgramShowsItsLens) {
    ASSERT_EQ(Install(m_msi), 0);

    // The files, in the user's program folder; the program exactly the build's.
    const std::wstring exe = InstalledProgram();
    const std::string built = ReadFileBytes(EnvPath("OPTIVANE_EXE"));
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(ReadFileBytes(exe) == built) << "the installed program is not the build's";
    EXPECT_TRUE(Exists(InstallFolder() + L"\\LICENSE.txt"));
    EXPECT_TRUE(Exists(InstallFolder() + L"\\LICENSE-MinGW-w64-runtime.txt"));
    EXPECT_EQ(VersionText(exe, L"FileVersion"), m_version);
    EXPECT_EQ(VersionText(exe, L"CompanyName"), m_publisher);

    // The Start-menu shortcut starts the installed program.
    ASSERT_TRUE(Exists(Shortcut()));
    EXPECT_TRUE(ShortcutStartsTheInstalledProgram());

    // One entry, installed for this user and not for the machine, with the build's name, version,
    // publisher and icon.
    const std::vector<std::wstring> products = InstalledProducts();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(UserProductInfo(products[0], INSTALLPROPERTY_INSTALLEDPRODUCTNAME).value_or(L"<absent>"), L"Optivane");
    EXPECT_EQ(UserProductInfo(products[0], INSTALLPROPERTY_VERSIONSTRING).value_or(L"<absent>"), m_version);
    EXPECT_EQ(UserProductInfo(products[0], INSTALLPROPERTY_PUBLISHER).value_or(L"<absent>"), m_publisher);
    EXPECT_FALSE(ProductInfo(products[0], MSIINSTALLCONTEXT_MACHINE, INSTALLPROPERTY_VERSIONSTRING).has_value());
    const std::wstring icon = UserProductInfo(products[0], INSTALLPROPERTY_PRODUCTICON).value_or(L"");
    ASSERT_FALSE(icon.empty());
    EXPECT_TRUE(ReadFileBytes(icon) == ReadFileBytes(EnvPath("OPTIVANE_ICON")))
        << "the entry's icon is not the program's";

    // The installed program starts, shows its lens and ends with 0 on the exit command.
    Process app;
    ASSERT_TRUE(app.Start(exe, L""));
    HWND main = WaitForWindow(L"Optivane", app.Id(), 20s);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowTitle(main), L"Optivane " + m_version);
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", app.Id(), 10s);
    ASSERT_NE(lens, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsVisible(lens); }, 10s));
    PostCommand(main, 105);
    EXPECT_EQ(app.WaitExit(20s), 0);
}

// Wine's msiexec writes the shortcuts of installed components once more on a second run (Windows
// leaves them), so the shortcut is compared by what it starts; the program file must not be touched.
TEST_F(Package, TheSameVersionAgainChangesNothing) {
    ASSERT_EQ(Install(m_msi), 0);
    const std::vector<std::wstring> before = InstalledProducts();
    ASSERT_EQ(before.size(), 1u);
    const auto exeTime = LastWrite(InstalledProgram());
    const std::string exe = ReadFileBytes(InstalledProgram());
    ASSERT_TRUE(exeTime.has_value());
    ASSERT_TRUE(ShortcutStartsTheInstalledProgram());

    EXPECT_EQ(Install(m_msi), 0);
    EXPECT_EQ(InstalledProducts(), before);
    EXPECT_EQ(UserProductInfo(before[0], INSTALLPROPERTY_VERSIONSTRING).value_or(L"<absent>"), m_version);
    EXPECT_TRUE(SameTime(LastWrite(InstalledProgram()), exeTime)) << "the program was written again";
    EXPECT_TRUE(ReadFileBytes(InstalledProgram()) == exe);
    EXPECT_TRUE(ShortcutStartsTheInstalledProgram());
}

TEST_F(Package, AHigherVersionReplacesTheOlderInPlace) {
    ASSERT_EQ(Install(m_msi), 0);
    const std::vector<std::wstring> older = InstalledProducts();
    ASSERT_EQ(older.size(), 1u);

    ASSERT_EQ(Install(m_nextMsi), 0);
    const std::vector<std::wstring> products = InstalledProducts();
    ASSERT_EQ(products.size(), 1u) << "more than one entry after the upgrade";
    EXPECT_NE(products[0], older[0]);
    EXPECT_FALSE(UserProductInfo(older[0], INSTALLPROPERTY_VERSIONSTRING).has_value())
        << "the older one is still installed";
    EXPECT_EQ(UserProductInfo(products[0], INSTALLPROPERTY_VERSIONSTRING).value_or(L"<absent>"), m_nextVersion);
    // In the same place, the newer program.
    const std::string next = ReadFileBytes(EnvPath("OPTIVANE_NEXT_EXE"));
    ASSERT_FALSE(next.empty());
    EXPECT_TRUE(ReadFileBytes(InstalledProgram()) == next) << "the installed program is not the newer build";
    EXPECT_EQ(VersionText(InstalledProgram(), L"FileVersion"), m_nextVersion);
    EXPECT_TRUE(ShortcutStartsTheInstalledProgram());

    // The older package does not go back over the newer one.
    EXPECT_NE(Install(m_msi, 1603), 0);
    EXPECT_EQ(InstalledProducts(), products);
    EXPECT_TRUE(ReadFileBytes(InstalledProgram()) == next);
}

// Windows Installer removes the older version of an upgrade with UPGRADINGPRODUCTCODE set to the newer
// product; that removal keeps the user's autostart value. (Wine's msiexec starts that removal without
// the property, so the removal is started here the way Windows starts it.)
TEST_F(Package, TheOlderVersionsRemovalForAnUpgradeKeepsTheAutostartValue) {
    ASSERT_EQ(Install(m_msi), 0);
    const std::vector<std::wstring> products = InstalledProducts();
    ASSERT_EQ(products.size(), 1u);
    const std::wstring autostart = L"\"" + InstalledProgram() + L"\" -bg";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRun, L"Optivane", REG_SZ, autostart.c_str(),
                              static_cast<DWORD>(autostart.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);

    const std::wstring newer = L"{00000000-0000-0000-0000-000000000001}";
    ASSERT_EQ(Msiexec(L"/x " + products[0] + L" UPGRADINGPRODUCTCODE=" + newer), 0);
    EXPECT_TRUE(InstalledProducts().empty());
    EXPECT_FALSE(Exists(InstalledProgram()));
    EXPECT_EQ(RunValue().value_or(L"<absent>"), autostart);
}

TEST_F(Package, RemovingTakesTheProgramShortcutAndAutostartAndLeavesTheSettings) {
    const bool hadUserPrograms = Exists(UserProgramsFolder());
    ASSERT_EQ(Install(m_msi), 0);
    const std::wstring exe = InstalledProgram();

    // The installed program turns "start with Windows" on and writes its settings on exit.
    {
        Process app;
        ASSERT_TRUE(app.Start(exe, L"-bg"));
        HWND main = WaitForWindow(L"Optivane", app.Id(), 20s);
        ASSERT_NE(main, nullptr);
        PostCommand(main, 32778);
        const std::wstring expected = L"\"" + exe + L"\" -bg";
        EXPECT_TRUE(WaitFor([&] { return RunValue() && SamePath(*RunValue(), expected); }, 10s))
            << "Run value: " << ::testing::PrintToString(RunValue().value_or(L"<absent>"));
        PostCommand(main, 105);
        EXPECT_EQ(app.WaitExit(20s), 0);
    }
    ASSERT_TRUE(RunValue().has_value());
    ASSERT_TRUE(Exists(SettingsFile()));
    const std::string settings = ReadFileBytes(SettingsFile());
    ASSERT_FALSE(settings.empty());

    ASSERT_EQ(Uninstall(m_msi), 0);
    EXPECT_FALSE(Exists(exe));
    EXPECT_FALSE(Exists(InstallFolder())) << "the program folder is left";
    // %LOCALAPPDATA%\Programs, made for the program, goes with it when nothing else is in it.
    if (!hadUserPrograms) EXPECT_FALSE(Exists(UserProgramsFolder())) << "%LOCALAPPDATA%\\Programs is left";
    EXPECT_FALSE(Exists(Shortcut()));
    EXPECT_FALSE(RunValue().has_value()) << "the autostart value is left";
    EXPECT_TRUE(InstalledProducts().empty());
    EXPECT_TRUE(ReadFileBytes(SettingsFile()) == settings) << "the settings file was changed or removed";
}

// The program runs all day in the notification area: an upgrade ends it before it replaces its file
// (no restart needed, exit code 0 and not 3010) and starts the new program in the background.
TEST_F(Package, AnUpgradeEndsTheRunningProgramAndStartsTheNewOneInTheBackground) {
    ASSERT_EQ(Install(m_msi), 0);
    const std::string settings = UsersSettings();
    ASSERT_FALSE(settings.empty());
    Process older;
    ASSERT_NE(StartInstalledProgram(older), nullptr);

    EXPECT_EQ(Install(m_nextMsi), 0);
    EXPECT_EQ(older.WaitExit(10s), 0) << "the older program still runs";
    const std::string next = ReadFileBytes(EnvPath("OPTIVANE_NEXT_EXE"));
    ASSERT_FALSE(next.empty());
    EXPECT_TRUE(ReadFileBytes(InstalledProgram()) == next) << "the installed program is not the newer build";

    // The newer program runs from the installed file, without its lens.
    std::vector<DWORD> running;
    EXPECT_TRUE(WaitFor([&] { return (running = ProcessesOf(InstalledProgram())).size() == 1; }, 20s))
        << running.size() << " copies of the installed program run";
    ASSERT_EQ(running.size(), 1u);
    HWND main = WaitForWindow(L"Optivane", running[0], 20s);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowTitle(main), L"Optivane " + m_nextVersion);
    HWND lens = WaitForWindow(L"RealTimeMagnifier1", running[0], 10s);
    ASSERT_NE(lens, nullptr);
    Sync(main);
    Sync(main);
    EXPECT_FALSE(IsVisible(lens)) << "the new program was not started in the background";

    EXPECT_EQ(ExitProgram(main, running[0]), 0);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), settings) << "the settings file changed";
}

TEST_F(Package, RemovingEndsTheRunningProgramAndLeavesNothingOfIt) {
    ASSERT_EQ(Install(m_msi), 0);
    const std::string settings = UsersSettings();
    ASSERT_FALSE(settings.empty());
    Process app;
    ASSERT_NE(StartInstalledProgram(app), nullptr);

    EXPECT_EQ(Uninstall(m_msi), 0);
    EXPECT_EQ(app.WaitExit(10s), 0) << "the program still runs";
    EXPECT_FALSE(Exists(InstalledProgram()));
    EXPECT_FALSE(Exists(InstallFolder())) << "the program folder is left";
    EXPECT_TRUE(InstalledProducts().empty());
    // Nothing started it again.
    EXPECT_EQ(CountWindows(L"Optivane"), 0);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), settings) << "the settings file changed";
}

// The entry in "Apps & features" names the program folder. (Its size is Windows Installer's own
// reckoning, from the installed files; the package sets none, which packaging_files checks.)
::testing::AssertionResult TheEntryNames(const std::wstring& folder) {
    const std::vector<std::wstring> products = InstalledProducts();
    if (products.size() != 1) return ::testing::AssertionFailure() << products.size() << " entries";
    std::wstring location = EntryValue(products[0], L"InstallLocation").value_or(L"<absent>");
    if (!location.empty() && location.back() == L'\\') location.pop_back();
    if (SamePath(location, folder)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the entry names " << ::testing::PrintToString(location);
}

TEST_F(Package, TheEntryNamesTheProgramFolder) {
    ASSERT_EQ(Install(m_msi), 0);
    EXPECT_TRUE(TheEntryNames(InstallFolder()));
}

// A folder chosen at the installation, as winget's --location gives it (the manifest's switch) or as
// Windows Installer's TARGETDIR: the program goes there and nowhere else, an upgrade without a
// folder goes there again, and the removal leaves nothing there.
struct ChosenFolderCase {
    const char* name;
    bool fromManifest;  // else TARGETDIR
};

void PrintTo(const ChosenFolderCase& row, std::ostream* out) { *out << row.name; }

class ChosenFolder : public Package, public ::testing::WithParamInterface<ChosenFolderCase> {};

TEST_P(ChosenFolder, IsKeptThroughAnUpgradeAndLeftEmptyByTheRemoval) {
    const std::wstring chosen = m_folder + L"\\Chosen folder\\Optivane";
    const std::wstring quoted = L"\"" + chosen + L"\"";
    const std::wstring properties = GetParam().fromManifest ? ManifestLocationSwitch(chosen) : L"TARGETDIR=" + quoted;
    ASSERT_FALSE(properties.empty()) << "the manifest has no InstallLocation switch with <INSTALLPATH>";
    ASSERT_EQ(InstallWith(m_msi, properties), 0);

    const std::vector<std::wstring> files = {L"LICENSE-MinGW-w64-runtime.txt", L"LICENSE.txt", L"Optivane.exe",
                                             L"README.txt"};
    std::vector<std::wstring> names = FolderNames(chosen);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, files);
    EXPECT_TRUE(ReadFileBytes(chosen + L"\\Optivane.exe") == ReadFileBytes(EnvPath("OPTIVANE_EXE")));
    EXPECT_FALSE(Exists(InstallFolder())) << "the default folder was used";
    EXPECT_TRUE(ShortcutStartsTheInstalledProgram(chosen));
    EXPECT_TRUE(TheEntryNames(chosen));

    ASSERT_EQ(Install(m_nextMsi), 0);
    EXPECT_TRUE(ReadFileBytes(chosen + L"\\Optivane.exe") == ReadFileBytes(EnvPath("OPTIVANE_NEXT_EXE")))
        << "the chosen folder does not hold the newer program";
    EXPECT_EQ(VersionText(chosen + L"\\Optivane.exe", L"FileVersion"), m_nextVersion);
    EXPECT_FALSE(Exists(InstallFolder())) << "the upgrade went to the default folder";
    EXPECT_TRUE(ShortcutStartsTheInstalledProgram(chosen));
    EXPECT_TRUE(TheEntryNames(chosen));

    ASSERT_EQ(Uninstall(m_nextMsi), 0);
    EXPECT_TRUE(InstalledProducts().empty());
    EXPECT_EQ(FolderNames(chosen), std::vector<std::wstring>()) << "the removal left files in the chosen folder";
    EXPECT_FALSE(Exists(chosen)) << "the chosen folder is left";
    EXPECT_FALSE(Exists(InstallFolder()));
    EXPECT_FALSE(Exists(Shortcut()));
}

INSTANTIATE_TEST_SUITE_P(Package, ChosenFolder,
                         ::testing::Values(ChosenFolderCase{"ManifestInstallLocation", true},
                                           ChosenFolderCase{"TargetDir", false}),
                         [](const ::testing::TestParamInfo<ChosenFolderCase>& info) { return info.param.name; });

// A portable copy (the same program, started from a folder of its own) is not the installed one:
// an upgrade and a removal of the package leave it running, start no installed copy for it, and
// leave its autostart value, which names its own file.
TEST_F(Package, APortableCopyRunsOnThroughAnUpgradeAndARemoval) {
    ASSERT_EQ(Install(m_msi), 0);
    const std::wstring portable = m_folder + L"\\portable";
    ASSERT_TRUE(CreateDirectoryW(portable.c_str(), nullptr));
    const std::wstring exe = portable + L"\\Optivane.exe";
    ASSERT_TRUE(CopyFileW(EnvPath("OPTIVANE_EXE").c_str(), exe.c_str(), TRUE));
    // Its settings beside it, as a portable copy keeps them.
    HANDLE ini = CreateFileW((portable + L"\\Optivane.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(ini, INVALID_HANDLE_VALUE);
    CloseHandle(ini);

    Process app;
    ASSERT_TRUE(app.Start(exe, L"-bg"));
    HWND main = WaitForWindow(L"Optivane", app.Id(), 20s);
    ASSERT_NE(main, nullptr);
    // "Start with Windows", turned on by the portable copy: the value names its file.
    PostCommand(main, 32778);
    const std::wstring autostart = L"\"" + exe + L"\" -bg";
    ASSERT_TRUE(WaitFor([&] { return RunValue() && SamePath(*RunValue(), autostart); }, 10s))
        << "Run value: " << ::testing::PrintToString(RunValue().value_or(L"<absent>"));

    EXPECT_EQ(Install(m_nextMsi), 0);
    EXPECT_TRUE(app.Running()) << "the upgrade ended the portable copy";
    EXPECT_EQ(ProcessesOf(InstalledProgram()).size(), 0u) << "the upgrade started the installed program";
    EXPECT_TRUE(ReadFileBytes(InstalledProgram()) == ReadFileBytes(EnvPath("OPTIVANE_NEXT_EXE")));

    EXPECT_EQ(Uninstall(m_nextMsi), 0);
    EXPECT_TRUE(app.Running()) << "the removal ended the portable copy";
    EXPECT_FALSE(Exists(InstalledProgram()));
    EXPECT_TRUE(RunValue() && SamePath(*RunValue(), autostart))
        << "Run value: " << ::testing::PrintToString(RunValue().value_or(L"<absent>"));

    if (app.Running()) {
        PostCommand(main, 105);
        EXPECT_EQ(app.WaitExit(20s), 0);
    }
}

}  // namespace
