/*
 * Decides whether the player's officer is free to set out for or call on a quest's officer. Both
 * tests first need him idle with no action record, then compare where he stands with the officer
 * or place asked for. They only read the game data, so their order is free.
 */
#include "turn/quest_place_checks.h"

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kQuestPlaceCount = 2500;
constexpr int kQuestLocationAway = 2;
constexpr int kQuestLocationArmy = 3;
constexpr int kQuestLocationUnit = 4;

bool QuestPlayerReady(const CBushou* p) {
    return p != nullptr && ReadRecordId(p->behaviorId, CBushouBehavior::kCount) < 0 && IsBushouIdle(ReadOwnBushouId(p));
}

}  // namespace

bool CanMoveForQuest(int officerId, int place) {
    // An officer or a valid place is enough alone; with both, each must lie elsewhere than the
    // player's officer.
    const CBushou* officer = FindBushou(officerId);
    const bool placeValid = place >= 0 && place < kQuestPlaceCount;
    if (officer == nullptr && !placeValid) return false;
    const CBushou* p = GetPlayerBushou();
    if (!QuestPlayerReady(p)) return false;
    const int location = p->GetLocationKind();
    if (location == kQuestLocationAway || location == kQuestLocationUnit) return false;
    if (officer != nullptr && officer->GetCityId() == p->GetPresentCityId()) return false;
    if (!placeValid) return true;
    // In an army the army's place counts instead of his city; with no army found, any valid place
    // passes.
    if (location == kQuestLocationArmy) {
        const CGunzei* army = FindGunzei(GetBushouGunzeiId(p));
        return army == nullptr || army->placeIndex != place;
    }
    return place != p->GetPresentCityId();
}

bool CanVisitForQuest(int officerId) {
    const CBushou* p = GetPlayerBushou();
    if (!QuestPlayerReady(p) || p->GetLocationKind() == kQuestLocationAway) return false;
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return false;
    // An officer in state 4 can be visited only while his present city's corps belongs to the
    // player's force.
    if (officer->IsState4()) {
        const CCity* city = FindCity(officer->GetPresentCityId());
        const CGundan* corps = city != nullptr ? FindGundan(ReadGundanId(city->gundanId)) : nullptr;
        const CForce* own = FindBushouForce(p);
        if (corps == nullptr || own == nullptr || ReadForceId(corps->forceId) != static_cast<int>(own->id)) return false;
    }
    return officer->GetPresentCityId() == p->GetPresentCityId() && officer->GetLocationKind() <= kQuestLocationAway;
}
