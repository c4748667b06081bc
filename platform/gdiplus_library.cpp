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

namespace {

// The entry points of GdiPlusDrawing, looked up once for the process from the library that the
// process's GdiPlusLibrary objects have loaded and started.
struct DrawingEntries {
    using CreateFromHdcFn = GpStatus(WINAPI*)(HDC, GpGraphics**);
    using DeleteGraphicsFn = GpStatus(WINAPI*)(GpGraphics*);
    using SetSmoothingModeFn = GpStatus(WINAPI*)(GpGraphics*, SmoothingMode);
    using SetTextRenderingHintFn = GpStatus(WINAPI*)(GpGraphics*, TextRenderingHint);
    using GetDpiYFn = GpStatus(WINAPI*)(GpGraphics*, REAL*);
    using CreateStringFormatFn = GpStatus(WINAPI*)(INT, LANGID, GpStringFormat**);
    using DeleteStringFormatFn = GpStatus(WINAPI*)(GpStringFormat*);
    using SetStringFormatAlignFn = GpStatus(WINAPI*)(GpStringFormat*, StringAlignment);
    using CreateSolidFillFn = GpStatus(WINAPI*)(ARGB, GpSolidFill**);
    using DeleteBrushFn = GpStatus(WINAPI*)(GpBrush*);
    using FillRectangleIFn = GpStatus(WINAPI*)(GpGraphics*, GpBrush*, INT, INT, INT, INT);
    using CreateFontFamilyFromNameFn = GpStatus(WINAPI*)(const WCHAR*, GpFontCollection*, GpFontFamily**);
    using GetGenericFontFamilySansSerifFn = GpStatus(WINAPI*)(GpFontFamily**);
    using DeleteFontFamilyFn = GpStatus(WINAPI*)(GpFontFamily*);
    using CreateFontFn = GpStatus(WINAPI*)(const GpFontFamily*, REAL, INT, Unit, GpFont**);
    using DeleteFontFn = GpStatus(WINAPI*)(GpFont*);
    using DrawStringFn = GpStatus(WINAPI*)(GpGraphics*, const WCHAR*, INT, const GpFont*, const RectF*,
                                           const GpStringFormat*, const GpBrush*);
    using MeasureStringFn = GpStatus(WINAPI*)(GpGraphics*, const WCHAR*, INT, const GpFont*, const RectF*,
                                              const GpStringFormat*, RectF*, INT*, INT*);

    CreateFromHdcFn createFromHdc = nullptr;
    DeleteGraphicsFn deleteGraphics = nullptr;
    SetSmoothingModeFn setSmoothingMode = nullptr;
    SetTextRenderingHintFn setTextRenderingHint = nullptr;
    GetDpiYFn getDpiY = nullptr;
    CreateStringFormatFn createStringFormat = nullptr;
    DeleteStringFormatFn deleteStringFormat = nullptr;
    SetStringFormatAlignFn setStringFormatAlign = nullptr;
    SetStringFormatAlignFn setStringFormatLineAlign = nullptr;
    CreateSolidFillFn createSolidFill = nullptr;
    DeleteBrushFn deleteBrush = nullptr;
    FillRectangleIFn fillRectangleI = nullptr;
    CreateFontFamilyFromNameFn createFontFamilyFromName = nullptr;
    GetGenericFontFamilySansSerifFn genericSansSerif = nullptr;
    DeleteFontFamilyFn deleteFontFamily = nullptr;
    CreateFontFn createFont = nullptr;
    DeleteFontFn deleteFont = nullptr;
    DrawStringFn drawString = nullptr;
    MeasureStringFn measureString = nullptr;

    DrawingEntries() {
        // Loaded once more and kept for the process: the entries stay valid in whatever order the
        // GdiPlusLibrary objects end.
        const HMODULE library = LoadSystemLibrary(L"gdiplus.dll");
        createFromHdc = ResolveFunction<CreateFromHdcFn>(library, "GdipCreateFromHDC");
        deleteGraphics = ResolveFunction<DeleteGraphicsFn>(library, "GdipDeleteGraphics");
        setSmoothingMode = ResolveFunction<SetSmoothingModeFn>(library, "GdipSetSmoothingMode");
        setTextRenderingHint = ResolveFunction<SetTextRenderingHintFn>(library, "GdipSetTextRenderingHint");
        getDpiY = ResolveFunction<GetDpiYFn>(library, "GdipGetDpiY");
        createStringFormat = ResolveFunction<CreateStringFormatFn>(library, "GdipCreateStringFormat");
        deleteStringFormat = ResolveFunction<DeleteStringFormatFn>(library, "GdipDeleteStringFormat");
        setStringFormatAlign = ResolveFunction<SetStringFormatAlignFn>(library, "GdipSetStringFormatAlign");
        setStringFormatLineAlign = ResolveFunction<SetStringFormatAlignFn>(library, "GdipSetStringFormatLineAlign");
        createSolidFill = ResolveFunction<CreateSolidFillFn>(library, "GdipCreateSolidFill");
        deleteBrush = ResolveFunction<DeleteBrushFn>(library, "GdipDeleteBrush");
        fillRectangleI = ResolveFunction<FillRectangleIFn>(library, "GdipFillRectangleI");
        createFontFamilyFromName = ResolveFunction<CreateFontFamilyFromNameFn>(library, "GdipCreateFontFamilyFromName");
        genericSansSerif =
            ResolveFunction<GetGenericFontFamilySansSerifFn>(library, "GdipGetGenericFontFamilySansSerif");
        deleteFontFamily = ResolveFunction<DeleteFontFamilyFn>(library, "GdipDeleteFontFamily");
        createFont = ResolveFunction<CreateFontFn>(library, "GdipCreateFont");
        deleteFont = ResolveFunction<DeleteFontFn>(library, "GdipDeleteFont");
        drawString = ResolveFunction<DrawStringFn>(library, "GdipDrawString");
        measureString = ResolveFunction<MeasureStringFn>(library, "GdipMeasureString");
    }
};

const DrawingEntries& Drawing() {
    static const DrawingEntries entries;
    return entries;
}

// A brush of one colour for one call; null where GDI+ made none.
class OneColourBrush {
public:
    explicit OneColourBrush(ARGB argb) {
        const DrawingEntries& e = Drawing();
        if (e.createSolidFill && e.deleteBrush && e.createSolidFill(argb, &m_brush) != Ok) m_brush = nullptr;
    }
    ~OneColourBrush() {
        if (m_brush) Drawing().deleteBrush(m_brush);
    }
    OneColourBrush(const OneColourBrush&) = delete;
    OneColourBrush& operator=(const OneColourBrush&) = delete;
    GpBrush* get() const { return m_brush; }

private:
    GpSolidFill* m_brush = nullptr;
};

// "Arial" regular at a size in points, or the generic sans-serif family where Arial is missing,
// for one call; null where GDI+ made none.
class OneCallFont {
public:
    explicit OneCallFont(REAL points) {
        const DrawingEntries& e = Drawing();
        if (!e.deleteFontFamily || !e.createFont || !e.deleteFont) return;
        if (!e.createFontFamilyFromName || e.createFontFamilyFromName(L"Arial", nullptr, &m_family) != Ok) {
            m_family = nullptr;
            if (!e.genericSansSerif || e.genericSansSerif(&m_family) != Ok) m_family = nullptr;
        }
        if (m_family && e.createFont(m_family, points, FontStyleRegular, UnitPoint, &m_font) != Ok) m_font = nullptr;
    }
    ~OneCallFont() {
        if (m_font) Drawing().deleteFont(m_font);
        if (m_family) Drawing().deleteFontFamily(m_family);
    }
    OneCallFont(const OneCallFont&) = delete;
    OneCallFont& operator=(const OneCallFont&) = delete;
    GpFont* get() const { return m_font; }

private:
    GpFontFamily* m_family = nullptr;
    GpFont* m_font = nullptr;
};

}  // namespace

GdiPlusDrawing::GdiPlusDrawing(HDC dc) {
    const DrawingEntries& e = Drawing();
    if (!e.createFromHdc || !e.deleteGraphics || e.createFromHdc(dc, &m_graphics) != Ok) {
        m_graphics = nullptr;
        return;
    }
    if (e.setSmoothingMode) e.setSmoothingMode(m_graphics, SmoothingModeHighQuality);
    if (e.setTextRenderingHint) e.setTextRenderingHint(m_graphics, TextRenderingHintAntiAlias);
    // One format for every text: no flags, centred both ways.
    if (e.createStringFormat && e.deleteStringFormat && e.createStringFormat(0, LANG_NEUTRAL, &m_format) == Ok) {
        if (e.setStringFormatAlign) e.setStringFormatAlign(m_format, StringAlignmentCenter);
        if (e.setStringFormatLineAlign) e.setStringFormatLineAlign(m_format, StringAlignmentCenter);
    } else {
        m_format = nullptr;
    }
}

GdiPlusDrawing::~GdiPlusDrawing() {
    if (m_format) Drawing().deleteStringFormat(m_format);
    if (m_graphics) Drawing().deleteGraphics(m_graphics);
}

float GdiPlusDrawing::DpiY() const {
    REAL dpi = 0.0f;
    if (!m_graphics || !Drawing().getDpiY || Drawing().getDpiY(m_graphics, &dpi) != Ok) return 0.0f;
    return dpi;
}

void GdiPlusDrawing::FillRectangle(std::uint32_t argb, int left, int top, int width, int height) {
    OneColourBrush brush(argb);
    if (m_graphics && brush.get() && Drawing().fillRectangleI)
        Drawing().fillRectangleI(m_graphics, brush.get(), left, top, width, height);
}

void GdiPlusDrawing::DrawCentredText(const wchar_t* text, float points, std::uint32_t argb, int left, int top,
                                     int width, int height) {
    if (!m_graphics || !Drawing().drawString) return;
    OneCallFont font(points);
    OneColourBrush brush(argb);
    if (!font.get() || !brush.get()) return;
    const RectF layout(static_cast<REAL>(left), static_cast<REAL>(top), static_cast<REAL>(width),
                       static_cast<REAL>(height));
    Drawing().drawString(m_graphics, text, -1, font.get(), &layout, m_format, brush.get());
}

int GdiPlusDrawing::TextWidth(const wchar_t* text, float points) {
    if (!m_graphics || !Drawing().measureString || !text || !text[0]) return 0;
    OneCallFont font(points);
    if (!font.get()) return 0;
    // On one line, however long: the width it takes in the bar.
    const RectF layout(0.0f, 0.0f, 100000.0f, 1000.0f);
    RectF box{};
    if (Drawing().measureString(m_graphics, text, -1, font.get(), &layout, m_format, &box, nullptr, nullptr) != Ok)
        return 0;
    return static_cast<int>(box.Width + 0.999f);
}
