// The computer's choice of a tactic: for one unit and one of its tactics, which battle units are
// candidates, which scorers judge them (four chosen by the tactic's flags, one by its computer
// kind) and the best target found. It changes nothing in the battle. The planner's tactic attempt
// weighs every unit's tactics by the tactic's priority and the score, and uses the best one.
// Main thread, inside the planner's step.
#pragma once

class CWarUnit;

struct STacticChoice {
    bool chosen = false;
    int score = 0;
    int targetUnit = -1;
    int targetCell = 0;
    int targetCamp = -1;
    float heading = -1.0f;
};
// Back to no choice (its score the lowest value).
void ResetTacticChoice(STacticChoice& choice);
// A higher score than the choice's takes its place with the unit as the target; an equal one
// keeps the earlier offer.
void OfferTacticTarget(STacticChoice& choice, int score, int unitIndex);
// The unit the candidate fights: an enemy is its own opponent, an ally fighting (AI states 7, 8,
// 10) the unit its order targets; null otherwise or when either has no troops.
[[nodiscard]] CWarUnit* FindTacticOpponent(const CWarUnit* user, const CWarUnit* candidate);
// True when a target was chosen for the unit's tactic.
bool EvaluateTacticChoice(STacticChoice& choice, const CWarUnit* unit, int tactic);

// The planner's tactic attempt: each side's best tactic of its computer-controlled units is used
// when the side's points reach its threshold. True when either side made its attempt.
bool TryPlannerTactic();
