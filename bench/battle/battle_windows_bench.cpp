// The battle screen's fixed windows in one frame, without a graphics device: twenty units of two
// sides in a running battle, the clock window, the army window with its gauges, counters and wind,
// the unit faces, the minimap with a dot per unit and its pings, and the key guide, each updated
// and drawn with its children. The counters median_vs_1ms and worst_vs_1ms give the median and the
// worst CPU time of one frame as a ratio to 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "bench/support/thread_cpu.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/support/war_mode_heap.h"

namespace {

constexpr double kWindowsBenchBudget = 0.001;
constexpr int kWindowsBenchBase = 3;

void WindowsBenchField() {
    CGame& game = GetGameData();
    ResetGameData();
    SetWarFieldPresent(true);
    battle_field::SetBattleBaseId(game.battle, kWindowsBenchBase);
    battle_field::SetWind(game.battle, 3, 1);
    CBattleBase& base = game.battleBases[kWindowsBenchBase];
    battle_base_field::SetSideMorale(base, 0, 70);
    battle_base_field::SetSideMorale(base, 1, 40);
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 3000;
        battle_butai_field::SetPosition(record, 20000.0f + 1000.0f * static_cast<float>(i), 0.0f, 30000.0f);
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &record;
        unit->side = i % 2;
        (void)AddWarUnitToTable(unit);
    }
}

template <class W>
void WindowsBenchStep(W& window) {
    window.Update();
    window.Draw();
}

void BM_BattleWindowsFrame(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    WindowsBenchField();
    CreateWarEffectSlots();
    CWarField& root = *GetWarField();
    root.windowsOpen = 1;
    root.headerWin.Open();
    root.gunzeiInfoWin.Open();
    root.userButaiInfoWin.Open();
    root.minimapWin.Open();
    root.keyGuideWin.Open();
    std::vector<double> frames;
    for (auto _ : state) {
        const double start = bench::ThreadCpuSeconds();
        CBattleGunzeiInfoWin& army = root.gunzeiInfoWin;
        WindowsBenchStep(root.headerWin);
        WindowsBenchStep(army);
        for (CBattleToushiGaugeWin* g : {&army.playerGauge, &army.otherGauge, &army.allyGauge}) WindowsBenchStep(*g);
        for (auto& c : army.unitCounters) c.Draw();
        for (auto& c : army.troopCounters) c.Draw();
        for (auto& g : army.troopGauges) g.Draw();
        WindowsBenchStep(root.userButaiInfoWin);
        WindowsBenchStep(root.userButaiInfoWin.leader);
        for (auto& f : root.userButaiInfoWin.faces) WindowsBenchStep(f);
        WindowsBenchStep(root.minimapWin);
        root.minimapWin.minimap.Draw();
        root.keyGuideWin.Draw();
        frames.push_back(bench::ThreadCpuSeconds() - start);
    }
    root.keyGuideWin.Close();
    root.minimapWin.Close();
    root.userButaiInfoWin.Close();
    root.gunzeiInfoWin.Close();
    root.headerWin.Close();
    DestroyWarEffectSlots();
    SetWarFieldPresent(false);
    std::sort(frames.begin(), frames.end());
    if (frames.empty()) return;
    state.counters["median_vs_1ms"] = frames[frames.size() / 2] / kWindowsBenchBudget;
    state.counters["worst_vs_1ms"] = frames.back() / kWindowsBenchBudget;
}
BENCHMARK(BM_BattleWindowsFrame)->Iterations(300);

}  // namespace
