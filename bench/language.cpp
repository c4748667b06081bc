// Decoding and splitting of the built-in language archive, and the decoder's speed on 4 MB of text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "lang/language_archive.h"
#include "lang/lzari.h"
#include "tools/langpack/lzari_encoder.h"

namespace {

std::vector<uint8_t> ReadArchiveResource() {
    std::ifstream in(OPTIVANE_LANGUAGE_ARCHIVE_FILE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What start-up does after reading the program file: find the markers, decode, split.
void BM_LoadBuiltInArchive(benchmark::State& state) {
    const std::vector<uint8_t> resource = ReadArchiveResource();
    auto archive = std::make_unique<LanguageArchive>();
    for (auto _ : state) {
        const uint8_t* block = nullptr;
        size_t size = 0;
        if (!FindArchiveBlock(resource.data(), resource.size(), &block, &size) || !archive->LoadBlock(block, size)) {
            state.SkipWithError("no archive");
            break;
        }
        benchmark::DoNotOptimize(archive->LanguageCount());
    }
}
BENCHMARK(BM_LoadBuiltInArchive)->Unit(benchmark::kMillisecond);

// 4 MB of UTF-16 text: the decoded archive text, repeated.
std::vector<uint8_t> Text4MB() {
    const std::vector<uint8_t> resource = ReadArchiveResource();
    const uint8_t* block = nullptr;
    size_t size = 0;
    std::vector<uint8_t> text;
    if (!FindArchiveBlock(resource.data(), resource.size(), &block, &size) || size < 4) return text;
    uint32_t decodedSize = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
    std::vector<uint8_t> one(decodedSize);
    auto decoder = std::make_unique<LZARI>();
    decoder->DecodeBlock(block, size, one.data(), one.size());
    while (text.size() < 4u * 1024 * 1024) text.insert(text.end(), one.begin(), one.end());
    text.resize(4u * 1024 * 1024);
    return text;
}

void BM_Decode4MBText(benchmark::State& state) {
    const std::vector<uint8_t> text = Text4MB();
    const std::vector<uint8_t> block = LzariEncode(text.data(), text.size());
    std::vector<uint8_t> out(text.size());
    for (auto _ : state) {
        auto decoder = std::make_unique<LZARI>();
        decoder->DecodeBlock(block.data(), block.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    if (out != text) state.SkipWithError("decoded text differs");
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["coded_bytes"] = static_cast<double>(block.size());
}
BENCHMARK(BM_Decode4MBText)->Unit(benchmark::kMillisecond);

void BM_Encode4MBText(benchmark::State& state) {
    const std::vector<uint8_t> text = Text4MB();
    for (auto _ : state) benchmark::DoNotOptimize(LzariEncode(text.data(), text.size()));
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Encode4MBText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
