// A frame of the work-result dialog with its nine counters running at once (the worker, the
// facility and plan, the helping officer with a bond, the request, the assistant, the total and
// the progress): every row's update and draw into a 2-D draw list. Reported as the median and
// the worst frame against the 33 ms frame, and the ranges the frame queues against the draw
// list's 2047.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/support/frame_report.h"
#include "bench/support/placeholder_texts.h"
#include "data/game.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"

namespace {

using W = zorel::test::World;

constexpr std::size_t kNkbHeap = 24u << 20;
constexpr int kNkbRecord = 40;

void BM_WorkResultFrameNineCounters(benchmark::State& state) {
    void* region = ::mmap(nullptr, kNkbHeap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    (void)GetGameHeap().Init(region, kNkbHeap, true);
    bench::AttachPlaceholderTexts();
    {
        zorel::test::TestWorld world;
        world.BuildStandardScenario();
        world.SetPlayer(W::kPi);
        CGame& game = world.Game();
        game.houses[30].attr[2] = 40;
        CBushouBehavior& record = world.AddAction(kNkbRecord, 4, 280, 300, {W::kPi, W::kXun, W::kDian});
        record.paramByte = {30, 5};
        CPlainFrame frame;
        ResetFrameStack();
        (void)PushFrame(&frame);

        SNaiseiKekkaData data;
        data.record = kNkbRecord;
        data.city = W::kXuchang;
        data.success = 1;
        data.kindConstant = 33;
        data.combination = 0;
        data.room = 500;
        data.gain = 120;
        data.plainGain = 80;
        data.baseGain = 100;
        data.goal = 300;
        data.bonus = 400;
        data.rate = 1000;
        data.helper = W::kXun;
        data.assistant = W::kDian;
        CNaiseiKekkaDlgBase dialog;
        dialog.data = data;
        dialog.hasRecord = true;
        dialog.FillRows();
        const std::array<CNaiseiKekkaRow*, 7> rows = dialog.Rows();
        for (CNaiseiKekkaRow* r : rows) {
            r->SetIdAndRect(-1, 48, 100, 496, 64);
            r->SetVisible(true);
        }
        Prim2DContext context;
        Prim2DContext* const saved = g_Prim2DContext;
        g_Prim2DContext = &context;
        std::vector<double> passes;
        int peak = 0;
        for (auto _ : state) {
            // Every counter kept running: nine at once.
            for (CNaiseiKekkaRow* r : rows)
                for (std::size_t n = 0; n < r->counterCount; ++n)
                    if (r->counters[n] <= 0) r->counters[n] = kNaiseiKekkaCountSteps;
            context.EmptyDrawList();
            const auto start = std::chrono::steady_clock::now();
            for (CNaiseiKekkaRow* r : rows) r->Update();
            dialog.Update();
            for (CNaiseiKekkaRow* r : rows) r->Draw();
            const auto end = std::chrono::steady_clock::now();
            peak = std::max(peak, context.RangeCount());
            passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        g_Prim2DContext = saved;
        int running = 0;
        for (CNaiseiKekkaRow* r : rows) running += static_cast<int>(r->counterCount);
        state.counters["counters"] = running;
        state.counters["draw_ranges"] = peak;
        state.counters["of_draw_list"] = static_cast<double>(peak) / kDrawListMaxRanges;
        (void)bench::ReportPasses(state, passes);
        for (CNaiseiKekkaRow* r : rows) r->FinishCount();
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
    }
    ReleaseTextTables();
    GetGameHeap().Detach();
    ::munmap(region, kNkbHeap);
}
BENCHMARK(BM_WorkResultFrameNineCounters)->Unit(benchmark::kMicrosecond);

}  // namespace
