// Stand-in until the battle core is built.
// The battle reward and loss rules for a unit's slot (the merit and ability experience of the
// officers concerned). Only counted.
#pragma once

void AwardBattleDamage(bool found, int side, int battleBase, int slot, int amount);
void ChargeBattleLoss(bool found, int side, int battleBase, int slot, int amount);

struct SBattleAwardCalls {
    int awards = 0;
    int awarded = 0;  // the amounts summed
    int losses = 0;
    int charged = 0;
};
[[nodiscard]] SBattleAwardCalls& GetBattleAwardCalls();
