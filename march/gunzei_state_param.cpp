/*
 * Reads the parameter of an army's top state from the game data.
 */
#include "march/gunzei_state_param.h"

#include "data/game.h"
#include "data/gunzei.h"

int GetGunzeiStateParam(int armyId) {
    if (armyId < 0 || armyId >= CGunzei::kCount) return 0;
    return GetGameData().gunzeis[static_cast<std::size_t>(armyId)].states.Top()->param;
}
