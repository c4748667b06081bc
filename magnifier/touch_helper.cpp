/*
 * Holds the process's single bar object and hides its window, skipping the call while the handle
 * is null.
 */
#include "magnifier/touch_helper.h"

CTouchHelper g_touchHelper;
HWND g_zoomCommandTarget = nullptr;

void CTouchHelper::CreateBarWindow(int, int, int) {}
int CTouchHelper::IsOverBar(POINT) const { return 0; }
void CTouchHelper::SyncFromLens(const wchar_t*, const RECT&, int) {}
void CTouchHelper::Hide() {
    if (m_window) ShowWindow(m_window, SW_HIDE);
}
