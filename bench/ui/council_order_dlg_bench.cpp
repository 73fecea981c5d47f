// A frame of the force council's order dialog with 300 eligible officers in the ruler's city:
// the dialog's per-frame update and draw, and the candidate's refresh (routes, gathering days and
// both lists sorted) that a change of the participants brings. Reported as the median and the
// worst pass against the 33 ms frame.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/support/frame_report.h"
#include "bench/support/placeholder_texts.h"
#include "data/game.h"
#include "dialogs/council_order_dlg.h"
#include "rules/force_members.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"

namespace {

using W = zorel::test::World;

constexpr int kCobOfficers = 300;
constexpr int kCobFirst = 600;
constexpr std::size_t kCobHeap = 24u << 20;

// Holds everything a council benchmark needs, built and torn down with the object. The heap comes
// first, then the texts, the world and the candidate, and last the frame that the dialog opens on.
struct SCobRun {
    void* region = nullptr;
    zorel::test::TestWorld world;
    CPlainFrame frame;
    CCmdHyoujouSeiryokuParam candidate;

    SCobRun() {
        region = ::mmap(nullptr, kCobHeap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        (void)GetGameHeap().Init(region, kCobHeap, true);
        bench::AttachPlaceholderTexts();
        world.BuildStandardScenario();
        world.SetPlayer(W::kCao);
        // Rebuilt before the candidate is refreshed, so the refresh sees the force's current
        // gundans.
        RebuildForceGundanList(&world.Force(W::kWei));
        candidate.actorId = W::kCao;
        candidate.cityId = W::kXuchang;
        for (int k = 0; k < kCobOfficers; ++k) {
            world.AddServing(kCobFirst + k, W::kWeiMain, W::kXuchang);
            // The candidate keeps pointers into the world's officer records, so the world has to
            // stay in place for as long as the candidate is used.
            candidate.eligible.push_back(&world.Officer(kCobFirst + k));
        }
        // The refresh has to follow the loop, since it works on the officers gathered there. The
        // dialog benchmark therefore opens on a finished candidate.
        candidate.Refresh();
        ResetFrameStack();
        (void)PushFrame(&frame);
    }
    // Undoes the set-up from the frame back to the heap. The region is unmapped only after the
    // heap has been detached from it.
    ~SCobRun() {
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region, kCobHeap);
    }
};

void BM_CouncilOrderDialogFrame300(benchmark::State& state) {
    SCobRun run;
    // Guards the load being measured: with fewer officers the frame would be cheaper and its time
    // would not stand for 300.
    if (run.candidate.eligible.size() < static_cast<std::size_t>(kCobOfficers)) {
        state.SkipWithError("fewer than 300 eligible officers");
        return;
    }
    CCmdHyoujouSeiryokuDlgBase dialog;
    // The dialog is handed the address of the candidate inside run; run is declared first, so it
    // is destroyed after the dialog.
    dialog.SetCandidate(&run.candidate);
    dialog.Open();
    // Shown as the animated window shows it once its open has run.
    dialog.SetVisible(true);
    Prim2DContext context;
    Prim2DContext* const saved = g_Prim2DContext;
    // Drawing goes through this global, so it points to a local context during the loop. It is put
    // back before the function ends, as it would otherwise point to a dead object.
    g_Prim2DContext = &context;
    std::vector<double> passes;
    int peak = 0;
    for (auto _ : state) {
        // Emptied before each pass, so the range count below is that of one frame and not a
        // growing total. It stands before the clock starts and is not counted in the pass.
        context.EmptyDrawList();
        const auto start = std::chrono::steady_clock::now();
        dialog.Update();
        dialog.Draw();
        const auto end = std::chrono::steady_clock::now();
        // Keeps the largest range count of any single pass, read after the clock has stopped.
        peak = std::max(peak, context.RangeCount());
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    g_Prim2DContext = saved;
    state.counters["draw_ranges"] = peak;
    state.counters["eligible"] = static_cast<double>(run.candidate.eligible.size());
    (void)bench::ReportPasses(state, passes);
    dialog.Close();
}
BENCHMARK(BM_CouncilOrderDialogFrame300)->Unit(benchmark::kMicrosecond);

void BM_CouncilOrderRefresh300(benchmark::State& state) {
    SCobRun run;
    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The participants stay the same between passes, so each refresh after the first repeats
        // the work on lists the previous one has already put in order.
        run.candidate.Refresh();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(run.candidate.days);
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["eligible"] = static_cast<double>(run.candidate.eligible.size());
    (void)bench::ReportPasses(state, passes);
}
BENCHMARK(BM_CouncilOrderRefresh300)->Unit(benchmark::kMicrosecond);

}  // namespace
