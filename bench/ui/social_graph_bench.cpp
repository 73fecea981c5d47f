// The relationship graph's build and layout as shares of the 33 ms frame, over 1300 named
// officers in 60 forces: a generated game (bonds, mixed closeness, rulers, gauges) and an
// adversarial one where nobody has a bond and every closeness lies between 20 and 49, so the
// attaching passes look through the whole graph for every waiting officer. Median and worst of
// the runs. Then the screen's frame and its context menu against the screen's 2 ms budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_camera.h"
#include "library/social/social_menu.h"
#include "library/social/social_wnd.h"
#include "ui/prims/draw_context.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace {

constexpr double kSgbFrameMicros = 33000.0;
constexpr int kSgbForces = 60;
constexpr std::size_t kSgbHeap = 8u << 20;

// Game texts that name every officer.
bool SgbAttachNames() {
    std::vector<std::string> game(kGameTextCount);
    for (int id = 0; id < CBushou::kCount; ++id) game[static_cast<std::size_t>(6535 + id)].push_back('N');
    std::string image;
    if (!databuild::TextContainerImage(game, std::vector<std::string>(kSystemTextCount),
                                       std::vector<std::string>(kMapScreenTextCount), &image))
        return false;
    return AttachTextTables(image.data(), image.size());
}

void SgbBuildWorld(zorel::test::TestWorld& world, bool adversarial) {
    for (int f = 0; f < kSgbForces; ++f) {
        world.AddForce(f);
        world.AddCorps(f, f);
        world.AddCity(f, f);
    }
    for (int id = 0; id < CBushou::kCount; ++id) {
        CBushou& b = id < 1200 ? world.AddServing(id, id % kSgbForces, id % kSgbForces) : world.AddFree(id, id % kSgbForces);
        b.gauge = static_cast<std::uint8_t>(adversarial ? 0 : (id * 37) % 120);
        b.intimacyTotal = static_cast<std::uint16_t>((id * 131) % 2600);
    }
    for (int f = 0; f < kSgbForces; ++f) world.MakeRuler(f, f);
    for (int a = 0; a < CBushou::kCount; ++a) {
        CBushou& b = world.Officer(a);
        for (int t = 0; t < CBushou::kRelationCount; ++t) {
            const int mix = (a * 7919 + t * 104729) % 1000;
            const int closeness = adversarial ? 20 + mix % 30 : mix % 200 - 100;
            b.SetIntimacyMark(t, closeness);
        }
        if (!adversarial && a % 13 == 0) world.SetBond(a, 0, (a + 61) % CBushou::kCount, a % 90);
    }
}

double SgbMicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The body over the game heap and a named world of 1300 officers whose player is officer 100.
template <class Body>
void SgbWithWorld(benchmark::State& state, bool adversarial, Body body) {
    void* region = std::aligned_alloc(4096, kSgbHeap);
    if (region == nullptr || !GetGameHeap().Init(region, kSgbHeap)) {
        state.SkipWithError("no game heap");
        std::free(region);
        return;
    }
    {
        zorel::test::TestWorld world;
        if (!SgbAttachNames()) state.SkipWithError("no texts");
        SgbBuildWorld(world, adversarial);
        world.SetPlayer(100);
        body(world);
        ReleaseTextTables();
    }
    GetGameHeap().Detach();
    std::free(region);
}

void SgbRun(benchmark::State& state, bool adversarial) {
    SgbWithWorld(state, adversarial, [&state](zorel::test::TestWorld&) {
        CSocialWnd& wnd = GetSocialWnd();
        std::vector<double> build;
        std::vector<double> layout;
        int placed = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            wnd.BuildGraph(100);
            build.push_back(SgbMicrosSince(start));
            start = std::chrono::steady_clock::now();
            wnd.Layout(0);
            layout.push_back(SgbMicrosSince(start));
            placed = static_cast<int>(SocialState().shown.size());
        }
        std::sort(build.begin(), build.end());
        std::sort(layout.begin(), layout.end());
        if (!build.empty()) {
            state.counters["build_median_of_frame"] = build[build.size() / 2] / kSgbFrameMicros;
            state.counters["build_worst_of_frame"] = build.back() / kSgbFrameMicros;
            state.counters["layout_median_of_frame"] = layout[layout.size() / 2] / kSgbFrameMicros;
            state.counters["layout_worst_of_frame"] = layout.back() / kSgbFrameMicros;
            state.counters["nodes"] = placed;
        }
    });
}

// The screen's frame with the whole graph shown: the per-frame update, the mode commit and the
// draw that prepares the 2-D list; and the context menu's per-frame availability of its entries,
// each against the screen's budget of 2 ms of the 33 ms frame.
constexpr double kSgbBudgetMicros = 2000.0;

void SgbFrame(benchmark::State& state, bool menu) {
    SgbWithWorld(state, false, [&state, menu](zorel::test::TestWorld& world) {
        CSocialWnd& wnd = GetSocialWnd();
        wnd.state.centre = 100;
        wnd.BuildGraph(100);
        wnd.Layout(0);
        wnd.graphPrim1.SetScreenCamera(1280, 720);
        CSocCameraCtrl& camera = GetSocCameraCtrl();
        camera.SetTarget(0.0f, 0.0f, 0.0f, 1.0f);
        camera.SetDistance(7000.0);
        (void)camera.Update();
        wnd.SetVisible(true);
        CSocialContextMenu& contextMenu = GetSocialContextMenu();
        if (menu) {
            contextMenu.Open();
            contextMenu.target = &world.Officer(200);
            contextMenu.SetVisible(true);
        }
        Prim2DContext context;
        Prim2DContext* saved = g_Prim2DContext;
        g_Prim2DContext = &context;
        std::vector<double> times;
        int entries = 0;
        for (auto _ : state) {
            context.EmptyDrawList();
            const auto start = std::chrono::steady_clock::now();
            if (menu) {
                contextMenu.Update();
            } else {
                wnd.Update();
                wnd.CommitMode();
                wnd.Draw();
            }
            times.push_back(SgbMicrosSince(start));
            entries = context.RangeCount();
        }
        g_Prim2DContext = saved;
        if (menu) contextMenu.Close();
        wnd.SetVisible(false);
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
            state.counters["median_of_budget"] = times[times.size() / 2] / kSgbBudgetMicros;
            state.counters["worst_of_budget"] = times.back() / kSgbBudgetMicros;
            state.counters["nodes"] = static_cast<double>(SocialState().shown.size());
            if (!menu) state.counters["draw_entries"] = entries;
        }
    });
}

void BM_SocialScreenFrame(benchmark::State& state) { SgbFrame(state, false); }
void BM_SocialMenuAvailability(benchmark::State& state) { SgbFrame(state, true); }
BENCHMARK(BM_SocialScreenFrame)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_SocialMenuAvailability)->Unit(benchmark::kMicrosecond)->Iterations(60);

void BM_SocialGraphGenerated(benchmark::State& state) { SgbRun(state, false); }
void BM_SocialGraphAdversarial(benchmark::State& state) { SgbRun(state, true); }
BENCHMARK(BM_SocialGraphGenerated)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SocialGraphAdversarial)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
