// The battlefield manager: the least the game needs until the march logic lands.
#include "march/battlefield.h"

#include <algorithm>

bool CBattlefield::HasMember(const CTargetFunc* target) const {
    return target != nullptr && std::find(members.begin(), members.end(), target) != members.end();
}

CBattlefield* CBattlefieldManager::FindBattlefield(const CTargetFunc* target, bool /*restrictPlaces*/,
                                                   bool /*includeMarked*/) const {
    for (const auto& battlefield : battlefields_) {
        if (battlefield->HasMember(target)) return battlefield.get();
    }
    return nullptr;
}

CBattlefield& CBattlefieldManager::AddBattlefield(std::uint16_t battleBase) {
    return *battlefields_.emplace_back(std::make_unique<CBattlefield>(battleBase));
}

void CBattlefieldManager::Clear() {
    pendingPlayerBattle_ = nullptr;
    battlefields_.clear();
}

CBattlefieldManager& GetBattlefieldManager() {
    static CBattlefieldManager manager;
    return manager;
}
