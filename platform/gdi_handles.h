#pragma once

#include "platform/unique_handle.h"
#include "platform/win.h"

// Owners of GDI handles, one type per release function.
struct MemoryDcTraits {
    using Handle = HDC;
    static void Close(HDC dc) { DeleteDC(dc); }
};
struct BitmapTraits {
    using Handle = HBITMAP;
    static void Close(HBITMAP bitmap) { DeleteObject(bitmap); }
};

struct FontTraits {
    using Handle = HFONT;
    static void Close(HFONT font) { DeleteObject(font); }
};

using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;  // from CreateCompatibleDC
using UniqueBitmap = UniqueHandle<BitmapTraits>;
using UniqueFont = UniqueHandle<FontTraits>;

struct RegionTraits {
    using Handle = HRGN;
    static void Close(HRGN region) { DeleteObject(region); }
};
using UniqueRegion = UniqueHandle<RegionTraits>;

// An icon or cursor of the program's own, from CopyIcon or CreateIconIndirect (not a shared one
// from LoadIcon or LoadCursor).
struct IconTraits {
    using Handle = HICON;
    static void Close(HICON icon) { DestroyIcon(icon); }
};
using UniqueIcon = UniqueHandle<IconTraits>;

// GetDC / ReleaseDC of one window (null: the screen).
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDc() {
        if (m_dc) ReleaseDC(m_window, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// BeginPaint / EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_paint)) {}
    ~PaintDc() { EndPaint(m_window, &m_paint); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

// SelectObject, undone when it goes out of scope.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (m_previous) SelectObject(m_dc, m_previous);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};
