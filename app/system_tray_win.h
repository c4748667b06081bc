#pragma once

#include "app/system_tray.h"
#include "platform/kernel_handle.h"
#include "platform/win.h"

constexpr DWORD kTrayWatcherPeriodMs = 5000;
constexpr DWORD kTrayWatcherExitCode = 1092;  // 0x444

// Fills a notification-icon record for window and id with the flags, the callback message, the icon
// and the tip (cut to 127 characters; empty when there is none) and hands it to the shell. The icon
// is destroyed afterwards, whatever the shell answered. Returns the shell's answer.
BOOL NotifyTrayIcon(HWND window, DWORD message, UINT flags, UINT id, HICON icon, const wchar_t* tip);

// The notification area in screen coordinates.
void GetTrayRect(RECT* rect);
// What the system tells GetTrayRect about its shell windows.
TrayRectFacts ReadTrayRectFacts();

// Whether the system animates minimising windows.
bool MinimizeAnimationEnabled();
// Hides the window, first drawing its caption flying into the notification area when animate is
// non-zero and the system animates minimising.
void AnimateHideToTray(HWND window, int animate);

// The program's notification-area icon, kept alive by a watcher thread that re-adds it whenever
// the shell has lost it.
class CToTray {
public:
    CToTray();
    virtual void Hook(int) {}
    virtual ~CToTray();

    CToTray(const CToTray&) = delete;
    CToTray& operator=(const CToTray&) = delete;

    void SetOwner(HWND window) { m_owner = window; }
    // Adds the icon (or updates it when the shell has it already) and, with startWatcher, replaces
    // any running watcher by a new one. Returns 1.
    int Install(UINT iconId, const wchar_t* tip, int startWatcher);
    // Adds or modifies, whichever the shell needs: never a second icon.
    void Refresh();
    // Whether the shell has the icon now.
    int IsPresent();
    BOOL Notify(DWORD message, UINT flags, HICON icon, const wchar_t* tip);
    // Deletes the icon and stops the watcher.
    void Remove();
    void HideToTray();
    // Refresh with the watcher paused, for a shell that announces its restart: the icon is back at
    // once, and the two threads never refresh at the same time.
    void RefreshNow();

    HWND Owner() const { return m_owner; }
    DWORD WatcherThreadId() const { return m_watcherThreadId; }
    bool WatcherRunning() const { return static_cast<bool>(m_watcherThread); }

private:
    static DWORD WINAPI TrayWatcher(void* tray) noexcept;
    void StartWatcher();
    // Signals the watcher and waits for it to end; it never stops inside a shell or resource call.
    void StopWatcher();

    DWORD m_watcherThreadId = 0;
    UniqueKernelHandle m_watcherThread;
    wchar_t m_tip[1024] = {};
    HICON m_icon = nullptr;
    UINT m_iconId = 0;
    HWND m_owner = nullptr;
    UniqueKernelHandle m_stopWatcher;  // manual-reset event, set to end the watcher
};

// The one tray object; made before the main window handles its first message.
CToTray& Tray();
