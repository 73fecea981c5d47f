/*
 * Looks up the record behind the officer panel's id and empties the skill panel after use.
 */
#include "screens/provisional_message_panels.h"

#include "data/bushou.h"
#include "data/game.h"
#include "rules/player.h"

void CTypeRadarChartWin::Recompute() {
    record = officer >= 0 && officer < CBushou::kCount ? &GetGameData().bushous[static_cast<std::size_t>(officer)]
                                                       : nullptr;
    // Relation 0 needs a valid record of someone other than the player's officer; otherwise it
    // stays 11.
    relation = record != nullptr && officer != GetPlayerBushouId() ? 0 : 11;
}

void CSkillLvUpWin::Clear() {
    for (CPrimSprt& prim : prims) prim.SetHidden(true);
    officer = value = skill = second = -1;
}
