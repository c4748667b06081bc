#pragma once

#include <cstdint>

#include "platform/gdiplus_api.h"

// One loaded copy of "gdiplus.dll", started once for the life of the object, holding at most one
// image. Every entry point is resolved by name at run time; where one is missing the operation
// does nothing.
class GdiPlusLibrary {
public:
    GdiPlusLibrary();   // loads and starts GDI+ (version 1)
    ~GdiPlusLibrary();  // disposes of the image, shuts GDI+ down, unloads
    GdiPlusLibrary(const GdiPlusLibrary&) = delete;
    GdiPlusLibrary& operator=(const GdiPlusLibrary&) = delete;

    void DisposeImage();
    // 1 when the image was loaded; else 0 (and no image).
    int LoadFromFile(const wchar_t* path);
    // The GDI+ status of the conversion (0 = Ok); 0 also when GDI+ is not there.
    int FromBitmap(HBITMAP bitmap);
    // 1 when GDI+ wrote the file; else 0.
    int SaveToFile(const wchar_t* path, long quality, const CLSID& encoder);
    // The same without encoder parameters, for an encoder that takes none (PNG).
    int SaveToFile(const wchar_t* path, const CLSID& encoder);
    // Draws `image` stretched over `rect` of the device context; 1 when the functions exist.
    int DrawImage(HDC dc, const RECT& rect, Gdiplus::GpImage* image);

    Gdiplus::GpImage* Image() const { return m_image; }
    bool Started() const { return m_token != 0; }

private:
    HMODULE m_library = nullptr;
    ULONG_PTR m_token = 0;
    Gdiplus::GpImage* m_image = nullptr;
};

// Drawing with GDI+ on a device context, for pictures of filled rectangles and centred text (the
// touch bar): the graphics object, with high-quality smoothing and anti-aliased text, lives as
// long as this object; each call makes and releases its own brush and font. GDI+ must have been
// started in the process (a GdiPlusLibrary). The entry points are looked up once for the process;
// where GDI+ or one of them is missing, the calls that need it do nothing.
class GdiPlusDrawing {
public:
    explicit GdiPlusDrawing(HDC dc);
    ~GdiPlusDrawing();
    GdiPlusDrawing(const GdiPlusDrawing&) = delete;
    GdiPlusDrawing& operator=(const GdiPlusDrawing&) = delete;

    // The vertical DPI at which GDI+ turns points into pixels here (the device context's); 0
    // without a graphics object.
    float DpiY() const;
    // A rectangle filled with one colour, 0xAARRGGBB.
    void FillRectangle(std::uint32_t argb, int left, int top, int width, int height);
    // Text in one colour, centred both ways in the rectangle, wrapped at word boundaries and cut
    // off at its edges, in "Arial" regular at the size in points (GDI+'s generic sans-serif family
    // where Arial is missing).
    void DrawCentredText(const wchar_t* text, float points, std::uint32_t argb, int left, int top, int width,
                         int height);
    // The width in pixels that the text takes on one line in that font; 0 where it cannot be told.
    int TextWidth(const wchar_t* text, float points);

private:
    Gdiplus::GpGraphics* m_graphics = nullptr;
    Gdiplus::GpStringFormat* m_format = nullptr;
};
