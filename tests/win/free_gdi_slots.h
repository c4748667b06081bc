#pragma once

// How many more GDI objects the process can make: filled with brushes until creation fails.
// (GetGuiResources answers 0 under Wine, so a leak shows as room lost in the handle table.)
#include <vector>

#include "platform/win.h"

inline int FreeGdiSlots() {
    std::vector<HBRUSH> brushes;
    brushes.reserve(70000);
    for (;;) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (!brush) break;
        brushes.push_back(brush);
        if (brushes.size() > 1000000) break;
    }
    for (HBRUSH brush : brushes) DeleteObject(brush);
    return static_cast<int>(brushes.size());
}
