// What the battle camera asks of the battle (provisional; see provisional_battle_camera.h).
#include "battle/provisional_battle_camera.h"

#include "battle/war_mode.h"

bool IsBattleTopViewForbidden() {
    const CWarField* field = GetWarField();
    return field != nullptr && field->topViewForbidden;
}

namespace {
bool gBattleCameraFree = false;
int gBattleCameraDetail = 0;
}  // namespace

bool IsBattleFreeCameraOn() { return gBattleCameraFree; }
void SetBattleFreeCameraOn(bool on) { gBattleCameraFree = on; }

int GetBattleCameraDetailCondition() { return gBattleCameraDetail; }
void SetBattleCameraDetailCondition(int condition) { gBattleCameraDetail = condition; }
