// Helpers of the battles on the map (see battle_helpers.h).
#include "stage/battle_helpers.h"

#include <algorithm>

#include "data/bushou.h"
#include "data/butai.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"

// Lifts a unit's low third count, rates the leaders fighting at a place and aims an army at a
// city, as three independent functions that each check their input before touching game objects.
// With a draw of 3, a count of 500 has 2300 added, while 2000 is left alone.
void EnsureMinimumThirdCount(CButai* unit) {
    if (unit == nullptr || unit->thirdCount >= 2000) return;
    (void)unit->AddThirdCount(2000 + 100 * SeededRandomOfHour(10));
}

// A force id outside 0-59 searches the armies of every force. Places other than indices 0-59 and
// 360-379 give 0.
int GetBattlingLeaderAbility(int forceId, const CPlaceFunc* place) {
    if (place == nullptr) return 1;
    const int index = place->GetIndex();
    const bool city = index < 60;
    if (!city && (index < 360 || index >= 380)) return 0;
    const std::vector<CGunzeiFunc*>& armies = forceId >= 0 && forceId < 60 ? ForceGunzeiList(forceId) : GunzeiInPlay();
    int best = 0;
    for (const CGunzeiFunc* army : armies) {
        if (army == nullptr || army->IsTravellingParty() || army->CurrentState() != kStateInBattle) continue;
        const STargetRef target = army->GetCurrentStateTarget();
        if (city) {
            // The null check comes first so that a missing target node can't match a missing city
            // node.
            if (!army->IsActive() || target.GetNode() == nullptr || target.GetNode() != GetNode(static_cast<std::uint32_t>(index))) continue;
        } else if (target.GetTargetFunc() != place) {
            continue;
        }
        // The clamp lifts an ability of 0 to 1, keeping 0 for no leader found.
        if (const CBushou* leader = army->GetLeader()) best = std::max(best, std::clamp<int>(leader->GetAbility(0), 1, 100));
    }
    return best;
}

void SetGunzeiTargetCity(int armyId, int city) {
    if (armyId < 0 || armyId >= CGunzeiFunc::kCount || city < 0 || city >= 60) return;
    CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city))) army->SetTargetMarked(STargetRef::Place(place));
}
