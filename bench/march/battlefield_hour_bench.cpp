// The battlefields' hourly pass with all 128 battlefields fought on the map, each with ten units
// a side in two armies. Every hour of a day is timed on its own; the counters
// median_hour_vs_frame and worst_hour_vs_frame give the median and the worst hour over the 1/30 s
// frame an hour must fit in. The game has 1000 unit records, so the battlefields share them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "data/battle_base.h"
#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "tests/support/march_armies.h"

namespace {

constexpr int kBattlefields = CBattlefieldManager::kCapacity;
constexpr int kHours = 24;
constexpr double kFrameSeconds = 1.0 / 30.0;

// Battlefield b over record b: armies 2b (side 0) and 2b + 1 (side 1), units shared round the
// thousand records.
bool MakeBattles() {
    CGame& game = GetGameData();
    for (std::uint8_t f = 0; f < 2; ++f) {
        game.forces[f].id = f;
        game.forces[f].rulerId = f;
        game.gundans[f].id = f;
        game.gundans[f].forceId = f;
    }
    CBattlefieldManager& manager = GetBattlefieldManager();
    manager.Reset();
    for (int b = 0; b < kBattlefields; ++b) {
        CBattleBase& base = game.battleBases[static_cast<std::size_t>(b)];
        base.Clear();
        base.commanderId = {100, 101};
        base.SetTaikyuu(0, 5000);
        base.SetTaikyuu(1, 5000);
        base.byteA = 65;
        CBattlefield* field = manager.OpenBattlefield(b);
        if (field == nullptr) return false;
        for (int side = 0; side < 2; ++side) {
            const auto army = static_cast<std::uint16_t>(2 * b + side);
            for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
                const auto unit = static_cast<std::uint16_t>((b * 20 + side * 10 + static_cast<int>(n)) % 1000);
                (void)zorel::test::FormMarchArmy(army, static_cast<std::uint16_t>(100 + side), unit, static_cast<std::uint8_t>(side), 30000);
                game.gunzeis[army].butaiId[n] = unit;
                base.butaiId[static_cast<std::size_t>(side)][n] = static_cast<std::int16_t>(unit);
            }
            field->AddMember(GetGunzeiFunc(army), side);
        }
        field->flags |= CBattlefield::kFlagArmed;
    }
    return true;
}

void BM_BattlefieldHour128(benchmark::State& state) {
    std::vector<double> hours;
    for (auto _ : state) {
        state.PauseTiming();
        GetGameData().Clear();
        zorel::test::ClearMarchRecords();
        if (!MakeBattles()) {
            state.SkipWithError("cannot open the battlefields");
            break;
        }
        state.ResumeTiming();
        for (int h = 0; h < kHours; ++h) {
            GetGameData().state.hour = static_cast<std::uint8_t>(h);
            const auto start = std::chrono::steady_clock::now();
            GetBattlefieldManager().UpdateHourly();
            hours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["battlefields"] = GetBattlefieldManager().GetActiveCount();
    GetBattlefieldManager().Reset();
    zorel::test::ClearMarchRecords();
    if (hours.empty()) return;
    std::sort(hours.begin(), hours.end());
    state.counters["median_hour_vs_frame"] = hours[hours.size() / 2] / kFrameSeconds;
    state.counters["worst_hour_vs_frame"] = hours.back() / kFrameSeconds;
}

BENCHMARK(BM_BattlefieldHour128)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
