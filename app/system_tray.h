#pragma once

// Where the hide animation of a window ends: the notification area, found by four rules, the
// first that applies. Free of Windows, so that every rule can be tried with any numbers.

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

bool operator==(const PixelRect& a, const PixelRect& b);

// The taskbar's edge as the shell reports it (ABE_LEFT, ABE_TOP, ABE_RIGHT, ABE_BOTTOM).
enum class TaskbarEdge { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// What the system tells about its shell windows.
struct TrayRectFacts {
    bool notifyArea = false;  // "Shell_TrayWnd" with a "TrayNotifyWnd" child
    PixelRect notifyAreaRect;
    bool taskbarPosition = false;  // the shell answered ABM_GETTASKBARPOS
    TaskbarEdge taskbarEdge = TaskbarEdge::Bottom;
    PixelRect taskbarRect;
    bool trayWindow = false;  // "Shell_TrayWnd" alone
    PixelRect trayWindowRect;
    PixelRect workArea;
};

// The notification area's rectangle in screen coordinates.
PixelRect ChooseTrayRect(const TrayRectFacts& facts);
