// Decoding a large ".zp" image with the scratch-only decoder that the game's loaders use, against
// zlib's own one-call uncompress of the same chunks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "bench/support/zp_reference.h"
#include "engine/io/zp_image.h"
#include "tools/databuild/zp_writer.h"

namespace {

// 64 MiB over 256 KiB pieces comes to exactly 256 pieces, so the data size leaves no short piece
// at the end.
constexpr std::size_t kImageData = 64u << 20;
constexpr std::uint32_t kPieceSize = 256u << 10;

void BM_ZpDecode64MiB(benchmark::State& state) {
    const std::string data = bench::MakeCompressibleData(kImageData, 20240611u);
    databuild::ZpOptions options;
    options.pieceSize = kPieceSize;
    std::string imageBytes;
    if (!databuild::WriteZpImage(data, options, &imageBytes)) {
        state.SkipWithError("cannot write the image");
        return;
    }
    // Points into the string's own storage, so imageBytes must stay alive and unmodified until the
    // last decode.
    const auto* image = reinterpret_cast<const std::uint8_t*>(imageBytes.data());
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    if (!vhgl::ReadZpHeader(image, imageBytes.size(), imageBytes.size(), info.get())) {
        state.SkipWithError("cannot read the header");
        return;
    }
    // Sized from the piece size read back from the header, and allocated once so that no
    // allocation falls inside the timed spans.
    const std::size_t scratchSize = vhgl::ZpScratchSize(info->pieceSize);
    auto scratch = std::make_unique<std::uint8_t[]>(scratchSize);
    // make_unique zero-fills both arrays, so their memory has already been written once before
    // either decoder is timed.
    auto ours = std::make_unique<std::uint8_t[]>(data.size());
    auto theirs = std::make_unique<std::uint8_t[]>(data.size());

    using Clock = std::chrono::steady_clock;
    // Summed by hand because the benchmark's own timer spans both decoders and cannot tell them
    // apart.
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool ok =
            vhgl::DecodeZpImage(image, imageBytes.size(), ours.get(), data.size(), scratch.get(), scratchSize);
        // One clock reading ends the first span and starts the second, so the two never overlap.
        const Clock::time_point middle = Clock::now();
        const bool theirsOk = bench::UncompressZpPieces(*info, image, theirs.get());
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
    // Each pass overwrites both buffers, so this compares the last pass's output, outside the
    // timed spans.
    if (std::memcmp(ours.get(), data.data(), data.size()) != 0 ||
        std::memcmp(theirs.get(), data.data(), data.size()) != 0) {
        state.SkipWithError("decoded data differs");
        return;
    }
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    // Below 1 the scratch decoder is the faster: 150 ms against 200 ms gives 0.75. A zero divisor
    // reports 0.
    state.counters["zp_vs_uncompress"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["ratio"] = static_cast<double>(imageBytes.size()) / static_cast<double>(data.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}

BENCHMARK(BM_ZpDecode64MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
