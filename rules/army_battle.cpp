#include "rules/army_battle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "rules/record_ids.h"

bool IsButaiInBattleBase(const CButai* unit, const CBattleBase* base) {
    if (unit == nullptr || base == nullptr) return false;
    const int id = ReadGunzeiId(unit->id);
    if (id < 0) return false;
    for (std::size_t side = 0; side < CBattleBase::kSides; ++side)
        for (std::size_t n = 0; n < CBattleBase::kUnitSlots; ++n)
            if (base->GetSideButaiId(static_cast<int>(side), static_cast<unsigned>(n)) == id) return true;
    return false;
}

CButai* TakeButaiOfBushou(std::vector<CButai*>* units, int officerId) {
    if (units == nullptr || static_cast<unsigned>(officerId) >= CBushou::kCount) return nullptr;
    const auto it = std::find_if(units->begin(), units->end(), [officerId](const CButai* unit) {
        return unit != nullptr && std::any_of(unit->bushouId.begin(), unit->bushouId.end(),
                                              [officerId](std::int16_t o) { return ReadBushouId(o) == officerId; });
    });
    if (it == units->end()) return nullptr;
    CButai* unit = *it;
    units->erase(it);
    return unit;
}
