/*
 * Answers questions about one army by id, reading its record and the top of its state stack. Each
 * function goes through the same range check, so an id outside the army table gives 0. The route
 * length also asks the army's map object whether a target army is active.
 */
#include "march/gunzei_card_values.h"

#include <algorithm>

#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/target_ref.h"
#include "stage/routes/map_routes.h"

namespace {

const CGunzei* Army(int id) {
    return id >= 0 && id < CGunzei::kCount ? &GetGameData().gunzeis[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

int GetGunzeiFirstUnitValueById(int armyId) {
    const CGunzei* army = Army(armyId);
    if (army == nullptr) return 0;
    for (unsigned i = 0; i < army->butaiId.size(); ++i) {
        const int unit = army->GetButaiId(i);
        // Empty slots are skipped; the first filled one decides, even if its counter is 0.
        if (unit < 0) continue;
        return std::min<int>(GetGameData().butais[static_cast<std::size_t>(unit)].counter, 180);
    }
    return 0;
}

int GetGunzeiStateParam(int armyId) {
    const CGunzei* army = Army(armyId);
    return army != nullptr ? army->states.Top()->param : 0;
}

int GetGunzeiRouteLengthById(int armyId) {
    const CGunzei* army = Army(armyId);
    if (army == nullptr) return 0;
    const STargetRef target = army->states.Top()->target;
    const int index = target.Index();
    switch (target.Kind()) {
        case TargetKind::Army: {
            const CGunzeiFunc* other = GetGunzeiFunc(static_cast<std::uint32_t>(index));
            if (index >= CGunzei::kCount || other == nullptr || !other->IsActive()) return 0;
            // A negative length from the route search becomes 0, the same answer as for no target.
            return std::max(GetRouteLengthBetweenArmies(armyId, index), 0);
        }
        case TargetKind::Place:
            return index < 0xFFFF ? std::max(GetRouteLengthFromArmy(armyId, index), 0) : 0;
        default:
            return 0;
    }
}
