#include "lens_picture.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace e2e {

// Where the lens should be and what it should magnify, by the program's own rules.
LensPlacement Expected(POINT pointer, float zoom, bool fullScreen) {
    LensLayout layout;
    layout.fullScreen = fullScreen ? 1 : 0;
    layout.cx = 600;
    layout.cy = 150;
    layout.zoom = zoom;
    layout.originX = GetSystemMetrics(SM_XVIRTUALSCREEN);
    layout.originY = GetSystemMetrics(SM_YVIRTUALSCREEN);
    layout.screenW = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    layout.screenH = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return ComputeLensPlacement(layout, LensPoint{pointer.x, pointer.y});
}

bool SameRect(const RECT& a, const LensRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Picture offset u (of `size` pixels) to the source offsets a nearest-neighbour stretch may pick.
namespace {

bool SourceMatches(int u, int size, int sourceSize, int got, int sourceStart, bool horizontal, int other) {
    const double exact = static_cast<double>(u) * sourceSize / size;
    const int candidates[] = {static_cast<int>(std::floor(exact)),
                              static_cast<int>(std::floor(exact + 0.5 * sourceSize / size))};
    for (int s : candidates) {
        if (s >= sourceSize) s = sourceSize - 1;
        const int x = horizontal ? sourceStart + s : other;
        const int y = horizontal ? other : sourceStart + s;
        if (static_cast<COLORREF>(got) == PatternColor(x, y)) return true;
    }
    return false;
}

}  // namespace

// Compares every pixel of the lens's client area with the pattern enlarged from the source.
// Empty when all match, else a description of the first few that do not.
std::string LensPictureMismatch(HWND lens, const LensPlacement& want, float controlZoom) {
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
            if (PtInRect(&barRect, POINT{x, y})) continue;
            const COLORREF got = pixels[static_cast<size_t>(y - area.top) * (area.right - area.left) + (x - area.left)];
            bool ok = false;
            for (int dy : {0, 1}) {
                int row = static_cast<int>(std::floor(sy + dy * 0.5 * sh / pictureH));
                if (row >= sh) row = sh - 1;
                if (SourceMatches(u, pictureW, sw, static_cast<int>(got), want.source.left, true,
                                  want.source.top + row)) {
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
