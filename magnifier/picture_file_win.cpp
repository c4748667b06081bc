// The picture export: the lens image fitted into a 250 x 200 thumbnail, the optional overlay, the
// Save dialog and the JPEG file; or the lens image at its full size as a PNG file.
#include "magnifier/picture_file_win.h"

#include <commdlg.h>

#include <optional>

#include "base/wide_string.h"
#include "magnifier/lens.h"
#include "magnifier/picture_file.h"
#include "platform/gdi_handles.h"
#include "platform/module_path.h"
#include "platform/shell_library.h"

// Constructed in this order before the program's start-up code; destroyed in reverse order.
GdiPlusLibrary g_exportLibrary;
GdiPlusLibrary g_overlayLibrary;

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

}  // namespace

bool GdiPlusStartedForProcess() { return g_exportLibrary.Started() || g_overlayLibrary.Started(); }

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

    wchar_t name[kNameCapacity] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpstrFilter = L"JPG (*.jpg)\0*.jpg\0PNG (*.png)\0*.png\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = kNameCapacity;
    // An empty name is no choice: the dialog can end with success and no name when the program is
    // ended while it is open, and the picture would go to ".jpg" in the working folder.
    if (!SaveFileDialog(&dialog) || name[0] == L'\0') return;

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
    WritePictureFile(g_exportLibrary, target, format);  // a failed write shows nothing
}
