// The land map's terrain: the height under a point as the march and the battles ask it (points
// spread over the whole 1440 x 1120-cell map, hills of every height; BM_TerrainHeightAtNearby
// keeps them within a 36 x 28-cell area, as one battle's units are), and the reading of the
// land map's 19 MB terrain section into the arena, with the counter read_vs_copy giving its time
// over a plain copy of the same bytes; and the whole ground read with the cells' layers and the
// blocks' kinds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/archive.h"
#include "app/game_heap.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr std::uint32_t kX = CStageDesc::kLandCellsX;
constexpr std::uint32_t kZ = CStageDesc::kLandCellsZ;

void Put32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k)));
}

std::string LandSection() {
    std::string out;
    Put32(out, kX);
    Put32(out, kZ);
    for (std::uint32_t i = 0; i <= kX; ++i) {
        for (std::uint32_t j = 0; j <= kZ; ++j) {
            const char p[8] = {static_cast<char>((i * 7 + j * 13) % 251), 127, static_cast<char>(255), 127, 127, 127, 0, 0};
            out.append(p, 8);
        }
    }
    for (std::uint32_t n = 0; n < kX * kZ; ++n) {
        const char c[4] = {0, static_cast<char>(n % 40), static_cast<char>(n % 28), 0};
        out.append(c, 4);
    }
    out.append(std::size_t{kX / 4} * (kZ / 4), '\0');
    return out;
}

// The game heap with the arena, a stage grid over it and the land map's section read.
struct LandMap {
    static constexpr std::size_t kHeap = 96u << 20;
    LandMap() : region(std::aligned_alloc(4096, kHeap)), section(LandSection()) {
        ok = region != nullptr && GetGameHeap().Init(region, kHeap);
        desc = std::make_unique<CStageDesc>();
        desc->Init();
        data.desc = desc.get();
        data.Allocate();
        CArchive archive;
        ok = ok && archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(section.size()), section.data()) &&
             data.ReadMainTerrain(archive);
    }
    ~LandMap() {
        data.Free();
        desc->Release();
        GetGameHeap().Detach();
        std::free(region);
    }
    void* region;
    std::string section;
    std::unique_ptr<CStageDesc> desc;
    CStageData data;
    bool ok = false;
};

void TerrainHeights(benchmark::State& state, float spread) {
    LandMap map;
    if (!map.ok) {
        state.SkipWithError("the land map did not read");
        return;
    }
    std::vector<float> points;
    std::uint32_t s = 12345;
    for (int n = 0; n < 4096; ++n) {
        s = s * 1103515245u + 12345u;
        points.push_back(static_cast<float>(s >> 8) / 16777216.0f * 360000.0f * spread);
        s = s * 1103515245u + 12345u;
        points.push_back(static_cast<float>(s >> 8) / 16777216.0f * 280000.0f * spread);
    }
    std::size_t k = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        sum += map.desc->GetTerrainHeightAt(points[k], points[k + 1]);
        k = (k + 2) & 8191;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_TerrainHeightAt(benchmark::State& state) { TerrainHeights(state, 1.0f); }
void BM_TerrainHeightAtNearby(benchmark::State& state) { TerrainHeights(state, 0.025f); }
BENCHMARK(BM_TerrainHeightAt);
BENCHMARK(BM_TerrainHeightAtNearby);

void BM_ReadLandTerrainSection(benchmark::State& state) {
    LandMap map;
    if (!map.ok) {
        state.SkipWithError("the land map did not read");
        return;
    }
    std::vector<char> copy(map.section.size());
    double readSeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CArchive archive;
        const bool read = archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(map.section.size()),
                                               map.section.data()) &&
                          map.data.ReadTerrainSection(archive, 0);
        const auto t1 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), map.section.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        const auto t2 = std::chrono::steady_clock::now();
        if (!read) state.SkipWithError("the section did not read");
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * map.section.size()));
    state.counters["read_vs_copy"] = copySeconds > 0.0 ? readSeconds / copySeconds : 0.0;
}
BENCHMARK(BM_ReadLandTerrainSection)->Unit(benchmark::kMillisecond);

// The whole ground read of the land map: the section, then every cell's layers and every block's
// kind.
void BM_ReadMainTerrain(benchmark::State& state) {
    LandMap map;
    if (!map.ok) {
        state.SkipWithError("the land map did not read");
        return;
    }
    for (auto _ : state) {
        CArchive archive;
        const bool read = archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(map.section.size()),
                                               map.section.data()) &&
                          map.data.ReadMainTerrain(archive);
        if (!read) state.SkipWithError("the section did not read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * map.section.size()));
}
BENCHMARK(BM_ReadMainTerrain)->Unit(benchmark::kMillisecond);

}  // namespace
