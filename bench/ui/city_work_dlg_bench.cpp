// A frame of the market dialog at its summary step with 100 officers offered as helpers: the
// dialog's per-frame update and draw, the preview of the helper under the pointer (a new one
// every frame, the costliest case of the hover) and the two helper columns of every candidate as
// the officer list asks for them. Reported as the median and the worst frame against the 33 ms
// frame; the dialog's opening (the work prepared and the 100 candidates ordered) is reported the
// same way.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/support/frame_report.h"
#include "data/game.h"
#include "dialogs/facility_work_dlg.h"
#include "app/frame.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;

constexpr int kCwbHelpers = 100;
constexpr int kCwbFirstHelper = 600;
constexpr int kCwbLetter = 100;
constexpr std::size_t kCwbHeap = 24u << 20;

// The standard world with the player's officer Pi holding a market letter for Xuchang, two market
// plans, the market's facility and 100 officers in Xuchang whom he knows.
void CwbBuildWorld(zorel::test::TestWorld& world) {
    world.BuildStandardScenario();
    world.SetPlayer(W::kPi);
    CGame& game = world.Game();
    game.player.money = 1000;
    game.state.dayCount = 300;
    for (const int p : {0, 1}) {
        CBehaviorPlan& plan = game.behaviorPlans[static_cast<std::size_t>(p)];
        plan.id = static_cast<std::int16_t>(p);
        plan.planKind = 0;
        plan.planValue = static_cast<std::uint16_t>(50 + 100 * p);
        plan.planByte = {100, 6};
        plan.planCode = 255;
    }
    CHouse& house = game.houses[0];
    house.id = 0;
    house.attr = {0, 255, 6, 0, 0};
    CBushou& pi = world.Officer(W::kPi);
    for (int k = 0; k < kCwbHelpers; ++k) {
        const int id = kCwbFirstHelper + k;
        world.AddServing(id, W::kWeiMain, W::kXuchang);
        world.Officer(id).ability = {static_cast<std::uint8_t>(40 + k % 50), static_cast<std::uint8_t>(50),
                                     static_cast<std::uint8_t>(60), static_cast<std::uint8_t>(30 + k % 60)};
        world.Officer(id).baseAbility = world.Officer(id).ability;
        pi.SetKnowsBushou(id, true);
        world.SetIntimacyMark(W::kPi, id, k % 80 - 20);
    }
    CNinmujou& letter = world.GiveLetter(kCwbLetter, 0, {W::kPi});
    letter.SetTargetWord(1, W::kXuchang);
    letter.SetGoalWord(0, 200);
    letter.SetLetterValue(340);
}

void CwbTexts() {
    std::vector<std::string> tables[3];
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
    std::string image;
    if (databuild::TextContainerImage(tables[0], tables[1], tables[2], &image))
        (void)AttachTextTables(image.data(), image.size());
}

struct SCwbRun {
    void* region = nullptr;
    zorel::test::TestWorld world;
    CPlainFrame frame;

    SCwbRun() {
        region = ::mmap(nullptr, kCwbHeap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        (void)GetGameHeap().Init(region, kCwbHeap, true);
        CwbTexts();
        CwbBuildWorld(world);
        ResetFrameStack();
        (void)PushFrame(&frame);
    }
    ~SCwbRun() {
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region, kCwbHeap);
    }
};

void BM_MarketDialogSummaryFrame(benchmark::State& state) {
    SCwbRun run;
    SCityWorkParams params;
    params.actor = 1300;
    params.isPlayer = 1;
    CCmdShijouDlgBase dialog;
    dialog.SetCommand(&params);
    dialog.PrepareWork();
    dialog.Open();
    // To the summary as the clicks get there: the facility row, then the plan row.
    CWindowLayerSet& layers = GetWindowLayers();
    layers.activated = &dialog.houseRows[0].button;
    dialog.OnSelectHouse();
    dialog.Update();
    layers.activated = &dialog.planRows[0].button;
    dialog.OnSelectPlan();
    dialog.Update();
    layers.activated = nullptr;
    const SCityWorkDlgModel& model = dialog.Model();
    if (model.steps.step != 2 || model.candidates.size() != static_cast<std::size_t>(kCwbHelpers)) {
        state.SkipWithError("the dialog did not reach its summary with every helper");
        dialog.Close();
        return;
    }
    std::vector<double> passes;
    std::size_t hovered = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dialog.Update();
        const int officer = model.rows[hovered++ % model.rows.size()].officer;
        benchmark::DoNotOptimize(PreviewWorkHelper(model, officer));
        for (const CBushou* c : model.candidates) {
            int key = 0;
            benchmark::DoNotOptimize(dialog.GetParamText(148, c, &key));
            benchmark::DoNotOptimize(dialog.GetParamText(149, c, &key));
        }
        dialog.Draw();
        const auto end = std::chrono::steady_clock::now();
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes);
    dialog.Close();
}
BENCHMARK(BM_MarketDialogSummaryFrame)->Unit(benchmark::kMicrosecond);

void BM_MarketDialogPreparation(benchmark::State& state) {
    SCwbRun run;
    std::vector<double> passes;
    for (auto _ : state) {
        SCityWorkParams params;
        params.actor = 1300;
        params.isPlayer = 1;
        SCityWorkDlgModel model;
        const auto start = std::chrono::steady_clock::now();
        PrepareCityWorkModel(model, CityWorkDlgTraits(ECityWork::kMarket), params);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(model.rows);
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes);
}
BENCHMARK(BM_MarketDialogPreparation)->Unit(benchmark::kMicrosecond);

}  // namespace
