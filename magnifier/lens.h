#pragma once

#include "magnifier/geometry.h"
#include "magnifier/keyboard_follow.h"
#include "magnifier/lens_input.h"
#include "magnifier/picture_filter.h"
#include "magnifier/picture_smoothing.h"
#include "magnifier/screen_source.h"
#include "platform/gdi_handles.h"
#include "platform/message_answer.h"
#include "platform/win.h"
#include "settings/lens_settings.h"

// The lens: a borderless (or thin-framed) always-on-top popup that follows the pointer, or covers
// the screen, and shows the screen under it enlarged. One object for the whole process.
class CRevEzid {
public:
    CRevEzid();
    virtual ~CRevEzid();

    CRevEzid(const CRevEzid&) = delete;
    CRevEzid& operator=(const CRevEzid&) = delete;

    // With shownAtOnce the caller shows the lens before anything can use its picture; the still
    // picture of mode 0 is then taken by that Show alone. Saves the settings once, as its mode is
    // applied.
    HWND Create(int width, int height, float zoom, HWND owner, bool shownAtOnce = false);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    Answer OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The lens window; known from its WM_NCCREATE on, null before Create.
    HWND Window() const { return m_hwnd; }
    // The window that carries out the lens keys F1 (help) and H (hotkey dialog): the main window.
    void SetOwner(HWND owner) { m_owner = owner; }
    HWND Owner() const { return m_owner; }

    // The lens settings of the current profile, copied out to be saved and in when loaded.
    LensSettings Settings() const;
    void SetSettings(const LensSettings& settings);
    void SaveSettings() const;

    // What the user asks for, by command, context menu, key, wheel or touch bar. Each one that
    // changes a setting saves the settings once, when it is done.
    void ShowOrHide();
    // Shows the lens if it is hidden, then one zoom step in or out.
    void ZoomIn();
    void ZoomOut();
    void StepZoom(int direction);
    void ToggleFullScreen();
    // The docked band across the top of the pointer's monitor, or the lens; full screen goes off.
    void ToggleDocked();
    void ToggleBorder();
    void ToggleCloseByClick();
    void ToggleFollowKeyboard();
    void ToggleSmoothing();
    void ToggleCrosshair();
    void TogglePointer();
    void ChooseColorFilter(int filter);
    void ChooseShape(int shape);
    void ChooseEscSetting(int setting);
    // Makes the profile current (its number is written at once) and takes its settings.
    void ApplyProfile(int profile);
    // SetMode applies the mode and saves. RequestMode hides the lens with the mode's caption and
    // posts the change, whose handler applies the mode, shows the lens again and saves.
    void SetMode(int mode);
    void RequestMode(int mode);
    void CycleMode();

    // The steps the operations are made of; none of them saves.
    int Show();
    void Hide();
    void ApplyBorder();

    // Geometry and zoom.
    void Tick(int force);
    int ComputeGeometry(RECT& lensOut, RECT& sourceOut, const POINT* point);
    void GetFrameOffsets(int& left, int& top);
    void SetSize(SIZE size, int ctrl, int dx, int dy);
    void ApplyZoom();

    // The picture: the Magnification control or the own screen copy.
    void LoadDynamicApis();
    void CreateMagControl();
    void SetFilterList(HWND control, DWORD filterMode, int count, HWND* windows);
    void CaptureScreen(const RECT* area);
    // What the picture is copied from; null: the screen.
    void SetScreenSource(ScreenSource* source) { m_screenSource = source; }
    void Draw(HDC dc);

    // While a menu of the program is open (the main window's menu loop) the menu stays above the
    // lens: the lens leaves the top-most windows for that time and is not raised, and its bar is
    // hidden. Both come back when the menu closes.
    void SetMenuOpen(bool open);

    // Keys of the lens; the main window hands its own key presses here too.
    int OnKey(WPARAM key);

    // The lens picture as a bitmap, and the colour under the pointer as six hexadecimal digits
    // (and into `copied`); true when it is on the clipboard.
    bool CopyImageToClipboard();
    bool CopyColorToClipboard(COLORREF* copied = nullptr);

    // The lens picture as a 250 x 200 JPEG file, named in the Save dialog; the lens is hidden.
    void ExportLensPicture();

    // The caption shown above the lens ("%.1f X ", "Mode: %s"), cleared by timer 11234.
    void SetZoomCaption();
    // `swatch`: a colour (0x00BBGGRR) the bar shows beside the caption; CLR_INVALID for none.
    void SetCaption(const wchar_t* text, UINT lifetimeMs, COLORREF swatch = CLR_INVALID);
    // What the bar above the lens shows while it is not empty, and how long that caption lives
    // from its setting, in milliseconds (0 while there is none).
    const wchar_t* Caption() const { return m_caption; }
    UINT CaptionLifetime() const { return m_caption[0] ? m_captionLifetime : 0; }
    // The bar shows nothing until the next caption.
    void ClearCaption() {
        m_caption[0] = 0;
        m_captionSwatch = CLR_INVALID;
    }

    // Following the keyboard (either way the next refresh starts afresh) and the picture options:
    // each applies at once to the picture shown, and none saves.
    void SetFollow(int follow);
    void SetSmoothing(int smoothing);
    void SetColorFilter(int filter);
    // The lens's shape (0 rectangle, 1 round) and the crosshair (0 or 1).
    void SetShape(int shape);
    void SetCrosshair(int crosshair);
    // The pointer inside the lens (0 or 1).
    void SetPointer(int pointer);
    // The window's region: the inscribed ellipse for a round lens in a window, else none.
    void ApplyShape();

    // The docked band gives its place on the screen back to the shell (an application desktop
    // toolbar no longer); nothing when it holds none. Every way out of the program calls it.
    void RemoveAppBar();
    bool Docked() const { return m_docked != 0; }

    // What the lens is doing now.
    bool Visible() const { return m_visible != 0; }
    int Mode() const { return m_mode; }
    // The lens window's rectangle on the screen and the screen area it shows, as the last refresh
    // placed them.
    const RECT& WindowRect() const { return m_lensRect; }
    const RECT& SourceRect() const { return m_source; }
    // The lens's current size: the configured size in a window, the screen's in full screen.
    SIZE CurrentSize() const { return SIZE{m_width, m_height}; }
    SIZE ScreenSize() const { return SIZE{m_screenW, m_screenH}; }
    // The Magnification control could be used (composition is on), and it shows the picture.
    bool MagnificationEligible() const { return m_magEligible != 0; }
    bool MagnificationActive() const { return m_magActive != 0; }
    // The last screen copy reached past the virtual screen and kept only its part on it.
    bool PartialCapture() const { return m_partialCapture != 0; }
    // The rotating title's refresh count, 0 to 1000.
    int TitleTick() const { return m_titleTick; }
    // How many pictures the refreshes have drawn (moved, painted or handed to the control) since
    // the lens was made; the refreshes that found nothing changed are not counted.
    unsigned PicturesDrawn() const { return m_picturesDrawn; }

private:
    RECT m_controlRect{};
    HWND m_magControl = nullptr;
    int m_partialCapture = 0;
    RECT m_source{};
    RECT m_lensRect{};
    int m_mode = 0;
    HCURSOR m_cursor = nullptr;
    int m_titleTick = 0;
    int m_magActive = 0;
    int m_magEligible = 0;
    int m_fullScreen = 0;
    int m_border = 1;
    HWND m_hwnd = nullptr;
    HWND m_owner = nullptr;
    UniqueMemoryDc m_memDC;
    UniqueBitmap m_bitmap;
    int m_screenW = 0;
    int m_screenH = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_width = 600;
    int m_height = 150;
    int m_cx = 600;
    int m_cy = 150;
    float m_zoom = 2.0f;
    int m_savedDC = 0;
    int m_visible = 0;
    int m_closeByClick = LensSettings{}.closeByClick;  // "close_by_mouse_down", its default in one place
    int m_escSetting = 0;                              // "always_hide_by_esc", 0..2
    EscPresses m_escPresses;                           // the Esc presses that count towards a double press
    int m_follow = 0;                                  // "follow": the text caret and the focus are followed too

    int m_smoothing = 0;          // "smoothing": 1 enlarges bilinearly instead of by nearest pixels
    int m_colorFilter = 0;        // "color_filter", a ColorFilter
    int m_shape = 0;              // "shape": 1 the round lens (window mode only)
    int m_crosshair = 0;          // "crosshair": 1 the cross through the centre
    int m_pointer = 0;            // "pointer": 1 the pointer drawn enlarged in the picture
    int m_fullScreenMonitor = 0;  // "full_screen_monitor": 1 full screen covers the pointer's monitor only
    int m_keepOnScreen = 0;       // "keep_on_screen": 1 the lens window stays inside the pointer's monitor
    int m_docked = 0;             // "docked": 1 the band across the top of the pointer's monitor

    // The docked band's app bar: registered with the shell while the band shows; the rectangle it
    // last asked for (empty: ask again) and the rectangle the shell gave.
    bool m_appBar = false;
    RECT m_appBarAsked{};
    RECT m_appBarGiven{};
    // The band for the pointer p: on its monitor, registered and placed with the shell; the shell is
    // asked again only when the pointer's monitor or the band's height changed.
    RECT DockedBand(POINT p);

    // What the refresh remembers between calls.
    struct TrackingState {
        POINT savedPointer{};  // the pointer position the lens last followed
        int ctrlState = -1;    // -1 never seen, 1 down at the last refresh, 0 up
        SIZE lastSize{};       // of the last full refresh
        POINT lastPoint{};
        double lastZoom = 0.0;
        int lastMode = -1;
        unsigned lastPictureChanges = 0;
        POINT cursor{};                  // kept when GetCursorPos fails
        HCURSOR pointerShape = nullptr;  // the pointer the last refresh drew, and where
        POINT pointerAt{};
        bool pointerRead = false;    // read by this refresh: its paint draws it without a second read
        double lastPictureMs = 0.0;  // when the last picture was drawn, on the FrameClockMs clock
        bool frameWaiting = false;   // a refresh waits for the frame timer
    };

    // What the option keys do: the change, a caption for 3000 ms that names it (a label and the
    // new value, or the value alone with no label), and one save.
    void ReportOptionChange(int labelText, int valueText);
    void KeyColorFilter();
    void KeySmoothing();
    void KeyShape();
    void KeyCrosshair();
    void KeyPointer();
    void KeyDocked();
    void KeyFollowKeyboard();
    // P and C, B and E: the copy or the change, and a caption that reports it (the colour copied
    // with its digits and a swatch of it, the picture copied, the border on or off).
    void KeyCopyColor();
    void KeyCopyImage();
    void KeyBorder();
    // The handler of WM_LENS_SET_MODE: the mode RequestMode asked for, the lens shown, one save.
    void ApplyRequestedMode(int mode);
    // The Hide of a change that shows the lens again (frame, full screen, mode): a lens that had
    // the keyboard gets it back at that Show, instead of leaving it to whatever window the system
    // activates when it hides.
    void HideForChange();
    // SetMode; with takePicture false mode 0 leaves the still picture to the next Show.
    void ApplyMode(int mode, bool takePicture);
    // The refresh of a pointer move or of the refresh timer, at most one picture a frame: within a
    // frame of the last picture it is left to the frame timer, which runs it at the frame's end.
    void PacedTick();
    // Whether the lens would show the same area, at the same size and zoom, as the last full refresh.
    bool SameFrame(POINT reference) const;
    // Whether the own picture of modes 1 and 2 would come out as the last refresh drew it: the
    // same place, size, zoom and mode, and nothing copied into the capture since.
    bool OwnPictureUnchanged(POINT reference) const;
    // The thin frame: only a lens in a window with the border setting on has one.
    bool HasFrame() const;
    void ApplyFrameStyle();
    // After a change of full screen or the docked band: the frame and shape for the new view, and
    // the lens hidden and shown again (in mode 0 after a moment, so that the still picture is taken
    // once the lens has left the screen). Saves nothing.
    void ChangeView();
    // The zoom into the Magnification control.
    void ApplyTransform();
    // The colour filter into the Magnification control.
    void ApplyColorEffect();
    // Stretches the source part of the capture over a targetW x targetH picture at (0, 0) of target.
    void StretchCapture(HDC target, int x, int y, int w, int h, int targetW, int targetH);
    // Whether the Magnification control shows the picture (modes 1 and 2).
    bool ControlInUse() const;
    // A picture of the source for B, T, P and C while the control shows it; the own picture is
    // there already otherwise.
    void TakePictureForUse();
    // The lens-sized 32-bit DIB section that a colour filter works in; made again only when the
    // lens size changes. Null when it cannot be made.
    HDC PictureBuffer();
    // Frees that buffer and the smoothing's tables.
    void ReleasePictureBuffer();
    // Shows the current picture options: on the control, or by painting the lens again.
    void RefreshPicture();
    // The window's outer rectangle in its client coordinates.
    RECT OuterRectInClient() const;
    // Copies `area` of the screen into the capture, whose bitmap starts at bitmapLeft, bitmapTop on
    // the screen; only the part on the virtual screen.
    void CopyScreenPart(HDC screen, const RECT& area, int bitmapLeft, int bitmapTop);

    // The own picture with its overlays into a DC of the lens's client area, from the window's
    // outer corner.
    void PaintPicture(HDC dc);
    // What the lens draws over its own picture on the screen, never into a copy of it: the pointer
    // and the crosshair.
    void DrawOverlays(HDC dc);
    // The current pointer enlarged at its place in the picture, its mask honoured.
    void DrawPointer(HDC dc);
    // Whether the pointer's shape or place differs from what the last refresh drew; remembers it.
    // `read`: the pointer as this refresh has read it already; null: read here.
    bool PointerChanged(const CURSORINFO* read);
    // The window's messages (lens_messages.cpp).
    Answer OnPaint();
    Answer OnSize();
    Answer OnTimer(WPARAM id);
    Answer OnWheel(short delta);
    Answer OnScroll(int code);
    Answer OnButtonDown();
    Answer OnSetCursor();
    Answer OnLensCommand(unsigned id);
    // What the lens keys do (OnKey's table).
    void KeyEscape();
    void KeyArrow(uint32_t virtualKey);
    void KeyToOwner(unsigned command);
    // A zoom step of a key, the wheel or a scroll message; 1 when it changed the zoom (lens_tracking.cpp).
    int ApplyZoomInput(ZoomInput input);
    void FreeScreenCopy();
    void PlaceControlOnWindow();
    void CaptureAroundLens();
    // Counts every change of the capture's pixels (a new capture, a copy into it).
    unsigned m_pictureChanges = 0;
    unsigned m_picturesDrawn = 0;
    // barOnTop: the shown bar is above the lens with no shown window above it (RaiseIfCovered).
    void SyncTouchBar(bool barOnTop);
    // The control and bar of the last filter list handed to the Magnification control.
    HWND m_filteredControl = nullptr;
    HWND m_filteredBar = nullptr;
    // True when the shown touch bar is above the lens and no shown window above the bar.
    bool RaiseIfCovered();
    void AdvanceTitle();
    // With following on: the point to centre on, from the pointer p and the keyboard focus.
    POINT FollowKeyboard(POINT p);
    // The rectangle of all monitors together, in screen coordinates.
    static RECT VirtualScreen();
    // The rectangle of the monitor at p (the nearest one off every monitor). The last one is kept
    // and asked again only when p leaves it, or after ForgetMonitor (a Show, a display change).
    RECT MonitorAt(POINT p);
    void ForgetMonitor() { m_monitorKnown = false; }
    RECT m_monitor{};
    bool m_monitorKnown = false;
    bool IsOwnWindow(HWND window) const;

    ScreenSource& Source() { return m_screenSource ? *m_screenSource : TheScreen(); }

    TrackingState m_tracking;
    ScreenSource* m_screenSource = nullptr;
    KeyboardFollower m_follower;
    // The caption text that the bar above the lens shows while it is not empty.
    wchar_t m_caption[272] = {};
    UINT m_captionLifetime = 0;
    COLORREF m_captionSwatch = CLR_INVALID;  // shown beside the caption by the bar
    // Set by SetMode outside mode 2: the lens shows the cross cursor; never cleared.
    bool m_crossCursor = false;
    bool m_keyboardBack = false;  // the next Show takes the keyboard back (HideForChange)
    bool m_menuOpen = false;
    // The pointer as DrawPointer last drew it: the cursor, a copy of it and its measures, and the
    // copy enlarged to `drawn` as an AND mask (white where the picture shows through) and an XOR
    // picture, for two blits a refresh. All of it goes with the next shape, when the lens hides or
    // the pointer is turned off, and at the end; the masks are made again for another size.
    struct PointerPicture {
        HCURSOR shape = nullptr;
        UniqueIcon icon;
        SIZE size{};
        POINT hotSpot{};
        SIZE drawn{};
        RECT box{};  // the part of the masks that changes the picture
        UniqueBitmap andBitmap;
        UniqueBitmap xorBitmap;
        UniqueMemoryDc andDc;  // the DCs go first, with the bitmaps still selected in them
        UniqueMemoryDc xorDc;
    };
    PointerPicture m_pointerPicture;
    SIZE m_regionSize{};  // the window size the round region was made for; 0 while there is none

    // The colour filter's picture buffer (PictureBuffer); the DC goes first, with the bitmap
    // still selected in it.
    UniqueBitmap m_pictureBitmap;
    UniqueMemoryDc m_pictureDC;
    std::uint32_t* m_pictureBits = nullptr;
    SIZE m_pictureSize{};
    // The screen copy's pixels (m_bitmap is a 32-bit DIB section) and the smoothing's tables.
    const std::uint32_t* m_captureBits = nullptr;
    SIZE m_captureSize{};
    SmoothStretcher m_stretcher;
};

// The one lens of the process.
extern CRevEzid g_lens;

// Lens timers.
enum : UINT_PTR {
    kRefreshTimer = 1000,
    kCaptionTimer = 11234,
    kDelayedShowTimer = 11235,
    // One-shot: the refresh that a pointer move or the refresh timer left to the end of the frame.
    kFrameTimer = 11236,
};
// The shortest time between two pictures of the refreshes that follow the pointer, in
// milliseconds: one frame of a 60 Hz display, which shows no more.
constexpr double kFrameMs = 16.0;
// The refresh timer's periods, in milliseconds: the first refresh after a Show, and each later one
// after the last one's work.
constexpr UINT kFirstRefreshMs = 5;
constexpr UINT kRefreshPeriodMs = 20;
// How long after a change of view a lens in the normal mode waits to be shown again, in milliseconds.
constexpr UINT kDelayedShowMs = 30;
