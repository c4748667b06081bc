#include "platform/gdiplus_library.h"

#include "platform/system_library.h"

using namespace Gdiplus;

namespace {

using StartupFn = Status(WINAPI*)(ULONG_PTR*, const GdiplusStartupInput*, GdiplusStartupOutput*);
using ShutdownFn = void(WINAPI*)(ULONG_PTR);
using DisposeImageFn = GpStatus(WINAPI*)(GpImage*);
using LoadImageFromFileFn = GpStatus(WINAPI*)(const WCHAR*, GpImage**);
using CreateBitmapFromHbitmapFn = GpStatus(WINAPI*)(HBITMAP, HPALETTE, GpBitmap**);
using SaveImageToFileFn = GpStatus(WINAPI*)(GpImage*, const WCHAR*, const CLSID*, const EncoderParameters*);
using CreateFromHdcFn = GpStatus(WINAPI*)(HDC, GpGraphics**);
using DrawImageRectIFn = GpStatus(WINAPI*)(GpGraphics*, GpImage*, INT, INT, INT, INT);
using DeleteGraphicsFn = GpStatus(WINAPI*)(GpGraphics*);

// The quality parameter of the encoders.
const GUID kEncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};

// The entry points of drawing and loading, looked up once for the process: an export draws the
// overlay every time, and the library is the same one in every object.
struct KeptEntries {
    bool drawLookedUp = false;
    CreateFromHdcFn createFromHdc = nullptr;
    DrawImageRectIFn drawImageRectI = nullptr;
    DeleteGraphicsFn deleteGraphics = nullptr;
    bool loadLookedUp = false;
    LoadImageFromFileFn loadImageFromFile = nullptr;
};

KeptEntries g_kept;

}  // namespace

GdiPlusLibrary::GdiPlusLibrary() {
    m_library = LoadSystemLibrary(L"gdiplus.dll");
    const auto startup = ResolveFunction<StartupFn>(m_library, "GdiplusStartup");
    if (!startup) return;
    GdiplusStartupInput input{};
    input.GdiplusVersion = 1;
    ULONG_PTR token = 0;
    if (startup(&token, &input, nullptr) == Ok) m_token = token;
}

GdiPlusLibrary::~GdiPlusLibrary() {
    if (!m_library) return;
    DisposeImage();
    if (m_token) {
        if (const auto shutdown = ResolveFunction<ShutdownFn>(m_library, "GdiplusShutdown")) shutdown(m_token);
        m_token = 0;
    }
    FreeLibrary(m_library);
    m_library = nullptr;
}

void GdiPlusLibrary::DisposeImage() {
    if (!m_library || !m_image) return;
    if (const auto dispose = ResolveFunction<DisposeImageFn>(m_library, "GdipDisposeImage")) dispose(m_image);
    m_image = nullptr;
}

int GdiPlusLibrary::LoadFromFile(const wchar_t* path) {
    DisposeImage();
    if (!g_kept.loadLookedUp && m_library) {
        g_kept.loadLookedUp = true;
        g_kept.loadImageFromFile = ResolveFunction<LoadImageFromFileFn>(m_library, "GdipLoadImageFromFile");
    }
    if (!m_token || !g_kept.loadImageFromFile) return 0;
    GpImage* image = nullptr;
    if (g_kept.loadImageFromFile(path, &image) != Ok) return 0;
    m_image = image;
    return 1;
}

int GdiPlusLibrary::FromBitmap(HBITMAP bitmap) {
    DisposeImage();
    const auto create = ResolveFunction<CreateBitmapFromHbitmapFn>(m_library, "GdipCreateBitmapFromHBITMAP");
    if (!m_token || !create) return 0;
    GpBitmap* image = nullptr;
    const GpStatus status = create(bitmap, nullptr, &image);
    if (status == Ok) m_image = image;
    return static_cast<int>(status);
}

int GdiPlusLibrary::SaveToFile(const wchar_t* path, long quality, const CLSID& encoder) {
    const auto save = ResolveFunction<SaveImageToFileFn>(m_library, "GdipSaveImageToFile");
    if (!m_image || !save) return 0;
    LONG value = quality;
    EncoderParameters parameters{};
    parameters.Count = 1;
    parameters.Parameter[0].Guid = kEncoderQuality;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Type = EncoderParameterValueTypeLong;
    parameters.Parameter[0].Value = &value;
    return save(m_image, path, &encoder, &parameters) == Ok ? 1 : 0;
}

int GdiPlusLibrary::SaveToFile(const wchar_t* path, const CLSID& encoder) {
    const auto save = ResolveFunction<SaveImageToFileFn>(m_library, "GdipSaveImageToFile");
    if (!m_image || !save) return 0;
    return save(m_image, path, &encoder, nullptr) == Ok ? 1 : 0;
}

int GdiPlusLibrary::DrawImage(HDC dc, const RECT& rect, GpImage* image) {
    if (!g_kept.drawLookedUp && m_library) {
        g_kept.drawLookedUp = true;
        g_kept.createFromHdc = ResolveFunction<CreateFromHdcFn>(m_library, "GdipCreateFromHDC");
        g_kept.drawImageRectI = ResolveFunction<DrawImageRectIFn>(m_library, "GdipDrawImageRectI");
        g_kept.deleteGraphics = ResolveFunction<DeleteGraphicsFn>(m_library, "GdipDeleteGraphics");
    }
    if (!g_kept.createFromHdc || !g_kept.drawImageRectI || !g_kept.deleteGraphics) return 0;
    GpGraphics* graphics = nullptr;
    if (g_kept.createFromHdc(dc, &graphics) == Ok) {
        g_kept.drawImageRectI(graphics, image, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        g_kept.deleteGraphics(graphics);
    }
    return 1;
}
