#include "app/tray.h"

CToTray& Tray() {
    static CToTray tray;
    return tray;
}

CToTray::~CToTray() = default;

// The icon itself is not built yet.
int CToTray::Install(UINT, const wchar_t*, int) { return 1; }
void CToTray::Remove() {}

void CToTray::HideToTray() {
    if (m_owner) ShowWindow(m_owner, SW_HIDE);
}
