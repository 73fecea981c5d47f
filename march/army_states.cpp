// The army state stack and its fifteen state handlers.
#include "march/army_states.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "app/archive.h"
#include "command/koushou_command.h"
#include "command/town_commands.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/butai.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/story/event_runner.h"
#include "march/army_launch.h"
#include "march/battlefield.h"
#include "march/gunzei_fields.h"
#include "march/map_army_index.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/daily_processing.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/bushou_figures.h"
#include "rules/gunzei_rules.h"
#include "rules/recruit_targets.h"
#include "stage/routes/map_routes.h"

namespace {

// The story events' timing of an army's arrival at its target.
constexpr int kArrivalEventTiming = 21;

// Place indices fall into three ranges: cities 0-59, towns 60-359 and gates 360-379. A town's own
// id is its index less 60.
constexpr std::uint32_t kCityCount = 60;
constexpr std::uint32_t kTownEnd = 360;
constexpr std::uint32_t kGateEnd = 380;
constexpr int kPostWithdrawn = 13;
constexpr int kPostOnLeave = 17;
constexpr int kLocationInUnit = 4;

// The town range in the middle is left out: 59 and 360 pass, while 60, 359 and 380 do not.
bool IsCityOrGate(const CTargetFunc* place) {
    const std::uint32_t i = place->GetIndex();
    return i < kCityCount || (i >= kTownEnd && i < kGateEnd);
}

bool InList(const ArmyContactList& list, const CTargetFunc* target) {
    return std::find(list.begin(), list.end(), target) != list.end();
}

// The result is for comparing distances, so no root is taken. The differences are widened to 64
// bits first, as their squares can exceed 32.
std::int64_t SquaredBetween(const CTargetFunc* a, const CTargetFunc* b) {
    std::int32_t ax = 0;
    std::int32_t az = 0;
    std::int32_t bx = 0;
    std::int32_t bz = 0;
    a->GetPosition(&ax, &az);
    b->GetPosition(&bx, &bz);
    const std::int64_t dx = static_cast<std::int64_t>(bx) - ax;
    const std::int64_t dz = static_cast<std::int64_t>(bz) - az;
    return dx * dx + dz * dz;
}

// Active, not out of action, not a travelling party.
bool IsFieldArmy(const CGunzeiFunc* army) {
    return army != nullptr && army->IsActive() && !army->IsOutOfAction() && !army->IsTravellingParty();
}

// Looks at the state on top of the army's stack; states waiting below it do not count.
bool IsInStates(const CGunzeiFunc* army, std::initializer_list<std::int8_t> states) {
    const std::int8_t s = army->CurrentState();
    return std::find(states.begin(), states.end(), s) != states.end();
}

// A full stack drops the push without notice. The caller's state then stays on top and makes its
// choice again at the next run.
void Push(CGunzeiStateStack& stack, CGunzeiFunc& army, std::int8_t state, const STargetRef& target) {
    (void)stack.Push(state, &army, &target, 0);
}

void Refresh(CGunzeiFunc& army) { UpdateGunzeiTargetClass(army.GetIndex()); }

// Gives up an order altogether: kPlaceCount, one past the last place index, stands for no
// gathering node. The class is refreshed before the pop uncovers the state below.
void Drop(CGunzeiStateStack& stack, CGunzeiFunc& army) {
    GunzeiGatheringNode(*army.GetRecord()) = CGunzei::kPlaceCount;
    Refresh(army);
    stack.Pop();
}

// The object a reference aims at: the place or army itself, a node's place.
CTargetFunc* AimedObject(const STargetRef& ref) {
    if (ref.Kind() == TargetKind::Army) return ref.GetArmy();
    if (ref.Kind() == TargetKind::Place) return ref.GetPlace();
    if (ref.Kind() == TargetKind::GraphNode) {
        const CNode* node = ref.GetNodePtr();
        return node != nullptr ? node->GetTarget() : nullptr;
    }
    return nullptr;
}

// The node's place when the node has a neighbour and its place is in use.
CPlaceFunc* PlaceOfUsedNode(const CNode* node) {
    if (node == nullptr || node->neighbourCount == 0 || !node->IsTargetInUse()) return nullptr;
    return node->GetTarget();
}

// ---- state 1: the standing order ----

void DispatchOrder(CGunzeiStateStack& stack, CGunzeiFunc& army) {
    // The first case that fits wins: officers away come before everything else, and a travelling
    // party approaches whatever its target is.
    const STargetRef target = army.currentTarget;
    if (army.HasOfficerAway()) return Push(stack, army, kStateRecoverOfficers, target);
    if (army.IsTravellingParty()) return Push(stack, army, kStateApproach, target);
    if (target.Kind() == TargetKind::Army && target.GetArmy() != nullptr && target.GetArmy()->IsActive()) {
        CGunzeiFunc* other = target.GetArmy();
        if (AreTargetsHostile(&army, other)) {
            Push(stack, army, kStateAttack, target);
        } else if ((other->flags & gunzei_flag::kMerged) == 0) {
            Push(stack, army, kStateJoinArmy, target);
        }
        return;
    }
    const CNode* node = target.GetNextNode();
    // A node without neighbours cannot be marched to, so the order rests.
    if (node == nullptr || node->neighbourCount == 0) return;
    // No place is in use there, so the node is just a point to reach.
    if (!node->IsTargetInUse()) return Push(stack, army, kStateApproach, target);
    CPlaceFunc* place = node->GetTarget();
    if (place == nullptr || !place->IsActive()) return;
    if (IsCityOrGate(place)) {
        return Push(stack, army, AreTargetsHostile(&army, place) ? kStateAttack : kStateApproach, target);
    }
    const std::uint32_t index = place->GetIndex();
    if (index >= kCityCount && index < kTownEnd && CanGunzeiTakeTown(&army, place)) {
        // The target is rewritten as a place, because UpdateTakeTown accepts that kind alone and
        // would drop an order aimed at the node.
        return Push(stack, army, kStateTakeTown, STargetRef::Place(place));
    }
    // What remains, such as a town the army cannot take, is simply walked to.
    Push(stack, army, kStateApproach, target);
}

// The pick turns each listed army into the army to measure, or into null to skip it, so the result
// need not be in the list itself. Of two at equal distance the earlier one stays.
template <class Pick>
CGunzeiFunc* Nearest(const CGunzeiFunc& army, const ArmyContactList& list, Pick&& pick) {
    CGunzeiFunc* best = nullptr;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (CGunzeiFunc* candidate : list) {
        CGunzeiFunc* chosen = pick(candidate);
        if (chosen == nullptr) continue;
        const std::int64_t d = SquaredBetween(&army, chosen);
        if (d < bestDistance) {
            best = chosen;
            bestDistance = d;
        }
    }
    return best;
}

// Tries three sources in turn: a battlefield at the city or gate where the army stands, the
// nearest hostile contact, then the opponent of a friendly army that is fighting. The first
// success pushes kStateEngage; with none, the standing order stays on top.
void LookForEnemy(CGunzeiStateStack& stack, CGunzeiFunc& army) {
    CNode* node = army.GetCurrentNode();
    if (army.IsTravellingParty() || node == nullptr) return;
    if (node->IsTargetNode() && node->IsTargetInUse()) {
        CPlaceFunc* place = node->GetTarget();
        if (place != nullptr && place->IsActive() && IsCityOrGate(place)) {
            if (const CBattlefield* field = GetBattlefieldManager().FindBattlefield(place, false, false)) {
                // Takes the first hostile member in the battlefield's order, not the nearest.
                for (const SBattlefieldMember* m = field->GetFirstMember(); m != nullptr; m = m->next) {
                    if (m->army == nullptr || !AreTargetsHostile(&army, m->army)) continue;
                    return Push(stack, army, kStateEngage, STargetRef::Army(m->army));
                }
            }
        }
    }
    CGunzeiFunc* enemy = Nearest(army, army.hostileContacts, [](CGunzeiFunc* c) -> CGunzeiFunc* {
        // An enemy in another state, such as one on the march, is passed over.
        return IsFieldArmy(c) && IsInStates(c, {kStateStandingOrder, kStateEngage, kStateInBattle}) ? c : nullptr;
    });
    if (enemy != nullptr) return Push(stack, army, kStateEngage, STargetRef::Army(enemy));
    CGunzeiFunc* helped = Nearest(army, army.friendlyContacts, [](CGunzeiFunc* c) -> CGunzeiFunc* {
        if (!IsFieldArmy(c) || !IsInStates(c, {kStateEngage, kStateInBattle})) return nullptr;
        const STargetRef aim = c->GetCurrentStateTarget();
        CGunzeiFunc* aimed = aim.Kind() == TargetKind::Army ? aim.GetArmy() : nullptr;
        // Returns the friend's opponent, so the distance is measured to the army that would be
        // fought.
        return IsFieldArmy(aimed) ? aimed : nullptr;
    });
    if (helped != nullptr) Push(stack, army, kStateEngage, STargetRef::Army(helped));
}

void UpdateStandingOrder(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    // The param goes up with each Leave, so an army with a target acts on it at 0, 64, 128 and so
    // on, and looks for enemies in between. The 16-bit wrap keeps this rhythm, as 65536 is a
    // multiple of 64. Clearing the stack sets the param to 0 and makes the order due at once.
    if (state.param % 64 == 0 && !army.currentTarget.IsNone()) return DispatchOrder(stack, army);
    LookForEnemy(stack, army);
}

// ---- state 2: approach ----

void EnterCity(CGunzeiStateStack& stack, CGunzeiFunc& army, CPlaceFunc* place) {
    // The entry does not happen here. The place is noted on the army and the stack goes back to
    // the standing order.
    army.placeToEnter = place;
    stack.Clear();
}

void ArriveAtPlace(CGunzeiStateStack& stack, CGunzeiFunc& army, CPlaceFunc* place) {
    // The events run before the leader is fetched, so the choices below work with whatever they
    // have changed.
    CheckEvents(kArrivalEventTiming, false);
    CGame& game = GetGameData();
    CBushou* leader = army.GetLeader();
    const std::uint32_t index = place->GetIndex();
    if (index < kCityCount && leader != nullptr) {
        const int behavior = leader->behaviorId;
        if (behavior >= 0 && behavior < static_cast<int>(CBushouBehavior::kCount)) {
            // A leader whose behaviour is of any other kind ends the approach at this city without
            // entering it.
            if (game.bushouBehaviors[static_cast<std::size_t>(behavior)].kind != 30) return stack.Pop();
            // Searches for the unit that lists the leader. He is put back into the first one
            // found, his behaviour ends, and the party is flagged to disband instead of entering
            // the city.
            for (CButai& unit : game.butais) {
                if (!unit.IsValid()) continue;
                if (std::find(unit.bushouId.begin(), unit.bushouId.end(), static_cast<std::int16_t>(leader->id)) == unit.bushouId.end()) continue;
                leader->SetLocationKind(kLocationInUnit);
                leader->SetPresentCityId(0xFF);
                leader->SetGunzeiOrButaiId(unit.id);
                LeaveBushouBehavior(leader, false, 0);
                army.flags |= gunzei_flag::kDisband;
                return;
            }
            // No unit lists him, so the behaviour ends and he enters the city like any other
            // leader.
            LeaveBushouBehavior(leader, false, 0);
            return EnterCity(stack, army, place);
        }
        // The player's own party enters as well: the question of the arrival screen is the
        // strategy screen's, which answers yes here.
        return EnterCity(stack, army, place);
    }
    if (index >= kCityCount && index < kTownEnd) {
        RunTownArrivalChoice(&army, place);
        return stack.Pop();
    }
    // Reached for a gate, and for a city when the party has no leader.
    stack.Pop();
}

void Arrive(CGunzeiStateStack& stack, CGunzeiFunc& army, const STargetRef& target) {
    // Cleared first; otherwise the standing order would send the army on the same journey again.
    army.ClearCurrentTarget();
    // An army that is not a travelling party has nothing more to do here; visits, towns and city
    // entries below concern parties.
    if (!army.IsTravellingParty()) return stack.Pop();
    CTargetFunc* place = target.GetTargetFunc();
    if (place == nullptr || !place->IsPlace()) {
        if (target.Kind() == TargetKind::Army) VisitGunzeiOnTravel(army.GetRecord()->GetLeaderId());
        return stack.Pop();
    }
    ArriveAtPlace(stack, army, static_cast<CPlaceFunc*>(place));
}

void UpdateApproach(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    // A copy, because popping clears the record that state refers to while the target is still
    // needed. The other handlers copy it for the same reason.
    const STargetRef target = state.target;
    const CBushou* leader = army.GetLeader();
    // A leader with this post gives up the journey for good: the army's current target goes too,
    // so the standing order has nothing to repeat.
    if (leader != nullptr && leader->GetPost() == kPostWithdrawn) {
        state.target.Clear();
        army.ClearCurrentTarget();
        return stack.Pop();
    }
    // A set gathering node comes before the destination. The approach stays underneath and goes on
    // once the gathering states have ended.
    if (army.GetGatheringNode() != nullptr) return Push(stack, army, kStateGoToGathering, target);
    // An army is a moving goal, so its next node is taken.
    const CNode* destination = target.Kind() == TargetKind::Army ? target.GetNextNode() : target.GetNode();
    if (destination == nullptr) {
        state.target.Clear();
        stack.Pop();
        return Refresh(army);
    }
    // The army aimed at has left the map, is out of action or is a travelling party.
    if (target.Kind() == TargetKind::Army && !IsFieldArmy(target.GetArmy())) {
        stack.Pop();
        return Refresh(army);
    }
    if (army.GetCurrentNode() == destination) {
        Arrive(stack, army, target);
        // Done after the arrival, since that may have cleared the current target or popped this
        // state.
        return Refresh(army);
    }
    if ((target.Kind() == TargetKind::Place || target.Kind() == TargetKind::Army) && target.GetNextNode() == nullptr) {
        state.target.Clear();
        stack.Pop();
        return Refresh(army);
    }
    // Either puts a march on top of this state or, with no path at all, pops it.
    PlanGunzeiMarch(stack, army, target);
}

// ---- states 3-6 ----

void UpdateAttack(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    const STargetRef target = state.target;
    const CTargetFunc* aimed = AimedObject(target);
    // A target that has gone or is no longer hostile ends the attack.
    if (aimed == nullptr || !aimed->IsActive() || !AreTargetsHostile(&army, aimed)) return stack.Pop();
    // Approaches until the target is among the hostile contacts, then engages. When the pushed
    // state ends, this one runs again and chooses anew. The contact list holds armies, so a place
    // as target leads to the approach, and the siege starts from the march.
    Push(stack, army, InList(army.hostileContacts, aimed) ? kStateEngage : kStateApproach, target);
}

void UpdateTakeCity(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    const STargetRef target = state.target;
    CTargetFunc* place = target.GetTargetFunc();
    if (place == nullptr || !place->IsActive() || !place->IsPlace() || !IsCityOrGate(place) || !AreTargetsHostile(&army, place)) {
        return Drop(stack, army);
    }
    // The siege can begin once the node in the army's way carries this very place; until then the
    // army approaches.
    if (PlaceOfUsedNode(army.obstacle.GetNode()) == place) return Push(stack, army, kStateSiege, target);
    Push(stack, army, kStateApproach, target);
}

void UpdateTakeTown(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    const STargetRef target = state.target;
    // Any kind of reference but a place ends in the drop below.
    CPlaceFunc* place = target.Kind() == TargetKind::Place ? target.GetPlace() : nullptr;
    if (place == nullptr || !place->IsActive() || place->GetIndex() < kCityCount || place->GetIndex() >= kTownEnd ||
        !CanGunzeiTakeTown(&army, place)) {
        return Drop(stack, army);
    }
    CNode* node = army.GetCurrentNode();
    // The army stands on the town's node.
    if (node != nullptr && node->neighbourCount > 0 && node == target.GetNextNode()) {
        CBattlefieldManager& fields = GetBattlefieldManager();
        if (CBattlefield* field = fields.FindTownBattlefieldAtNode(&army)) {
            // A battlefield already at this node is joined; a new one is created just when there
            // is none.
            field->AddMember(&army, 1);
        } else {
            (void)fields.CreateTownBattlefield(&army, place);
        }
        return Push(stack, army, kStateHoldTown, target);
    }
    Push(stack, army, kStateApproach, target);
}

void UpdateJoinArmy(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    const STargetRef target = state.target;
    CGunzeiFunc* other = target.Kind() == TargetKind::Army ? target.GetArmy() : nullptr;
    // The other army is no longer there to join, or has become hostile.
    if (!IsFieldArmy(other) || AreTargetsHostile(&army, other)) {
        Refresh(army);
        return stack.Pop();
    }
    if (army.GetGatheringNode() != nullptr) Push(stack, army, kStateGoToGathering, target);
    if (InList(army.friendlyContacts, other)) {
        // Merging needs contact. The other army takes this one in; if either test refuses, the
        // state stays and tries again at the next run.
        if (army.CanMergeWith(other) && other->MergeArmy(&army)) {
            Refresh(army);
            stack.Pop();
        }
        return;
    }
    Push(stack, army, kStateApproach, target);
}

// ---- state 7: march ----

void UpdateMarch(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    const STargetRef target = state.target;
    CGunzei& record = *army.GetRecord();
    // A travelling party that follows an army carries a letter, and whether it may go on depends
    // on the letter and on who leads that army.
    if (army.IsTravellingParty() && target.Kind() == TargetKind::Army) {
        const CBushou* leader = army.GetLeader();
        const int letterId = leader != nullptr ? leader->GetNinmujouId() : -1;
        // Without a valid letter the party gives up the whole journey, not just this march.
        if (letterId < 0 || letterId >= static_cast<int>(CNinmujou::kCount)) {
            stack.Clear();
            return army.ClearCurrentTarget();
        }
        const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
        const bool envoy = letter.letterKind >= 31 && letter.letterKind <= 35;
        const CGunzeiFunc* other = target.GetArmy();
        const CBushou* otherLeader = other != nullptr ? other->GetLeader() : nullptr;
        const bool ruler = otherLeader != nullptr && IsBushouRuler(otherLeader);
        // The party goes on only with a letter of kind 31 to 35 and while the target army is
        // active, not out of action and led by a ruler. A letter of another kind just ends the
        // march.
        if (!(envoy && other != nullptr && other->IsActive() && !other->IsOutOfAction() && ruler)) {
            if (!envoy) return stack.Pop();
            stack.Clear();
            army.ClearCurrentTarget();
            // The envoy is sent on by the letter's first target word, held within -1 to 32767. The
            // leader cannot be null here, as a missing one gives letter id -1 and has already
            // returned.
            ConfirmAndMoveBushou(std::clamp<int>(letter.targetWord[0], -1, 32767), leader->id);
            return;
        }
    }
    if (const CForce* force = army.GetForce()) {
        // If one waypoint or the current target can no longer be reached, the march ends and the
        // state below decides again. An army without a force skips this test.
        for (const STargetRef& w : army.waypoints) {
            if (!CanArmyReachTarget(w, force)) return stack.Pop();
        }
        if (!CanArmyReachTarget(army.currentTarget, force)) return stack.Pop();
    }
    bool arrived = false;
    if (target.Kind() == TargetKind::Army) {
        const CGunzeiFunc* other = target.GetArmy();
        if (!IsFieldArmy(other)) return stack.Pop();
        // An army counts as reached on contact, friendly or hostile, without sharing its node.
        arrived = InList(army.friendlyContacts, other) || InList(army.hostileContacts, other);
    } else {
        if (target.Kind() == TargetKind::Place || target.Kind() == TargetKind::GraphNode) {
            const CTargetFunc* place = AimedObject(target);
            if (target.Kind() == TargetKind::Place && (place == nullptr || !place->IsActive())) return stack.Pop();
            // A plain node without a place is a valid goal; the march ends only when the node has
            // a place that is inactive. A target of kind Place needs an active one.
            if (target.Kind() == TargetKind::GraphNode && place != nullptr && !place->IsActive()) return stack.Pop();
        }
        // Tests for null first, since two missing nodes would otherwise compare as an arrival.
        arrived = army.GetCurrentNode() != nullptr && army.GetCurrentNode() == target.GetNode();
    }
    if (!army.IsTravellingParty()) {
        if (CPlaceFunc* place = PlaceOfUsedNode(army.obstacle.GetNode())) {
            // A hostile or ownerless city or gate in the way is besieged even when it is not the
            // target.
            if (place->IsActive() && IsCityOrGate(place) && (AreTargetsHostile(&army, place) || place->GetForce() == nullptr)) {
                return Push(stack, army, kStateSiege, STargetRef::Place(place));
            }
        }
        // Looked at after the obstacle, so a siege comes before a fight with an army met on the
        // road. An army with officers away is not engaged.
        for (CGunzeiFunc* met : army.armiesMet) {
            if (met != nullptr && met->IsActive() && !met->HasOfficerAway() && AreTargetsHostile(&army, met)) {
                return Push(stack, army, kStateEngage, STargetRef::Army(met));
            }
        }
    }
    // Passing over the destination is not enough: the path must be used up and no waypoint left.
    if (arrived && GetPathCursorNode(&record) == nullptr && army.waypoints.empty()) stack.Pop();
}

// Counts the march on and searches for a new path when a waypoint was reached or the period has
// run out. The state's target is not changed here.
void LeaveMarch(CGunzeiFunc& army, CGunzeiState& state) {
    const bool reached = (army.flags & gunzei_flag::kWaypointReached) != 0;
    const std::uint16_t period = army.IsPlayerControlled() ? 24 : 72;
    // A param of 0 is left out because the path has just been searched. A player's army is due at
    // 24, 48 and 72, another one first at 72.
    bool replan = reached || (state.param != 0 && state.param % period == 0);
    if (replan && !reached) {
        // When just the period is due, a reason is needed as well: no path left, an army as
        // target, or a waypoint naming a place or an army. A march through plain nodes keeps its
        // path.
        bool reason = GetPathCursorNode(army.GetRecord()) == nullptr || state.target.Kind() == TargetKind::Army;
        for (const STargetRef& w : army.waypoints) {
            if (w.Kind() == TargetKind::Place || w.Kind() == TargetKind::Army) reason = true;
        }
        replan = reason;
    }
    if (replan) {
        TargetRefList working = army.waypoints;
        working.push_back(state.target);
        CNodePath path;
        // A failed search leaves the old path and the waypoints as they are.
        if (SearchGunzeiRoute(army, working, &path)) {
            CGunzei& record = *army.GetRecord();
            RestorePath(&path);
            record.path = std::move(path);
            // Waypoints at the node where the new path begins count as passed. The test for null
            // stops the loop when neither side has a node.
            while (!army.waypoints.empty() && army.waypoints.front().GetNode() == GetPathCursorNode(&record) &&
                   GetPathCursorNode(&record) != nullptr) {
                army.waypoints.pop_front();
            }
        }
    }
    // The flag is used up here, so one waypoint causes one search.
    army.flags &= ~gunzei_flag::kWaypointReached;
    ++state.param;
}

// ---- states 8 and 9 ----

void UpdateEngage(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    if (army.IsOutOfAction()) return;
    CBattlefieldManager& fields = GetBattlefieldManager();
    CGunzeiFunc* enemy = state.target.Kind() == TargetKind::Army ? state.target.GetArmy() : nullptr;
    // The enemy is lost or no longer hostile. An army inside a battlefield takes the first army of
    // the opposite side instead.
    if (!IsFieldArmy(enemy) || !AreTargetsHostile(&army, enemy)) {
        CBattlefield* field = fields.FindBattlefield(&army, false, false);
        state.target.Clear();
        enemy = nullptr;
        if ((army.flags & gunzei_flag::kInBattlefield) != 0 && field != nullptr) {
            std::vector<CGunzeiFunc*> first;
            std::vector<CGunzeiFunc*> second;
            field->ListSideArmies(&first, &second);
            if (InList(first, &army) && !second.empty()) enemy = second.front();
            else if (InList(second, &army) && !first.empty()) enemy = first.front();
        }
        if (enemy == nullptr) {
            // With a battlefield but no opponent the army waits. Once the battlefield is gone too,
            // its flag is cleared and the order dropped.
            if (field == nullptr) {
                army.flags &= ~gunzei_flag::kInBattlefield;
                Drop(stack, army);
            }
            return;
        }
        state.target = STargetRef::Army(enemy);
    }
    // The enemy is already fighting, so no new battlefield is made; the army joins the enemy's one
    // if that has not ended and lets it in.
    if (enemy->CurrentState() == kStateInBattle) {
        CBattlefield* field = fields.FindBattlefield(enemy, false, false);
        if ((army.flags & gunzei_flag::kInBattlefield) == 0 && field != nullptr && !field->IsEnded() && field->CanArmyJoin(&army)) {
            field->AddMember(&army, -1);
            army.flags |= gunzei_flag::kInBattlefield;
        }
        return;
    }
    // An army that already belongs to a battlefield neither joins nor creates another.
    if ((army.flags & gunzei_flag::kInBattlefield) != 0 || fields.FindBattlefield(&army, false, false) != nullptr) return;
    CBattlefield* field = fields.FindBattlefield(enemy, false, false);
    // The enemy has a battlefield but is not yet in the battle state; the army joins that one.
    if ((enemy->flags & gunzei_flag::kInBattlefield) != 0 && field != nullptr && !field->IsEnded()) {
        field->AddMember(&army, -1);
        army.flags |= gunzei_flag::kInBattlefield;
        return;
    }
    if (fields.CreateBattlefield(&army, enemy)) {
        // Both armies enter the battle together, each with the other as opponent, and just when
        // the battlefield could be created.
        army.EnterBattle(enemy);
        enemy->EnterBattle(&army);
    }
}

// The standing node's place decides. The army must belong to the place's owner, or to a force for
// which the owner's GetDiploValue1 is not zero, and must be hostile to the besieger. Without an
// owner or a force of its own it is no defender.
bool IsDefender(const CGunzeiFunc* army, const CGunzeiFunc& besieger) {
    if (army == nullptr || army->IsTravellingParty() || army->IsOutOfAction() || army->standingNode == nullptr) return false;
    const CPlaceFunc* home = army->standingNode->GetTarget();
    const CForce* owner = home != nullptr ? home->GetForce() : nullptr;
    const CForce* own = army->GetForce();
    if (owner == nullptr || own == nullptr) return false;
    if (own != owner && owner->GetDiploValue1(own->id) == 0) return false;
    return !army->HasOfficerAway() && AreTargetsHostile(army, &besieger);
}

// Looks for someone to fight in three steps: defenders at the place's node, armies in the place's
// battlefield, then hostile armies on the roads close by. If none is found, the siege stays on top
// and looks again at the next run.
void UpdateSiege(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    CTargetFunc* place = state.target.GetTargetFunc();
    if (place == nullptr) return stack.Pop();
    if (!army.IsActive() || !place->IsActive() || !AreTargetsHostile(&army, place)) {
        // A place without a force can be besieged though it is not hostile, as UpdateMarch starts
        // such sieges too. So these conditions end the siege just when the place has an owner.
        if (place->GetForce() != nullptr) {
            Refresh(army);
            return stack.Pop();
        }
    }
    CNode* node = GetTargetNode(place);
    CNodeManager& graph = GetNodeManager();
    if (node != nullptr) {
        CGunzeiFunc* defender = nullptr;
        // The walk cannot be stopped early, so the lambda keeps the first defender and ignores the
        // rest.
        graph.ArmiesPerElement().ForEach(graph.GetElementIndex(node), [&](CGunzeiFunc* a) {
            if (defender == nullptr && IsDefender(a, army)) defender = a;
        });
        if (defender != nullptr) return Push(stack, army, kStateEngage, STargetRef::Army(defender));
    }
    if (CBattlefield* field = GetBattlefieldManager().FindBattlefield(place, true, false)) {
        std::vector<CGunzeiFunc*> first;
        std::vector<CGunzeiFunc*> second;
        field->ListSideArmies(&first, &second);
        CGunzeiFunc* best = nullptr;
        std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
        // Chooses from the first side alone, and takes the army nearest to the besieger.
        for (CGunzeiFunc* a : first) {
            if (!IsFieldArmy(a) || !IsInStates(a, {kStateStandingOrder, kStateEngage, kStateInBattle})) continue;
            const std::int64_t d = SquaredBetween(&army, a);
            if (d < bestDistance) {
                best = a;
                bestDistance = d;
            }
        }
        if (best != nullptr) return Push(stack, army, kStateEngage, STargetRef::Army(best));
    }
    if (node == nullptr) return;
    RouteList links;
    ListNodeRoutes(node, &links);
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    CGunzeiFunc* best = nullptr;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    const int ownForce = army.GetForce() != nullptr ? army.GetForce()->id : -1;
    // The nearest army is kept over all links of the node, not link by link.
    for (const CRouteData* link : links) {
        const int r = GetRouteIndex(link);
        if (r < 0 || !index.IsSetUp()) continue;
        index.LinkLists().ForEach(static_cast<std::uint32_t>(r), [&](CGunzeiFunc* a) {
            if (!IsFieldArmy(a)) return;
            std::int32_t x = 0;
            std::int32_t z = 0;
            a->GetPosition(&x, &z);
            const std::int64_t dx = static_cast<std::int64_t>(x) - node->x;
            const std::int64_t dz = static_cast<std::int64_t>(z) - node->z;
            // Closeness is measured from the place's node, while the choice among those close
            // enough goes by the distance from the besieger.
            if (dx * dx + dz * dz >= kNearNodeSquared) return;
            // An army without a force enters the hostility test as -1.
            const int otherForce = a->GetForce() != nullptr ? a->GetForce()->id : -1;
            if (!AreForcesHostile(ownForce, otherForce, false, false)) return;
            const std::int64_t d = SquaredBetween(&army, a);
            if (d < bestDistance) {
                best = a;
                bestDistance = d;
            }
        });
    }
    if (best != nullptr) Push(stack, army, kStateEngage, STargetRef::Army(best));
}

// ---- states 11-14 ----

void UpdateGoToGathering(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    const STargetRef target = state.target;
    CNode* gathering = army.GetGatheringNode();
    const bool aimOk = target.IsNone() || (target.Kind() == TargetKind::Army && target.GetArmy() != nullptr && target.GetArmy()->IsActive());
    // Without a gathering node there is nowhere to go, so the state ends.
    if (gathering == nullptr || !aimOk) {
        Refresh(army);
        return stack.Pop();
    }
    if (army.GetCurrentNode() == gathering) return Push(stack, army, kStateWaitGathering, target);
    // The march is aimed at the gathering node; the target stays in this state for later.
    PlanGunzeiMarch(stack, army, STargetRef::Node(gathering));
}

// While the target is an active army the waiting state stays. Otherwise the gathering node is
// given up and the state below goes on.
void EndWaiting(CGunzeiStateStack& stack, CGunzeiFunc& army, const CGunzeiState& state) {
    if (state.target.Kind() == TargetKind::Army && state.target.GetArmy() != nullptr && state.target.GetArmy()->IsActive()) return;
    GunzeiGatheringNode(*army.GetRecord()) = CGunzei::kPlaceCount;
    stack.Pop();
}

void UpdateWaitGathering(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    // An earlier army of the same group has already decided for this one: held means wait, marked
    // alone means the gathering is complete.
    if ((army.flags & gunzei_flag::kWaitMarked) != 0) {
        if ((army.flags & gunzei_flag::kWaitHeld) != 0) return;
        return EndWaiting(stack, army, state);
    }
    const CNode* gathering = army.GetGatheringNode();
    if (gathering == nullptr) return stack.Pop();
    const CForce* force = army.GetForce();
    std::vector<CGunzeiFunc*> collected;
    bool waiting = false;
    if (force != nullptr) {
        // The first army to run decides for its whole group, the armies of its force with the same
        // gathering node. If A and B wait while C is on the way, A's run marks and holds all
        // three, and B returns above. Once C waits too, A's run sets the mark alone and each of
        // them ends its waiting. The marks are not cleared here.
        for (CGunzeiFunc* other : ForceGunzeiList(force->id)) {
            if (other == nullptr || (other->flags & gunzei_flag::kWaitMarked) != 0 || other->GetGatheringNode() != gathering) continue;
            other->flags |= gunzei_flag::kWaitMarked;
            collected.push_back(other);
            if (other->CurrentState() != kStateWaitGathering) waiting = true;
        }
    }
    // An army that the force list did not yield, for instance one without a force, still counts
    // itself.
    if (!InList(collected, &army)) {
        army.flags |= gunzei_flag::kWaitMarked;
        collected.push_back(&army);
    }
    if (waiting) {
        // Set after the whole list is walked, since any one army may turn out to be missing.
        for (CGunzeiFunc* other : collected) other->flags |= gunzei_flag::kWaitHeld;
        return;
    }
    EndWaiting(stack, army, state);
}

void UpdateInBattle(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState&) {
    if (GetBattlefieldManager().FindBattlefield(&army, false, false) != nullptr) return;
    stack.Pop();
    // The state underneath loses its target, so after the battle it has to find a new opponent or
    // end. A state is still there, as the bottom one is not popped.
    stack.Top()->target.Clear();
}

void UpdateRecoverOfficers(CGunzeiStateStack& stack, CGunzeiFunc& army, CGunzeiState& state) {
    if (!army.HasOfficerAway()) return stack.Pop();
    const CGunzeiFunc* party = state.target.Kind() == TargetKind::Army ? state.target.GetArmy() : nullptr;
    if (party != nullptr && party->IsActive() && party->IsTravellingParty()) {
        const CBushou* leader = party->GetLeader();
        // The party being waited for is still on its way, so nothing has to be searched again.
        if (leader != nullptr && leader->GetPost() != kPostOnLeave) return;
    }
    state.target.Clear();
    std::vector<int> absent;
    const CGame& game = GetGameData();
    const CGunzei& record = *army.GetRecord();
    for (unsigned slot = 0; slot < 10; ++slot) {
        const int unit = record.GetButaiId(slot);
        if (unit < 0) continue;
        for (std::int16_t officer : game.butais[static_cast<std::size_t>(unit)].bushouId) {
            if (officer >= 0 && officer < static_cast<int>(CBushou::kCount) &&
                game.bushous[static_cast<std::size_t>(officer)].GetLocationKind() != kLocationInUnit) {
                absent.push_back(officer);
            }
        }
    }
    // From here the param holds the longest route length found so far.
    state.param = 0;
    const CCity* city = nullptr;
    if (army.standingNode != nullptr) {
        const CPlaceFunc* place = army.standingNode->GetTarget();
        // The city of the place at the standing node, or the node's own city when no place is
        // there. Without a city there is no length to compare.
        city = place != nullptr ? place->GetCity() : GetNodeCity(army.standingNode);
    }
    if (city == nullptr) return;
    for (CGunzeiFunc* other : GunzeiInPlay()) {
        if (other == nullptr || !other->IsTravellingParty()) continue;
        const int leader = other->GetRecord()->GetLeaderId();
        if (std::find(absent.begin(), absent.end(), leader) == absent.end()) continue;
        const int length = GetRouteLengthFromArmy(other->GetIndex(), city->id);
        // Waits for the party with the longest way: of lengths 1200 and 3400 the second is kept. A
        // length of 0 or less is not chosen.
        if (length > state.param) {
            // The param has 16 bits, so a length of 70000 is kept as 65535.
            state.param = static_cast<std::uint16_t>(std::min(length, 0xFFFF));
            state.target = STargetRef::Army(other);
        }
    }
}

using UpdateFn = void (*)(CGunzeiStateStack&, CGunzeiFunc&, CGunzeiState&);

// Fills the table at 0 and 10; a state there stays on top until something else changes the stack.
void UpdateNothing(CGunzeiStateStack&, CGunzeiFunc&, CGunzeiState&) {}

// The position in the table is the state index, which is also what a saved game holds, so entries
// must not be moved.
constexpr UpdateFn kUpdates[CGunzeiState::kHandlerCount] = {
    &UpdateNothing,       &UpdateStandingOrder, &UpdateApproach,      &UpdateAttack,     &UpdateTakeCity,
    &UpdateTakeTown,      &UpdateJoinArmy,      &UpdateMarch,         &UpdateEngage,     &UpdateSiege,
    &UpdateNothing,       &UpdateGoToGathering, &UpdateWaitGathering, &UpdateInBattle,   &UpdateRecoverOfficers,
};

// The working list of a march: the waypoints and the destination, cut after the first entry
// that names a place, an army or a node carrying a place.
TargetRefList MarchTargets(const CGunzeiFunc& army, const STargetRef& destination) {
    TargetRefList working = army.waypoints;
    working.push_back(destination);
    for (auto it = working.begin(); it != working.end(); ++it) {
        const bool named = it->Kind() == TargetKind::Place || it->Kind() == TargetKind::Army ||
                           (it->Kind() == TargetKind::GraphNode && it->GetNodePtr() != nullptr && it->GetNodePtr()->GetTarget() != nullptr);
        if (named) {
            // With a plain node, a city and another node as waypoints, the list ends at the city.
            // The later node and the destination are left for a later search.
            working.erase(std::next(it), working.end());
            break;
        }
    }
    return working;
}

}  // namespace

// ---- the stack ----

bool CGunzeiStateStack::Push(std::int8_t stateIndex, const CGunzeiFunc* /*army*/, const STargetRef* target, std::uint16_t param) {
    // With room for ten states the top may reach 9; a further push changes nothing and returns
    // false.
    if (top_ + 1 >= static_cast<std::int32_t>(kCapacity)) return false;
    CGunzeiState& state = states_[static_cast<std::size_t>(++top_)];
    state.stateIndex = stateIndex;
    state.target = target != nullptr ? *target : STargetRef();
    state.param = param;
    return true;
}

void CGunzeiStateStack::Pop() {
    // The bottom state, the standing order, stays, so Top has a state to give even after too many
    // pops.
    if (top_ <= 0) return;
    states_[static_cast<std::size_t>(top_--)].Clear();
}

void CGunzeiStateStack::Reset() {
    // The records above the top are emptied as well, because Serialize writes all of them.
    for (CGunzeiState& state : states_) state.Clear();
    states_[0].stateIndex = kStateStandingOrder;
    top_ = 0;
}

void CGunzeiStateStack::Clear() {
    while (top_ > 0) Pop();
    // The bottom state's target is kept. A param of 0 makes the standing order act on the army's
    // current target at its next run.
    states_[0].param = 0;
}

// Runs the top state, then goes on as long as the depth has changed, at most kMaxChain more times.
// A standing order that pushes an approach, which pushes a march, gets all three run in one call;
// the march leaves the depth alone and ends the chain. The limit stops states that keep pushing
// and popping each other.
void CGunzeiStateStack::Run(CGunzeiFunc& army) {
    std::int32_t before = top_;
    Top()->Update(*this, army);
    for (int i = 0; i < kMaxChain && top_ != before; ++i) {
        before = top_;
        Top()->Update(*this, army);
    }
}

CGunzeiState* CGunzeiStateStack::GetState(std::uint32_t position) {
    return position < kCapacity ? &states_[position] : nullptr;
}

const CGunzeiState* CGunzeiStateStack::GetState(std::uint32_t position) const {
    return position < kCapacity ? &states_[position] : nullptr;
}

bool CGunzeiStateStack::Serialize(CArchive& archive) {
    // Goes through a 32-bit local, so a read does not touch top_ before the value is checked.
    std::uint32_t top = static_cast<std::uint32_t>(top_);
    archive.Transfer32(top);
    // A read sets every field of every record, so the stack is reset only when it fails.
    if (archive.IsReading()) {
        if (archive.Failed()) {
            Reset();
            return false;
        }
        // A depth outside the array is refused before anything can use it as an index, and the
        // archive is marked as failed.
        if (top >= kCapacity) {
            Reset();
            archive.Fail();
            return false;
        }
    }
    // A reader in the machine's byte order takes the ten states where they lie, in one step: a
    // thousand armies' stacks are read at every load.
    if (const std::uint8_t* at = archive.TakeInPlace(kCapacity * CGunzeiState::kSavedBytes)) {
        for (CGunzeiState& state : states_) {
            if (!state.ReadInPlace(archive, at)) {
                Reset();
                return false;
            }
            at += CGunzeiState::kSavedBytes;
        }
    } else {
        // All records are written whatever the depth, so each stack takes the same number of
        // bytes.
        for (CGunzeiState& state : states_) {
            if (!state.Serialize(archive)) {
                // A failed read leaves a fresh stack; a failed write leaves the stack in memory as
                // it was.
                if (archive.IsReading()) Reset();
                return false;
            }
        }
    }
    // Set last, when all states have been read.
    if (archive.IsReading()) top_ = static_cast<std::int32_t>(top);
    return !archive.Failed();
}

// ---- one state ----

void CGunzeiState::Update(CGunzeiStateStack& stack, CGunzeiFunc& army) {
    // An index outside the table, which a read can bring in, sends the army back to its standing
    // order.
    if (stateIndex < 0 || stateIndex >= kHandlerCount) return stack.Clear();
    kUpdates[static_cast<std::size_t>(stateIndex)](stack, army, *this);
}

// Advances the counters behind the timed steps: the 64-step rhythm of the standing order and the
// new path searches of the march. Other states keep their param.
void CGunzeiState::Leave(CGunzeiFunc& army) {
    if (stateIndex == kStateStandingOrder) {
        ++param;
    } else if (stateIndex == kStateMarch) {
        LeaveMarch(army, *this);
    }
}

// The bytes hold the index, the target and the param in the order Serialize writes them; the two
// must change together. The param begins at 4 plus the target's size.
bool CGunzeiState::ReadInPlace(CArchive& archive, const std::uint8_t* bytes) {
    std::uint32_t index = 0;
    std::uint32_t parameter = 0;
    std::memcpy(&index, bytes, 4);
    if (!target.ReadInPlace(archive, bytes + 4)) return false;
    std::memcpy(&parameter, bytes + 4 + STargetRef::kSavedBytes, 4);
    // The low byte restores the sign: 0xFFFFFFFF gives 0xFF, which is -1.
    stateIndex = static_cast<std::int8_t>(index & 0xFF);
    param = static_cast<std::uint16_t>(parameter & 0xFFFF);
    return true;
}

bool CGunzeiState::Serialize(CArchive& archive) {
    // Widened with its sign, so -1 is stored as 0xFFFFFFFF and comes back as -1.
    std::uint32_t index = static_cast<std::uint32_t>(static_cast<std::int32_t>(stateIndex));
    archive.Transfer32(index);
    if (!target.Serialize(archive)) return false;
    std::uint32_t parameter = param;
    archive.Transfer32(parameter);
    if (archive.IsReading()) {
        stateIndex = static_cast<std::int8_t>(index & 0xFF);
        param = static_cast<std::uint16_t>(parameter & 0xFFFF);
    }
    return !archive.Failed();
}

// ---- helpers ----

void UpdateGunzeiTargetClass(std::uint32_t armyIndex) {
    CGunzeiFunc* army = GetGunzeiFunc(armyIndex);
    if (army == nullptr || army->IsTravellingParty()) return;
    CGunzei& record = *army->GetRecord();
    const int leader = record.GetLeaderId();
    // Without a leader the stored class is left as it was.
    if (leader < 0) return;
    int aim = -1;
    const std::int16_t targetArmy = GunzeiTargetArmy(record);
    if (targetArmy >= 0 && targetArmy < static_cast<int>(CGunzeiFunc::kCount)) {
        // A target army comes before a target place. Army ids are set behind 2500 to keep them
        // apart from places: army 12 is passed as 2512.
        aim = 2500 + targetArmy;
    } else if (GunzeiTargetPlace(record) < CGunzei::kPlaceCount) {
        aim = GunzeiTargetPlace(record);
    }
    int marker = -1;
    int cls = -1;
    GetPlaceMarkerById(leader, aim, &marker, &cls);
    // Classes 0 to 4 are stored; any other result becomes 0xFF, meaning none.
    GunzeiTargetClass(record) = cls >= 0 && cls <= 4 ? static_cast<std::uint8_t>(cls) : 0xFF;
}

bool CanGunzeiTakeTown(const CGunzeiFunc* army, const CPlaceFunc* place) {
    if (army == nullptr || place == nullptr || !army->IsActive() || !place->IsActive()) return false;
    if (place->GetIndex() < kCityCount || place->GetIndex() >= kTownEnd) return false;
    const CForce* force = army->GetForce();
    if (force == nullptr) return false;
    // The town must be among the targets listed for the cities of the army's force. Both lists are
    // built anew at each call, so the answer follows the present ownership.
    std::vector<CCity*> cities;
    (void)ListForceCitiesById(force->id, &cities);
    std::vector<CTown*> towns;
    ListKaijuuTargets(towns, cities, false);
    // Index 75 is town 15.
    const int town = static_cast<int>(place->GetIndex() - kCityCount);
    return std::any_of(towns.begin(), towns.end(), [town](const CTown* t) { return t->id == town; });
}

// Tries up to three searches, each with fewer conditions, and returns true at the first that finds
// a route. When all fail it returns false.
bool SearchGunzeiRoute(CGunzeiFunc& army, const TargetRefList& targets, CNodePath* path) {
    CGunzei& record = *army.GetRecord();
    const bool party = army.IsTravellingParty();
    SRouteOptions options;
    options.avoidArmies = !party && ((army.flags & (gunzei_flag::kMarkedOrder | gunzei_flag::kEntering)) != 0 || army.placeToEnter != nullptr);
    options.placeMode = GunzeiRouteOption(record);
    // The restrictions do not bind an army the player controls.
    const bool restricted = !army.IsPlayerControlled() && !GunzeiRestrictions(record).empty();
    options.blocked = restricted ? &GunzeiRestrictions(record) : nullptr;
    options.travellingParty = party;
    const STargetRef from = STargetRef::Army(&army);
    // A negative result means no route; 0 days is a route.
    if (GetRouteDays(path, from, targets, options) >= 0) return true;
    // Lifts the restrictions but keeps the other conditions. With neither of those set, the plain
    // search below does the same work, so this step is left out.
    if (restricted && (options.avoidArmies || options.placeMode != 0)) {
        options.blocked = nullptr;
        if (GetRouteDays(path, from, targets, options) >= 0) return true;
    }
    SRouteOptions plain;
    // Whether it is a travelling party is the one condition that the last search keeps.
    plain.travellingParty = party;
    return GetRouteDays(path, from, targets, plain) >= 0;
}

void PlanGunzeiMarch(CGunzeiStateStack& stack, CGunzeiFunc& army, const STargetRef& destination) {
    const TargetRefList working = MarchTargets(army, destination);
    CNodePath path;
    CGunzei& record = *army.GetRecord();
    if (SearchGunzeiRoute(army, working, &path)) {
        // Armies met on the old path are forgotten, or the new march would engage one of them
        // straight away.
        army.armiesMet.clear();
        RestorePath(&path);
        record.path = std::move(path);
        // A waypoint at the path's first node is already reached and is dropped, together with any
        // that follow at the same node.
        const CNode* start = record.path.First();
        while (!army.waypoints.empty() && start != nullptr && army.waypoints.front().GetNode() == start) army.waypoints.pop_front();
    }
    // Tests the record, not the search result: after a failed search the army still marches if its
    // older path has nodes left.
    if (GetPathCursorNode(&record) != nullptr) {
        (void)stack.Push(kStateMarch, &army, &destination, 0);
    } else {
        // Ends the state that asked for the march, which is on top here, so the one below it can
        // decide again.
        stack.Pop();
    }
}
