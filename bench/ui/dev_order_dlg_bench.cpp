// The farming order's dialog at its last step with 100 officers eligible in Xuchang, each of
// little skill, so that the chosen amount takes many work units (the city at its lowest
// prosperity and the orders' plans lending nothing: 50 units of popular support at gain 1, and 40
// of farming, the most its rules give for 200 points): the preview of the officer under
// the pointer (a new one every frame) and of every list card, and the candidate's refresh and
// sort with the dialog open (its columns asked of the dialog). Reported as the median and the
// worst pass against the 33 ms frame, and against the budgets of 1 ms and 2 ms.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/support/frame_report.h"
#include "data/game.h"
#include "dialogs/dev_order_dlg.h"
#include "rules/record_ids.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;

constexpr int kDobOfficers = 100;
constexpr int kDobFirstOfficer = 600;
constexpr std::size_t kDobHeap = 24u << 20;
constexpr double kDobPreviewBudgetMs = 1.0;
constexpr double kDobRefreshBudgetMs = 2.0;
constexpr int kDobFarmingPlan = 5;
constexpr int kDobPopularSupportPlan = 15;

void DobTexts() {
    std::vector<std::string> tables[3];
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
    std::string image;
    if (databuild::TextContainerImage(tables[0], tables[1], tables[2], &image))
        (void)AttachTextTables(image.data(), image.size());
}

struct SDobRun {
    void* region = nullptr;
    zorel::test::TestWorld world;
    CPlainFrame frame;

    SDobRun() {
        region = ::mmap(nullptr, kDobHeap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        (void)GetGameHeap().Init(region, kDobHeap, true);
        DobTexts();
        world.BuildStandardScenario();
        world.SetPlayer(W::kCao);
        CCity& c = world.City(W::kXuchang);
        c.kin = 100000;
        c.nougyou = 0;
        c.minshin = 0;
        c.hanei = 3;
        for (const int plan : {kDobFarmingPlan, kDobPopularSupportPlan})
            world.Game().behaviorPlans[static_cast<std::size_t>(plan)].planByte[1] = 0;
        for (int k = 0; k < kDobOfficers; ++k) {
            const int id = kDobFirstOfficer + k;
            world.AddServing(id, W::kWeiMain, W::kXuchang);
            world.Officer(id).ability = {static_cast<std::uint8_t>(1 + k % 5), 1, 1, 1};
            world.Officer(id).baseAbility = world.Officer(id).ability;
        }
        ResetFrameStack();
        (void)PushFrame(&frame);
    }
    ~SDobRun() {
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region, kDobHeap);
    }
};

// Cao's order in Xuchang at its highest level, a weak officer chosen: step 3.
bool DobOpen(CCmdDevelopmentParam& p, CCmdDevOrderDlg& dialog) {
    p.actor = W::kCao;
    p.cities.push_back(FindCity(W::kXuchang));
    p.city = W::kXuchang;
    p.level = 4;
    p.Refresh();
    p.dialogStep = 2;
    dialog.SetCandidate(&p);
    dialog.Open();
    if (dialog.officerList.EntryCount() < kDobOfficers) return false;
    // One of the weak hundred, whatever the list's order.
    dialog.officerList.SelectByKey(static_cast<BUSHOU_ID>(kDobFirstOfficer));
    dialog.Update();
    return p.dialogStep == 3;
}

// The frame of the order's dialog: the popular-support order's work units are many at a low gain.
template <class Param, class Dialog>
void BM_OrderDialogPreviewFrame(benchmark::State& state) {
    SDobRun run;
    Param p;
    Dialog dialog;
    if (!DobOpen(p, dialog)) {
        state.SkipWithError("the dialog did not reach its last step with every officer");
        dialog.Close();
        return;
    }
    CWindowLayerSet& layers = GetWindowLayers();
    std::vector<double> passes;
    int hovered = 0;
    for (auto _ : state) {
        // The pointer over another card every frame.
        dialog.officerList.hoveredIndex = hovered++ % kDobOfficers;
        layers.hovered = &dialog.officerList.buttons[CDevOrderOfficerList::kFirstShown];
        const auto start = std::chrono::steady_clock::now();
        dialog.Update();
        dialog.Draw();
        const auto end = std::chrono::steady_clock::now();
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    layers.hovered = nullptr;
    (void)bench::ReportPasses(state, passes, "budget", kDobPreviewBudgetMs);
    const SDevOrderFigures f = ComputeDevOrderFigures(p.Order(), p.Worker(), p.city, p.amount);
    state.counters["steps"] = f.steps;
    state.counters["gain"] = f.gain;
    state.counters["amount"] = p.amount;
    state.counters["officers"] = dialog.officerList.EntryCount();
    dialog.DetachControls();
    dialog.Close();
}
BENCHMARK(BM_OrderDialogPreviewFrame<CCmdNougyouParam, CCmdNougyouDlgBase>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderDialogPreviewFrame<CCmdMinshinParam, CCmdForceMinshinDlgBase>)->Unit(benchmark::kMicrosecond);

void BM_FarmingCandidateRefreshWithTheDialogOpen(benchmark::State& state) {
    SDobRun run;
    CCmdNougyouParam p;
    CCmdNougyouDlgBase dialog;
    if (!DobOpen(p, dialog)) {
        state.SkipWithError("the dialog did not reach its last step with every officer");
        dialog.Close();
        return;
    }
    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        p.Refresh();
        p.SortCandidates();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(p.eligible.front());
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes, "budget", kDobRefreshBudgetMs);
    state.counters["eligible"] = static_cast<double>(p.eligible.size());
    dialog.DetachControls();
    dialog.Close();
}
BENCHMARK(BM_FarmingCandidateRefreshWithTheDialogOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
