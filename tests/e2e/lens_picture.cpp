#include "lens_picture.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace e2e {

// In a window, lens and source are centred on the pointer: the lens 600 x 150, the source half
// as wide and high as the lens divided by the zoom (truncated). In full screen the lens is the
// virtual screen, and the source centre lies at c + (p - c) * (zoom - 1) / zoom for the screen
// centre c and the pointer p, so that a pointer at an edge shows that edge.
ExpectedLens Expected(POINT pointer, float zoom, bool fullScreen) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ExpectedLens e;
    if (!fullScreen) {
        e.width = 600;
        e.height = 150;
        e.lens = {pointer.x - 300, pointer.y - 75, pointer.x + 300, pointer.y + 75};
        const int halfW = static_cast<int>(300 / zoom), halfH = static_cast<int>(75 / zoom);
        e.source = {pointer.x - halfW, pointer.y - halfH, pointer.x + halfW, pointer.y + halfH};
        return e;
    }
    e.width = width;
    e.height = height;
    e.lens = {left, top, left + width, top + height};
    const double centreX = left + width / 2.0, centreY = top + height / 2.0;
    const double sourceX = centreX + (pointer.x - centreX) * (zoom - 1.0) / zoom;
    const double sourceY = centreY + (pointer.y - centreY) * (zoom - 1.0) / zoom;
    const int halfW = static_cast<int>(width / 2.0 / zoom), halfH = static_cast<int>(height / 2.0 / zoom);
    e.source = {static_cast<int>(sourceX - halfW), static_cast<int>(sourceY - halfH), static_cast<int>(sourceX + halfW),
                static_cast<int>(sourceY + halfH)};
    return e;
}

int Luma(COLORREF c) {
    return static_cast<int>(((c >> 16 & 0xFF) * 299 + (c >> 8 & 0xFF) * 587 + (c & 0xFF) * 114) / 1000);
}

namespace {

std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

CursorOverWhite ReadCursor(HCURSOR cursor) {
    CursorOverWhite c;
    ICONINFO parts{};
    if (!GetIconInfo(cursor, &parts)) return c;
    BITMAP mask{};
    GetObjectW(parts.hbmMask, sizeof(mask), &mask);
    c.width = mask.bmWidth;
    c.height = parts.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    c.hotSpot = POINT{static_cast<LONG>(parts.xHotspot), static_cast<LONG>(parts.yHotspot)};
    const std::vector<uint32_t> masks = BitmapPixels(parts.hbmMask, mask.bmWidth, mask.bmHeight);
    std::vector<uint32_t> colour;
    if (parts.hbmColor) colour = BitmapPixels(parts.hbmColor, c.width, c.height);
    // A colour cursor with an alpha channel is transparent where its alpha says so, whatever its
    // AND mask holds.
    bool alpha = false;
    for (uint32_t pixel : colour) alpha = alpha || (pixel >> 24) != 0;
    c.shade.resize(static_cast<size_t>(c.width) * c.height);
    c.transparent.resize(c.shade.size());
    c.laid.resize(c.shade.size());
    c.keeps.resize(c.shade.size());
    c.xorColour.resize(c.shade.size());
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t i = static_cast<size_t>(y) * c.width + x;
            const bool andBit = (masks[i] & 0xFFFFFF) != 0;
            int& shade = c.shade[i];
            if (!parts.hbmColor) {
                const bool xorBit = (masks[static_cast<size_t>(y + c.height) * c.width + x] & 0xFFFFFF) != 0;
                shade = andBit == xorBit ? 1 : 0;  // black, or white inverted; else white
                c.transparent[i] = andBit && !xorBit;
                c.laid[i] = true;
                c.keeps[i] = andBit;
                c.xorColour[i] = xorBit ? 0xFFFFFFu : 0u;
            } else {
                // Opaque where the AND mask is clear: dark or light by its colour; elsewhere the
                // white shows through where the colour adds nothing.
                const int luma = Luma(colour[i] & 0xFFFFFF);
                const uint32_t opacity = colour[i] >> 24;
                c.transparent[i] = alpha ? opacity == 0 : andBit && (colour[i] & 0xFFFFFF) == 0;
                c.laid[i] = !alpha || opacity == 0 || opacity == 255;
                c.keeps[i] = alpha ? opacity == 0 : andBit;
                c.xorColour[i] = alpha && opacity == 0 ? 0u : colour[i] & 0xFFFFFFu;
                if (alpha)
                    shade = opacity == 0 ? 0 : opacity >= 192 ? (luma < 100 ? 1 : luma > 180 ? 0 : -1) : -1;
                else if (!andBit)
                    shade = luma < 100 ? 1 : luma > 180 ? 0 : -1;
                else
                    shade = (colour[i] & 0xFFFFFF) == 0 ? 0 : -1;
            }
        }
    if (parts.hbmMask) DeleteObject(parts.hbmMask);
    if (parts.hbmColor) DeleteObject(parts.hbmColor);
    return c;
}

bool SameRect(const RECT& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Picture offset u (of `size` pixels) to the source offsets a nearest-neighbour stretch may pick.
namespace {

bool SourceMatches(int u, int size, int sourceSize, int got, int sourceStart, bool horizontal, int other,
                   bool inverted) {
    const double exact = static_cast<double>(u) * sourceSize / size;
    const int candidates[] = {static_cast<int>(std::floor(exact)),
                              static_cast<int>(std::floor(exact + 0.5 * sourceSize / size))};
    for (int s : candidates) {
        if (s >= sourceSize) s = sourceSize - 1;
        const int x = horizontal ? sourceStart + s : other;
        const int y = horizontal ? other : sourceStart + s;
        if (static_cast<COLORREF>(got) == (inverted ? InvertedPatternColor(x, y) : PatternColor(x, y))) return true;
    }
    return false;
}

}  // namespace

// Compares every pixel of the lens's client area with the pattern enlarged from the source.
// Empty when all match, else a description of the first few that do not.
std::string LensPictureMismatch(HWND lens, const ExpectedLens& want, float controlZoom, bool inverted,
                                const RECT& leaveOut) {
    RECT window = WindowRect(lens);
    RECT client{};
    GetClientRect(lens, &client);
    POINT origin{0, 0};
    ClientToScreen(lens, &origin);
    RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    std::vector<COLORREF> pixels = ScreenRect(area);
    // The touch bar lies over the top of a full-screen lens while it shows: that part is not the lens's.
    DWORD pid = 0;
    GetWindowThreadProcessId(lens, &pid);
    HWND bar = FindWindowOf(L"TheTouchHelper-Class", pid);
    RECT barRect{};
    if (bar && IsVisible(bar)) barRect = WindowRect(bar);
    const int sw = want.source.Width(), sh = want.source.Height();
    // The own painting stretches the source over the whole lens; the control scales it by the zoom.
    const int pictureW = controlZoom > 0 ? static_cast<int>(sw * controlZoom) : want.width;
    const int pictureH = controlZoom > 0 ? static_cast<int>(sh * controlZoom) : want.height;
    std::ostringstream out;
    int bad = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        const int v = y - window.top;  // the picture starts at the window's outer corner
        if (v >= pictureH) continue;
        const double sy = static_cast<double>(v) * sh / pictureH;
        for (int x = area.left; x < area.right; ++x) {
            const int u = x - window.left;
            if (u >= pictureW) continue;
            if (PtInRect(&barRect, POINT{x, y}) || PtInRect(&leaveOut, POINT{x, y})) continue;
            const COLORREF got = pixels[static_cast<size_t>(y - area.top) * (area.right - area.left) + (x - area.left)];
            bool ok = false;
            for (int dy : {0, 1}) {
                int row = static_cast<int>(std::floor(sy + dy * 0.5 * sh / pictureH));
                if (row >= sh) row = sh - 1;
                if (SourceMatches(u, pictureW, sw, static_cast<int>(got), want.source.left, true, want.source.top + row,
                                  inverted)) {
                    ok = true;
                    break;
                }
            }
            if (!ok && ++bad <= 3) {
                out << "screen (" << x << "," << y << ") shows " << std::hex << got << std::dec
                    << ", expected near source (" << want.source.left + u * sw / pictureW << ","
                    << want.source.top + static_cast<int>(sy) << ") = " << std::hex
                    << PatternColor(want.source.left + u * sw / pictureW, want.source.top + static_cast<int>(sy))
                    << std::dec << "; ";
            }
        }
    }
    if (bad) out << bad << " pixels differ";
    return out.str();
}

}  // namespace e2e
