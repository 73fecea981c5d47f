// One frame of a mission debate against the 33 ms frame: the nine seated parties and the two
// debaters step their actions and move their figures, and the four lamps (figures and effects)
// are restated, as the debate's update does each frame while the exchange runs in the shown hall;
// every person and lamp is a one-on-one figure among the unit figures. The time of one frame is
// reported in microseconds and as a share of the frame.
#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <chrono>
#include <cstddef>

#include "app/game_heap.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "data/bushou.h"
#include "data/game.h"
#include "events/debate/debate_hall.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"

namespace {

constexpr double kDfFrameMs = 33.0;
constexpr int kDfParties = 9;
constexpr std::size_t kDfHeapBytes = 64u << 20;

void BM_DebateFrame(benchmark::State& state) {
    ResetGameData();
    CGame& game = GetGameData();
    for (int id = 0; id < kDfParties; ++id) {
        CBushou& b = game.bushous[static_cast<std::size_t>(id)];
        b.ClearWithId(id);
        b.state = 3;
    }
    DebateRequest r;
    r.Init(0, 2, 1, 1, 0);
    g_CurrentDebateRequest = r;
    // The hall's figures among the unit figures, in a game heap of their own.
    void* region = ::mmap(nullptr, kDfHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED || !GetGameHeap().Init(region, kDfHeapBytes, true) || !figures::CreateUnitModelManager(GetGameHeap()) ||
        !figures::GetUnitModelManager()->InitFigurePool(GetGameHeap())) {
        state.SkipWithError("no unit figures");
        return;
    }
    SetUnitModelOneOnOneMode(true);
    zessen::SetDebateFiguresShown(true);
    zessen::CManager& m = zessen::GetDebateManager();
    m.Begin();
    for (std::size_t i = 0; i < m.seats.size(); ++i) {
        m.seats[i].PlaceAtSeat(static_cast<int>(i), 1, static_cast<int>(i), false);
        m.seats[i].motions = {11, 12, 13, 15, 17};
        (void)m.seats[i].SetAction(i % 2 == 0 ? zessen::kActionWalkIn : 6);
    }
    m.SetupDebaters();
    m.phase = zessen::DP_EXCHANGE;
    using Clock = std::chrono::steady_clock;
    double total = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        m.Update();
        m.UpdateLamps();
        benchmark::DoNotOptimize(m.lampStates);
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++frames;
    }
    const double ms = frames > 0 ? total / static_cast<double>(frames) : 0;
    state.counters["frame_us"] = ms * 1000.0;
    state.counters["frame_share"] = ms / kDfFrameMs;
    state.counters["figures"] = static_cast<double>(figures::GetUnitModelManager()->FigureCount());
    m.End();
    zessen::SetDebateFiguresShown(false);
    SetUnitModelOneOnOneMode(false);
    figures::DestroyUnitModelManager();
    GetGameHeap().Detach();
    ::munmap(region, kDfHeapBytes);
    ResetGameData();
}
BENCHMARK(BM_DebateFrame)->Iterations(20000);

}  // namespace
