// The capture chain on a full-size world: 1300 officers, every one of the 3160 letter records
// written, all 120 corps in use. An army takes a force's last city (the force's end is called)
// and the last city of a corps whose leader is not the ruler (the corps is merged away first).
// The reference is one walk of the 3160 letters, the scan each change of corps makes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/city_lists.h"
#include "rules/city_owner.h"

namespace capture_chain_bench {

constexpr int kLastForceRuler = 1299;
constexpr int kTakingArmy = 0;
constexpr int kFirstCorpsOfForce1 = 60;
constexpr int kLastCity = 59;
constexpr int kCorpsCity = 29;

int CityCorps(int city) { return city < 30 ? city : city < kLastCity ? kFirstCorpsOfForce1 + city - 30 : 119; }

// Force 0 holds cities 0-29 (corps 0-29 hold one each, 30-59 none), force 1 cities 30-58 (corps
// 60-88; 89-118 none), force 2 only city 59 (corps 119). The rulers 0, 1 and 1299 lead their
// force's first corps and govern its first city. Officers alternate between forces 0 and 1 over
// their cities; officer n carries letter n, a city council letter of his city for one in three.
void BuildWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    for (std::size_t f = 0; f < 3; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.forces[f].colorId = static_cast<std::uint8_t>(f);
    }
    for (std::size_t k = 0; k < CGundan::kCount; ++k) {
        CGundan& corps = game.gundans[k];
        corps.id = static_cast<std::uint8_t>(k);
        corps.forceId = static_cast<std::uint8_t>(k < 60 ? 0 : k < 119 ? 1 : 2);
        (void)game.forces[corps.forceId].gundanList.Add(static_cast<std::uint16_t>(k));
    }
    for (std::size_t c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(CityCorps(static_cast<int>(c)));
        (void)game.gundans[city.gundanId].cityList.Add(static_cast<std::uint16_t>(c));
        city.policyKind = 1;
        city.policyTarget = {kLastCity, kCorpsCity, -1, -1, -1};
    }
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[n];
        officer.ClearWithId(static_cast<int>(n));
        officer.kind = 0;
        officer.state = 3;
        officer.post = 12;
        officer.baseAbility.fill(50);
        officer.ability.fill(50);
        const int city = n == kLastForceRuler ? kLastCity : n % 2 == 0 ? static_cast<int>(n / 2 % 30)
                                                                        : 30 + static_cast<int>(n / 2 % 29);
        officer.cityId = static_cast<std::uint8_t>(city);
        officer.presentCityId = static_cast<std::uint8_t>(city);
        officer.locationKind = 0;
        officer.gundanId = static_cast<std::uint8_t>(CityCorps(city));
        officer.ninmujouId = static_cast<std::int16_t>(n);
    }
    for (std::size_t l = 0; l < CNinmujou::kCount; ++l) {
        CNinmujou& letter = game.ninmujous[l];
        letter.id = static_cast<std::uint16_t>(l);
        letter.Clear();
        letter.letterKind = static_cast<std::uint8_t>(l % 3 == 0 ? 42 : 1);
        if (l < CBushou::kCount) {
            const int city = game.bushous[l].cityId;
            letter.targetWord = {static_cast<std::int16_t>(city), static_cast<std::int16_t>(city), 0, 0};
            letter.letterWordB = static_cast<std::int16_t>(l);
            letter.bushouId[0] = static_cast<std::int16_t>(l);
        }
    }
    const int rulers[3][2] = {{0, 0}, {1, kFirstCorpsOfForce1}, {kLastForceRuler, 119}};
    for (const auto& [ruler, corps] : rulers) {
        CBushou& officer = game.bushous[static_cast<std::size_t>(ruler)];
        const std::size_t force = game.gundans[static_cast<std::size_t>(corps)].forceId;
        game.forces[force].rulerId = static_cast<std::uint16_t>(ruler);
        game.gundans[static_cast<std::size_t>(corps)].leaderId = static_cast<std::uint16_t>(ruler);
        game.cities[officer.cityId].taishuId = static_cast<std::int16_t>(ruler);
        officer.post = 0;
    }
    // The taking army: one unit of city 30 led by an officer of force 1.
    CGunzei& army = game.gunzeis[kTakingArmy];
    army.id = kTakingArmy;
    army.leaderId = 3;
    army.butaiId.fill(kNoId16);
    army.butaiId[0] = 0;
    CButai& unit = game.butais[0];
    unit.id = 0;
    unit.gunzeiId = kTakingArmy;
    unit.cityId = 30;
    unit.bushouId = {3, -1, -1};
    for (CCity& city : game.cities) RebuildCityLists(&city);
}

void BM_LetterWalkReference(benchmark::State& state) {
    BuildWorld();
    const CGame& game = GetGameData();
    for (auto _ : state) {
        int found = 0;
        for (const CNinmujou& letter : game.ninmujous)
            if (letter.letterKind == 42 && letter.GetTargetWord(1) == kCorpsCity) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LetterWalkReference)->Unit(benchmark::kMicrosecond);

void TakeCity(benchmark::State& state, int cityId) {
    for (auto _ : state) {
        state.PauseTiming();
        BuildWorld();
        CGame& game = GetGameData();
        state.ResumeTiming();
        TransferCityToGundan(&game.cities[static_cast<std::size_t>(cityId)], kFirstCorpsOfForce1, kTakingArmy, 0, 0, true);
        benchmark::DoNotOptimize(game.cities[static_cast<std::size_t>(cityId)].gundanId);
    }
}

void BM_CaptureAForcesLastCity(benchmark::State& state) { TakeCity(state, kLastCity); }
BENCHMARK(BM_CaptureAForcesLastCity)->Unit(benchmark::kMicrosecond);

void BM_CaptureACorpsLastCity(benchmark::State& state) { TakeCity(state, kCorpsCity); }
BENCHMARK(BM_CaptureACorpsLastCity)->Unit(benchmark::kMicrosecond);

}  // namespace capture_chain_bench
