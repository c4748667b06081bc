#include "magnifier/touch_bar.h"

#include <cstdint>

int ScaleForDpi(int size, int dpi) {
    if (dpi <= 0) dpi = 96;
    const int64_t scaled = static_cast<int64_t>(size) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 48) / 96 : (scaled - 48) / 96);
}

TouchBarMetrics TouchBarMetricsForDpi(int dpi) {
    const TouchBarMetrics base;
    TouchBarMetrics out;
    out.barHeight = ScaleForDpi(base.barHeight, dpi);
    out.buttonWidth = ScaleForDpi(base.buttonWidth, dpi);
    out.windowHeight = ScaleForDpi(base.windowHeight, dpi);
    out.aboveLens = ScaleForDpi(base.aboveLens, dpi);
    return out;
}

TouchBarPlacement PlaceTouchBar(const LensRect& lens, bool fullScreen, const LensRect& workArea,
                                const TouchBarMetrics& metrics) {
    // Below the lens the bar keeps the same free rows from it as above: the window starts so far
    // above the lens's bottom that its bar begins aboveLens - barHeight rows below it.
    const int belowBarTop = metrics.windowHeight - metrics.barHeight;
    TouchBarPlacement out;
    // Never wider than the work area: a lens over two monitors, or one wider than its monitor's
    // work area, would leave a button off the monitor.
    const int width = lens.Width() < workArea.Width() ? lens.Width() : workArea.Width();
    int top = 0;
    if (fullScreen) {
        top = lens.top < workArea.top ? workArea.top : lens.top;
    } else if (lens.top - metrics.aboveLens >= workArea.top) {
        top = lens.top - metrics.aboveLens;
    } else if (lens.bottom + metrics.aboveLens <= workArea.bottom) {
        top = lens.bottom + metrics.aboveLens - metrics.windowHeight;
        out.barTop = belowBarTop;
    } else {
        top = workArea.top;
    }
    int left = lens.left;
    if (left + width > workArea.right) left = workArea.right - width;
    if (left < workArea.left) left = workArea.left;
    out.window = LensRect{left, top, left + width, top + metrics.windowHeight};
    return out;
}
