// The lens picture's own passes as plain CPU work: the smoothed enlargement of a zoom-4 source
// (150 x 38) to 600 x 150, with and without inverted greyscale, and the filter pass alone; and the
// machine's memory bandwidth as the yardstick of a full-screen refresh: a native copy of a
// 1920 x 1080 32-bit picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "magnifier/picture_filter.h"
#include "magnifier/picture_smoothing.h"

namespace {

constexpr int kSourceW = 158, kSourceH = 46;  // the source and the capture's margin of 8
constexpr int kLensW = 600, kLensH = 150;

std::vector<std::uint32_t> Source() {
    std::vector<std::uint32_t> p(static_cast<size_t>(kSourceW) * kSourceH);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    return p;
}

void BM_Smooth(benchmark::State& state) {
    const std::vector<std::uint32_t> source = Source();
    std::vector<std::uint32_t> lens(static_cast<size_t>(kLensW) * kLensH);
    SmoothStretcher stretcher;
    const int filter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        stretcher.Stretch(SourcePicture{source.data(), kSourceW, kSourceH}, 0, 0, 150, 38, lens.data(), kLensW, kLensH,
                          filter);
        benchmark::DoNotOptimize(lens.data());
    }
}
BENCHMARK(BM_Smooth)->Arg(kColorFilterNone)->Arg(kColorFilterInvertedGreyscale)->Unit(benchmark::kMicrosecond);

// The full screen of the test display at zoom 2: 640 x 400 of a 1288 x 808 copy to 1280 x 800.
void BM_SmoothFullScreen(benchmark::State& state) {
    constexpr int kCopyW = 1288, kCopyH = 808, kScreenW = 1280, kScreenH = 800;
    std::vector<std::uint32_t> source(static_cast<size_t>(kCopyW) * kCopyH);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    std::vector<std::uint32_t> screen(static_cast<size_t>(kScreenW) * kScreenH);
    SmoothStretcher stretcher;
    const int filter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        stretcher.Stretch(SourcePicture{source.data(), kCopyW, kCopyH}, 320, 200, 640, 400, screen.data(), kScreenW,
                          kScreenH, filter);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_SmoothFullScreen)
    ->Arg(kColorFilterNone)
    ->Arg(kColorFilterInvertedGreyscale)
    ->Unit(benchmark::kMicrosecond);

void BM_FilterPass(benchmark::State& state) {
    std::vector<std::uint32_t> lens(static_cast<size_t>(kLensW) * kLensH, 0x00C06020u);
    for (auto _ : state) {
        ApplyColorFilter(lens.data(), lens.size(), kColorFilterInvertedGreyscale);
        benchmark::DoNotOptimize(lens.data());
    }
}
BENCHMARK(BM_FilterPass)->Unit(benchmark::kMicrosecond);

void BM_CopyFullHdPicture(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(1920) * 1080 * 4;
    std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CopyFullHdPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
