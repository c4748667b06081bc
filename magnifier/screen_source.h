#pragma once

#include "platform/win.h"

// Where the lens copies its picture from: the screen, unless a test gives a source of its own.
// Windows leaves layered windows (the lens among them) out of a plain screen copy; Wine draws them
// in, so there the lens keeps a path of its own, and a source that leaves the lens out lets the
// Windows path run under Wine too.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // A device context in virtual-screen coordinates to copy from, and its release.
    virtual HDC Open() = 0;
    virtual void Close(HDC dc) = 0;
    // Whether its copies show layered windows, the lens among them.
    virtual bool ShowsLayeredWindows() const = 0;
};

// The screen itself.
ScreenSource& TheScreen();

// Open / Close of a source for one scope.
class SourceDc {
public:
    explicit SourceDc(ScreenSource& source) : m_source(source), m_dc(source.Open()) {}
    ~SourceDc() {
        if (m_dc) m_source.Close(m_dc);
    }
    SourceDc(const SourceDc&) = delete;
    SourceDc& operator=(const SourceDc&) = delete;
    HDC get() const { return m_dc; }

private:
    ScreenSource& m_source;
    HDC m_dc;
};
