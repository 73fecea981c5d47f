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

ProvisionalMoveCalls g_calls;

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

void ResetForcePolicy(int forceId, int /*reason*/, bool /*notice*/) {
    CForce* force = FindForce(forceId);
    if (force == nullptr) return;
    force->policyKind = 0;
    ++g_calls.forcePolicyResets;
}

void ResetGundanPolicy(int corpsId, int /*reason*/, bool /*notice*/) {
    CGundan* corps = FindGundan(corpsId);
    if (corps == nullptr) return;
    corps->policyKind = 0;
    ++g_calls.gundanPolicyResets;
}

void ResetCityPolicy(int cityId, int /*reason*/, bool /*notice*/) {
    CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    city->policyKind = 0;
    ++g_calls.cityPolicyResets;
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

ProvisionalMoveCalls& GetProvisionalMoveCalls() { return g_calls; }
