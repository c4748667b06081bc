#pragma once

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
