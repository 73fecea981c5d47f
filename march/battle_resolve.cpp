// The outcome of a decided battle (see battle_resolve.h).
#include "march/battle_resolve.h"

#include <algorithm>
#include <vector>

#include "battle/battle_rewards.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "march/army_states.h"
#include "march/battle_setup.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/place_fall.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_intimacy.h"
#include "rules/butai_defeat.h"
#include "rules/diplomacy_records.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/butai_values.h"
#include "rules/coalition.h"

namespace {

// The story events' timing of a battlefield's resolution on the map.
constexpr int kBattlefieldEventTiming = 15;

namespace bf = battle_base_field;

// Battlefield, winner and mode are overwritten by each resolution, while count and playerFollowUps
// are carried forward until ResetBattleResolutions. The battlefield is kept as a bare pointer, so
// it says which one was resolved last, not that it still exists.
SBattleResolution g_last;

// An empty slot, an id out of range and a unit that is no longer valid all come back as null, so
// callers need a single test.
CButai* SlotUnit(const CBattleBase& base, int side, unsigned n) {
    const int id = base.GetSideButaiId(side, n);
    if (id < 0 || id >= CButai::kCount) return nullptr;
    CButai& unit = GetGameData().butais[static_cast<std::size_t>(id)];
    return unit.IsValid() ? &unit : nullptr;
}

// Keeps the order of first appearance, on which RewardCoalitionWinners depends when it takes a
// force's first army.
void AddOnce(std::vector<int>& list, int v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

bool Holds(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The forces and the armies of one side's units, in slot order, each once.
struct SideLists {
    std::vector<int> forces;
    std::vector<int> armies;
};

// Reads the slots through SlotUnit, so it has to run before the record is cleared. Ids are
// range-checked here, which lets the callers index the game's tables with them directly.
SideLists ListSide(const CBattleBase& base, int side) {
    SideLists lists;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const CButai* unit = SlotUnit(base, side, n);
        if (unit == nullptr) continue;
        const int force = GetButaiForceIdById(unit->id);
        if (force >= 0 && force < CForce::kCount) AddOnce(lists.forces, force);
        if (unit->gunzeiId >= 0 && unit->gunzeiId < CGunzeiFunc::kCount) AddOnce(lists.armies, unit->gunzeiId);
    }
    return lists;
}

// The coalition's honour for the winners of a battle against its target: the game's coalition
// state is the switch, the target the force I and the leader the force J; a force's membership
// is its war flag. The leader's army is the one its commander serves in.
void RewardCoalitionWinners(const CBattlefield& battlefield, const CBattleBase& base, int winner, const SideLists& winners,
                            const SideLists& losers) {
    const CGame& game = GetGameData();
    const int target = GetCoalitionTarget(game);
    const int leader = GetCoalitionLeader(game);
    if (!IsCoalitionStanding(game) || target >= CForce::kCount || leader >= CForce::kCount) return;
    const bool memberWon = std::any_of(winners.forces.begin(), winners.forces.end(), [&](int f) {
        return IsCoalitionMember(game.forces[static_cast<std::size_t>(f)]);
    });
    // Two things must hold: a coalition member is among the winners, and either the battlefield
    // carries the outcome flag or the target's force stood on the losing side.
    if (!memberWon || ((battlefield.flags & CBattlefield::kFlagOutcome) == 0 && !Holds(losers.forces, target))) return;
    const int commander = base.commanderId[static_cast<std::size_t>(winner)];
    if (Holds(winners.forces, leader) && commander >= 0 && commander < CBushou::kCount) {
        for (const int army : winners.armies) {
            // The leader's force is honoured through the army its commander serves in, not through
            // its first army. If the commander is in none of the winning armies, this loop rewards
            // nobody.
            if (FindBushouInGunzeiById(army, commander) >= 0) {
                RewardCoalitionBattleVictory(army);
                break;
            }
        }
    }
    // One reward per force, given to its first army in slot order. With armies 12, 15 and 20,
    // where 12 and 15 belong to one force and 20 to another, 12 and 20 are rewarded. The leader's
    // force is left out because the block above deals with it.
    for (const int force : winners.forces) {
        if (force == leader) continue;
        for (const int army : winners.armies) {
            if (GetGunzeiForceIdById(army) == force) {
                RewardCoalitionBattleVictory(army);
                break;
            }
        }
    }
}

}  // namespace

// Everything that reads the units has to happen before the record is cleared near the end: losses,
// rewards, the coalition, the fall of the place and the player's follow-up. The armies leave their
// battle state last.
void ResolveBattleSide(CBattlefield& battlefield, int winner, bool battleMode) {
    if (winner < 0 || winner > 1) return;
    // Counted before the record is looked up, so a battlefield without a record still shows up as
    // the last resolution.
    g_last = SBattleResolution{&battlefield, winner, battleMode, g_last.count + 1, g_last.playerFollowUps};
    CBattleBase* base = battlefield.GetBattleBase();
    if (base == nullptr) return;
    const int loser = 1 - winner;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        CButai* unit = SlotUnit(*base, loser, n);
        // The record's index is its distance from the start of the game's array, so the record
        // must be an element of that array. Units without troops or without a first officer take
        // no loss here.
        if (unit != nullptr && unit->troops > 0 && unit->bushouId[0] >= 0) ResolveButaiBattleLoss(static_cast<int>(base - GetGameData().battleBases.data()), unit);
    }
    if (!battleMode) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            if (SlotUnit(*base, winner, n) != nullptr) RewardBattleVictory(base, winner, static_cast<int>(n));
        }
    }
    const SideLists winners = ListSide(*base, winner);
    RewardCoalitionWinners(battlefield, *base, winner, winners, ListSide(*base, loser));
    const int stage = bf::GetStageId(*base);
    const bool placeStage = (stage >= 0 && stage < 60) || (stage >= 78 && stage < 86);
    const int placeIndex = bf::GetPlaceIndex(*base);
    // A place falls here only after a battle fought in the battle mode and won by side 1.
    // SetUpBattleBase puts the force that holds the place on side 0, so side 1 is the one that can
    // take it.
    if (placeStage && battleMode && winner == 1 && bf::IsPlaceTaken(*base) && placeIndex >= 0) {
        const CNode* node = GetNode(static_cast<std::uint32_t>(placeIndex));
        if (CPlaceFunc* place = node != nullptr ? node->GetTarget() : nullptr) FallOfPlace(place, false);
    }
    for (const int army : winners.armies) UpdateGunzeiTargetClass(static_cast<std::uint32_t>(army));

    const int player = GetPlayerBushouId();
    bool playerWon = false;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots && !playerWon; ++n) {
        playerWon = IsPlayerBushouInButaiById(base->GetSideButaiId(winner, n));
    }
    if (playerWon && player >= 0 && player < CBushou::kCount) {
        ++g_last.playerFollowUps;
        CGame& game = GetGameData();
        const CBushou* me = &game.bushous[static_cast<std::size_t>(player)];
        // The player's victory is passed on to the other officers one by one; the player's own
        // entry and the holders of four posts are skipped.
        for (CBushou& other : game.bushous) {
            const int post = other.GetPost();
            if (&other == me || post == 15 || post == 16 || post == 17 || post == 19) continue;
            UpdateBushouRelationEvents(&other, me, false, 0, 0, true);
        }
        if (battleMode && PushEventCheck(false)) (void)RunEventChecks(kBattlefieldEventTiming);
    }
    base->Clear();
    for (SBattlefieldMember* m = battlefield.GetFirstMember(); m != nullptr; m = m->next) {
        CGunzeiFunc* army = m->army;
        if (army == nullptr || !army->IsActive() || army->CurrentState() != kStateInBattle) continue;
        // The battle state comes off the stack and the state beneath it becomes current again. Its
        // target is cleared so that the army does not go on towards what it was after before the
        // battle. The stack must hold a state under the battle.
        army->StateStack().Pop();
        army->StateStack().Top()->target.Clear();
    }
}

const SBattleResolution& GetLastBattleResolution() { return g_last; }
void ResetBattleResolutions() { g_last = SBattleResolution{}; }
