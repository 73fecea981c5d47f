// The outcome of a decided battle (see battle_resolve.h).
#include "march/battle_resolve.h"

#include <algorithm>
#include <vector>

#include "battle/provisional_battle_score.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "events/event_check.h"
#include "march/army_states.h"
#include "march/battle_setup.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/place_fall.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_intimacy.h"
#include "rules/player.h"
#include "rules/provisional_play_rules.h"

namespace {

namespace bf = battle_base_field;

SBattleResolution g_last;

CButai* SlotUnit(const CBattleBase& base, int side, unsigned n) {
    const int id = base.GetSideButaiId(side, n);
    if (id < 0 || id >= CButai::kCount) return nullptr;
    CButai& unit = GetGameData().butais[static_cast<std::size_t>(id)];
    return unit.IsValid() ? &unit : nullptr;
}

void AddOnce(std::vector<int>& list, int v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

}  // namespace

void ResolveBattleSide(CBattlefield& battlefield, int winner, bool battleMode) {
    if (winner < 0 || winner > 1) return;
    g_last = SBattleResolution{&battlefield, winner, battleMode, g_last.count + 1};
    CBattleBase* base = battlefield.GetBattleBase();
    if (base == nullptr) return;
    const int loser = 1 - winner;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        CButai* unit = SlotUnit(*base, loser, n);
        if (unit != nullptr && unit->troops > 0 && unit->bushouId[0] >= 0) ApplyButaiRetreat(base, unit);
    }
    if (!battleMode) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            if (const CButai* unit = SlotUnit(*base, winner, n)) AwardVictorySlot(unit->id, winner, base, static_cast<int>(n));
        }
    }
    std::vector<int> winningArmies;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const CButai* unit = SlotUnit(*base, winner, n);
        if (unit != nullptr && unit->gunzeiId >= 0 && unit->gunzeiId < CGunzeiFunc::kCount) AddOnce(winningArmies, unit->gunzeiId);
    }
    const int stage = bf::GetStageId(*base);
    const bool placeStage = (stage >= 0 && stage < 60) || (stage >= 78 && stage < 86);
    const int placeIndex = bf::GetPlaceIndex(*base);
    if (placeStage && battleMode && winner == 1 && bf::IsPlaceTaken(*base) && placeIndex >= 0) {
        const CNode* node = GetNode(static_cast<std::uint32_t>(placeIndex));
        if (CPlaceFunc* place = node != nullptr ? node->GetTarget() : nullptr) FallOfPlace(place, false);
    }
    for (const int army : winningArmies) UpdateGunzeiTargetClass(static_cast<std::uint32_t>(army));

    const int player = GetPlayerBushouId();
    bool playerWon = false;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots && !playerWon; ++n) {
        playerWon = IsPlayerBushouInButaiById(base->GetSideButaiId(winner, n));
    }
    if (playerWon && player >= 0 && player < CBushou::kCount) {
        CGame& game = GetGameData();
        const CBushou* me = &game.bushous[static_cast<std::size_t>(player)];
        for (CBushou& other : game.bushous) {
            const int post = other.GetPost();
            if (&other == me || post == 15 || post == 16 || post == 17 || post == 19) continue;
            UpdateBushouRelationEvents(&other, me, false, 0, 0, true);
        }
        if (battleMode) CheckEvents(15, -1);
    }
    base->Clear();
    for (SBattlefieldMember* m = battlefield.GetFirstMember(); m != nullptr; m = m->next) {
        CGunzeiFunc* army = m->army;
        if (army == nullptr || !army->IsActive() || army->CurrentState() != kStateInBattle) continue;
        army->StateStack().Pop();
        army->StateStack().Top()->target.Clear();
    }
}

const SBattleResolution& GetLastBattleResolution() { return g_last; }
void ResetBattleResolutions() { g_last = SBattleResolution{}; }
