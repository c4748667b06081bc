#include "magnifier/touch_bar.h"

namespace {

constexpr int kAboveLens = 46;  // from the window's top to the lens's top: the bar and one free row
constexpr int kBelowBarTop = kTouchBarWindowHeight - kTouchBarHeight;  // the bar's first row, below the lens
constexpr int kBelowWindowTop = kBelowBarTop - 1;                      // the lens's rows that the window lies over

}  // namespace

TouchBarPlacement PlaceTouchBar(const LensRect& lens, bool fullScreen, const LensRect& workArea) {
    TouchBarPlacement out;
    const int width = lens.Width();
    int top = 0;
    if (fullScreen) {
        top = lens.top < workArea.top ? workArea.top : lens.top;
    } else if (lens.top - kAboveLens >= workArea.top) {
        top = lens.top - kAboveLens;
    } else if (lens.bottom + kAboveLens <= workArea.bottom) {
        top = lens.bottom - kBelowWindowTop;
        out.barTop = kBelowBarTop;
    } else {
        top = workArea.top;
    }
    int left = lens.left;
    if (left + width > workArea.right) left = workArea.right - width;
    if (left < workArea.left) left = workArea.left;
    out.window = LensRect{left, top, left + width, top + kTouchBarWindowHeight};
    return out;
}
