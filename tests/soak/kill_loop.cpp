// The kill loop: starts Optivane.exe on a settings file of its own, presses zoom keys in the lens (each
// one a save of the settings) and ends the process with TerminateProcess at a random moment, again and
// again, as a crash, a power cut or "End task" would. After each kill it looks at the folder: whether
// the settings file is there and whole, and which other files lie beside it. It prints the counts and
// fails when any kill left the file missing or cut, or more than one temporary file beside it.
//   kill_loop.exe [KILLS] [PROGRAM] [NOTES_KIB] [outside FOLDER]   (defaults 300, the program under test,
//   0: a section of the user's own of that many KiB makes each save longer)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "driver.h"

using namespace e2e;

namespace {

// The user's file: lines of their own around the program's, and a last section of their own whose
// line at the very end shows that nothing was cut.
const std::string kHead = "; my own notes\r\n[Program]\r\nTestIni=eeee\r\ncx=600\r\ncy=150\r\nzoom=";
const std::string kTail =
    "\r\nzoom_mode=0\r\nfull_screen=0\r\nwindow_border=1\r\nclose_by_mouse_down=1\r\nalways_hide_by_esc=0\r\n"
    "follow=0\r\nsmoothing=0\r\ncolor_filter=0\r\nshape=0\r\ncrosshair=0\r\npointer=0\r\nmy_key=my value\r\n"
    "\r\n[My section]\r\na=1\r\nlast=1\r\n";

// A long section of the user's own, to make each save take longer (its size from the command line).
std::string g_notes;

std::string FileWithZoom(int zoom) { return kHead + std::to_string(zoom) + ".000000" + kTail + g_notes; }

// The zoom of a whole file (the user's file with a zoom from 1 to 9), or 0.
int WholeFileZoom(const std::string& bytes) {
    if (bytes.size() < kHead.size() + 1 || bytes.compare(0, kHead.size(), kHead) != 0) return 0;
    const int zoom = bytes[kHead.size()] - '0';
    return zoom >= 1 && zoom <= 9 && bytes == FileWithZoom(zoom) ? zoom : 0;
}

// What one kill left in the folder: the file whole (its zoom), missing or cut, and the other files.
struct Look {
    bool present = false;
    int zoom = 0;
    int temporary = 0;
    int stray = 0;
};

Look LookAt(const std::wstring& folder, const std::wstring& ini) {
    Look look;
    look.present = GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
    look.zoom = look.present ? WholeFileZoom(ReadFileBytes(ini)) : 0;
    for (const std::wstring& name : FolderEntries(folder)) {
        if (name == L"optivane.ini") continue;
        if (name == L"optivane.ini.tmp")
            ++look.temporary;
        else
            ++look.stray;
    }
    return look;
}

std::string Narrow(const wchar_t* text) { return std::string(text, text + wcslen(text)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int kills = argc > 1 ? _wtoi(argv[1]) : 300;
    const std::wstring program = argc > 2 && *argv[2] ? ToWindowsPath(Narrow(argv[2])) : ProgramPath();
    const int notesKib = argc > 3 ? _wtoi(argv[3]) : 0;
    // "outside": one start, which another process ends (kill -9 from the system below, say); the folder
    // is given as the fifth argument and kept from one start to the next.
    const bool outside = argc > 4 && lstrcmpW(argv[4], L"outside") == 0;
    if (notesKib > 0) {
        g_notes = "[My notes]\r\n";
        for (int line = 0; g_notes.size() < static_cast<size_t>(notesKib) * 1024; ++line)
            g_notes += "note" + std::to_string(line) + "=" + std::string(50, 'n') + "\r\n";
    }
    const std::wstring folder = outside && argc > 5 ? ToWindowsPath(Narrow(argv[5])) : MakeTempFolder(L"kill-loop");
    const std::wstring ini = folder + L"\\optivane.ini";
    if (outside) CreateDirectoryW(folder.c_str(), nullptr);
    if (folder.empty() ||
        (GetFileAttributesW(ini.c_str()) == INVALID_FILE_ATTRIBUTES && !WriteFileBytes(ini, FileWithZoom(2)))) {
        std::printf("cannot prepare the settings folder\n");
        return 2;
    }
    if (outside) {
        // Zoom keys until the process is gone, then what it left; a lost or cut file is put back.
        {
            RunningProgram app;
            if (!app.Start(ini, L"", program) || !WaitFor([&] { return IsVisible(app.Lens()); }, 10s)) {
                std::printf("not started\n");
                return 3;
            }
            std::printf("started\n");
            std::fflush(stdout);
            const auto deadline = std::chrono::steady_clock::now() + 30s;
            while (app.Running() && std::chrono::steady_clock::now() < deadline)
                PressKeys({'2', '3', '4', '5', '6', '7', '8', '9'});
            app.WaitExit(10s);
        }
        const Look look = LookAt(folder, ini);
        std::printf("%s temporary %d stray %d\n",
                    !look.present ? "missing"
                    : look.zoom   ? "whole"
                                  : "cut",
                    look.temporary, look.stray);
        if (!look.zoom) WriteFileBytes(ini, FileWithZoom(2));
        return 0;
    }
    std::mt19937 random(12345);
    int whole = 0, missing = 0, cut = 0, notStarted = 0, strayMost = 0, temporaryMost = 0;
    int lastKnown = 2, changed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        {
            RunningProgram app;
            MovePointer(400 + kill % 7 * 20, 300 + kill % 5 * 20);
            if (!app.Start(ini, L"", program) || !WaitFor([&] { return IsVisible(app.Lens()); }, 10s)) {
                ++notStarted;
                app.Kill();
                continue;
            }
            // Eight zoom keys at a time, each going down a save, so that the program saves most of the
            // time, and the kill somewhere among them.
            const auto deadline = std::chrono::steady_clock::now() + Millis(20 + random() % 400);
            while (std::chrono::steady_clock::now() < deadline) PressKeys({'2', '3', '4', '5', '6', '7', '8', '9'});
            TerminateProcess(app.Handle(), 1);
            app.WaitExit(10s);
        }
        const Look look = LookAt(folder, ini);
        if (!look.present) {
            ++missing;
        } else if (!look.zoom) {
            ++cut;
            std::printf("kill %d: the file is not whole\n", kill);
        } else {
            ++whole;
            if (look.zoom != lastKnown) ++changed;
            lastKnown = look.zoom;
        }
        if (look.stray > strayMost) strayMost = look.stray;
        if (look.temporary > temporaryMost) temporaryMost = look.temporary;
        // A lost or cut file is put back as the user had it last, so that each kill starts alike.
        if (!look.zoom) WriteFileBytes(ini, FileWithZoom(lastKnown));
    }
    int strayEnd = 0;
    for (const std::wstring& name : FolderEntries(folder))
        if (name != L"optivane.ini") ++strayEnd;
    std::printf(
        "kills %d, whole %d (%d with a zoom other than the kill before's), missing %d, cut %d, not started %d; "
        "other files at the end %d (most at once: %d foreign, %d temporary)\n",
        kills - notStarted, whole, changed, missing, cut, notStarted, strayEnd, strayMost, temporaryMost);
    RemoveTree(folder);
    return missing == 0 && cut == 0 && strayMost == 0 && temporaryMost <= 1 ? 0 : 1;
}
