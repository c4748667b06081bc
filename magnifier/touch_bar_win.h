#pragma once

#include "platform/gdi_handles.h"
#include "platform/message_answer.h"
#include "platform/win.h"

// The bar above the lens while it shows a caption: a zoom-out button "-" at the left end, the
// caption in the middle and a zoom-in button "+" at the right end, drawn with GDI+ into a 32-bit
// bitmap and shown as a layered window at 75 % opacity, at the size for the DPI of the lens's
// monitor. One object for the whole process.
class CTouchHelper {
public:
    CTouchHelper() = default;
    virtual ~CTouchHelper() = default;
    CTouchHelper(const CTouchHelper&) = delete;
    CTouchHelper& operator=(const CTouchHelper&) = delete;

    // Drawing: the bar for the current caption and size into a new bitmap; always 1.
    int RenderBar();
    // RenderBar, then the picture onto the window; always 1.
    int Present();

    // The window: created once, hidden, with the given size.
    void CreateBarWindow(int width, int height, int show);
    // 1 when the window is visible and the screen point lies on the bar.
    int IsOverBar(POINT screenPoint) const;
    // Presses on the buttons.
    Answer OnBarMessage(UINT message);
    // Moves the window to the lens (above it, or below it where the monitor's work area has no room
    // above; over its top in full screen, on the pointer's monitor), within one monitor's work area,
    // re-rendering on a new size, side or caption.
    void Place(RECT lensRect, int fullScreen, POINT pointer, int captionChanged);
    // At the end of each lens refresh: shows the bar with the lens caption, or hides it. With
    // onTop the lens has found the bar shown and on top already.
    void SyncFromLens(const wchar_t* lensCaption, const RECT& lensRect, int fullScreen, POINT pointer,
                      bool onTop = false);
    void Hide();

    // The lens window: it receives the bar's zoom commands, and its monitor's DPI sizes the bar;
    // recorded by the lens at each refresh.
    void SetZoomTarget(HWND lens) { m_zoomTarget = lens; }

    HWND Window() const { return m_window; }
    const wchar_t* Caption() const { return m_caption; }
    const RECT& MinusButton() const { return m_minusButton; }
    const RECT& PlusButton() const { return m_plusButton; }
    const RECT& BarArea() const { return m_barArea; }
    HBITMAP BarBitmap() const { return m_barBitmap.get(); }
    SIZE Size() const { return m_size; }

    // The DPI the bar was last drawn for: that of the lens's monitor, 96 until the first placement.
    int Dpi() const { return m_dpi; }

    // For drawing without a window (a caption, size and DPI given directly); a placement takes the
    // DPI of the lens's monitor again.
    void SetCaption(const wchar_t* text);
    // A small square of a colour (0x00BBGGRR) left of the caption, as the colour copy's caption
    // has; CLR_INVALID for none. A new one is drawn at the next placement.
    void SetSwatch(COLORREF colour);
    COLORREF Swatch() const { return m_swatch; }
    void SetSize(SIZE size) { m_size = size; }
    void SetDpi(int dpi) { m_dpi = dpi; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    wchar_t m_caption[256] = {};
    HWND m_window = nullptr;
    HWND m_zoomTarget = nullptr;
    POINT m_position{};
    RECT m_minusButton{};
    RECT m_plusButton{};
    RECT m_barArea{};
    double m_opacity = 75.0;
    UniqueBitmap m_barBitmap;
    UniqueBitmap m_layerBitmap;
    SIZE m_size{};
    // The work area that Place last asked for, for which lens rectangle, and its monitor.
    bool m_workKnown = false;
    RECT m_workLens{};
    RECT m_work{};
    RECT m_workMonitor{};
    int m_barTop = 0;  // the bar's first row in the window: below the lens it lies under its free rows
    int m_dpi = 96;    // the bar's sizes and fonts are those of 96 DPI scaled to this one
    COLORREF m_swatch = CLR_INVALID;
    bool m_swatchChanged = false;  // since the bar was last drawn by a placement
};

extern CTouchHelper g_touchHelper;

// The bar's window class.
inline constexpr wchar_t kTouchBarClass[] = L"TheTouchHelper-Class";
