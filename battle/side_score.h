// How strong one side of a battle base stands: the score that becomes a unit's starting third
// count and its ceiling, asked for by the battle, the battles on the map and the computer's
// choices. The score starts at 7000 and moves with the camps the side keeps and has lost, its
// lost commander and defections, the siege state, the unit's readiness, its city's training and
// fortified towns and the standing of the officers over it; it stays within 2500-20000.
#pragma once

class CWarUnit;

inline constexpr int kSideScoreBase = 7000;
inline constexpr int kSideScoreMin = 2500;
inline constexpr int kSideScoreMax = 20000;

// base: a battle base id (0-499) or none; butaiId: a unit id (0-999) or none; officer and
// troopKind count only without a unit (the officer's home city and that troop kind's training).
// A bad side of a valid base gives 7000.
[[nodiscard]] int ScoreBattleBaseSide(int base, int side, int butaiId, int officer, int troopKind);

// Camps 2-7 the stage gives the side at the start that it still holds, and camps 0-7 it was
// given and no longer holds; 0 for a bad base, stage or side.
[[nodiscard]] int CountSideOuterCampsKept(int base, int side);
[[nodiscard]] int CountSideCampsLost(int base, int side);

// The score of the unit's side of the running battle for the unit; 10000 without the unit, its
// record or unit, or a battle base.
[[nodiscard]] int ScoreWarUnit(const CWarUnit* unit);
