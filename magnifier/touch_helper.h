#pragma once

#include "platform/win.h"

// The window above the lens that carries the zoom bar. Its window is not built yet: creation makes
// no window, the hit test answers 0 and the synchronisation with the lens does nothing.
class CTouchHelper {
public:
    CTouchHelper() = default;
    virtual ~CTouchHelper() = default;
    CTouchHelper(const CTouchHelper&) = delete;
    CTouchHelper& operator=(const CTouchHelper&) = delete;

    void CreateBarWindow(int width, int height, int show);
    int IsOverBar(POINT screenPoint) const;
    void SyncFromLens(const wchar_t* lensCaption, const RECT& lensRect, int fullScreen);
    void Hide();
    HWND Window() const { return m_window; }

private:
    HWND m_window = nullptr;
};

extern CTouchHelper g_touchHelper;
// The lens window that receives the bar's zoom commands; recorded by the lens at each refresh.
extern HWND g_zoomCommandTarget;
