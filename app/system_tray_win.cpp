#include "app/system_tray_win.h"

#include <shellapi.h>

#include <iterator>

#include "base/window_messages.h"
#include "platform/shell_library.h"

#ifdef _WIN64
static_assert(sizeof(NOTIFYICONDATAW) == 976, "the full notification-icon record of 64-bit Windows");
#endif

namespace {

RECT ToRect(const PixelRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
PixelRect ToPixelRect(const RECT& r) { return PixelRect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

BOOL NotifyTrayIcon(HWND window, DWORD message, UINT flags, UINT id, HICON icon, const wchar_t* tip) {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof(record);
    record.hWnd = window;
    record.uID = id;
    record.uFlags = flags;
    record.uCallbackMessage = WM_TRAY_CALLBACK;
    record.hIcon = icon;
    if (tip) lstrcpynW(record.szTip, tip, static_cast<int>(std::size(record.szTip)));
    const BOOL result = ShellNotifyIcon(message, &record);
    if (icon) DestroyIcon(icon);
    return result;
}

TrayRectFacts ReadTrayRectFacts() {
    TrayRectFacts facts;
    RECT r{};
    HWND tray = FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr);
    HWND notify = tray ? FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
    if (notify && GetWindowRect(notify, &r)) {
        facts.notifyArea = true;
        facts.notifyAreaRect = ToPixelRect(r);
    }
    APPBARDATA bar{};
    bar.cbSize = sizeof(bar);
    static_assert(sizeof(APPBARDATA) == 48 || sizeof(void*) == 4, "the 64-bit taskbar record");
    if (ShellAppBarMessage(ABM_GETTASKBARPOS, &bar)) {
        facts.taskbarPosition = true;
        facts.taskbarRect = ToPixelRect(bar.rc);
        facts.taskbarEdge = static_cast<TaskbarEdge>(bar.uEdge <= ABE_BOTTOM ? bar.uEdge : ABE_BOTTOM);
    }
    if (tray && GetWindowRect(tray, &r)) {
        facts.trayWindow = true;
        facts.trayWindowRect = ToPixelRect(r);
    }
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) facts.workArea = ToPixelRect(r);
    return facts;
}

void GetTrayRect(RECT* rect) { *rect = ToRect(ChooseTrayRect(ReadTrayRectFacts())); }

bool MinimizeAnimationEnabled() {
    ANIMATIONINFO info{};
    info.cbSize = sizeof(info);
    if (!SystemParametersInfoW(SPI_GETANIMATION, sizeof(info), &info, 0)) return false;
    return info.iMinAnimate != 0;
}

void AnimateHideToTray(HWND window, int animate) {
    if (animate && MinimizeAnimationEnabled()) {
        RECT from{};
        RECT to{};
        GetWindowRect(window, &from);
        GetTrayRect(&to);
        DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    }
    ShowWindow(window, SW_HIDE);
}

CToTray::CToTray() : m_stopWatcher(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CToTray::~CToTray() { Remove(); }

int CToTray::Install(UINT iconId, const wchar_t* tip, int startWatcher) {
    // The fields the watcher reads change only while no watcher runs.
    StopWatcher();
    m_iconId = iconId;
    lstrcpynW(m_tip, tip ? tip : L"", static_cast<int>(std::size(m_tip)));
    Refresh();
    if (startWatcher) StartWatcher();
    return 1;
}

void CToTray::Refresh() {
    m_icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_iconId), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    const DWORD message = IsPresent() ? NIM_MODIFY : NIM_ADD;
    NotifyTrayIcon(m_owner, message, NIF_MESSAGE | NIF_ICON | NIF_TIP, m_iconId, m_icon, m_tip);
    m_icon = nullptr;  // handed to the shell and released
}

int CToTray::IsPresent() { return NotifyTrayIcon(m_owner, NIM_MODIFY, NIF_MESSAGE, m_iconId, nullptr, m_tip) ? 1 : 0; }

BOOL CToTray::Notify(DWORD message, UINT flags, HICON icon, const wchar_t* tip) {
    return NotifyTrayIcon(m_owner, message, flags, m_iconId, icon, tip);
}

void CToTray::Remove() {
    // The watcher goes first: a probe between the delete and its end would add the icon again.
    StopWatcher();
    NotifyTrayIcon(m_owner, NIM_DELETE, NIF_MESSAGE | NIF_ICON | NIF_TIP, m_iconId, nullptr, nullptr);
}

void CToTray::HideToTray() { AnimateHideToTray(m_owner, 1); }

void CToTray::RefreshNow() {
    const bool watching = static_cast<bool>(m_watcherThread);
    StopWatcher();
    Refresh();
    if (watching) StartWatcher();
}

void CToTray::StartWatcher() {
    StopWatcher();
    if (!m_stopWatcher) return;
    ResetEvent(m_stopWatcher.get());
    m_watcherThread.reset(CreateThread(nullptr, 0, TrayWatcher, this, 0, &m_watcherThreadId));
}

void CToTray::StopWatcher() {
    if (!m_watcherThread) return;
    SetEvent(m_stopWatcher.get());
    WaitForSingleObject(m_watcherThread.get(), INFINITE);
    m_watcherThread.reset();
}

DWORD WINAPI CToTray::TrayWatcher(void* parameter) noexcept {
    auto* tray = static_cast<CToTray*>(parameter);
    // The stop event ends the wait at once; a probe or refresh under way is always finished first.
    while (WaitForSingleObject(tray->m_stopWatcher.get(), kTrayWatcherPeriodMs) == WAIT_TIMEOUT) {
        if (!tray->IsPresent()) tray->Refresh();
    }
    return kTrayWatcherExitCode;
}

CToTray& Tray() {
    static CToTray tray;
    return tray;
}
