// The picture export: the lens image fitted into a 250 x 200 thumbnail, the optional overlay, the
// Save dialog and the JPEG file; or the lens image at its full size as a PNG file.
#include "magnifier/picture_file_win.h"

#include <commdlg.h>

#include <optional>

#include "base/program_name.h"
#include "base/wide_string.h"
#include "magnifier/lens.h"
#include "magnifier/picture_file.h"
#include "platform/gdi_handles.h"
#include "platform/gdiplus_process.h"
#include "platform/hook_handle.h"
#include "platform/module_path.h"
#include "platform/shell_library.h"
#include "settings/ini_names.h"
#include "settings/settings_store.h"

namespace {

// The system's JPEG encoder (image/jpeg).
const CLSID kJpegEncoder = {0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr long kJpegQuality = 75;
// The system's PNG encoder (image/png).
const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr DWORD kNameCapacity = 260;

// Everything of a path up to and including its last backslash; empty when it has none.
WideString FolderOf(const wchar_t* path) {
    int cut = 0;
    for (int i = 0; path[i]; ++i) {
        if (path[i] == L'\\' || path[i] == L'/') cut = i + 1;
    }
    return WideString(path, cut);
}

// "water.png" beside the program's own module file, whatever the length of its path.
WideString OverlayPath() {
    const WideString module = ModuleFileName(nullptr);
    return FolderOf(module) + L"water.png";
}

// Where the Save dialog opens: the folder of the last picture written, as the settings file
// remembers it, while it is a folder that exists; else the user's Pictures folder. Empty: the
// system's choice.
WideString ExportStartFolder() {
    // The file may have been edited by hand, or the folder removed since.
    const WideString remembered = ReadProgramString(kKeyExportFolder);
    if (IsFullFolderPath(remembered)) {
        const DWORD attributes = GetFileAttributesW(remembered);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return remembered;
    }
    WideString pictures;
    if (ShellPicturesFolder(pictures)) return pictures;
    return WideString();
}

// The suggested name for a picture taken now.
std::wstring SuggestedNameNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return SuggestedPictureName(kProgramName,
                                PictureTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

// The Save dialog centred over a work area: a hook on the dialog's thread for as long as the dialog
// runs (the dialog may be the system's newer one, which takes no hook of its own). It centres the
// dialog when it is shown and again whenever the dialog changes its own size while it sets itself
// up, until the user starts to move or size it.
class DialogCentring {
public:
    explicit DialogCentring(const RECT& area) : m_area(area) {
        s_current = this;
        m_hook.reset(SetWindowsHookExW(WH_CALLWNDPROCRET, Hook, nullptr, GetCurrentThreadId()));
    }
    ~DialogCentring() {
        m_hook.reset();
        s_current = nullptr;
    }
    DialogCentring(const DialogCentring&) = delete;
    DialogCentring& operator=(const DialogCentring&) = delete;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) noexcept {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && s_current && sent) s_current->Seen(sent->hwnd, sent->message);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void Seen(HWND window, UINT message) {
        if (m_userMoves || (message != WM_WINDOWPOSCHANGED && message != WM_ENTERSIZEMOVE)) return;
        wchar_t name[16] = {};
        if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) || !GetClassNameW(window, name, 16) ||
            lstrcmpW(name, L"#32770") != 0)
            return;
        if (message == WM_ENTERSIZEMOVE) {
            m_userMoves = true;  // a dialog the user moves stays where they put it
            return;
        }
        RECT r{};
        if (!IsWindowVisible(window) || !GetWindowRect(window, &r)) return;
        const SIZE size{r.right - r.left, r.bottom - r.top};
        if (size.cx == m_centred.cx && size.cy == m_centred.cy) return;
        m_centred = size;
        LONG left = m_area.left + (m_area.right - m_area.left - size.cx) / 2;
        LONG top = m_area.top + (m_area.bottom - m_area.top - size.cy) / 2;
        // Larger than the area: its top left corner stays on it, with the title bar.
        if (left < m_area.left) left = m_area.left;
        if (top < m_area.top) top = m_area.top;
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static inline DialogCentring* s_current = nullptr;
    RECT m_area;
    SIZE m_centred{};
    bool m_userMoves = false;
    UniqueHook m_hook;
};

}  // namespace

bool WritePictureFile(GdiPlusLibrary& library, const wchar_t* target, PictureFormat format) {
    WideString folder = FolderOf(target);
    if (folder.Length() == 0) folder = L".";
    wchar_t temporary[MAX_PATH] = {};
    if (!GetTempFileNameW(folder, L"opv", 0, temporary)) return false;  // the folder takes no new file
    const int saved = format == PictureFormat::Png ? library.SaveToFile(temporary, kPngEncoder)
                                                   : library.SaveToFile(temporary, kJpegQuality, kJpegEncoder);
    if (saved && MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        return true;
    }
    DeleteFileW(temporary);
    return false;
}

void CRevEzid::ExportLensPicture() {
    WindowDc screen(nullptr);
    RECT lens{};
    GetWindowRect(m_hwnd, &lens);
    const int w = lens.right - lens.left;
    const int h = lens.bottom - lens.top;
    // The lens's monitor, where the Save dialog goes; a full-screen lens over several monitors has
    // the pointer's, as its touch bar does.
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    monitor.rcWork = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetMonitorInfoW(m_fullScreen ? MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST)
                                 : MonitorFromRect(&lens, MONITOR_DEFAULTTONEAREST),
                    &monitor);

    UniqueMemoryDc lensDc(CreateCompatibleDC(screen.get()));
    UniqueBitmap lensBitmap(CreateCompatibleBitmap(screen.get(), w, h));
    std::optional<SelectedObject> lensSelected;
    lensSelected.emplace(lensDc.get(), lensBitmap.get());
    const PictureRect fit = FitPicture(w, h);
    TakePictureForUse();
    Draw(lensDc.get());
    Hide();

    UniqueMemoryDc thumbDc(CreateCompatibleDC(screen.get()));
    UniqueBitmap thumbBitmap(CreateCompatibleBitmap(screen.get(), kPictureWidth, kPictureHeight));
    {
        SelectedObject thumbSelected(thumbDc.get(), thumbBitmap.get());
        PatBlt(thumbDc.get(), 0, 0, kPictureWidth, kPictureHeight, WHITENESS);
        const int previous = SetStretchBltMode(thumbDc.get(), HALFTONE);
        SetBrushOrgEx(thumbDc.get(), 0, 0, nullptr);  // what HALFTONE asks for after the mode is set
        StretchBlt(thumbDc.get(), fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top, lensDc.get(), 0, 0, w,
                   h, SRCCOPY);
        SetStretchBltMode(thumbDc.get(), previous);

        // The overlay, once found, stays for the process; while it is missing every export looks
        // for it again.
        if (!g_overlayLibrary.Image()) g_overlayLibrary.LoadFromFile(OverlayPath());
        if (g_overlayLibrary.Image()) {
            g_overlayLibrary.DrawImage(thumbDc.get(), RECT{0, 0, kPictureWidth, kPictureHeight},
                                       g_overlayLibrary.Image());
        }
    }
    // GDI+ takes its copy of a bitmap that no device context holds.
    if (g_exportLibrary.FromBitmap(thumbBitmap.get()) != 0) return;

    // The suggestion: the date and time, without an extension, so that the type chosen in the
    // dialog gives it its own.
    wchar_t name[kNameCapacity] = {};
    lstrcpynW(name, SuggestedNameNow().c_str(), static_cast<int>(kNameCapacity));
    const WideString startFolder = ExportStartFolder();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpstrFilter = L"JPG (*.jpg)\0*.jpg\0PNG (*.png)\0*.png\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = kNameCapacity;
    dialog.lpstrInitialDir = startFolder.IsEmpty() ? nullptr : startFolder.Chars();
    {
        DialogCentring centring(monitor.rcWork);
        // An empty name is no choice: the dialog can end with success and no name when the program
        // is ended while it is open, and the picture would go to ".jpg" in the working folder.
        if (!SaveFileDialog(&dialog) || name[0] == L'\0') return;
    }

    WideString target(name);
    const PictureFormat format = ChosenPictureFormat(name, dialog.nFilterIndex);
    if (format == PictureFormat::Png) {
        if (!HasExtension(name, L".png")) target.Append(L".png");
        // The lens picture at its full size, lossless; GDI+ copies it from the bitmap once no
        // device context holds it any more.
        lensSelected.reset();
        if (g_exportLibrary.FromBitmap(lensBitmap.get()) != 0) return;
    } else if (NeedsJpgExtension(name)) {
        target.Append(L".jpg");
    }
    // A failed write shows nothing; a written picture's folder is where the next export opens.
    if (WritePictureFile(g_exportLibrary, target, format)) {
        const std::wstring folder = FolderOfName(target);
        if (IsFullFolderPath(folder.c_str())) WriteProgramString(kKeyExportFolder, folder.c_str());
    }
}
