#pragma once

#include "magnifier/geometry.h"
#include "platform/gdi_handles.h"
#include "platform/win.h"

// The lens: a borderless (or thin-framed) always-on-top popup that follows the pointer, or covers
// the screen, and shows the screen under it enlarged. One object for the whole process.
class CRevEzid {
public:
    CRevEzid();
    virtual ~CRevEzid();

    CRevEzid(const CRevEzid&) = delete;
    CRevEzid& operator=(const CRevEzid&) = delete;

    HWND Create(int width, int height, float zoom, HWND owner);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void SetMode(int mode);
    void RequestMode(int mode);
    void CycleMode();
    int Show();
    void Hide();
    void ApplyBorder();

    // Geometry and zoom.
    void Tick(int force);
    int ComputeGeometry(RECT& lensOut, RECT& sourceOut, const POINT* point);
    void GetFrameOffsets(int& left, int& top);
    void SetSize(SIZE size, int ctrl, int dx, int dy);
    void ToggleFullScreen();
    void ApplyZoom();
    void StepZoom(int direction);

    // The picture: the Magnification control or the own screen copy.
    void LoadDynamicApis();
    void CreateMagControl();
    void SetFilterList(HWND control, DWORD filterMode, int count, HWND* windows);
    void CaptureScreen(const RECT* area);
    void Draw(HDC dc);

    // Keys of the lens; the main window hands its own key presses here too.
    int OnKey(WPARAM key);

    // The lens picture as a 250 x 200 JPEG file, named in the Save dialog; the lens is hidden.
    void ExportLensPicture();

    // The caption shown above the lens ("%.1f X ", "Mode: %s"), cleared by timer 11234.
    void SetZoomCaption();
    void SetCaption(const wchar_t* text, UINT lifetimeMs);

    RECT m_controlRect{};
    HWND m_magControl = nullptr;
    int m_partialCapture = 0;
    RECT m_source{};
    RECT m_lensRect{};
    int m_mode = 0;
    HCURSOR m_cursor = nullptr;
    int m_titleTick = 0;
    int m_magActive = 0;
    int m_magEligible = 0;
    int m_fullScreen = 0;
    int m_border = 1;
    HWND m_hwnd = nullptr;
    HWND m_owner = nullptr;
    UniqueMemoryDc m_memDC;
    UniqueBitmap m_bitmap;
    int m_screenW = 0;
    int m_screenH = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_width = 600;
    int m_height = 150;
    int m_cx = 600;
    int m_cy = 150;
    float m_zoom = 2.0f;
    int m_savedDC = 0;
    int m_visible = 0;

private:
    LRESULT OnPaint();
    LRESULT OnSize();
    LRESULT OnTimer(WPARAM id);
    LRESULT OnWheel(short delta);
    LRESULT OnScroll(int code);
    LRESULT OnButtonDown();
    LRESULT OnSetCursor();
    void ApplyZoomInput(ZoomInput input);
    void ReleaseCapture();
    void PlaceControlOnWindow();
    void CaptureAroundLens();
    void CopyFromScreen(HDC screen, const RECT& area);
    void SyncTouchBar();
    void RaiseIfCovered();
};

// The one lens of the process.
extern CRevEzid g_lens;

// Set by SetMode outside mode 2: the lens shows the cross cursor; never cleared.
extern int g_crossCursor;

// The caption text (272 code units) that the bar above the lens shows while it is not empty.
extern wchar_t g_lensCaption[272];

// Lens timers.
enum : UINT_PTR {
    kRefreshTimer = 1000,
    kCaptionTimer = 11234,
    kDelayedShowTimer = 11235,
};
