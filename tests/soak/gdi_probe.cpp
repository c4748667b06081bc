// Loaded into the program by the soak driver and run there on a thread of its own: how many more
// GDI objects the process can make (filled with brushes until creation fails, then all deleted).
// Under Wine GetGuiResources answers 0, so the room left in the handle table is what counts.
#include <vector>

#include "platform/win.h"

extern "C" __declspec(dllexport) DWORD WINAPI CountFreeGdiSlots(void*) {
    std::vector<HBRUSH> brushes;
    brushes.reserve(70000);
    while (brushes.size() < 1000000) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (!brush) break;
        brushes.push_back(brush);
    }
    for (HBRUSH brush : brushes) DeleteObject(brush);
    return static_cast<DWORD>(brushes.size());
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
