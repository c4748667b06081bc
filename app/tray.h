#pragma once

#include "platform/win.h"

// The notification-area icon of the program.
class CToTray {
public:
    CToTray() = default;
    virtual void Hook(int) {}
    virtual ~CToTray();

    CToTray(const CToTray&) = delete;
    CToTray& operator=(const CToTray&) = delete;

    void SetOwner(HWND window) { m_owner = window; }
    int Install(UINT iconId, const wchar_t* tip, int startWatcher);
    void Remove();
    void HideToTray();

private:
    HWND m_owner = nullptr;
};

// The one tray object; made before the main window handles its first message.
CToTray& Tray();
