// The choice of the settings file, with a stand-in program copied into folders of its own and
// started there, so that its program folder and the temporary folder are real. The "ini Error"
// box is the real message box: found by its caption, read and closed from here.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "platform/win.h"
#include "settings/settings_path_win.h"
#include "settings_test_files.h"

using namespace settings_test;
using namespace std::chrono_literals;

namespace {

std::wstring ProbeExe() {
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring path = own;
    return path.substr(0, path.rfind(L'\\')) + L"\\locate_probe.exe";
}

// Passed through the LPARAM of EnumWindows. The caller fills in the process id; the window comes
// back in the other field, which stays null when no box is open.
struct BoxSearch {
    DWORD pid;
    HWND found;
};

// TRUE lets the enumeration go on and FALSE ends it, so the first match is the one reported. The
// process id is compared as well as the caption and the dialog class, so a box with the same
// caption from another program is passed over.
BOOL CALLBACK FindBoxProc(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid) return TRUE;
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (e2e::WindowTitle(window) != L"ini Error" || lstrcmpW(className, L"#32770") != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// The control belongs to the probe's process, and GetWindowText does not fetch the text of a
// control in another process, so the messages are sent directly. The 5 second limits keep a probe
// that does not answer from hanging the test. The buffer has one unit more than the reported
// length for the terminating null, which WM_GETTEXT leaves out of its count.
std::wstring ControlText(HWND control) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 5000, &length);
    std::vector<wchar_t> text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_BLOCK, 5000,
                        &copied);
    return std::wstring(text.data(), copied);
}

// The message text of a message box: its static control that holds text.
std::wstring BoxMessage(HWND box) {
    // A static control without text, such as one that holds an icon, is skipped. Should several
    // hold text, the last in window order wins; with none the result is empty.
    std::wstring message;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = {};
        GetClassNameW(child, className, 64);
        if (lstrcmpiW(className, L"Static") != 0) continue;
        std::wstring text = ControlText(child);
        if (!text.empty()) message = text;
    }
    return message;
}

// The -1 remains when the probe could not be started, so a test that expects exit code 0 fails on
// it.
struct ProbeRun {
    long exitCode = -1;
    std::wstring located;             // the settings path the probe chose
    std::vector<std::wstring> boxes;  // texts of the "ini Error" boxes it showed
};

ProbeRun RunProbe(const std::wstring& exe, const std::wstring& arguments, const std::wstring& workingFolder = L"") {
    ProbeRun run;
    e2e::Process process;
    if (!process.Start(exe, arguments, workingFolder)) return run;
    e2e::WaitFor(
        [&] {
            // This is the one way the wait ends early. A pass that has closed a box still returns
            // false below, so a second box would be recorded too and not go unnoticed.
            if (!process.Running()) return true;
            BoxSearch search{process.Id(), nullptr};
            EnumWindows(FindBoxProc, reinterpret_cast<LPARAM>(&search));
            if (search.found) {
                run.boxes.push_back(BoxMessage(search.found));
                // Posted, not sent, so this thread does not wait for the probe to handle the
                // click.
                PostMessageW(search.found, WM_COMMAND, IDOK, 0);
                // Without this wait the next pass could find the same box still closing and record
                // its text twice, which would break the tests that expect exactly one.
                e2e::WaitFor([&] { return !IsWindow(search.found); }, 5s);
            }
            return false;
        },
        30s);
    run.exitCode = process.WaitExit(5s);
    std::wstring folder = exe.substr(0, exe.rfind(L'\\'));
    run.located = ReadUtf16File(folder + L"\\located.txt");
    return run;
}

// The quotes enclose the name as well as the value, so a path with spaces stays one argument: ini
// and my file give "ini=my file".
std::wstring Quoted(const std::wstring& name, const std::wstring& value) { return L"\"" + name + L"=" + value + L"\""; }

// Gives a test a new program folder with its own copy of the probe and a separate folder for the
// files named on the command line. TearDown removes both. The application-data file lies outside
// them and is left alone, so it can carry over from one run to the next.
class SettingsFileLocation : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's folder lies outside the temporary folder; the files it is given inside it.
        std::wstring base = ShellFolder(CSIDL_LOCAL_APPDATA);
        // A name already taken leads to the next number. Another error fails the assertion, which
        // leaves SetUp, so the loop cannot run on without end.
        for (unsigned n = GetTickCount();; ++n) {
            m_program =
                base + L"\\optivane-program-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n);
            if (CreateDirectoryW(m_program.c_str(), nullptr)) break;
            ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        }
        m_exe = m_program + L"\\locate_probe.exe";
        ASSERT_TRUE(CopyFileW(ProbeExe().c_str(), m_exe.c_str(), FALSE));
        m_files = e2e::MakeTempFolder(L"files");
        ASSERT_FALSE(m_files.empty());
        m_appData = ShellFolder(CSIDL_APPDATA) + L"\\Optivane\\Optivane.ini";
    }
    void TearDown() override {
        e2e::RemoveTree(m_program);
        e2e::RemoveTree(m_files);
    }

    // Replaces each {P} with the program folder and each {F} with the files folder; the 3 is the
    // length of a token. The search starts again from the front after a replacement, so the folder
    // names must not contain a token themselves. {P}\{F}\full.ini becomes the program folder
    // followed by the whole files path.
    std::wstring Expand(std::wstring text) const {
        for (auto [token, value] : {std::pair{L"{P}", m_program}, std::pair{L"{F}", m_files}}) {
            for (size_t at; (at = text.find(token)) != std::wstring::npos;) text.replace(at, 3, value);
        }
        return text;
    }

    std::wstring m_program;
    std::wstring m_exe;
    std::wstring m_files;
    std::wstring m_appData;
};

// Runs the probe once per row with "ini", "ini_path" or both, then checks the chosen path, the
// mark written into that file, the box, and a path that a wrong choice would have created.
TEST_F(SettingsFileLocation, CommandLineOptionsTable) {
    struct Case {
        const wchar_t* ini;
        const wchar_t* iniPath;
        const wchar_t* expected;  // the file used; empty: the application-data file
        const wchar_t* box;       // the text of the "ini Error" box, or null for none
        const wchar_t* notCreated;
    };
    // The rows show how a name is completed: "mine" gets .ini, an ending .INI is accepted in
    // capitals, and conf.cfg becomes conf.cfg.ini because another extension does not count. When
    // both options are usable, "ini" wins. A candidate that cannot be written brings a box with
    // its completed path, and the application-data file is used instead.
    const Case cases[] = {
        {L"mine", nullptr, L"{P}\\mine.ini", nullptr, nullptr},
        {L"sub\\my.INI", nullptr, L"{P}\\sub\\my.INI", nullptr, L"{P}\\sub\\my.INI.ini"},
        {L"\\lead", nullptr, L"{P}\\lead.ini", nullptr, nullptr},
        // Three code units or fewer count as absent; then "ini_path" is tested.
        {L"abc", L"{F}\\other", L"{F}\\other.ini", nullptr, L"{P}\\abc.ini"},
        {L"my", nullptr, L"", nullptr, L"{P}\\my.ini"},
        // A full path is still put behind the program folder: not a file name.
        {L"{F}\\full.ini", nullptr, L"", L"{P}\\{F}\\full.ini", L"{F}\\full.ini"},
        {nullptr, L"{F}\\plain", L"{F}\\plain.ini", nullptr, nullptr},
        {nullptr, L"{F}\\conf.cfg", L"{F}\\conf.cfg.ini", nullptr, L"{F}\\conf.cfg"},
        {nullptr, L"{F}\\upper.INI", L"{F}\\upper.INI", nullptr, nullptr},
        {L"first", L"{F}\\second", L"{P}\\first.ini", nullptr, L"{F}\\second.ini"},
        {nullptr, L"{F}\\missing\\x", L"", L"{F}\\missing\\x.ini", nullptr},
        {nullptr, L"abc", L"", nullptr, nullptr},
    };
    // The second row needs this folder: the choice does not create missing folders, as the row
    // with {F}\missing\x shows.
    CreateDirectoryW((m_program + L"\\sub").c_str(), nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::wstring arguments = L"-bg";
        if (c.ini) arguments += L" " + Quoted(L"ini", Expand(c.ini));
        if (c.iniPath) arguments += L" " + Quoted(L"ini_path", Expand(c.iniPath));
        ProbeRun run = RunProbe(m_exe, arguments);
        ASSERT_EQ(run.exitCode, 0) << "row " << i;

        // An empty string in the table, tested by its first character, stands for the
        // application-data file.
        std::wstring expected = *c.expected ? Expand(c.expected) : m_appData;
        EXPECT_EQ(run.located, expected) << "row " << i;
        // The mark shows that the probe really wrote to the file and did not merely name it; the
        // fallback file carries it as well.
        EXPECT_EQ(e2e::ReadIni(expected, L"Program", L"TestIni"), L"eeee") << "row " << i;
        if (c.box) {
            // An assertion, since the next line indexes the first box.
            ASSERT_EQ(run.boxes.size(), 1u) << "row " << i;
            EXPECT_EQ(run.boxes[0], Expand(c.box)) << "row " << i;
        } else {
            EXPECT_TRUE(run.boxes.empty()) << "row " << i;
        }
        if (c.notCreated) EXPECT_FALSE(Exists(Expand(c.notCreated))) << "row " << i;
        // The program folder gets no settings file of its own.
        EXPECT_FALSE(Exists(m_program + L"\\Optivane.ini")) << "row " << i;
        // Later rows start without this file. The application-data file is kept.
        if (*c.expected) DeleteFileW(expected.c_str());
    }
}

TEST_F(SettingsFileLocation, AnIniPathOnAnotherDriveIsUsedAsItStands) {
    // The program's folder is on C:; the Unix side of Wine is drive Z:.
    std::wstring other = e2e::ToWindowsPath("/tmp") + L"\\optivane-drive-" + std::to_wstring(GetCurrentProcessId());
    // The test means nothing if both folders share a drive, so that is ruled out first, whatever
    // the case of the letters.
    ASSERT_NE(towupper(other[0]), towupper(m_program[0]));
    ASSERT_TRUE(CreateDirectoryW(other.c_str(), nullptr));
    // The value holds two backslashes before "lens". The reported path must keep both, while the
    // file is found below under the path with one, since Windows treats repeated separators inside
    // a path as one.
    ProbeRun run = RunProbe(m_exe, Quoted(L"ini_path", other + L"\\\\lens"));
    EXPECT_EQ(run.located, other + L"\\\\lens.ini");
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(e2e::ReadIni(other + L"\\lens.ini", L"Program", L"TestIni"), L"eeee");
    e2e::RemoveTree(other);
}

// The probe runs from a copy one level below a folder in the temporary folder, so the rule must
// hold for nested folders too. The options are then ignored without a box, although their files
// could be written.
TEST_F(SettingsFileLocation, AProgramInsideTheTemporaryFolderUsesTheApplicationDataFile) {
    std::wstring inTemp = e2e::MakeTempFolder(L"tempstart");
    ASSERT_FALSE(inTemp.empty());
    std::wstring deeper = inTemp + L"\\deeper";
    ASSERT_TRUE(CreateDirectoryW(deeper.c_str(), nullptr));
    std::wstring exe = deeper + L"\\locate_probe.exe";
    ASSERT_TRUE(CopyFileW(ProbeExe().c_str(), exe.c_str(), FALSE));
    const std::wstring argumentsTable[] = {
        Quoted(L"ini_path", m_files + L"\\given.ini"),
        L"ini=mine " + Quoted(L"ini_path", m_files + L"\\given.ini"),
    };
    for (size_t i = 0; i < std::size(argumentsTable); ++i) {
        ProbeRun run = RunProbe(exe, argumentsTable[i]);
        EXPECT_EQ(run.located, m_appData) << "row " << i;
        EXPECT_TRUE(run.boxes.empty()) << "row " << i;
        EXPECT_FALSE(Exists(m_files + L"\\given.ini")) << "row " << i;
        EXPECT_FALSE(Exists(deeper + L"\\mine.ini")) << "row " << i;
    }
    e2e::RemoveTree(inTemp);
}

TEST_F(SettingsFileLocation, AReadOnlyCommandLineFileBringsTheBoxAndTheFallBack) {
    const std::string content = "[Program]\r\ncx=640\r\n";
    std::wstring file = m_files + L"\\locked.ini";
    WriteTextFile(file, content);
    // Stays in force until the end of the test body, so the file is still locked while its bytes
    // are compared.
    ReadOnlyFile readOnly(file);
    ASSERT_TRUE(readOnly.Ok());

    // The option leaves out .ini, so the box text checked below also proves that the completed
    // path is shown.
    ProbeRun run = RunProbe(m_exe, Quoted(L"ini_path", m_files + L"\\locked"));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0], file);
    EXPECT_EQ(run.located, m_appData);
    EXPECT_EQ(e2e::ReadFileBytes(file), content);
    EXPECT_EQ(e2e::ReadIni(m_appData, L"Program", L"TestIni"), L"eeee");
}

// Unlike a file from the command line, an unusable file beside the program is passed over without
// a box.
TEST_F(SettingsFileLocation, AFileBesideTheProgramIsUsedOnlyWhenItExistsAndPassesTheTest) {
    struct Case {
        const char* content;  // null: no file; "/": a folder of that name
        bool readOnly;
        bool used;
    };
    // A read-only file can still pass: the third row already holds TestIni=eeee, so the value
    // reads back as expected although nothing can be written. Without the entry, or with abcd in
    // it, the same lock makes the file fail.
    const Case cases[] = {
        {nullptr, false, false},
        {"[Program]\r\ncx=640\r\n", false, true},
        {"[Program]\r\nTestIni=eeee\r\ncx=640\r\n", true, true},
        {"[Program]\r\ncx=640\r\n", true, false},
        {"[Program]\r\nTestIni=abcd\r\n", true, false},
        {"/", false, false},
    };
    std::wstring beside = m_program + L"\\Optivane.ini";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The null check must come first, as a std::string cannot be built from a null pointer.
        bool folder = c.content && std::string(c.content) == "/";
        if (folder)
            CreateDirectoryW(beside.c_str(), nullptr);
        else if (c.content)
            WriteTextFile(beside, c.content);
        {
            // The inner block ends the lock before the file is deleted below, so the next row can
            // set up its own.
            std::unique_ptr<ReadOnlyFile> readOnly;
            if (c.readOnly) readOnly = std::make_unique<ReadOnlyFile>(beside);
            ProbeRun run = RunProbe(m_exe, L"-bg");
            EXPECT_EQ(run.located, c.used ? beside : m_appData) << "row " << i;
            EXPECT_TRUE(run.boxes.empty()) << "row " << i;
            if (!c.content) EXPECT_FALSE(Exists(beside)) << "row " << i;
            if (c.readOnly) EXPECT_EQ(e2e::ReadFileBytes(beside), c.content) << "row " << i;
            if (c.used) EXPECT_EQ(e2e::ReadIni(beside, L"Program", L"TestIni"), L"eeee") << "row " << i;
        }
        if (folder)
            RemoveDirectoryW(beside.c_str());
        else
            DeleteFileW(beside.c_str());
    }
}

// A candidate that does not fit the 1023 code units of the settings path is not cut short: the
// shortened path would name another file, here one in an existing folder. Nothing is written for
// it at all. (Wine's profile functions do not take paths longer than MAX_PATH: given one, they
// write a file of a garbled name into the working folder, which is therefore watched too.)
TEST_F(SettingsFileLocation, ACandidateTooLongForTheSettingsPathIsNotCutShort) {
    // Each round adds 201 units, a separator and 200 letters, until the folder has at least 800. A
    // start of 60 would give 261, 462, 663 and then 864.
    std::wstring folder = m_files;
    while (folder.size() < 800) {
        folder += L"\\" + std::wstring(200, L'f');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << folder.size();
    }
    // The length is 1105 whatever the folder's: with a folder of 864 it is 864 + 1 + 236 + 4.
    std::wstring candidate = folder + L"\\" + std::wstring(1100 - folder.size(), L'n') + L".ini";
    ASSERT_GE(candidate.size(), 1024u);
    std::wstring cut = candidate.substr(0, 1023);
    // The cut falls inside the file name, so the shortened path still points into the existing
    // folder, and a file written there by mistake would show up in the check below.
    ASSERT_EQ(cut.rfind(L'\\'), folder.size());

    std::wstring working = m_files + L"\\working";
    ASSERT_TRUE(CreateDirectoryW(working.c_str(), nullptr));

    ProbeRun run = RunProbe(m_exe, Quoted(L"ini_path", candidate), working);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0], candidate);
    EXPECT_EQ(run.located, m_appData);
    EXPECT_FALSE(Exists(cut));
    EXPECT_FALSE(Exists(candidate));
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((working + L"\\*").c_str(), &found);
    // The stray names are collected, not just counted, so a failure prints them.
    std::wstring entries;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (lstrcmpW(found.cFileName, L".") && lstrcmpW(found.cFileName, L"..")) entries += found.cFileName;
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    EXPECT_EQ(entries, L"");
}

TEST_F(SettingsFileLocation, TheFirstStartCreatesTheApplicationDataFolderAndFile) {
    std::wstring appFolder = ShellFolder(CSIDL_APPDATA) + L"\\Optivane";
    // A folder from earlier use is moved aside under a name with the process id, so the probe
    // meets a profile without one; it is moved back at the end.
    std::wstring kept = appFolder + L"-kept-" + std::to_wstring(GetCurrentProcessId());
    bool hadFolder = Exists(appFolder);
    if (hadFolder) ASSERT_TRUE(MoveFileW(appFolder.c_str(), kept.c_str()));

    ProbeRun run = RunProbe(m_exe, L"");
    EXPECT_EQ(run.located, m_appData);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(PathKind(appFolder.c_str()), 2);
    EXPECT_EQ(SectionNames(m_appData), L"Program");
    // One section with one line: the first start stores the mark of the write test and no other
    // setting.
    EXPECT_EQ(SectionLines(m_appData, L"Program"), L"TestIni=eeee");

    // Has to come before the move back, since MoveFileW does not replace an existing folder.
    e2e::RemoveTree(appFolder);
    if (hadFolder) MoveFileW(kept.c_str(), appFolder.c_str());
}

TEST_F(SettingsFileLocation, PathKindAndTheWriteTest) {
    std::wstring file = m_files + L"\\kind.ini";
    WriteTextFile(file, "[Program]\r\n");
    // The kinds are 1 for a file, 2 for a folder and 0 for nothing there, also when the parent
    // folder is missing.
    EXPECT_EQ(PathKind(file.c_str()), 1);
    EXPECT_EQ(PathKind(m_files.c_str()), 2);
    EXPECT_EQ(PathKind((m_files + L"\\absent.ini").c_str()), 0);
    EXPECT_EQ(PathKind((m_files + L"\\absent\\x.ini").c_str()), 0);

    EXPECT_TRUE(PassesWriteTest(file.c_str(), L"12345"));
    EXPECT_EQ(e2e::ReadIni(file, L"Program", L"TestIni"), L"12345");
    {
        ReadOnlyFile readOnly(file);
        ASSERT_TRUE(readOnly.Ok());
        // With the file locked, 678 cannot be stored and 12345 is read back, so the test fails.
        // Asking for 12345 again passes, because that value is there from the write above.
        EXPECT_FALSE(PassesWriteTest(file.c_str(), L"678"));
        EXPECT_TRUE(PassesWriteTest(file.c_str(), L"12345"));
    }
    EXPECT_FALSE(PassesWriteTest((m_files + L"\\absent\\x.ini").c_str(), L"1"));
}

}  // namespace
