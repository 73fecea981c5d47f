/*
 * Works out a city's gold and food income, the pay of its officers and the price of feeding
 * troops, and changes the stored soldiers and walls once a day. Net gold income is the gross
 * income less the officers' score sum, both computed afresh from the records at each call. The
 * daily steps write straight into the global game data. SettleCityTroopPools has to run before
 * HealCityFushouhei if wounded who land today are to be treated today. Soldier counts are clamped
 * before they are added, so a stored value out of range does not spread.
 */
#include "rules/city_economy.h"

#include <algorithm>
#include <cmath>

#include "data/game.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_lists.h"
#include "data/city_taikyuu.h"
#include "rules/city_values.h"
#include "rules/shared_helpers.h"

namespace {

// The cast to unsigned turns a negative id into a huge one, so a single comparison rejects both
// ends of the range.
CCity* CityById(int cityId) {
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return nullptr;
    return &GetGameData().cities[static_cast<std::size_t>(cityId)];
}

// The integer part of the single-precision root of the city's population.
int PopulationRoot(const CCity* city) { return static_cast<int>(SqrtF(static_cast<float>(GetCityJinkou(city)))); }

// Multiplies everything before the one division, so no fraction is lost early. With value 500 and
// a population of 90000 (root 300), factor 11 gives 1500 x 1500 x 11 / 10000 = 2475.
int Income(int value, const CCity* city, int factor) {
    return (value + 1000) * (PopulationRoot(city) + 1200) * factor / 10000;
}

// A battle stands at the place: the wounded do not recover and the walls are not repaired.
bool IsPlaceInBattle(std::uint32_t placeIndex) {
    const CPlaceFunc* place = GetPlaceFunc(placeIndex);
    return place != nullptr && (place->flags & 0x3u) != 0;
}

int SoldierPool(std::int32_t v) { return std::clamp(v, 0, CCity::kSoldierMax); }

// Lowers each running countdown of one row by a day and lands the pools whose countdown ends.
void SettleRow(std::array<std::int32_t, CCity::kPoolCount>& pools, std::array<std::uint8_t, CCity::kPoolCount>& timers,
               std::int32_t& into) {
    // A countdown of 0 means nothing is under way in that slot. One that stands at 1 drops to 0
    // and lands in the same call, so a countdown of 3 lands on the third day.
    for (std::size_t n = 0; n < CCity::kPoolCount; ++n) {
        if (timers[n] == 0) continue;
        timers[n] = static_cast<std::uint8_t>(std::min<int>(timers[n], CCity::kTimerMax) - 1);
        if (timers[n] != 0) continue;
        // Soldiers beyond kSoldierMax are lost here, because the pool is emptied whether or not
        // all of them fitted.
        into = std::min(SoldierPool(into) + SoldierPool(pools[n]), CCity::kSoldierMax);
        pools[n] = 0;
    }
}

}  // namespace

int GetCityKinIncome(const CCity* city) { return city != nullptr ? Income(GetCityShougyou(city), city, 11) : 0; }

int GetCityHyourouIncome(const CCity* city) { return city != nullptr ? Income(GetCityNougyou(city), city, 13) : 0; }

// An officer who draws no pay (bad id, no corps, the ruler, no force) counts -1 rather than 0.
// Post 0 is tested before the ruler and gives a flat 1000. One officer with post 0, one of rank
// class 3 and the ruler make 1000 + 600 - 1 = 1599.
int GetCityBushouScoreSum(const CCity* city) {
    const CityIdList* officers = GetCityBushouList(city);
    if (officers == nullptr) return 0;
    const CGame& game = GetGameData();
    int sum = 0;
    for (const std::uint16_t id : *officers) {
        if (id >= CBushou::kCount) {
            sum -= 1;
            continue;
        }
        const CBushou& officer = game.bushous[id];
        if (officer.gundanId >= CGundan::kCount) {
            sum -= 1;
        } else if (officer.post == 0) {
            sum += 1000;
        } else if (IsBushouRuler(&officer) || GetBushouForceId(&officer) < 0) {
            sum -= 1;
        } else {
            sum += GetKaikyuuSeniorityScore(GetKaikyuuByKouseki(officer.GetMerit()));
        }
    }
    return sum;
}

int GetCityNetKinIncome(const CCity* city) {
    return city != nullptr ? GetCityKinIncome(city) - GetCityBushouScoreSum(city) : 0;
}

int GetCityNetKinIncomeById(int cityId) { return GetCityNetKinIncome(CityById(cityId)); }

int GetKaikyuuSeniorityScore(int rankClass) { return rankClass >= 0 && rankClass <= 8 ? (9 - rankClass) * 100 : -1; }

int GetCityJukurenGainRate(const CCity* city, int troopKind) {
    if (city == nullptr || troopKind < 0 || troopKind > 2) return 1000;
    const int training = GetCityJukuren(city, troopKind);
    // The limits belong to the slower step: training of exactly 1000 already gives 50, and exactly
    // 2000 gives 25.
    return training < 1000 ? 100 : training < 2000 ? 50 : 25;
}

int GetCityJukurenGainRateById(int cityId, int troopKind) { return GetCityJukurenGainRate(CityById(cityId), troopKind); }

int GetCityHaneiGainRateById(int cityId) {
    const CCity* city = CityById(cityId);
    if (city == nullptr) return 1000;
    return city->hanei == 2 ? 500 : city->hanei == 3 ? 250 : 1000;
}

int GetFoodCostWithSkillDiscount(int a, int b, int c, int cityId) {
    // Adding 89 rounds up to whole units: 90 soldiers make 179 / 90 = 1 unit, 91 make 180 / 90 =
    // 2. The sum is widened first so that two large counts cannot overflow.
    const long long units = (static_cast<long long>(a) + b + 89) / 90;
    const int pct = static_cast<unsigned>(cityId) < CCity::kCount && HasCityJuushinSkillById(cityId, 8) ? 80 : 100;
    // The discount applies to the whole cost, so a single unit still eats.
    const long long cost = static_cast<long long>(c) * units * pct / 100;
    // The clamp comes before the narrowing, so a huge cost stays huge instead of wrapping to a
    // negative number.
    return static_cast<int>(std::clamp<long long>(cost, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
}

int GetCostWithFacilityDiscount(int a, int b, int c, int cityId) {
    const long long units = (static_cast<long long>(a) + b + 89) / 90;
    const CCity* city = static_cast<unsigned>(cityId) < CCity::kCount ? &GetGameData().cities[static_cast<std::size_t>(cityId)] : nullptr;
    const int pct = city != nullptr && HasCityFacility(city, 8) ? 80 : 100;
    const long long cost = static_cast<long long>(c) * units * pct / 100;
    return static_cast<int>(std::clamp<long long>(cost, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
}

// Either output may be null when the caller needs one coordinate.
void GetCityPosition(const CCity* city, int* x, int* z) {
    int px = 0;
    int pz = 0;
    const CPlaceFunc* place = city != nullptr ? GetPlaceFunc(city->id) : nullptr;
    if (place != nullptr) place->GetPosition(&px, &pz);
    if (x != nullptr) *x = px;
    if (z != nullptr) *z = pz;
}

void GetCityPositionById(int cityId, int* x, int* z) { GetCityPosition(CityById(cityId), x, z); }

void SettleCityTroopPools() {
    for (CCity& city : GetGameData().cities) {
        SettleRow(city.troopPool, city.troopPoolTimer, city.heiJinkou);
        SettleRow(city.troopPool2, city.troopPool2Timer, city.fushouhei);
    }
}

void HealCityFushouhei() {
    for (CCity& city : GetGameData().cities) {
        const int wounded = SoldierPool(city.fushouhei);
        if (wounded == 0 || IsPlaceInBattle(city.id)) continue;
        // The flat 50 lets small numbers recover fully. Without a bonus, 2000 wounded give 2000 x
        // 300 / 10000 + 50 = 110 healed; 40 wounded give 1 + 50 = 51, which the next line cuts to
        // 40.
        const long long healed = static_cast<long long>(wounded) * (300 + GetCityTechBonus13(&city)) / 10000 + 50;
        const int r = static_cast<int>(std::min<long long>(healed, wounded));
        city.heiJinkou = std::min(SoldierPool(city.heiJinkou) + r, CCity::kSoldierMax);
        city.fushouhei = wounded - r;
    }
}

void RepairTaikyuuDaily() {
    CGame& game = GetGameData();
    for (const std::uint16_t id : game.cityList) {
        if (id >= CCity::kCount || IsPlaceInBattle(id)) continue;
        CCity& city = game.cities[id];
        const int ceiling = GetCityTaikyuuLimit(&city);
        // Bounded by the array size as well, since the count indexes city.taikyuu.
        const int parts = std::min(GetCityTaikyuuCount(&city), static_cast<int>(CCity::kTaikyuuSlots));
        for (int p = 0; p < parts; ++p) {
            std::uint16_t& part = city.taikyuu[static_cast<std::size_t>(p)];
            // The part is cut to the ceiling before the 10 is added, so one above a lowered
            // ceiling comes down to it. With a ceiling of 100, a part at 95 ends at 100 and one at
            // 130 also ends at 100.
            part = static_cast<std::uint16_t>(std::min({std::min<int>(part, ceiling) + 10, ceiling, CCity::kTaikyuuMax}));
        }
    }
    for (const std::uint16_t id : game.gateList) {
        // A gate's place is looked up at 360 plus the gate id, whereas a city's place uses the
        // city id itself.
        if (id >= CGate::kCount || IsPlaceInBattle(360u + id)) continue;
        CGate& gate = game.gates[id];
        const int max = std::min<int>(gate.maxDurability, CGate::kDurabilityMax);
        gate.durability = static_cast<std::uint16_t>(std::min(std::min<int>(gate.durability, max) + 10, max));
    }
}
