// The due days of winning a town over (letter kind 25): the town work (kind 40) adds the
// officer's winning-over gain to his force's share of the town; the town debate (kind 41) sets
// him against a defender put forward by the force that holds the town's city, and a won debate
// gives his force the whole rest of the town.
#pragma once

struct SBushouBehaviorContext;

void FinishKaijuuWork(SBushouBehaviorContext& context);
void FinishKaijuuDebate(SBushouBehaviorContext& context);

// The defender the holding force puts forward by itself: among its serving officers present in
// those of the town's near cities it holds, the best debater (the lower id on a tie), then the
// second best; -1 for none.
struct SKaijuuDefenders {
    int best = -1;
    int second = -1;
};
[[nodiscard]] SKaijuuDefenders FindKaijuuDefenders(int townId, int forceId);
