// The alliance's dialog on Shu with 300 envoys of Wei's in Xuchang, and the reinforcement
// request's asking Shu to defend Puyang: the frame with the pointer over another envoy's card
// every frame (the envoy panel's chance, visits, days and road), and
// the officer list over the 300 envoys sorted by the mission days (column 153, asked of the open
// dialog). Reported as the median and the worst pass against the 33 ms frame, and against a
// budget of 1 ms for the frame and 2 ms for the sort.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "bench/support/frame_report.h"
#include "command/envoy_commands.h"
#include "data/game.h"
#include "dialogs/envoy_dlg.h"
#include "lists/bushou_list.h"
#include "tests/rules/city_links.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;

constexpr int kEdbEnvoys = 300;
constexpr int kEdbFirstOfficer = 600;
constexpr std::size_t kEdbHeap = 24u << 20;
constexpr double kEdbFrameBudgetMs = 1.0;
constexpr double kEdbSortBudgetMs = 2.0;
constexpr int kEdbDaysColumn = 153;

void EdbTexts() {
    std::vector<std::string> tables[3];
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
    std::string image;
    if (databuild::TextContainerImage(tables[0], tables[1], tables[2], &image))
        (void)AttachTextTables(image.data(), image.size());
}

zorel::test::TestWorld* g_edbWorld = nullptr;

struct SEdbRun {
    void* region = nullptr;
    zorel::test::TestWorld world;
    CPlainFrame frame;

    SEdbRun() {
        g_edbWorld = &world;
        region = ::mmap(nullptr, kEdbHeap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        (void)GetGameHeap().Init(region, kEdbHeap, true);
        EdbTexts();
        world.BuildStandardScenario();
        world.SetPlayer(W::kCao);
        world.SetFavourStock(W::kWei, W::kShu, 3);
        for (int k = 0; k < kEdbEnvoys; ++k) {
            const int id = kEdbFirstOfficer + k;
            world.AddServing(id, W::kWeiMain, W::kXuchang);
            world.Officer(id).ability = {static_cast<std::uint8_t>(30 + k % 60), 40, static_cast<std::uint8_t>(20 + k % 70), 50};
            world.Officer(id).baseAbility = world.Officer(id).ability;
        }
        ResetFrameStack();
        (void)PushFrame(&frame);
    }
    ~SEdbRun() {
        g_edbWorld = nullptr;
        frame.layers.Clear();
        PopFrame(&frame);
        ResetFrameStack();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region, kEdbHeap);
    }
};

// Cao's alliance as the menu prepares it, on Shu with two favours: step 2.
bool EdbOpen(CCmdDoumeiExec& exec, CCmdDoumeiDlgBase& dialog) {
    exec.actorId = W::kCao;
    exec.Init();
    exec.SetTargetForce(W::kShu);
    exec.ongiUsed = 2;
    exec.step = 2;
    exec.RefreshDoumei();
    dialog.SetCandidate(&exec);
    dialog.Open();
    return dialog.officerList.EntryCount() >= kEdbEnvoys;
}

// Cao's request as the menu prepares it: Shu, the one ally, asked to defend Puyang, the one city.
bool EdbOpen(CCmdYouseiExec& exec, CCmdYouseiDlgBase& dialog) {
    zorel::test::TestWorld& world = *g_edbWorld;
    zorel::test::LinkCities(world.City(W::kXinye), world.City(W::kPuyang));
    world.SetAgreement(W::kWei, W::kShu, 6, 0);
    world.City(W::kXinye).heiJinkou = 20000;
    world.City(W::kXinye).hyourou = 100000;
    exec.actorId = W::kCao;
    exec.Init();
    exec.ongiUsed = 2;
    exec.Refresh();
    dialog.SetCandidate(&exec);
    dialog.Open();
    return exec.step == 2 && dialog.officerList.EntryCount() >= kEdbEnvoys;
}

template <class Exec, class Dialog>
void BM_EnvoyDialogFrame(benchmark::State& state) {
    SEdbRun run;
    Exec exec;
    Dialog dialog;
    if (!EdbOpen(exec, dialog)) {
        state.SkipWithError("the dialog did not list every envoy");
        dialog.Close();
        return;
    }
    CWindowLayerSet& layers = GetWindowLayers();
    std::vector<double> passes;
    int hovered = 0;
    for (auto _ : state) {
        // The pointer over another card every frame.
        dialog.officerList.hoveredIndex = hovered++ % kEdbEnvoys;
        layers.hovered = &dialog.officerList.buttons[CDevOrderOfficerList::kFirstShown];
        const auto start = std::chrono::steady_clock::now();
        dialog.Update();
        dialog.Draw();
        const auto end = std::chrono::steady_clock::now();
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    layers.hovered = nullptr;
    (void)bench::ReportPasses(state, passes, "budget", kEdbFrameBudgetMs);
    state.counters["envoys"] = dialog.officerList.EntryCount();
    dialog.DetachControls();
    dialog.Close();
}
BENCHMARK(BM_EnvoyDialogFrame<CCmdDoumeiExec, CCmdDoumeiDlgBase>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvoyDialogFrame<CCmdYouseiExec, CCmdYouseiDlgBase>)->Unit(benchmark::kMicrosecond);

void BM_EnvoyListSortByMissionDays(benchmark::State& state) {
    SEdbRun run;
    CCmdDoumeiExec exec;
    CCmdDoumeiDlgBase dialog;
    if (!EdbOpen(exec, dialog)) {
        state.SkipWithError("the dialog did not list every envoy");
        dialog.Close();
        return;
    }
    CIchiranBushouList list;
    list.switchesLayers = false;
    list.Open();
    list.Setup(exec.envoyList.ToVector(), kIchiranModeSingle, 52);
    CWindowLayerSet& layers = GetWindowLayers();
    std::vector<double> passes;
    for (auto _ : state) {
        list.sortColumn = kBushouListNoSort;
        list.visibleColumnIds[0] = kEdbDaysColumn;
        layers.activated = &list.columnButtons[0];
        const auto start = std::chrono::steady_clock::now();
        list.SortByColumn();
        const auto end = std::chrono::steady_clock::now();
        layers.activated = nullptr;
        benchmark::DoNotOptimize(list.rows.data());
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes, "budget", kEdbSortBudgetMs);
    state.counters["rows"] = static_cast<double>(list.rows.size());
    list.Close();
    dialog.DetachControls();
    dialog.Close();
}
BENCHMARK(BM_EnvoyListSortByMissionDays)->Unit(benchmark::kMicrosecond);

}  // namespace
