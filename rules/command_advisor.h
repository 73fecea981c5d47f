// The officer who advises a head on a command and foretells how each candidate would fare: his
// threshold of a true forecast and the forecast of the advice to surrender.
#pragma once

#include <vector>

class CBushou;

// The adviser: the player's officer in modes 0, 4 and 7; otherwise the ablest in effective
// ability 2 among the head (the superior; the actor himself in modes 3 and 6) and the key
// retainers of the head's force, corps or city, the player's officer first on a tie, then the
// lowest id. -1 when there is nobody.
[[nodiscard]] int GetCommandAdvisorId(int actorId, int superiorId, int commandClass, int mode);
// His effective ability 2 (halved when weakened), at least 60; 60 without an adviser.
[[nodiscard]] int GetPredictionThreshold(int advisorId);
// For each envoy in order: his draw 0-99 (the same for 30 days, keyed by the command, the target
// force and the envoy) and whether the adviser foresees success: the chance above the draw, the
// other way round when the draw reaches the adviser's threshold and the chance is not 0.
void PredictKankokuEnvoys(const std::vector<CBushou*>& envoys, std::vector<bool>& predicted, std::vector<int>& draws,
                          int advisorId, int targetForce);
