#include "rules/provisional_move_rules.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "data/play_record.h"
#include "data/system_data.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/bushou_state.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kBattleSides = 2;
constexpr int kSideUnitSlots = 10;

bool GovernsHomeCity(const CBushou& officer) {
    const CCity* home = FindCity(ReadCityId(officer.cityId));
    return home != nullptr && ReadBushouId(home->taishuId) == ReadOwnBushouId(&officer);
}

int CorpsForce(int corpsId) {
    const CGundan* corps = FindGundan(corpsId);
    return corps == nullptr ? -1 : ReadForceId(corps->forceId);
}

// The officer stands in the city (none: nowhere in particular), outside any army or unit.
void PlaceInCity(CBushou& officer, int cityId) {
    officer.SetLocationKind(0);
    officer.SetPresentCityId(cityId);
    officer.SetGunzeiOrButaiId(-1);
}

}  // namespace

void SetGundanLeader(int corpsId, int leaderId) {
    CGundan* corps = FindGundan(corpsId);
    if (corps == nullptr) return;
    CBushou* old = FindBushou(ReadBushouId(corps->leaderId));
    CBushou* leader = FindBushou(leaderId);
    if (old != nullptr && old != leader && ReadBushouPost(old) == kPostGundanLeader)
        old->post = static_cast<std::uint8_t>(GovernsHomeCity(*old) ? kPostTaishu : kPostServing);
    if (leader == nullptr) {
        corps->leaderId = kNoId16;
        return;
    }
    corps->leaderId = static_cast<std::uint16_t>(leaderId);
    if (ReadBushouPost(leader) < 0 || ReadBushouPost(leader) > kPostGundanLeader)
        leader->post = static_cast<std::uint8_t>(kPostGundanLeader);
}

void SetCityTaishu(int cityId, int governorId, bool /*notice*/) {
    CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    city->taishuId = static_cast<std::int16_t>(FindBushou(governorId) != nullptr ? governorId : -1);
}

void DestroyButai(int unitId, bool /*notice*/) {
    CButai* unit = FindButai(unitId);
    if (unit == nullptr) return;
    const int city = ReadCityId(unit->cityId);
    for (std::int16_t& slot : unit->bushouId) {
        CBushou* officer = FindBushou(ReadBushouId(slot));
        if (officer != nullptr && officer->GetLocationKind() == 4 && officer->gunzeiOrButaiId == unitId)
            PlaceInCity(*officer, ReadCityId(officer->cityId));
    }
    for (std::int16_t& slot : unit->memberId) {
        CBushou* captive = FindBushou(ReadBushouId(slot));
        if (captive != nullptr && captive->GetLocationKind() == 4 && captive->gunzeiOrButaiId == unitId)
            PlaceInCity(*captive, city);
    }
    CGunzei* army = FindGunzei(ReadGunzeiId(unit->gunzeiId));
    if (army != nullptr)
        for (std::uint16_t& slot : army->butaiId)
            if (ReadGunzeiId(slot) == unitId) slot = kNoId16;
    unit->Clear();
}

int FindButaiBattle(int unitId, int* side) {
    if (side != nullptr) *side = -1;
    if (static_cast<unsigned>(unitId) >= CButai::kCount) return -1;
    const CGame& game = GetGameData();
    for (std::size_t base = 0; base < game.battleBases.size(); ++base) {
        for (int s = 0; s < kBattleSides; ++s) {
            for (int n = 0; n < kSideUnitSlots; ++n) {
                if (game.battleBases[base].GetSideButaiId(s, static_cast<unsigned>(n)) != unitId) continue;
                if (side != nullptr) *side = s;
                return static_cast<int>(base);
            }
        }
    }
    return -1;
}

int FindNearestForceCity(int corpsId, int excludedCity, int x, int z) {
    const int force = CorpsForce(corpsId);
    if (force < 0) return -1;
    int best = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (int city = 0; city < CCity::kCount; ++city) {
        if (city == excludedCity) continue;
        if (CorpsForce(ReadGundanId(GetGameData().cities[static_cast<std::size_t>(city)].gundanId)) != force) continue;
        int cx = 0;
        int cz = 0;
        GetCityMapPosition(city, &cx, &cz);
        const std::int64_t dx = cx - x;
        const std::int64_t dz = cz - z;
        const std::int64_t distance = dx * dx + dz * dz;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = city;
        }
    }
    return best;
}

bool SetPlayRecordUnlock(int n) {
    if (n < 0) return false;
    return GetPlayRecord().SetUnlocked(static_cast<unsigned>(n));
}

