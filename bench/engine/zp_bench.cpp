// Decoding a large ".zp" image with the scratch-only decoder, against zlib's own one-call
// uncompress of the same chunks.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "engine/io/zp_image.h"
#include "tools/databuild/zp_writer.h"

namespace {

constexpr std::size_t kImageData = 64u << 20;
constexpr std::uint32_t kPieceSize = 256u << 10;

// Moderately compressible: short runs of a small alphabet mixed with plain noise.
std::string MakeData() {
    std::mt19937 random(20240611u);
    std::string data(kImageData, '\0');
    std::size_t at = 0;
    while (at < data.size()) {
        const std::uint32_t r = random();
        const std::size_t run = 1 + (r & 7);
        const char c = (r >> 8) % 3 == 0 ? static_cast<char>(r >> 16) : static_cast<char>('a' + (r >> 16) % 12);
        for (std::size_t i = 0; i < run && at < data.size(); ++i) data[at++] = c;
    }
    return data;
}

std::uint32_t LoadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void BM_ZpDecode64MiB(benchmark::State& state) {
    const std::string data = MakeData();
    databuild::ZpOptions options;
    options.pieceSize = kPieceSize;
    std::string imageBytes;
    if (!databuild::WriteZpImage(data, options, &imageBytes)) {
        state.SkipWithError("cannot write the image");
        return;
    }
    const auto* image = reinterpret_cast<const std::uint8_t*>(imageBytes.data());
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    if (!vhgl::ReadZpHeader(image, imageBytes.size(), imageBytes.size(), info.get())) {
        state.SkipWithError("cannot read the header");
        return;
    }
    const std::size_t scratchSize = vhgl::ZpScratchSize(info->pieceSize);
    auto scratch = std::make_unique<std::uint8_t[]>(scratchSize);
    auto ours = std::make_unique<std::uint8_t[]>(data.size());
    auto theirs = std::make_unique<std::uint8_t[]>(data.size());

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool ok =
            vhgl::DecodeZpImage(image, imageBytes.size(), ours.get(), data.size(), scratch.get(), scratchSize);
        const Clock::time_point middle = Clock::now();
        bool theirsOk = true;
        for (std::uint32_t i = 0; i < info->pieceCount; ++i) {
            const vhgl::SZpPiece& piece = info->pieces[i];
            const std::uint8_t* record = image + piece.offset;
            std::uint8_t* target = theirs.get() + static_cast<std::size_t>(i) * info->pieceSize;
            if (piece.raw) {
                std::memcpy(target, record, piece.size);
                continue;
            }
            uLongf produced = piece.size;
            theirsOk = theirsOk && uncompress(target, &produced, record + 4, LoadU32(record)) == Z_OK &&
                       produced == piece.size;
        }
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        theirsTime += end - middle;
        benchmark::DoNotOptimize(ours.get());
        benchmark::DoNotOptimize(theirs.get());
        if (!ok || !theirsOk) {
            state.SkipWithError("decoding failed");
            return;
        }
    }
    if (std::memcmp(ours.get(), data.data(), data.size()) != 0 ||
        std::memcmp(theirs.get(), data.data(), data.size()) != 0) {
        state.SkipWithError("decoded data differs");
        return;
    }
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    state.counters["zp_vs_uncompress"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["ratio"] = static_cast<double>(imageBytes.size()) / static_cast<double>(data.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}

BENCHMARK(BM_ZpDecode64MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
