// The sortie's army composition over a full plan: sixty planned armies of ten units over the
// standard world's cities. Measured: what a base pick costs around the dialog (the whole plan
// copied onto the heap, the dialog opened over the copy with every army checked, closed, and the
// copy written back as OK does), and one refresh of the open dialog (the plan refreshed and every
// army checked). Reported as the median and the worst pass against the 33 ms frame.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/support/frame_report.h"
#include "bench/support/placeholder_texts.h"
#include "command/sortie_plan.h"
#include "data/game.h"
#include "dialogs/hensei_dlg.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;

constexpr std::size_t kHdbHeap = 24u << 20;
constexpr int kHdbCities = 5;

struct SHdbRun {
    void* region = nullptr;
    zorel::test::TestWorld world;
    CPlainFrame frame;
    std::unique_ptr<CCmdShutsujinParam> plan = std::make_unique<CCmdShutsujinParam>();

    SHdbRun() {
        region = ::mmap(nullptr, kHdbHeap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        (void)GetGameHeap().Init(region, kHdbHeap, true);
        bench::AttachPlaceholderTexts();
        world.BuildStandardScenario();
        world.SetPlayer(W::kCao);
        for (int c = 0; c < kHdbCities; ++c) {
            world.City(c).kin = 1000000;
            world.City(c).hyourou = 1000000;
            world.City(c).heiJinkou = 100000;
        }
        plan->actingOfficer = W::kCao;
        for (int a = 0; a < kSortiePlanArmies; ++a) {
            CCmdShutsujinArmy& army = plan->armies[static_cast<std::size_t>(a)];
            army.baseCity = a % kHdbCities;
            army.provisionsDays = 60;
            for (int s = 0; s < kSortiePlanSlots; ++s) {
                CButai& u = army.units[static_cast<std::size_t>(s)];
                u.bushouId = {static_cast<std::int16_t>(W::kCao + s), -1, -1};
                u.troops = 1000;
                u.heikaId = 0;
                u.cityId = static_cast<std::uint8_t>(army.baseCity);
            }
        }
        plan->Refresh();
        ResetFrameStack();
        (void)PushFrame(&frame);
    }
    ~SHdbRun() {
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region, kHdbHeap);
    }
};

void BM_HenseiCopyOpenAndOk(benchmark::State& state) {
    SHdbRun run;
    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto copy = std::make_unique<CCmdShutsujinParam>(*run.plan);
        {
            CCmdHenseiDlgBase dialog;
            dialog.SetCandidate(copy.get());
            dialog.SetArmyIndex(7);
            dialog.Open();
            dialog.Close();
        }
        *run.plan = *copy;
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(run.plan->armies[7].soldiers);
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes);
    state.counters["plan_bytes"] = static_cast<double>(sizeof(CCmdShutsujinParam));
}
BENCHMARK(BM_HenseiCopyOpenAndOk)->Unit(benchmark::kMicrosecond);

void BM_HenseiRefreshSixtyArmies(benchmark::State& state) {
    SHdbRun run;
    CCmdHenseiDlgBase dialog;
    dialog.SetCandidate(run.plan.get());
    dialog.SetArmyIndex(0);
    dialog.Open();
    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dialog.Refresh(5);
        const auto end = std::chrono::steady_clock::now();
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes);
    state.counters["armies"] = dialog.PlannedArmies();
    state.counters["ok"] = dialog.okButton.IsEnabled() ? 1 : 0;
    dialog.Close();
}
BENCHMARK(BM_HenseiRefreshSixtyArmies)->Unit(benchmark::kMicrosecond);

}  // namespace
