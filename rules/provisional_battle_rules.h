// Provisional: the unit and coalition rules that the battles on the map call, until those rules
// are built. A unit's leader knows the tactics a test gives (none at first, all of kind 0 and one
// cost). The coalition's honour for an army's victory is recorded only.
#pragma once

#include <vector>

// The real unit values the battles read beside these.
#include "rules/butai_values.h"
// The coalition honour of a winning army, which the battles report.
#include "rules/coalition.h"

class CButai;

// The tactics of the unit's leader, in the order they are tried.
[[nodiscard]] std::vector<int> ListButaiTactics(const CButai* unit);
[[nodiscard]] int GetButaiTacticCost(const CButai* unit, int tactic);
[[nodiscard]] int GetButaiTacticKind(int tactic);
// The tactics every unit's leader knows from now on, each of the cost.
void SetProvisionalButaiTactics(std::vector<int> tactics, int cost);

