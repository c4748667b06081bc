// The lens picture and the colour under the pointer, to the clipboard.
#include "magnifier/lens_clipboard.h"

#include <cstring>

#include "magnifier/lens.h"
#include "magnifier/lens_input.h"
#include "platform/clipboard.h"

bool CopyTextToClipboard(const wchar_t* text) {
    if (!text || !text[0]) return false;
    const size_t length = wcslen(text);
    OpenedClipboard clipboard(nullptr);
    if (!clipboard.IsOpen()) return false;
    // Made before the clipboard is emptied, so that a failure leaves what it held.
    UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (length + 2) * sizeof(wchar_t)));
    if (!memory) return false;
    void* bytes = GlobalLock(memory.get());
    if (!bytes) return false;
    std::memcpy(bytes, text, (length + 1) * sizeof(wchar_t));
    GlobalUnlock(memory.get());
    EmptyClipboard();
    return SetClipboardHandle(CF_UNICODETEXT, memory);
}

bool CRevEzid::CopyImageToClipboard() {
    OpenedClipboard clipboard(nullptr);
    if (!clipboard.IsOpen()) return false;
    EmptyClipboard();
    WindowDc screen(nullptr);
    RECT window{};
    GetWindowRect(m_hwnd, &window);
    UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), window.right - window.left, window.bottom - window.top));
    if (!dc || !bitmap) return false;
    TakePictureForUse();
    {
        // Handed over only once it is out of the DC again.
        SelectedObject selected(dc.get(), bitmap.get());
        Draw(dc.get());
    }
    return SetClipboardHandle(CF_BITMAP, bitmap);
}

// The colour the pointer is on, read from the lens's picture of the screen: the whole screen from
// the virtual screen's corner, or the source area from its corner.
bool CRevEzid::CopyColorToClipboard(COLORREF* copied) {
    POINT p{};
    if (!GetCursorPos(&p)) return false;
    TakePictureForUse();
    if (!m_memDC || !m_bitmap) return false;
    BITMAP info{};
    if (!GetObjectW(m_bitmap.get(), sizeof(info), &info)) return false;
    CaptureArea capture;
    capture.left = m_partialCapture ? m_source.left : m_originX;
    capture.top = m_partialCapture ? m_source.top : m_originY;
    capture.width = info.bmWidth;
    capture.height = info.bmHeight;
    int x = 0, y = 0;
    if (!CapturePixel(capture, p.x, p.y, x, y)) return false;
    const COLORREF colour = GetPixel(m_memDC.get(), x, y);
    if (colour == CLR_INVALID) return false;
    wchar_t text[256];
    if (!CopyTextToClipboard(ColorToHex(colour, text))) return false;
    if (copied) *copied = colour;
    return true;
}
