// What the battle camera asks of the battle (provisional; see provisional_battle_camera.h).
#include "battle/provisional_battle_camera.h"

#include "battle/war_mode.h"
#include "march/ground_height.h"

float GetBattleCameraFloor(const vhgl::S_VECTOR4& position) {
    return GetGroundHeight(position.x, position.z) + kBattleCameraFloorLift;
}

bool IsBattleTopViewForbidden() {
    const CWarField* field = GetWarField();
    return field != nullptr && field->topViewForbidden;
}
