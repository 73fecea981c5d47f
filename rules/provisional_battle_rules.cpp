// Provisional unit rules for the battles on the map (see provisional_battle_rules.h).
#include "rules/provisional_battle_rules.h"

#include <utility>

#include "march/gunzei_func.h"

namespace {
std::vector<int> g_tactics;
int g_tacticCost = 0;
}  // namespace

std::vector<int> ListButaiTactics(const CButai*) { return g_tactics; }
int GetButaiTacticCost(const CButai*, int) { return g_tacticCost; }
int GetButaiTacticKind(int tactic) { return tactic >= 0 && !g_tactics.empty() ? 0 : -1; }
void SetProvisionalButaiTactics(std::vector<int> tactics, int cost) {
    g_tactics = std::move(tactics);
    g_tacticCost = cost;
}
