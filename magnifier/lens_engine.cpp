// The lens picture: the Magnification control where the system has one, else the own screen copy
// stretched into the lens.
#include <algorithm>
#include <cmath>

#include "magnifier/lens.h"
#include "magnifier/touch_bar_win.h"
#include "platform/dwm.h"
#include "platform/layered_window.h"
#include "platform/magnification.h"

namespace {

constexpr int kCaptureMargin = 8;  // right and below the copied area
constexpr DWORD kMagShowMagnifiedCursor = 1;
constexpr DWORD kFilterModeExclude = 0;

// Parts of `area` outside `hole`: at most four rectangles.
int Subtract(const RECT& area, const RECT& hole, RECT out[4]) {
    RECT cut{};
    if (!IntersectRect(&cut, &area, &hole)) {
        out[0] = area;
        return 1;
    }
    int n = 0;
    if (cut.top > area.top) out[n++] = RECT{area.left, area.top, area.right, cut.top};
    if (cut.bottom < area.bottom) out[n++] = RECT{area.left, cut.bottom, area.right, area.bottom};
    if (cut.left > area.left) out[n++] = RECT{area.left, cut.top, cut.left, cut.bottom};
    if (cut.right < area.right) out[n++] = RECT{cut.right, cut.top, area.right, cut.bottom};
    return n;
}

// A 32-bit DIB section of w x h with its rows top down, and its pixels.
HBITMAP TopDownDib(HDC dc, int w, int h, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// extent * zoom, truncated, within [0, most].
int ScaledExtent(int extent, float zoom, int most) {
    const double value = static_cast<double>(extent) * static_cast<double>(zoom);
    return value < 0.0 ? 0 : value > most ? most : static_cast<int>(value);
}

// A w x h 32-bit DIB section selected in a memory DC of its own, filled by `fill` (BLACKNESS or
// WHITENESS); false when either cannot be made.
bool MakeCanvas(int w, int h, DWORD fill, UniqueBitmap& bitmap, UniqueMemoryDc& dc, std::uint32_t*& pixels) {
    void* bits = nullptr;
    bitmap.reset(TopDownDib(nullptr, w, h, &bits));
    dc.reset(CreateCompatibleDC(nullptr));
    if (!bitmap || !bits || !dc) return false;
    SelectObject(dc.get(), bitmap.get());
    PatBlt(dc.get(), 0, 0, w, h, fill);
    pixels = static_cast<std::uint32_t*>(bits);
    return true;
}

// The cursor drawn enlarged over black into `xorPixels` and over white into `andPixels` becomes,
// pixel by pixel, what the two blits of a refresh need: where black stays black and white stays
// white the picture shows through (AND white, XOR black); where black turns white and white black
// it is inverted (both white); elsewhere the cursor's own colour (AND black, XOR the colour), or the
// picture where the cursor is less than half opaque. A soft edge is drawn hard, as the enlarged
// picture is. Returns the smallest rectangle that holds every pixel the cursor changes (empty
// when there is none).
RECT SplitIntoMasks(std::uint32_t* xorPixels, std::uint32_t* andPixels, int width, int height) {
    RECT box{width, height, 0, 0};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t onBlack = xorPixels[i] & 0xFFFFFFu;
        const std::uint32_t onWhite = andPixels[i] & 0xFFFFFFu;
        std::uint32_t andMask = 0xFFFFFFu, xorPicture = 0;
        if (onBlack == 0xFFFFFFu && onWhite == 0) {
            xorPicture = 0xFFFFFFu;
        } else if (onBlack != 0 || onWhite != 0xFFFFFFu) {
            // What shows of white through the cursor is 255 less its opacity.
            int through = 0;
            for (int shift = 0; shift < 24; shift += 8)
                through += static_cast<int>(onWhite >> shift & 0xFFu) - static_cast<int>(onBlack >> shift & 0xFFu);
            const int opacity = 255 - std::clamp(through / 3, 0, 255);
            if (opacity >= 128) {
                andMask = 0;
                // Over black the colour came out multiplied by the opacity.
                for (int shift = 0; shift < 24; shift += 8) {
                    const int c = static_cast<int>(onBlack >> shift & 0xFFu) * 255 / opacity;
                    xorPicture |= static_cast<std::uint32_t>(std::min(c, 255)) << shift;
                }
            }
        }
        andPixels[i] = andMask;
        xorPixels[i] = xorPicture;
        if (andMask != 0xFFFFFFu || xorPicture != 0) {
            const int x = static_cast<int>(i % static_cast<std::size_t>(width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(width));
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box.right > box.left ? box : RECT{};
}

}  // namespace

// In this order: the Magnification library may bring in the DWM library, which is only used when
// something has loaded it.
void CRevEzid::LoadDynamicApis() {
    Magnification();
    LayeredWindows();
    Dwm();
}

void CRevEzid::ApplyTransform() {
    if (!Magnification().setWindowTransform) return;
    MagTransformMatrix matrix = MagTransform(m_zoom);
    Magnification().setWindowTransform(m_magControl, &matrix);
}

void CRevEzid::CreateMagControl() {
    const MagnificationApi& mag = Magnification();
    if (!mag.initialize || !mag.initialize()) return;
    if (!m_magControl) {
        DWORD style = WS_CHILD | WS_VISIBLE;
        if (m_zoom != 1.0f) style |= kMagShowMagnifiedCursor;
        m_magControl =
            CreateWindowExW(0, L"Magnifier", L"MagnifierWindow", style, m_controlRect.left, m_controlRect.top,
                            m_controlRect.right, m_controlRect.bottom, m_hwnd, nullptr, nullptr, nullptr);
        if (!m_magControl) return;
    }
    ShowWindow(m_magControl, SW_SHOW);
    m_magActive = 1;
    ApplyTransform();
    ApplyColorEffect();
}

void CRevEzid::SetFilterList(HWND control, DWORD filterMode, int count, HWND* windows) {
    if (MagSetWindowFilterListFn filterList = MagnificationFilterList())
        filterList(control, filterMode, count, windows);
}

void CRevEzid::FreeScreenCopy() {
    if (!m_memDC) return;
    RestoreDC(m_memDC.get(), m_savedDC);
    m_memDC.reset();
    m_bitmap.reset();
    m_captureBits = nullptr;
    m_captureSize = SIZE{};
    m_savedDC = 0;
}

// Only the part on the virtual screen, since a copy whose source reaches past it comes out all
// black on some systems.
void CRevEzid::CopyScreenPart(HDC screen, const RECT& area, int bitmapLeft, int bitmapTop) {
    const RECT virtualScreen{m_originX, m_originY, m_originX + m_screenW, m_originY + m_screenH};
    RECT part{};
    if (!IntersectRect(&part, &area, &virtualScreen)) return;
    ++m_pictureChanges;
    BitBlt(m_memDC.get(), part.left - bitmapLeft, part.top - bitmapTop, part.right - part.left, part.bottom - part.top,
           screen, part.left, part.top, SRCCOPY);
}

RECT CRevEzid::VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void CRevEzid::CaptureScreen(const RECT* area) {
    SourceDc screen(Source());
    const RECT virtualScreen = VirtualScreen();
    m_originX = virtualScreen.left;
    m_originY = virtualScreen.top;
    m_screenW = virtualScreen.right - virtualScreen.left;
    m_screenH = virtualScreen.bottom - virtualScreen.top;
    m_partialCapture = area ? 1 : 0;
    const RECT copy = area ? *area : virtualScreen;
    const int w = copy.right - copy.left + kCaptureMargin;
    const int h = copy.bottom - copy.top + kCaptureMargin;

    // A copy of the same size goes into the bitmap of the last one: every pixel of it is written
    // again below, black off the screen and copied on it.
    if (!m_memDC || !m_captureBits || m_captureSize.cx != w || m_captureSize.cy != h) {
        FreeScreenCopy();
        m_memDC.reset(CreateCompatibleDC(screen.get()));
        if (!m_memDC) return;
        m_savedDC = SaveDC(m_memDC.get());
        // A DIB section, so that the smoothed picture can be worked out from its pixels.
        void* bits = nullptr;
        m_bitmap.reset(TopDownDib(screen.get(), w, h, &bits));
        if (m_bitmap && bits) {
            m_captureBits = static_cast<const std::uint32_t*>(bits);
            m_captureSize = SIZE{w, h};
        }
        SelectObject(m_memDC.get(), m_bitmap.get());
    }
    ++m_pictureChanges;
    // What lies off the screen stays black: only that part is filled, the rest is copied over.
    const RECT withMargin{copy.left, copy.top, copy.left + w, copy.top + h};
    RECT onScreen{};
    IntersectRect(&onScreen, &withMargin, &virtualScreen);
    OffsetRect(&onScreen, -copy.left, -copy.top);
    RECT black[4];
    const int blackCount = Subtract(RECT{0, 0, w, h}, onScreen, black);
    for (int i = 0; i < blackCount; ++i)
        PatBlt(m_memDC.get(), black[i].left, black[i].top, black[i].right - black[i].left,
               black[i].bottom - black[i].top, BLACKNESS);
    CopyScreenPart(screen.get(), withMargin, copy.left, copy.top);
}

// Where copies of the screen include the lens itself, a live copy of the source would show the
// lens inside its own picture. There the lens keeps a whole-screen picture taken while it was
// hidden and refreshes in it, at every refresh, the part of the source that it does not cover.
void CRevEzid::CaptureAroundLens() {
    if (!m_memDC || m_partialCapture) {
        if (IsWindowVisible(m_hwnd)) return;  // nothing clean to start from until the next Show
        CaptureScreen(nullptr);
    }
    RECT live = m_source;
    live.right += kCaptureMargin;
    live.bottom += kCaptureMargin;
    RECT pieces[4];
    int count = 1;
    pieces[0] = live;
    if (IsWindowVisible(m_hwnd)) {
        RECT lens{};
        GetWindowRect(m_hwnd, &lens);
        count = Subtract(live, lens, pieces);
    }
    if (count == 0) return;  // the lens covers the whole source: nothing to copy
    SourceDc screen(Source());
    const int bitmapLeft = m_partialCapture ? m_source.left : m_originX;
    const int bitmapTop = m_partialCapture ? m_source.top : m_originY;
    for (int i = 0; i < count; ++i) CopyScreenPart(screen.get(), pieces[i], bitmapLeft, bitmapTop);
}

void CRevEzid::StretchCapture(HDC target, int x, int y, int w, int h, int targetW, int targetH) {
    const int previous = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, targetW, targetH, m_memDC.get(), x, y, w, h, SRCCOPY);
    SetStretchBltMode(target, previous);
}

bool CRevEzid::ControlInUse() const { return m_magActive && m_mode != 0 && m_magControl; }

// The control draws its picture where the lens has none: a copy of the source through the screen
// source, taken for this one use. A Windows screen copy leaves the lens out, as layered windows are
// not copied.
void CRevEzid::TakePictureForUse() {
    if (ControlInUse()) CaptureScreen(&m_source);
}

void CRevEzid::ReleasePictureBuffer() {
    m_pictureDC.reset();
    m_pictureBitmap.reset();
    m_pictureBits = nullptr;
    m_pictureSize = SIZE{};
    m_stretcher = SmoothStretcher{};
}

HDC CRevEzid::PictureBuffer() {
    if (m_pictureDC && m_pictureSize.cx == m_width && m_pictureSize.cy == m_height) return m_pictureDC.get();
    m_pictureDC.reset();
    m_pictureBitmap.reset();
    m_pictureBits = nullptr;
    m_pictureSize = SIZE{};
    if (m_width <= 0 || m_height <= 0) return nullptr;
    void* bits = nullptr;
    m_pictureBitmap.reset(TopDownDib(nullptr, m_width, m_height, &bits));
    if (!m_pictureBitmap || !bits) return nullptr;
    m_pictureDC.reset(CreateCompatibleDC(nullptr));
    if (!m_pictureDC) {
        m_pictureBitmap.reset();
        return nullptr;
    }
    SelectObject(m_pictureDC.get(), m_pictureBitmap.get());
    m_pictureBits = static_cast<std::uint32_t*>(bits);
    m_pictureSize = SIZE{m_width, m_height};
    return m_pictureDC.get();
}

void CRevEzid::Draw(HDC dc) {
    if (m_memDC) {
        const int srcW = SourceExtent(m_width, m_zoom, m_screenW);
        const int srcH = SourceExtent(m_height, m_zoom, m_screenH);
        int x = 0, y = 0, w = srcW, h = srcH;
        if (!m_partialCapture) {
            x = m_source.left - m_originX;
            y = m_source.top - m_originY;
            w = m_source.right - m_source.left;
            h = m_source.bottom - m_source.top;
        }
        // The own painting stretches over the whole lens. The control's picture is the source scaled
        // by exactly the zoom, smoothed or not as the system shows it, not by the own smoothing.
        int targetW = m_width, targetH = m_height;
        const bool control = ControlInUse();
        if (control) {
            w = m_source.right - m_source.left;
            h = m_source.bottom - m_source.top;
            targetW = ScaledExtent(w, m_zoom, m_width);
            targetH = ScaledExtent(h, m_zoom, m_height);
        }
        const bool smoothing = m_smoothing && !control;
        HDC buffer = smoothing || m_colorFilter != kColorFilterNone ? PictureBuffer() : nullptr;
        if (!buffer) {
            StretchCapture(dc, x, y, w, h, targetW, targetH);
        } else if (smoothing && m_captureBits) {
            // Smoothed and filtered in one pass from the copy's pixels into the lens's own buffer.
            GdiFlush();
            m_stretcher.Stretch(SourcePicture{m_captureBits, m_captureSize.cx, m_captureSize.cy}, x, y, w, h,
                                m_pictureBits, m_width, m_height, m_colorFilter);
            BitBlt(dc, 0, 0, m_width, m_height, buffer, 0, 0, SRCCOPY);
        } else {
            // The filter works on the enlarged picture in the lens's own buffer, then goes out as is.
            if (targetW < m_width || targetH < m_height) PatBlt(buffer, 0, 0, m_width, m_height, BLACKNESS);
            StretchCapture(buffer, x, y, w, h, targetW, targetH);
            GdiFlush();
            ApplyColorFilter(m_pictureBits, static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
                             m_colorFilter);
            BitBlt(dc, 0, 0, m_width, m_height, buffer, 0, 0, SRCCOPY);
        }
    }
    SetBkMode(dc, TRANSPARENT);
}

void CRevEzid::ApplyColorEffect() {
    if (!m_magControl || !Magnification().setColorEffect) return;
    const ColorMatrix matrix = ColorFilterMatrix(m_colorFilter);
    MagColorEffect effect{};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) effect.v[row][col] = matrix.v[row][col];
    Magnification().setColorEffect(m_magControl, &effect);
}

void CRevEzid::RefreshPicture() {
    if (m_magActive && m_mode != 0 && m_magControl) {
        InvalidateRect(m_magControl, nullptr, TRUE);
        return;
    }
    if (m_hwnd && IsWindowVisible(m_hwnd)) RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Smoothing concerns the own stretching only: the Magnification control smooths, or not, as the
// system is set.
void CRevEzid::SetSmoothing(int smoothing) {
    const int value = smoothing == 1 ? 1 : 0;
    if (value == m_smoothing) return;
    m_smoothing = value;
    if (!m_smoothing && m_colorFilter == kColorFilterNone) ReleasePictureBuffer();
    RefreshPicture();
}

void CRevEzid::SetColorFilter(int filter) {
    const int value = filter >= 0 && filter < kColorFilterCount ? filter : kColorFilterNone;
    if (value == m_colorFilter) return;
    m_colorFilter = value;
    if (!m_smoothing && m_colorFilter == kColorFilterNone) ReleasePictureBuffer();
    ApplyColorEffect();
    RefreshPicture();
}

void CRevEzid::SetShape(int shape) {
    const int value = shape == 1 ? 1 : 0;
    if (value == m_shape) return;
    m_shape = value;
    ApplyShape();
}

void CRevEzid::SetCrosshair(int crosshair) {
    const int value = crosshair == 1 ? 1 : 0;
    if (value == m_crosshair) return;
    m_crosshair = value;
    RefreshPicture();
}

void CRevEzid::ApplyShape() {
    if (!m_hwnd) return;
    RECT outer{};
    GetWindowRect(m_hwnd, &outer);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    const bool round = m_shape == 1 && !m_fullScreen && !m_docked && w > 0 && h > 0;
    if (round && m_regionSize.cx == w && m_regionSize.cy == h) return;
    if (!round && m_regionSize.cx == 0) return;
    // The window owns the region from here on; what lies outside it is the screen as it is, and
    // clicks there go to the windows under the lens.
    HRGN region = round ? CreateEllipticRgn(0, 0, w + 1, h + 1) : nullptr;
    if (SetWindowRgn(m_hwnd, region, TRUE)) {
        m_regionSize = round ? SIZE{w, h} : SIZE{};
    } else if (region) {
        DeleteObject(region);
    }
}

void CRevEzid::SetPointer(int pointer) {
    const int value = pointer == 1 ? 1 : 0;
    if (value == m_pointer) return;
    m_pointer = value;
    if (!m_pointer) m_pointerPicture = PointerPicture{};
    // The Magnification control draws the pointer itself (it is made with the magnified cursor).
    RefreshPicture();
}

bool CRevEzid::PointerChanged(const CURSORINFO* read) {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    if (read)
        info = *read;
    else if (!GetCursorInfo(&info))
        return false;
    const HCURSOR shape = info.flags & CURSOR_SHOWING ? info.hCursor : nullptr;
    TrackingState& t = m_tracking;
    const bool changed =
        shape != t.pointerShape || info.ptScreenPos.x != t.pointerAt.x || info.ptScreenPos.y != t.pointerAt.y;
    t.pointerShape = shape;
    t.pointerAt = info.ptScreenPos;
    t.pointerRead = true;
    return changed;
}

void CRevEzid::DrawPointer(HDC dc) {
    const int sourceW = m_source.right - m_source.left;
    const int sourceH = m_source.bottom - m_source.top;
    if (sourceW <= 0 || sourceH <= 0) return;
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    if (m_tracking.pointerRead) {
        // The refresh that paints has just read the pointer.
        info.flags = m_tracking.pointerShape ? CURSOR_SHOWING : 0;
        info.hCursor = m_tracking.pointerShape;
        info.ptScreenPos = m_tracking.pointerAt;
    } else if (!GetCursorInfo(&info)) {
        return;
    }
    if (!(info.flags & CURSOR_SHOWING) || !info.hCursor) return;
    // The copy of the cursor and its measures are kept until the pointer takes another shape: at
    // rest most refreshes draw the same one.
    PointerPicture& p = m_pointerPicture;
    if (info.hCursor != p.shape) {
        p = PointerPicture{};
        p.icon.reset(CopyIcon(info.hCursor));
        ICONINFO parts{};
        if (p.icon && GetIconInfo(p.icon.get(), &parts)) {
            BITMAP mask{};
            if (parts.hbmMask && GetObjectW(parts.hbmMask, sizeof(mask), &mask)) {
                // A cursor without colours keeps its AND and XOR masks one above the other.
                p.size = SIZE{mask.bmWidth, parts.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
                p.hotSpot = POINT{static_cast<LONG>(parts.xHotspot), static_cast<LONG>(parts.yHotspot)};
            }
            if (parts.hbmMask) DeleteObject(parts.hbmMask);
            if (parts.hbmColor) DeleteObject(parts.hbmColor);
        }
        p.shape = info.hCursor;
    }
    if (!p.icon || p.size.cx <= 0 || p.size.cy <= 0) return;
    const double sx = static_cast<double>(m_width) / sourceW;
    const double sy = static_cast<double>(m_height) / sourceH;
    const int x = static_cast<int>(std::floor((info.ptScreenPos.x - m_source.left - p.hotSpot.x) * sx));
    const int y = static_cast<int>(std::floor((info.ptScreenPos.y - m_source.top - p.hotSpot.y) * sy));
    const SIZE drawn{static_cast<LONG>(std::lround(p.size.cx * sx)), static_cast<LONG>(std::lround(p.size.cy * sy))};
    if (drawn.cx <= 0 || drawn.cy <= 0) return;
    if (drawn.cx != p.drawn.cx || drawn.cy != p.drawn.cy || !p.andDc || !p.xorDc) {
        // Drawing the cursor enlarged costs several times the rest of a refresh (a stretch of
        // its masks, under Wine through buffers of its own each time): it is drawn once for each
        // shape and size, and a refresh only lays the two masks over the picture.
        p.drawn = SIZE{};
        p.andDc.reset();
        p.xorDc.reset();
        std::uint32_t* andPixels = nullptr;
        std::uint32_t* xorPixels = nullptr;
        if (!MakeCanvas(drawn.cx, drawn.cy, WHITENESS, p.andBitmap, p.andDc, andPixels) ||
            !MakeCanvas(drawn.cx, drawn.cy, BLACKNESS, p.xorBitmap, p.xorDc, xorPixels)) {
            p.andDc.reset();
            p.xorDc.reset();
            return;
        }
        for (HDC canvas : {p.andDc.get(), p.xorDc.get()}) {
            SetStretchBltMode(canvas, COLORONCOLOR);
            DrawIconEx(canvas, 0, 0, p.icon.get(), drawn.cx, drawn.cy, 0, nullptr, DI_NORMAL);
        }
        GdiFlush();
        p.box = SplitIntoMasks(xorPixels, andPixels, drawn.cx, drawn.cy);
        p.drawn = drawn;
    }
    // Only the part that the cursor changes: most of its square is transparent.
    const RECT& b = p.box;
    if (b.right <= b.left || b.bottom <= b.top) return;
    BitBlt(dc, x + b.left, y + b.top, b.right - b.left, b.bottom - b.top, p.andDc.get(), b.left, b.top, SRCAND);
    BitBlt(dc, x + b.left, y + b.top, b.right - b.left, b.bottom - b.top, p.xorDc.get(), b.left, b.top, SRCINVERT);
}

void CRevEzid::DrawOverlays(HDC dc) {
    if (m_pointer) DrawPointer(dc);
    if (!m_crosshair || m_width <= 0 || m_height <= 0) return;
    // Inverted pixels show on any colour; the centre pixel is inverted once, with the row.
    const int cx = m_width / 2;
    const int cy = m_height / 2;
    PatBlt(dc, 0, cy, m_width, 1, DSTINVERT);
    PatBlt(dc, cx, 0, 1, cy, DSTINVERT);
    PatBlt(dc, cx, cy + 1, 1, m_height - cy - 1, DSTINVERT);
}

void CRevEzid::PaintPicture(HDC dc) {
    int fl = 0, ft = 0;
    GetFrameOffsets(fl, ft);
    if (fl > 0 && ft > 0) OffsetWindowOrgEx(dc, fl, ft, nullptr);
    Draw(dc);
    DrawOverlays(dc);
}

RECT CRevEzid::OuterRectInClient() const {
    RECT outer{};
    GetWindowRect(m_hwnd, &outer);
    POINT topLeft{outer.left, outer.top};
    POINT bottomRight{outer.right, outer.bottom};
    if (ScreenToClient(m_hwnd, &topLeft)) ScreenToClient(m_hwnd, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CRevEzid::PlaceControlOnWindow() { m_controlRect = OuterRectInClient(); }

void CRevEzid::SyncTouchBar(bool barOnTop) {
    // The bar is kept out of the magnified picture before it shows. The control keeps its list, so
    // it is handed over once for each control and bar.
    HWND bar = g_touchHelper.Window();
    if (bar && (bar != m_filteredBar || m_magControl != m_filteredControl)) {
        SetFilterList(m_magControl, kFilterModeExclude, 1, &bar);
        m_filteredBar = bar;
        m_filteredControl = m_magControl;
    }
    g_touchHelper.SetSwatch(m_captionSwatch);
    if (!m_menuOpen) g_touchHelper.SyncFromLens(m_caption, m_lensRect, m_fullScreen, m_tracking.cursor, barOnTop);
}
