#include "magnifier/screen_source.h"

#include "platform/wine.h"

namespace {

class Screen final : public ScreenSource {
public:
    HDC Open() override { return GetDC(nullptr); }
    void Close(HDC dc) override { ReleaseDC(nullptr, dc); }
    bool ShowsLayeredWindows() const override { return ScreenCopyShowsLayeredWindows(); }
};

}  // namespace

ScreenSource& TheScreen() {
    static Screen screen;
    return screen;
}
