// The smoothed enlargement with any area of the screen copy, however far it lies from the picture,
// into a lens of any size, with any colour filter: it must never throw nor read or write outside,
// and it makes every target pixel or none.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "magnifier/picture_smoothing.h"

namespace {

constexpr std::uint32_t kUntouched = 0xFFFFFFFFu;  // the top byte of a made pixel is 0

struct Area {
    int x, y, w, h;
};

Area TakeArea(FuzzInput& input) {
    Area a;
    a.x = input.Take<int32_t>();
    a.y = input.Take<int32_t>();
    a.w = input.Take<int32_t>();
    a.h = input.Take<int32_t>();
    return a;
}

bool Outside(const Area& a, int width, int height) {
    return a.w <= 0 || a.h <= 0 || a.x >= width || a.y >= height || static_cast<int64_t>(a.x) + a.w <= 0 ||
           static_cast<int64_t>(a.y) + a.h <= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int sourceW = Between(input.Take<int32_t>(), 1, 64);
    const int sourceH = Between(input.Take<int32_t>(), 1, 64);
    // Lenses up to twice the widest screen, at most 2^16 pixels in all.
    const int targetW = Between(input.Take<int32_t>(), 1, 65536);
    const int targetH = Between(input.Take<int32_t>(), 1, targetW < 1024 ? 64 : (1 << 16) / targetW);
    const int filter = input.Take<int8_t>();
    // Two calls on one stretcher: the second may reuse the first one's tables.
    const Area first = TakeArea(input);
    const Area second = TakeArea(input);

    std::vector<std::uint32_t> picture(static_cast<size_t>(sourceW) * sourceH);
    for (std::uint32_t& pixel : picture) pixel = input.Take<uint32_t>();
    SmoothStretcher stretcher;
    for (const Area& area : {first, second}) {
        std::vector<std::uint32_t> target(static_cast<size_t>(targetW) * targetH, kUntouched);
        stretcher.Stretch(SourcePicture{picture.data(), sourceW, sourceH}, area.x, area.y, area.w, area.h,
                          target.data(), targetW, targetH, filter);
        const bool none = Outside(area, sourceW, sourceH);
        for (std::uint32_t pixel : target) FUZZ_CHECK(none ? pixel == kUntouched : pixel >> 24 == 0);
    }
    return 0;
}
