// What the battle's end reads of the battle's tuning and of the game data: the game data's
// decisive-battle byte (story events set it) and the camp repair rate of the battle's tuning.
#pragma once

struct SWarEndCalls {
    // The game data's decisive-battle byte (story events set it).
    bool decisiveBattle = false;
    // The camp repair rate of the battle's tuning values.
    int repairRate = 100;
};
[[nodiscard]] SWarEndCalls& GetWarEndCalls();
void ResetWarEndCalls();
