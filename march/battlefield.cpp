// The battlefield manager: the least the game needs until the march logic lands.
#include "march/battlefield.h"

CBattlefield* CBattlefieldManager::FindBattlefield(const CTargetFunc* target, bool restrictPlaces,
                                                   bool includeMarked) const {
    // No battlefield exists yet.
    return nullptr;
}

CBattlefieldManager& GetBattlefieldManager() {
    static CBattlefieldManager manager;
    return manager;
}
