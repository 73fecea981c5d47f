#include "data/rule_stand_ins.h"

#include "data/game.h"

int GetBushouKaoId(const CBushou* officer, int variant) {
    if (officer == nullptr || static_cast<std::uint16_t>(officer->faceSetId) >= CKaoSet::kCount) return -1;
    if (variant > 1) variant = officer->locationKind == 4 ? 0 : 1;
    return GetGameData().kaoSets[static_cast<std::size_t>(officer->faceSetId)].GetPortraitId(variant);
}

bool IsKaoIdAvailable(int faceId, int /*officerId*/) { return faceId >= 0 && faceId < CKaoSet::kPortraitCount; }
