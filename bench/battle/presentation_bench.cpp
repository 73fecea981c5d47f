// The battle's presentations and the tactic cut-in, headless: a frame of the victory presentation
// (its title and scene) and a frame of a cut-in with an assisting officer, each the window's own
// per-frame work (the updates of the window layers and the drawing of every view) with the frame
// step scripted. The counters worst_vs_2ms and median_vs_2ms give the worst and the median CPU
// time of one frame as a ratio to 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "battle/screen/battle_scene_win.h"
#include "battle/screen/tactic_cut_in.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr double kPresentationBudget = 0.002;

std::vector<double>* g_presentationTimes = nullptr;

[[nodiscard]] double PresentationCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int PresentationFrame() {
    const double start = PresentationCpu();
    CWindowLayerSet& layers = GetWindowLayers();
    layers.UpdateViews();
    layers.DrawAllViews();
    g_presentationTimes->push_back(PresentationCpu() - start);
    return 0;
}

void ReportPresentationTimes(benchmark::State& state, std::vector<double>& times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["worst_vs_2ms"] = times.back() / kPresentationBudget;
    state.counters["median_vs_2ms"] = times[times.size() / 2] / kPresentationBudget;
    state.counters["frames"] = static_cast<double>(times.size());
}

void BM_VictoryPresentationFrame(benchmark::State& state) {
    std::vector<double> times;
    g_presentationTimes = &times;
    InstallBattleSceneHooks({&PresentationFrame, nullptr});
    CBattleSceneWin* scene = CreateBattleSceneWin();
    for (auto _ : state) {
        (void)scene->RequestPresentation({3, kSceneVictory, 1, 1});
        scene->PlayPending();
    }
    DestroyBattleSceneWin();
    InstallBattleSceneHooks({});
    ReportPresentationTimes(state, times);
}
BENCHMARK(BM_VictoryPresentationFrame)->Iterations(5);

void BM_TacticCutInFrame(benchmark::State& state) {
    std::vector<double> times;
    g_presentationTimes = &times;
    InstallBattleSceneHooks({&PresentationFrame, nullptr});
    for (auto _ : state) {
        CBattleTacticsCutIn cutIn;
        cutIn.Run(-1, 3, 5, 4);
    }
    InstallBattleSceneHooks({});
    ReportPresentationTimes(state, times);
}
BENCHMARK(BM_TacticCutInFrame)->Iterations(5);

}  // namespace
