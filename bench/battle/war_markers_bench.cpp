// The battle's markers and kept effects on the render manager's real slot rings, without a
// graphics device: UpdateBattleMarkers with twenty units (every kept marker kind continuous, five
// units selected, the hovered unit changing every frame and pointed at beside it, so that the unit
// marker follows it), and CWarEffectSlots::Step with all 128
// unit-effect and all 128 group-effect entries taken. The counters median_vs_frame and worst_vs_frame give the median and
// the worst CPU time of one call as a ratio to the 1/30 s frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "bench/support/thread_cpu.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "render/effect_kind_table.h"
#include "tests/support/effect_rings.h"
#include "tests/support/war_mode_heap.h"

namespace {

constexpr double kMarkersBenchFrame = 1.0 / 30.0;

// Twenty units on the field, ten a side, on a battle root of their own.
void MarkersBenchUnits() {
    CGame& game = GetGameData();
    ResetGameData();
    SetWarFieldPresent(true);
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai& record = game.battleButais[static_cast<std::size_t>(i)];
        record.Clear();
        record.id = static_cast<std::uint16_t>(i);
        record.butaiId = static_cast<std::uint16_t>(i);
        game.butais[static_cast<std::size_t>(i)].troops = 3000;
        battle_butai_field::SetPosition(record, 1000.0f * static_cast<float>(i), 0.0f, 5000.0f);
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &record;
        unit->side = i % 2;
        (void)AddWarUnitToTable(unit);
    }
}

void MarkersBenchReport(benchmark::State& state, std::vector<double>& calls) {
    if (calls.empty()) return;
    std::sort(calls.begin(), calls.end());
    state.counters["median_vs_frame"] = calls[calls.size() / 2] / kMarkersBenchFrame;
    state.counters["worst_vs_frame"] = calls.back() / kMarkersBenchFrame;
}

void BM_UpdateBattleMarkers(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    zorel::test::EffectRings rings;
    if (!rings.Ready()) {
        state.SkipWithError("no render manager");
        return;
    }
    for (const int k : {14, 15, 71, 217, 218, 257, 258}) rings.Manager().kinds[static_cast<std::size_t>(k)].flags |= kEffectKindContinuous;
    MarkersBenchUnits();
    CreateWarEffectSlots();
    CWarField& root = *GetWarField();
    for (int i = 0; i < 5; ++i) root.AddToSelection(GetWarUnitObject(i), false);
    std::vector<double> calls;
    int frame = 0;
    for (auto _ : state) {
        root.plates.hoveredKind = 0;
        root.plates.hoveredUnit = GetWarUnitObject(frame++ % kWarUnitCount);
        root.plates.pointerOffset = {0.0f, 0.0f, 300.0f, 0.0f};
        const double start = bench::ThreadCpuSeconds();
        root.UpdateBattleMarkers();
        calls.push_back(bench::ThreadCpuSeconds() - start);
    }
    MarkersBenchReport(state, calls);
    DestroyWarEffectSlots();
    SetWarFieldPresent(false);
}
BENCHMARK(BM_UpdateBattleMarkers)->Iterations(3000);

void BM_WarEffectSlotsStep(benchmark::State& state) {
    zorel::test::WarModeHeap heap;
    zorel::test::EffectRings rings;
    if (!rings.Ready()) {
        state.SkipWithError("no render manager");
        return;
    }
    for (int k = 0; k < 8; ++k) rings.Manager().kinds[static_cast<std::size_t>(k)].flags |= kEffectKindContinuous;
    MarkersBenchUnits();
    CreateWarEffectSlots();
    CWarEffectSlots& slots = *GetWarEffectSlots();
    for (int n = 0; n < CWarEffectSlots::kUnitEffects; ++n)
        slots.StartUnitEffect(30.0f, n % 8, GetWarUnitObject(n % kWarUnitCount), 1.0f, false);
    // One group effect per kind and group: 25 groups, kinds 0-5.
    constexpr int kGroups = 25;
    for (int n = 0; n < CWarEffectSlots::kGroupEffects; ++n) slots.StartGroupEffect(0.0f, n / kGroups, n % kGroups, 1.0f);
    std::vector<double> calls;
    for (auto _ : state) {
        const double start = bench::ThreadCpuSeconds();
        slots.Step(1);
        calls.push_back(bench::ThreadCpuSeconds() - start);
    }
    state.counters["entries"] = static_cast<double>(std::count_if(slots.unitEffects.begin(), slots.unitEffects.end(),
                                                                  [](const CWarEffectSlots::SUnitEffect& e) { return e.unit != nullptr; }));
    state.counters["group_entries"] = static_cast<double>(std::count_if(
        slots.groupEffects.begin(), slots.groupEffects.end(), [](const CWarEffectSlots::SGroupEffect& e) { return e.group >= 0; }));
    MarkersBenchReport(state, calls);
    DestroyWarEffectSlots();
    SetWarFieldPresent(false);
}
BENCHMARK(BM_WarEffectSlotsStep)->Iterations(3000);

}  // namespace
