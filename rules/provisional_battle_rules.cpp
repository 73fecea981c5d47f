// Provisional unit rules for the battles on the map (see provisional_battle_rules.h).
#include "rules/provisional_battle_rules.h"

#include <utility>

#include "data/battle_base.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"

namespace {
int g_defeats = 0;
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

void ApplyButaiDefeat(const CButai*, CButai* defeated, int battleBaseId) {
    if (defeated == nullptr || defeated->id >= CButai::kCount) return;
    ++g_defeats;
    CGame& game = GetGameData();
    if (battleBaseId >= 0 && battleBaseId < CBattleBase::kCount) {
        for (auto& side : game.battleBases[static_cast<std::size_t>(battleBaseId)].butaiId) {
            for (auto& slot : side) {
                if (slot == defeated->id) slot = -1;
            }
        }
    }
    const int armyIndex = defeated->gunzeiId;
    if (armyIndex < 0 || armyIndex >= CGunzeiFunc::kCount) return;
    CGunzei& army = game.gunzeis[static_cast<std::size_t>(armyIndex)];
    bool left = false;
    for (auto& slot : army.butaiId) {
        if (slot == defeated->id) slot = kNoId16;
        left = left || slot < CButai::kCount;
    }
    defeated->gunzeiId = -1;
    if (!left) GetGunzeiFunc(static_cast<std::uint32_t>(armyIndex))->flags |= gunzei_flag::kWipedOut;
}

int GetButaiDefeatCount() { return g_defeats; }
void ResetButaiDefeatCount() { g_defeats = 0; }

void RewardCoalitionBattleVictory(int armyId) {
    if (armyId >= 0 && armyId < CGunzeiFunc::kCount) GetCoalitionRewardLog().push_back(armyId);
}

std::vector<int>& GetCoalitionRewardLog() {
    static std::vector<int> log;
    return log;
}
