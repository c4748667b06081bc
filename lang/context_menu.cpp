#include "lang/context_menu.h"

#include <commdlg.h>
#include <shellapi.h>

#include "lang/language_archive.h"
#include "lang/language_archive_win.h"
#include "lang/translation_tools.h"
#include "platform/kernel_handle.h"
#include "platform/shell_library.h"
#include "platform/string_resource.h"

namespace {

UINT ItemFlags(const MenuItem& item) {
    if (item.flags & kMenuSeparator) return MF_SEPARATOR;
    UINT flags = MF_STRING;
    if (item.flags & kMenuGrayed) flags |= MF_GRAYED | MF_DISABLED;
    if (item.flags & kMenuChecked) flags |= MF_CHECKED;
    return flags;
}

bool AppendItems(HMENU menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (!item.submenu.empty()) {
            UniqueMenu submenu = CreateMenuFromItems(item.submenu);
            if (!submenu) return false;
            if (!AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu.get()), item.text.c_str()))
                return false;
            submenu.release();  // the parent menu owns it now
            continue;
        }
        const wchar_t* text = (item.flags & kMenuSeparator) ? nullptr : item.text.c_str();
        if (!AppendMenuW(menu, ItemFlags(item), item.command, text)) return false;
        if (item.flags & kMenuRadio) {
            // AppendMenuW has no flag for a radio mark; the item's type gets it afterwards.
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_STRING | MFT_RADIOCHECK;
            SetMenuItemInfoW(menu, item.command, FALSE, &info);
        }
    }
    return true;
}

std::wstring SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : L"Error " + std::to_wstring(error);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

void ShowTranslateBox(const std::wstring& text) { MessageBoxW(GetActiveWindow(), text.c_str(), L"Translate", MB_OK); }

}  // namespace

UniqueMenu CreateMenuFromItems(const std::vector<MenuItem>& items) {
    UniqueMenu menu(CreatePopupMenu());
    if (!menu || !AppendItems(menu.get(), items)) return UniqueMenu();
    return menu;
}

int TrackMenuItems(HWND window, const std::vector<MenuItem>& items) {
    POINT cursor{};
    GetCursorPos(&cursor);
    UniqueMenu menu = CreateMenuFromItems(items);
    if (!menu) return 0;
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(window);
    const int command =
        static_cast<int>(TrackPopupMenu(menu.get(), TPM_RETURNCMD, cursor.x, cursor.y, 0, window, nullptr));
    // Lets the window's thread leave the menu mode for good before the next menu opens from the tray.
    PostMessageW(window, WM_NULL, 0, 0);
    return command;
}

void AddArchiveLanguages(ContextMenuState& state, const LanguageArchive& archive) {
    state.languages.clear();
    for (int slot = 0; slot < archive.LanguageCount(); ++slot)
        state.languages.push_back(MenuLanguage{archive.LanguageName(slot), archive.Completeness(slot)});
}

bool DeveloperMarkerPresent() { return GetFileAttributesW(kDeveloperMarkerFile) != INVALID_FILE_ATTRIBUTES; }

std::wstring TranslationTemplatePath(const wchar_t* programName) {
    wchar_t folder[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length > MAX_PATH) folder[0] = 0;
    return std::wstring(folder) + L"translate_" + programName + L".txt";
}

bool ExportTranslationTemplate(const LanguageArchive& archive, const wchar_t* programName) {
    const std::wstring text = TranslationTemplate(archive);
    const std::wstring path = TranslationTemplatePath(programName);
    DeleteFileW(path.c_str());
    UniqueKernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // Opening a path that does not exist would only show the shell's own error, or nothing.
        ShowTranslateBox(path + L"\n" + SystemErrorText(GetLastError()));
        return false;
    }
    const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    DWORD written = 0;
    if (!WriteFile(file.get(), text.data(), bytes, &written, nullptr) || written != bytes) {
        const DWORD error = GetLastError();
        file.reset();
        ShowTranslateBox(path + L"\n" + SystemErrorText(error ? error : ERROR_WRITE_FAULT));
        return false;
    }
    // A file that could not be deleted first keeps no tail of an older, longer template.
    SetEndOfFile(file.get());
    file.reset();
    ShellOpen(path.c_str());
    return true;
}

bool ExportTranslationTemplate() {
    return ExportTranslationTemplate(TheLanguageArchive(), ProgramNameResource(GetModuleHandleW(nullptr)));
}

bool LoadTranslationWithReport(LanguageArchive& archive) {
    wchar_t path[260] = {};
    wchar_t title[260] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpstrFile = path;
    dialog.nMaxFile = 260;
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = 260;
    if (!OpenFileDialog(&dialog)) return false;
    if (!ReadTranslationFile(path, archive)) return false;
    ShowTranslateBox(TranslationReport(archive));
    return true;
}

bool LoadTranslationWithReport() { return LoadTranslationWithReport(TheLanguageArchive()); }
