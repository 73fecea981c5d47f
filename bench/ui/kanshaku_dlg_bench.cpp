// The rank dialog over a full force: all 1300 officers serving the ruler in his first city, all 82
// ranks grantable, the free ranks handed out by the automatic assignment so that the lines hold
// changes. Measured: one edit as a command makes it (an officer moved to another rank, the
// candidate refreshed), the view refreshed after it (the counts, the promotion test over every
// holder, the eight lines) and one update of the eight lines. Reported as the median and the worst
// pass against the 33 ms frame.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <chrono>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/support/frame_report.h"
#include "bench/support/placeholder_texts.h"
#include "data/game.h"
#include "dialogs/kanshaku_dlg.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"

namespace {

using W = zorel::test::World;

constexpr std::size_t kKdbHeap = 24u << 20;
constexpr int kKdbFirstExtra = 100;

struct SKdbRun {
    void* region = nullptr;
    zorel::test::TestWorld world;
    CPlainFrame frame;
    CCmdKanshakuParam candidate;

    SKdbRun() {
        region = ::mmap(nullptr, kKdbHeap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        (void)GetGameHeap().Init(region, kKdbHeap, true);
        bench::AttachPlaceholderTexts();
        world.BuildStandardScenario();
        world.GradeRanksByEight();
        for (int id = kKdbFirstExtra; id < CBushou::kCount; ++id) {
            CBushou& o = world.AddServing(id, W::kWeiMain, W::kXuchang);
            o.merit = static_cast<std::uint16_t>((id * 37) % 21000);
            o.gauge = static_cast<std::uint8_t>(50 + id % 50);
        }
        world.SetPlayer(W::kCao);
        world.Officer(W::kCao).rankId = 0;
        ResetFrameStack();
        (void)PushFrame(&frame);
        CCmdKanshakuParam a;
        a.actorId = W::kCao;
        a.Refresh();
        candidate.CopyFrom(a);
        candidate.Init();
    }
    ~SKdbRun() {
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region, kKdbHeap);
    }
};

void BM_KanshakuEditAndRefresh(benchmark::State& state) {
    SKdbRun run;
    CCmdKanshakuDlgBase dialog;
    dialog.SetCandidate(&run.candidate);
    dialog.Open();
    dialog.OnAutoAssign();
    CCmdKanshakuParam& c = run.candidate;
    // The edit: the holder of one rank and of another swap places, back and forth.
    int a = -1;
    int b = -1;
    for (int r = CCmdKanshakuParam::kRanks - 1; r >= 0 && b < 0; --r) {
        if (c.proposedHolder[static_cast<std::size_t>(r)] < 0) continue;
        if (a < 0)
            a = r;
        else
            b = r;
    }
    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (a >= 0 && b >= 0) std::swap(c.proposedHolder[static_cast<std::size_t>(a)], c.proposedHolder[static_cast<std::size_t>(b)]);
        c.Refresh();
        c.changed = c.changedList.empty() ? 0 : 1;
        dialog.RefreshView();
        dialog.Update();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(dialog.Promotions());
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes);
    state.counters["candidates"] = static_cast<double>(c.candidateList.size());
    state.counters["changed"] = static_cast<double>(c.changedList.size());
    state.counters["holders"] = static_cast<double>(c.holderList.size());
    dialog.DetachControls();
    dialog.Close();
}
BENCHMARK(BM_KanshakuEditAndRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
