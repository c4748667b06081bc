#include "app/system_tray.h"

bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

PixelRect ChooseTrayRect(const TrayRectFacts& facts) {
    if (facts.notifyArea) return facts.notifyAreaRect;
    if (facts.taskbarPosition) {
        // A strip of 84 pixels that ends 16 pixels before the taskbar's far end.
        PixelRect r = facts.taskbarRect;
        if (facts.taskbarEdge == TaskbarEdge::Left || facts.taskbarEdge == TaskbarEdge::Right) {
            r.top = facts.taskbarRect.bottom - 100;
            r.bottom = facts.taskbarRect.bottom - 16;
        } else {
            r.left = facts.taskbarRect.right - 100;
            r.right = facts.taskbarRect.right - 16;
        }
        return r;
    }
    if (facts.trayWindow) {
        PixelRect r = facts.trayWindowRect;
        if (r.right - r.left > 150) r.left = r.right - 150;
        if (r.bottom - r.top > 30) r.top = r.bottom - 30;
        return r;
    }
    PixelRect r = facts.workArea;
    r.left = r.right - 150;
    r.top = r.bottom - 30;
    return r;
}
