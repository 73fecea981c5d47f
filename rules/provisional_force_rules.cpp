#include "rules/provisional_force_rules.h"

#include <cstddef>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/provisional_move_rules.h"
#include "rules/record_ids.h"

namespace {

constexpr int kNone = -1;

bool IsCity(int id) { return id >= 0 && id < CCity::kCount; }
bool IsCorps(int id) { return id >= 0 && id < CGundan::kCount; }

std::vector<int> ServingIn(const CCity& city) {
    std::vector<int> ids;
    const auto& list = city.officerLists[CCity::kServingOfficers];
    for (std::size_t n = 0; n < list.Size(); ++n) ids.push_back(ReadBushouId(list.At(n)));
    return ids;
}

// Frees the seats the officer holds in the corps (its leader or a key retainer), and in the
// corps' force when he leaves that force; a post byte naming a freed seat falls to the post he
// still holds (governor or plain).
void LeaveSeats(CBushou* officer, int corpsId, bool leavingForce) {
    if (officer == nullptr || !IsCorps(corpsId)) return;
    CGame& game = GetGameData();
    CGundan& corps = game.gundans[static_cast<std::size_t>(corpsId)];
    const int id = ReadOwnBushouId(officer);
    const int post = officer->GetPost();
    bool freed = false;
    if (corps.GetLeaderId() == id) {
        SetGundanLeader(corpsId, kNone);
        freed = freed || post == kPostGundanLeader;
    }
    for (std::size_t n = 0; n < corps.juushinId.size(); ++n)
        if (ReadBushouId(corps.juushinId[n]) == id) {
            corps.juushinId[n] = kNoId16;
            freed = freed || post == kPostGundanJuushin0 + static_cast<int>(n);
        }
    const int force = ReadRecordId(corps.forceId, CForce::kCount);
    if (leavingForce && force >= 0) {
        CForce& f = game.forces[static_cast<std::size_t>(force)];
        for (std::size_t n = 0; n < f.juushinId.size(); ++n)
            if (ReadBushouId(f.juushinId[n]) == id) {
                f.juushinId[n] = kNoId16;
                freed = freed || post == kPostForceJuushin0 + static_cast<int>(n);
            }
    }
    if (freed) officer->post = static_cast<std::uint8_t>(IsBushouTaishu(officer) ? kPostTaishu : kPostServing);
}

}  // namespace

void LeaveForceSeats(CBushou* officer) {
    if (officer != nullptr) LeaveSeats(officer, officer->GetGundanId(), true);
}

void MoveCityToGundan(int cityId, int corpsId) {
    if (!IsCity(cityId) || !IsCorps(corpsId)) return;
    CGame& game = GetGameData();
    CCity& city = game.cities[static_cast<std::size_t>(cityId)];
    const int oldCorps = ReadRecordId(city.gundanId, CGundan::kCount);
    if (oldCorps != corpsId) {
        const bool forceChanges = oldCorps < 0 || game.gundans[static_cast<std::size_t>(oldCorps)].forceId !=
                                                       game.gundans[static_cast<std::size_t>(corpsId)].forceId;
        for (int id : ServingIn(city)) LeaveSeats(FindBushou(id), oldCorps, forceChanges);
    }
    city.gundanId = static_cast<std::uint8_t>(corpsId);
    for (int id : ServingIn(city)) TransferBushouToCity(id, cityId, true, false, true);
}

void SettleCityForceChange(int oldCorpsId, int cityId, int newCorpsId, int /*armyId*/) {
    RecordCall("SettleCityForceChange " + std::to_string(oldCorpsId) + " " + std::to_string(cityId) + " " +
               std::to_string(newCorpsId));
}
