#include "rules/gundan_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"

int GetGateForceId(int gateId) {
    if (gateId < 0 || gateId >= CGate::kCount) return -1;
    return ReadForceId(GetGameData().gates[static_cast<std::size_t>(gateId)].forceId);
}

void RebuildGundanCityList(CGundan* corps) {
    if (corps == nullptr) return;
    corps->cityList.Clear();
    for (const CCity& city : GetGameData().cities)
        if (city.gundanId == corps->id && city.id < CCity::kCount) (void)corps->cityList.Add(city.id);
}

bool IsRulerGundan(const CGundan* corps) {
    if (corps == nullptr) return false;
    const int leader = ReadBushouId(corps->leaderId);
    const CForce* force = FindForce(ReadForceId(corps->forceId));
    return FindBushou(leader) != nullptr && force != nullptr && force->GetRulerId() == leader;
}

bool IsRulerGundanById(int corpsId) { return IsRulerGundan(FindGundan(corpsId)); }

int GetGundanForceIdById(int corpsId) {
    const CGundan* corps = FindGundan(corpsId);
    return corps == nullptr ? -1 : ReadForceId(corps->forceId);
}

int GetGundanTotalTroops(const CGundan* corps) {
    if (corps == nullptr) return 0;
    std::vector<CCity*> cities;
    for (std::size_t n = 0; n < corps->cityList.Size(); ++n)
        if (CCity* city = FindCity(ReadCityId(static_cast<std::uint8_t>(corps->cityList.At(n))))) cities.push_back(city);
    return SumCityListTotalTroops(cities, false);
}

int GetGundanHyourou(const CGundan* corps) {
    if (corps == nullptr) return 0;
    std::int64_t sum = 0;
    for (std::size_t n = 0; n < corps->cityList.Size(); ++n)
        if (const CCity* city = FindCity(ReadCityId(static_cast<std::uint8_t>(corps->cityList.At(n)))))
            sum += std::clamp<std::int32_t>(city->hyourou, 0, CCity::kStockMax);
    return static_cast<int>(std::min<std::int64_t>(sum, INT32_MAX));
}

int FindNearestForceCity(const CGundan* corps, int excludedCity, int x, int z) {
    if (corps == nullptr) return -1;
    const int force = ReadForceId(corps->forceId);
    if (force < 0) return -1;
    int best = -1;
    int bestDistance = 0;
    for (int city = 0; city < CCity::kCount; ++city) {
        if (city == excludedCity || GetCityForceIdById(city) != force) continue;
        int cx = 0;
        int cz = 0;
        GetCityPositionById(city, &cx, &cz);
        const std::int64_t dx = std::abs(static_cast<std::int64_t>(cx) - x);
        const std::int64_t dz = std::abs(static_cast<std::int64_t>(cz) - z);
        const int distance = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dz * dz)));
        // Cities come in id order, so the first of equal distances keeps its place.
        if (best < 0 || distance < bestDistance) {
            best = city;
            bestDistance = distance;
        }
    }
    return best;
}

int FindNearestForceCityById(int corpsId, int excludedCity, int x, int z) {
    return FindNearestForceCity(FindGundan(corpsId), excludedCity, x, z);
}

void AppointGundanLeader(int corpsId, int officerId) {
    if (FindGundan(corpsId) == nullptr || officerId < 0) return;
    SetBushouPostById(static_cast<std::uint32_t>(officerId), kPostGundanLeader, -1, true);
}
