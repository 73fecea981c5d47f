// A battle unit's own mind (see unit_ai.h).
#include "battle/ai/unit_ai.h"

#include <cmath>
#include <cstdlib>

#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_combat.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_cues.h"
#include "battle/ai/unit_movement.h"
#include "battle/ai/unit_paths.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_helpers.h"
#include "battle/war_objects.h"
#include "battle/war_reach.h"
#include "battle/war_unit.h"
#include "battle/ai/war_grid.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "sound/sound_entry.h"
#include "stage/terrain/stage_desc.h"

namespace {

namespace ai_field = battle_butai_field;
namespace ai_order = battle_order_field;

// Field states as AiStatus returns them. AiLeaveCamp puts the state back to 0 when a unit walks
// out of a camp.
constexpr int kAiConcealed = 1;
constexpr int kAiHoldingCamp = 3;
constexpr int kAiCamps = 8;
// The searches for an enemy in the way: the troops they start above, the bearing either side of
// the heading that is ahead, the levels a touching enemy may stand apart, and the touch margin.
constexpr int kAiFewestStart = 50000;
constexpr float kAiEpsilon = 1.1920929e-05f;
// A camp whose durability is this or more is no place to strike on the way.
constexpr int kAiPlaceAheadDurability = 50000;
// A gate part met on the way is struck when the unit stands before its face, within its radius
// and this much beyond either end.
constexpr float kAiGateFaceMargin = 375.0f;
// A builder (its last command was to build) strikes nothing it meets on the way.
constexpr int kAiBuilderMark = 5;
// The effect on a unit drawn to a provoking one.
constexpr int kAiProvokedEffect = 56;
// An idle attacker takes a gate part only this near.
constexpr float kAiGateRange = 1000.0f;
constexpr float kAiAheadDegrees = 75.0f;
constexpr int kAiTouchLevels = 2;
constexpr float kAiTouchMargin = 0.01f;
// While a unit keeps fighting its special strikes' cooldown runs.
constexpr int kAiFightFrames = 300;
// The sound of a construction set up on the field.
constexpr int kAiBuiltSound = 810;
// A joint formation forms for 480 frames; then its leader's sound and every member's effect,
// 300 frames at twice the size.
constexpr int kAiJoinFrames = 480;
constexpr int kAiJoinedSound = 809;
constexpr int kAiJoinedEffect = 163;
constexpr float kAiJoinedEffectScale = 2.0f;
constexpr float kAiJoinedEffectSeconds = 5.0f;

int AiKind(const CWarUnit* unit) { return GetOrderKind(unit, 0); }
// The passes ask this before they use an order kind as an index into the state table.
bool AiIsStateKind(int kind) { return kind >= 1 && kind <= 29; }

// The order at the front of the queue, which is the unit's current state. Null without a unit or a
// record.
BattleButaiTrack* AiFront(CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? ai_field::GetOrder(*unit->record, 0) : nullptr;
}

// The order's target unit, whatever it is doing: of every order that follows a unit, a join and
// a follow among them, and of a provoked unit's.
CWarUnit* AiTarget(const CWarUnit* unit) {
    // The current order's own target is asked for first; the raw target of the front order is the
    // fallback. An index outside the unit table gives null.
    int index = GetCurrentOrderTargetIndex(unit);
    if (index < 0) index = GetOrderTargetIndex(unit, 0);
    return index >= 0 && index < kWarUnitCount ? FindWarUnitByIndex(index) : nullptr;
}
bool AiIsPresent(const CWarUnit* other) { return other != nullptr && other->subUnitCount != 0; }
bool AiIsEnemy(const CWarUnit* unit, const CWarUnit* other) {
    // Only sides 0 and 1 oppose each other; a unit of another side is nobody's enemy here.
    return (unit->side == 0 && other->side == 1) || (unit->side == 1 && other->side == 0);
}
// Within the unit's reach, or close enough to strike (the spacing step keeps enemies just apart).
bool AiInReach(const CWarUnit* unit, const CWarUnit* other) {
    return CanEngageUnit(unit, other, false, GetWarUnitReach(unit)) ||
           (AiIsEnemy(unit, other) && !IsWarUnitWithoutTroops(other) && IsNearWithClearLine(unit, other));
}
// 255 stands for "no unit". Callers that write the index into an order turn it into -1 first.
int AiIndexOf(const CWarUnit* other) {
    if (other == nullptr || other->record == nullptr) return 255;
    const int index = ai_field::GetIndex(*other->record);
    return index >= 0 && index < kWarUnitCount ? index : 255;
}
int AiStatus(const CWarUnit* unit) { return unit->record != nullptr ? ai_field::GetFieldState(*unit->record) : 0; }
float AiParam(CWarUnit* unit) {
    const BattleButaiTrack* e = AiFront(unit);
    return e != nullptr ? ai_order::GetValue(*e) : -1.0f;
}

// The order is done: it leaves the queue and the next one starts.
bool AiOrderDone(CWarUnit* unit) {
    if (unit->record != nullptr) PopFrontOrder(unit->record);
    (void)AdvanceOrders(unit);
    // True without condition, so an end test can return it directly or chain it behind its own
    // condition with &&.
    return true;
}

// A new current order of the kind following a unit, with the order value carried.
void AiPushFrontUnit(CWarUnit* unit, int kind, int target, float param) {
    if (unit->record == nullptr) return;
    // The new order goes in front of the old one, which waits behind it and is current again once
    // the new one is popped. The insertion must come first, since the setters below write to
    // whatever order is at the front.
    InsertFrontOrder(unit->record);
    BattleButaiTrack* e = AiFront(unit);
    ai_order::SetKind(*e, kind);
    ai_order::SetTargetUnit(*e, target);
    ai_order::SetValue(*e, param);
}

bool AiEndWhileFightingInReach(CWarUnit* unit) {
    // Shared by the skirmish and clash states: the order lasts while the target still has
    // sub-units and can be struck from here.
    const CWarUnit* target = AiTarget(unit);
    if (AiIsPresent(target) && AiInReach(unit, target)) return false;
    return AiOrderDone(unit);
}

void AiLetPathGo(CWarUnit* unit) { ClearWarUnitPath(unit); }

// Out of a joint formation: no leader, nothing followed, the forming (or the split) timer run out.
void AiLeaveJoint(CWarUnit* unit, bool splitting) {
    // Needs a record. The state routines do not test for one; EvaluateUnitAi does so before it
    // calls an end test.
    CBattleButai& r = *unit->record;
    ai_field::SetFormationLeader(r, -1);
    ai_field::SetFormationNext(r, -1);
    if (splitting)
        ai_field::SetFormationRelease(r, 0);
    else
        ai_field::SetFormationWait(r, 0);
}

// A member with no other member of its formation within 10000 leaves it.
bool AiCheckFormationAlive(CWarUnit* unit, bool splitting) {
    const int leader = ai_field::GetFormationLeader(*unit->record);
    WarUnitList friends{};
    ListFriendsWithin(unit, 10000.0f, friends);
    for (const CWarUnit* f : friends) {
        if (f == nullptr) break;
        // One friend under the same leader is enough to keep the formation going.
        if (f->record != nullptr && ai_field::GetFormationLeader(*f->record) == leader) return false;
    }
    AiLeaveJoint(unit, splitting);
    ResetOrdersKeepingKind24(unit->record);
    return true;
}

// The order's siege weapon (0-24), -1 none.
int AiWeapon(CWarUnit* unit) {
    const BattleButaiTrack* e = AiFront(unit);
    return e != nullptr ? ai_order::GetTargetSiegeRow(*e) : -1;
}
int AiCommandMark(const CWarUnit* unit) { return unit->record != nullptr ? ai_field::GetCommand(*unit->record) : 0; }
// Orders number camps and gate parts in one range: 0 to 7 are camps and 8 onward are gate parts,
// so gate part 2 is place 10. Subtract kAiCamps to get the part back.
bool AiIsGatePlace(int place) { return place >= kAiCamps && place < kAiCamps + CWarGateManager::kParts; }

// A weapon of the other side that the unit may strike from where it stands (its reach, or the
// weapon's own footprint for a ramp).
bool AiWeaponInReach(const CWarUnit* unit, int weapon) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    return weapons != nullptr && weapon >= 0 && IsSiegeWeaponEnemyOf(unit, weapon) && weapons->IsUnitInReach(unit, weapon);
}
// The same within the unit's own circle.
bool AiWeaponWithinRadius(const CWarUnit* unit, int weapon) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr || weapon < 0 || !IsSiegeWeaponEnemyOf(unit, weapon)) return false;
    float p[4];
    GetWarUnitPosition(unit, p);
    return weapons->IsPointInReach(weapon, p[0], p[2], unit->radius);
}
// A status of a provoking tactic still runs on the unit.
bool AiIsProvoked(const CWarUnit* unit) {
    for (unsigned n = 0; n < ai_field::kTactics; ++n) {
        const CTactics* t = GetUsableTacticRecord(ai_field::GetTacticId(*unit->record, n));
        // Both are needed: a tactic with the provoke flag and time left on it.
        if (t != nullptr && tactic_field::GetFlag(*t, tactic_field::kProvokeFlag) && ai_field::GetTacticRemaining(*unit->record, n) > 0) return true;
    }
    return false;
}

// A side-1 unit within reach of a standing gate part; one that strikes from its own circle only
// while no attacker holds it from close by.
bool AiCanStrikeGatePart(const CWarUnit* unit, int part) {
    if (unit->side != 1 || IsGatePartDown(part) || !IsWarUnitAtGatePart(unit, part)) return false;
    // A reach equal to the unit's radius means it strikes only from its own circle; a longer one
    // makes it ranged, and then a close attacker does not stop it.
    const bool ranged = std::fabs(GetWarUnitReach(unit) - unit->radius) > kAiEpsilon;
    return ranged || !HasCloseAttacker(unit);
}

}  // namespace

namespace {

// Of the enemies near the unit with troops that keep(enemy, its position) keeps, the one with the
// fewest troops (the first of them on a tie).
template <typename Keep>
CWarUnit* WeakestEnemyNear(const CWarUnit* unit, Keep keep) {
    CWarUnit* best = nullptr;
    // The comparison below is strict, so an enemy with 50000 troops or more is not picked, and the
    // earlier of two equal ones is kept.
    int fewest = kAiFewestStart;
    for (const SWarContact* c : unit->enemiesNear) {
        if (c == nullptr) break;
        CWarUnit* e = c->unit;
        // An unused contact is skipped while the search goes on; only a null entry ends the list.
        if (c->used == 0 || IsWarUnitWithoutTroops(e)) continue;
        float at[4];
        GetWarUnitPosition(e, at);
        if (!keep(e, at)) continue;
        const int troops = GetWarUnitTroops(e);
        if (troops < fewest) {
            fewest = troops;
            best = e;
        }
    }
    return best;
}

}  // namespace

CWarUnit* FindEnemyAhead(const CWarUnit* unit, const float* origin) {
    if (unit == nullptr || unit->record == nullptr) return nullptr;
    float from[4];
    GetWarUnitPosition(unit, from);
    if (origin != nullptr) {
        // Just the ground position is replaced. The bearing is taken from the given origin, but
        // the touch test still uses the unit where it stands.
        from[0] = origin[0];
        from[2] = origin[2];
    }
    return WeakestEnemyNear(unit, [&](const CWarUnit* e, const float* at) {
        if (!AreUnitsTouching(unit, e)) return false;
        // Angles run from +z toward +x, hence atan2(x, z). The difference is brought into -180 to
        // 180 in degrees: an enemy at 170 seen by a unit heading -170 gives 340, which becomes -20
        // and counts as ahead.
        float bearing = (std::atan2(at[0] - from[0], at[2] - from[2]) - unit->heading) * 57.29578f;
        while (bearing > 180.0f) bearing -= 360.0f;
        while (bearing <= -180.0f) bearing += 360.0f;
        return !(bearing < -kAiAheadDegrees || bearing > kAiAheadDegrees);
    });
}

CWarUnit* FindWeakestTouchingEnemy(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return nullptr;
    float own[4];
    GetWarUnitPosition(unit, own);
    const int level = GetCellLevel(own[0], own[2]);
    return WeakestEnemyNear(unit, [&](const CWarUnit* e, const float* at) {
        // From level 3, enemies on levels 1 to 5 count as touching. Those further up or down are
        // left out even when their circles meet on the ground.
        return std::abs(GetCellLevel(at[0], at[2]) - level) <= kAiTouchLevels &&
               GetWarUnitDistance(unit, e) < unit->radius + e->radius + kAiTouchMargin;
    });
}

CWarUnit* FindTouchingMovingEnemy(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return nullptr;
    float own[4];
    GetWarUnitPosition(unit, own);
    for (const SWarContact* c : unit->enemiesNear) {
        if (c == nullptr) break;
        CWarUnit* e = c->unit;
        if (c->used == 0 || IsWarUnitWithoutTroops(e)) continue;
        float at[4];
        GetWarUnitPosition(e, at);
        // Measured on the ground alone, with no test of levels. The first match in contact order
        // is returned, whatever its troops.
        if (!(GetGroundDistance(own[0], own[2], at[0], at[2]) < unit->radius + e->radius + kAiTouchMargin)) continue;
        if (IsUnderMovingTactic(e)) return e;
    }
    return nullptr;
}

int FindPlaceAhead(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return -1;
    float p[4];
    GetWarUnitPosition(unit, p);
    const float fx = std::sin(unit->heading);
    const float fz = std::cos(unit->heading);
    const CStageDesc& desc = GetStageDesc();
    for (int camp = 0; camp < kAiCamps; ++camp) {
        SWarVec4 c{};
        if (!GetBattleCampPosition(camp, &c)) continue;
        const int state = GetCampState(camp);
        if (state == 3 || (unit->side == 0 && state == 1) || (unit->side == 1 && state == 2)) continue;
        const float size = static_cast<float>(GetCampSize(camp));
        // Half the camp's extent in world units: a camp of size 4 on cells 200 wide reaches 400 to
        // each side of its centre.
        const float hx = size * desc.cellWidth / 2.0f;
        const float hz = size * desc.cellDepth / 2.0f;
        const float dx = p[0] - c.x;
        const float dz = p[2] - c.z;
        if (std::fabs(dx) > hx + unit->radius || std::fabs(dz) > hz + unit->radius) continue;
        const bool inX = std::fabs(dx) <= hx;
        const bool inZ = std::fabs(dz) <= hz;
        // Off a corner the unit stands at neither side of the camp, so there is no side it could
        // be facing.
        if (!inX && !inZ) continue;
        // The unit faces the camp across the side it stands at.
        if (inX && dz * fz >= 0.0f) continue;
        // Opposite signs mean the heading leads toward the centre: a unit at dx = 500 must have fx
        // below 0. A unit inside both extents has to pass both tests.
        if (inZ && dx * fx >= 0.0f) continue;
        if (GetCampDurability(camp) < kAiPlaceAheadDurability) return camp;
    }
    const CWarGateManager* gates = GetWarGateManager();
    // Only side 1 strikes gate parts, so for the other side the search ends with the camps.
    if (unit->side != 1 || gates == nullptr) return -1;
    for (int part = 0; part < CWarGateManager::kParts; ++part) {
        std::array<float, 4> front{};
        std::array<float, 4> normal{};
        if (!gates->GetPartBounds(part, &front, &normal) || gates->GetDurability(part) <= 0 || !IsWarUnitTouchingGatePart(unit, part)) continue;
        // A positive dot product puts the part's front on the side the unit is heading for. The
        // part comes back as a place number from 8 up.
        if ((front[0] - p[0]) * fx + (front[2] - p[2]) * fz > 0.0f) return kAiCamps + part;
    }
    return -1;
}

// ---- end tests ----

bool AiPass1Idle(CWarUnit* unit) {
    (void)AdvanceOrders(unit);
    // False ends the loop in EvaluateUnitAi. If an order has just been started, the later passes
    // still see it, because they read the kind anew.
    return false;
}

// AdvanceWaypoint also moves the unit along its path, so this test has to run even when the order
// is far from done.
bool AiEndMoveOnArrival(CWarUnit* unit) { return AdvanceWaypoint(unit) && AiOrderDone(unit); }

bool AiEndAttackWhenTargetGone(CWarUnit* unit) { return !AiIsPresent(AiTarget(unit)) && AiOrderDone(unit); }

bool AiEndTakePlace(CWarUnit* unit) {
    const int p = GetCurrentOrderCamp(unit);
    bool finished = false;
    // No camp or gate part in the order means that its goal is a siege weapon. The order is then
    // over when there is no weapon or it no longer belongs to the enemy.
    if (p < 0) {
        const int w = AiWeapon(unit);
        finished = w < 0 || !IsSiegeWeaponEnemyOf(unit, w);
    } else if (p < kAiCamps) {
        finished = !CanTakeCamp(unit, true, p);
    } else if (AiIsGatePlace(p)) {
        finished = GetWarGateManager() != nullptr && IsGatePartDown(p - kAiCamps);
    }
    return finished && AiOrderDone(unit);
}

bool AiEndGotoCell(CWarUnit* unit) {
    // Called before the camp test, so the waypoint moves on whichever way the order ends.
    const bool arrived = AdvanceWaypoint(unit);
    const int p = GetCurrentOrderCamp(unit);
    if (p >= 0 && p < kAiCamps && GetCampDurability(p) < 1) return AiOrderDone(unit);
    if (arrived) return AiOrderDone(unit);
    // Neither arrived nor fallen: a camp the unit can garrison on the way also answers true, and
    // the loop then looks at the unit's order again.
    return AiOccupyCampOnWay(unit);
}

bool AiEndChase(CWarUnit* unit) {
    const CWarUnit* target = AiTarget(unit);
    if (!AiIsPresent(target)) return AiOrderDone(unit);
    // An enemy is chased without an end here; the third pass changes to fighting once it comes
    // within reach. The chase of a friend, as for a join or a follow, ends when the two touch.
    if (AiIsEnemy(unit, target)) return false;
    if (AreUnitsTouching(unit, target) && AreUnitsNear(unit, target)) return AiOrderDone(unit);
    return false;
}

bool AiEndSkirmish(CWarUnit* unit) { return AiEndWhileFightingInReach(unit); }
bool AiEndClash(CWarUnit* unit) { return AiEndWhileFightingInReach(unit); }

bool AiEndEngage(CWarUnit* unit) {
    const CWarUnit* target = AiTarget(unit);
    if (!AiIsPresent(target)) return AiOrderDone(unit);
    if (AiInReach(unit, target)) return false;
    // Read before the pop, since the value belongs to the order about to be removed.
    const float v = AiParam(unit);
    PopFrontOrder(unit->record);
    const int index = AiIndexOf(target);
    // The engage order was popped first, so the chase takes its place instead of lying on top of
    // it. The chase carries the same value on.
    InsertUnitOrderWithValue(unit, kAiChase, index == 255 ? -1 : index, &v);
    (void)ReplanWarUnitPath(unit);
    return true;
}

bool AiEndAssaultPlace(CWarUnit* unit) {
    const int p = GetCurrentOrderCamp(unit);
    bool finished = false;
    if (p < 0) {
        const int w = AiWeapon(unit);
        if (w < 0) return false;
        finished = GetSiegeWeaponDurability(w) < 1 || !AiWeaponInReach(unit, w);
    } else if (p < kAiCamps) {
        // The assault ends when the camp has fallen and also when the unit can no longer reach it.
        // The order beneath it then decides what to do next.
        finished = GetCampDurability(p) == 0 || !CanReachCamp(unit, p);
    } else if (AiIsGatePlace(p)) {
        finished = IsGatePartDown(p - kAiCamps) || !IsWarUnitAtGatePart(unit, p - kAiCamps);
    }
    return finished && AiOrderDone(unit);
}
bool AiNeverEnds(CWarUnit*) { return false; }

bool AiEndTacticTarget(CWarUnit* unit) {
    const CWarUnit* target = AiTarget(unit);
    const bool present = AiIsPresent(target);
    // Holds only while the provoking tactic runs and its target is on another side. Once either
    // ends, the order goes.
    if (present && AiIsProvoked(unit) && target->side != unit->side) return false;
    // Drawn no more: the provoking unit's mark goes with the order.
    if (target != nullptr) {
        if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StopUnitEffect(kAiProvokedEffect, target, true);
    }
    return AiOrderDone(unit);
}

// Frames a builder works at its cell before its construction stands, by the carried kind.
int AiBuildFrames(int kind) {
    // A result of -1 tells AiStartBuild to leave the build timer as it is.
    switch (kind) {
        case kHeikiGateRam: return 480;
        case kHeikiWallRamp:
        case kHeikiVolley:
        case kHeikiThrower: return 960;
        default: return -1;
    }
}

// The build time is up: the carried construction is placed where the unit stands, when it fits
// there, and the carried kind is used up.
bool AiEndBuild(CWarUnit* unit) {
    CBattleButai& r = *unit->record;
    // The timer is set in AiStartBuild and runs down outside this test; nothing is placed until it
    // reads 0.
    if (ai_field::GetBuildTimer(r) != 0) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const int kind = r.GetKindId2();
    const int side = unit->side;
    bool placed = false;
    float facing = 0.0f;
    if (kind == kHeikiWallRamp) {
        const CWarHeikiManager* weapons = GetWarHeikiManager();
        const SWarCellXZ c = WorldToCell(p[0], p[2]);
        // The order of the tests matters: IsWallRampCell fills in the facing that PlaceWallRampAt
        // then uses. The gate ram below works the same way.
        placed = weapons != nullptr && weapons->IsWallRampCell(c.x, c.z, side, &facing) && PlaceWallRampAt(p[0], p[2], unit, side, facing);
    } else if (kind == kHeikiGateRam) {
        placed = GetGateRamFacingAt(p[0], p[2], side, &facing) && PlaceGateRamAt(p[0], p[2], unit, side, facing);
    } else if (kind == kHeikiVolley || kind == kHeikiThrower) {
        // These two weapons point where the builder is heading, while the ramp and the ram take
        // their facing from the place they stand at.
        const float heading = unit->heading;
        placed = CanPlaceSiegeWeaponAt(p[0], p[2], side) &&
                 (kind == kHeikiVolley ? PlaceVolleyWeaponAt(p[0], p[2], unit, side, heading) : PlaceThrowerAt(p[0], p[2], unit, side, heading));
    }
    if (placed) {
        // Only a construction that was placed uses up the carried kind. After a failed attempt the
        // unit still carries it, though the build order ends either way.
        if (CButai* carrier = r.GetButai()) carrier->heikaId2 = 0xFF;
        (void)PlaySe3D(kAiBuiltSound, p[0], p[1], p[2]);
    }
    ai_field::SetBuildTimer(r, 0);
    return AiOrderDone(unit);
}
bool AiFormJoint(CWarUnit* unit) {
    CWarUnit* target = AiTarget(unit);
    if (target == nullptr || target->record == nullptr) return AiOrderDone(unit);
    // Until the two touch the join order stays, and AiChaseTarget in the third pass brings the
    // unit closer.
    if (!AreUnitsTouching(unit, target)) return false;
    const int own = ai_field::GetFormationLeader(*target->record);
    // A target that already belongs to a formation brings the unit under that formation's leader.
    // Otherwise the target itself becomes the leader of a new one.
    const int leader = own >= 0 && own < kWarUnitCount ? own : ai_field::GetIndex(*target->record);
    if (leader < 0 || leader >= kWarUnitCount) return false;
    int followed = -1;
    int slot = 0;
    SWarVec4 point{};
    // Without an end slot to take, nothing has been changed yet, and the next evaluation tries
    // again.
    if (!FindFormationEndSlot(&followed, &point, &slot, unit, leader)) return false;
    CBattleButai& r = *unit->record;
    ai_field::SetPosition(r, point.x, point.y, point.z);
    ai_field::SetFormationSlot(r, slot);
    ai_field::SetFormationNext(r, followed);
    WarUnitList members{};
    const int count = CollectFormationMembers(leader, members);
    auto join = [leader, followed](CWarUnit* m) {
        if (m == nullptr || m->record == nullptr) return;
        ResetOrdersKeepingKind24(m->record);
        // The member's queue is reset before this, so the forming state becomes its current order
        // and earlier errands do not come back afterwards.
        InsertFrontOrder(m->record);
        BattleButaiTrack* e = ai_field::GetOrder(*m->record, 0);
        ai_order::SetKind(*e, kAiJoined);
        ai_order::SetTargetUnit(*e, followed >= 0 ? followed : 255);
        // Applied to the members already in the formation too, so a newcomer makes the whole
        // formation wait its 480 frames again.
        ai_field::SetFormationWait(*m->record, kAiJoinFrames);
        ai_field::SetFormationLeader(*m->record, leader);
    };
    for (int n = 0; n < count; ++n) join(members[static_cast<std::size_t>(n)]);
    // The unit and its target are joined by name, because the list was collected before either had
    // been given this leader by the code here.
    join(unit);
    join(target);
    return true;
}

bool AiJointFormed(CWarUnit* unit) {
    CBattleButai& r = *unit->record;
    const int leader = ai_field::GetFormationLeader(r);
    const CWarUnit* l = leader >= 0 && leader < kWarUnitCount ? FindWarUnitByIndex(leader) : nullptr;
    if (l != nullptr && !IsWarUnitWithoutTroops(l)) {
        // A living leader and a running timer mean the formation is still forming. The leader is
        // tested first, so its loss ends the wait early.
        if (ai_field::GetFormationWait(r) != 0) return false;
        ai_field::SetFormationFlag(r, 1);
        // Each member comes through here, but only the leader plays the sound, so it is heard once
        // per formation.
        if (ai_field::GetIndex(r) == leader) (void)PlayWarUnitSe(unit, kAiJoinedSound, nullptr);
        if (CWarEffectSlots* slots = GetWarEffectSlots())
            slots->StartUnitEffect(0.0f, kAiJoinedEffect, unit, kAiJoinedEffectScale, true, kAiJoinedEffectSeconds);
    } else {
        // The leader is gone or has no troops left: the unit drops out without getting the
        // formation flag.
        AiLeaveJoint(unit, false);
    }
    ResetOrdersKeepingKind24(unit->record);
    return true;
}

bool AiSplitDone(CWarUnit* unit) {
    CBattleButai& r = *unit->record;
    if (ai_field::GetFormationRelease(r) != 0) return false;
    // Clears the flag and both links that forming the formation had set, so the unit counts as
    // standing alone again.
    ai_field::SetFormationFlag(r, 0);
    ai_field::SetFormationLeader(r, -1);
    ai_field::SetFormationNext(r, -1);
    ResetOrdersKeepingKind24(unit->record);
    return true;
}

// ---- actions ----

bool AiOccupyCampOnWay(CWarUnit* unit) {
    const int camp = GetCampToGarrison(unit);
    if (camp < 0) return false;
    GarrisonWarUnit(unit, camp);
    return true;
}

bool AiLeaveCamp(CWarUnit* unit) {
    SWarVec4 exit{};
    // The exit point is looked up only for a garrison that is leaving. Without an exit the unit
    // stays inside, and its state is unchanged.
    if (!IsGarrisonLeaving(unit) || !FindCampExitPoint(unit, &exit)) return false;
    ai_field::SetFieldState(*unit->record, 0);
    // The unit is moved before its path is planned again, as the old path was made for the place
    // inside the camp.
    ai_field::SetPosition(*unit->record, exit.x, exit.y, exit.z);
    (void)ReplanWarUnitPath(unit);
    return true;
}

bool AiAssistJoint(CWarUnit* unit) {
    const int kind = AiKind(unit);
    if (kind != kAiIdle && kind != kAiMove && kind != kAiGotoCell) return false;
    // A unit that already has a target of its own is not drawn off to help.
    if (AiTarget(unit) != nullptr || AiIndexOf(unit) == 255) return false;
    const int leaderIndex = GetJointFormationLeaderIndex(unit);
    const CWarUnit* leader = leaderIndex >= 0 && leaderIndex < kWarUnitCount ? FindWarUnitByIndex(leaderIndex) : nullptr;
    if (leader == nullptr || AiIndexOf(leader) == 255) return false;
    WarUnitList members{};
    (void)CollectFormationMembers(leaderIndex, members);
    for (const CWarUnit* m : members) {
        if (m == nullptr) break;
        if (IsWarUnitWithoutTroops(m)) continue;
        const CWarUnit* target = GetCurrentOrderTargetUnit(m);
        // The first member whose target this unit can strike from where it stands decides; the
        // unit does not walk off to help.
        if (!AiIsPresent(target) || target->record == nullptr || !AiInReach(unit, target)) continue;
        InsertUnitOrder(unit, kAiAttack, AiIndexOf(target) == 255 ? -1 : AiIndexOf(target));
        return true;
    }
    return false;
}
bool AiKeepFighting(CWarUnit* unit) {
    // Set back to 300 in each second pass of a fight, so it can run out only once the unit has
    // stopped fighting for that long.
    if (unit->record != nullptr) ai_field::SetFightTimer(*unit->record, kAiFightFrames);
    return false;
}
bool AiCheckJointAlive(CWarUnit* unit) { return AiCheckFormationAlive(unit, false); }
bool AiCheckSplitAlive(CWarUnit* unit) { return AiCheckFormationAlive(unit, true); }

// ---- initiative tests ----

bool AiSkirmishInReach(CWarUnit* unit) {
    if (AiKind(unit) != kAiIdle || AiStatus(unit) == kAiConcealed) return false;
    const CWarUnit* q = FindWeakestEnemyInReach(unit);
    if (q == nullptr) return false;
    // Nothing but orders of kind 24 stays in the queue. The skirmish is then pushed in front of
    // what is left.
    ResetOrdersKeepingKind24(unit->record);
    AiPushFrontUnit(unit, kAiSkirmish, AiIndexOf(q) == 255 ? -1 : AiIndexOf(q), -1.0f);
    return true;
}

bool AiSeizeNearbyObjective(CWarUnit* unit) {
    const int kind = AiKind(unit);
    // An order of kind 14 waiting in the queue keeps the unit from going after something else.
    if (FindOrderOfKind14(unit->record) >= 0) return false;
    int place = -1;
    int weapon = -1;
    if (kind == kAiIdle) {
        if (AiStatus(unit) == kAiConcealed) return false;
        float from[4];
        GetWarUnitPosition(unit, from);
        float dc = 0.0f;
        float dg = 0.0f;
        const int c = FindNearestEnemyCamp(unit, false, &dc);
        const int g = FindNearestGatePart(unit, &dg);
        // Of a camp and a gate part only the nearer is tried.
        const bool tryCamp = c >= 0 && (g < 0 || dg > dc);
        SWarVec4 at{};
        if (tryCamp) {
            // With a camp at 800 and a gate part at 900 only the camp is looked at. If the
            // straight walk to it is blocked, the gate part gets no turn and the search goes on to
            // siege weapons.
            if (dc < kAiInitiativeRange && GetBattleCampPosition(c, &at) && CanWalkStraight(from[0], from[2], at.x, at.z)) place = c;
        } else if (g >= 0) {
            if (dg < kAiGateRange && HasGatePartPosition(g, &at) && GetGatePartDurability(g) > 0 && CanWalkStraight(from[0], from[2], at.x, at.z))
                place = kAiCamps + g;
        }
        // A siege weapon is looked for only when neither a camp nor a gate part was accepted.
        if (place < 0) {
            float dw = 0.0f;
            const int w = FindNearestEnemySiegeWeapon(unit, &dw);
            if (w >= 0 && dw < kAiInitiativeRange && GetPlacedSiegeWeaponPosition(w, &at) && CanWalkStraight(from[0], from[2], at.x, at.z))
                weapon = w;
        }
    } else if (kind == kAiEngage) {
        const CWarUnit* target = AiTarget(unit);
        // An enemy that holds a camp is fought by taking the camp: the place under the target
        // becomes the goal. If the target stands in the areas of several camps, the last one found
        // counts.
        if (target != nullptr && target->record != nullptr && AiStatus(target) == kAiHoldingCamp) {
            for (int i = 0; i < kAiCamps; ++i)
                if (IsWarUnitInCampArea(target, i)) place = i;
        }
    } else {
        return false;
    }
    if (place >= 0) {
        InsertCampOrder(unit, kAiTakePlace, place);
    } else if (weapon >= 0) {
        InsertSiegeWeaponOrder(weapon, unit, kAiTakePlace);
    } else {
        return false;
    }
    return true;
}

bool AiCounterNearestEnemy(CWarUnit* unit) {
    if (AiKind(unit) != kAiIdle) return false;
    const int status = AiStatus(unit);
    if (status == kAiConcealed || status == kAiHoldingCamp) return false;
    const CWarUnit* q = unit->nearestEnemy;
    if (q == nullptr || q->record == nullptr || GetWarUnitDistance(unit, q) >= kAiInitiativeRange) return false;
    float a[4];
    float b[4];
    GetWarUnitPosition(unit, a);
    GetWarUnitPosition(q, b);
    if (!CanWalkStraight(a[0], a[2], b[0], b[2])) return false;
    const int index = AiIndexOf(q);
    // The answer is true even when no order was pushed. EvaluateUnitAiPass3 judges by the order
    // kind, so an unchanged kind does not count as a new state.
    if (index != 255) AiPushFrontUnit(unit, kAiAttack, index, -1.0f);
    return true;
}

bool AiGotoTargetPlace(CWarUnit* unit) {
    const int kind = AiKind(unit);
    // Cell, place and weapon are all read before InsertCellOrder runs. After it the front order is
    // the new one, and these lookups would no longer see the old goal.
    const int cell = GetCurrentOrderCellIndex(unit);
    const BattleButaiTrack* e = AiFront(unit);
    int place = e != nullptr ? ai_order::GetTargetCamp(*e) : -1;
    int weapon = -1;
    if (kind == kAiMove) {
        if (cell < 0) return false;
        if (place < 0) weapon = AiWeapon(unit);
    } else if (kind == kAiTakePlace) {
        const int p = GetCurrentOrderCamp(unit);
        if (p < 0) {
            // The order aims at a siege weapon: place stays -1 and the weapon is handed on
            // instead.
            weapon = AiWeapon(unit);
            if (weapon < 0 || !IsSiegeWeaponEnemyOf(unit, weapon)) return false;
        } else if (p < kAiCamps) {
            if (!CanTakeCamp(unit, true, p)) return false;
        } else if (!AiIsGatePlace(p)) {
            return false;
        }
        place = p;
    } else if (kind == kAiTacticPlace) {
        place = GetCurrentOrderCamp(unit);
    } else {
        return false;
    }
    // The goal is copied into the new order, because AiEndGotoCell and AiAssaultInReach look there
    // for what the walk is meant to reach. The original order waits beneath and goes on after
    // arrival.
    InsertCellOrder(unit, cell);
    BattleButaiTrack* front = AiFront(unit);
    if (place >= 0)
        ai_order::SetTargetCamp(*front, place);
    else if (weapon >= 0)
        ai_order::SetTargetSiegeRow(*front, weapon);
    (void)ReplanWarUnitPath(unit);
    return true;
}

bool AiChaseTarget(CWarUnit* unit) {
    const int kind = AiKind(unit);
    const CWarUnit* target = nullptr;
    if (kind == kAiAttack || kind == kAiTacticTarget || kind == kAiFollow || kind == kAiJoin) {
        target = AiTarget(unit);
    } else if (kind == kAiTakePlace || kind == kAiGotoCell) {
        // A fallen camp: after the nearest enemy still standing in its area.
        const int p = GetCurrentOrderCamp(unit);
        // Applies only to a camp that has already fallen. While it stands, the other tests of
        // these states deal with it.
        if (p < 0 || p >= kAiCamps || GetCampDurability(p) != 0) return false;
        float nearest = 1000000.0f;
        const WarUnitList* table = GetWarUnitTable();
        // Without a unit table an empty list takes its place, and the loop stops at its first null
        // entry.
        for (const CWarUnit* other : table != nullptr ? *table : WarUnitList{}) {
            if (other == nullptr) break;
            if (!AiIsEnemy(unit, other) || !IsWarUnitInCampArea(other, p)) continue;
            const float d = GetWarUnitDistance(unit, other);
            if (d < nearest) {
                nearest = d;
                target = other;
            }
        }
    }
    if (target == nullptr) return false;
    // The value is read from the current order before the chase is pushed in front, so the chase
    // carries it along. The old order stays in the queue beneath.
    AiPushFrontUnit(unit, kAiChase, AiIndexOf(target) == 255 ? -1 : AiIndexOf(target), AiParam(unit));
    (void)ReplanWarUnitPath(unit);
    return true;
}

bool AiEngageInReach(CWarUnit* unit) {
    const int kind = AiKind(unit);
    const CWarUnit* candidate = nullptr;
    if (kind == kAiAttack || kind == kAiChase || kind == kAiTacticTarget || kind == kAiFollow) {
        const CWarUnit* target = AiTarget(unit);
        // The target of a follow order may be a friend, hence the test for an enemy before any
        // fighting starts.
        if (target != nullptr && AiIsEnemy(unit, target) && AiInReach(unit, target)) candidate = target;
    } else if (kind == kAiTakePlace || kind == kAiAssaultPlace) {
        // Taking or striking a place, the unit answers the first attacker that struck it from
        // close by (unless that one holds a camp).
        const SWarAttacker& first = unit->attackers[0];
        // Only the first entry of the attacker list is looked at. If that one struck from afar, a
        // close attacker further down the list is not answered.
        if (first.unit != nullptr && first.close != 0 && AiStatus(first.unit) != kAiHoldingCamp) candidate = first.unit;
    }
    if (candidate == nullptr || candidate->record == nullptr) return false;
    const float v = AiParam(unit);
    const int index = AiIndexOf(candidate);
    // The value was taken from the old front order above. It travels through chase and engage, so
    // it is still there when AiEndEngage turns back to a chase.
    InsertUnitOrderWithValue(unit, kAiEngage, index == 255 ? -1 : index, &v);
    return true;
}

bool AiAssaultInReach(CWarUnit* unit) {
    const int kind = AiKind(unit);
    if ((kind != kAiTakePlace && kind != kAiGotoCell && kind != kAiChase) || FindOrderOfKind14(unit->record) >= 0) return false;
    int place = -1;
    int weapon = -1;
    // A chase has no place of its own, so it looks at once for something to strike on the way. A
    // walk to a cell does so only when its own goal cannot be struck yet.
    bool onTheWay = kind == kAiChase;
    if (kind == kAiTakePlace) {
        const int p = GetCurrentOrderCamp(unit);
        if (p >= 0 && p < kAiCamps) {
            if (GetCampDurability(p) != 0 && CanReachCamp(unit, p)) place = p;
        } else if (AiIsGatePlace(p)) {
            if (AiCanStrikeGatePart(unit, p - kAiCamps)) place = p;
        }
        // A weapon is noted even if a place was found, but the choice at the end prefers the
        // place.
        const int w = AiWeapon(unit);
        if (w >= 0 && AiWeaponInReach(unit, w) && GetSiegeWeaponDurability(w) > 0) weapon = w;
    } else if (kind == kAiGotoCell) {
        const int p = GetCurrentOrderCamp(unit);
        SWarVec4 at{};
        float from[4];
        GetWarUnitPosition(unit, from);
        if (p >= 0 && p < kAiCamps) {
            // On the way, an enemy camp ahead of the unit.
            if (CanTakeCamp(unit, false, p) && GetBattleCampPosition(p, &at) &&
                (at.x - from[0]) * std::sin(unit->heading) + (at.z - from[2]) * std::cos(unit->heading) > 0.0f && GetCampDurability(p) != 0 &&
                CanReachCamp(unit, p))
                place = p;
        } else if (AiIsGatePlace(p)) {
            if (AiCanStrikeGatePart(unit, p - kAiCamps)) place = p;
        }
        onTheWay = place < 0;
    }
    if (onTheWay) {
        const bool builder = AiCommandMark(unit) == kAiBuilderMark;
        const int ahead = FindPlaceAhead(unit);
        if (ahead >= 0 && ahead < kAiCamps && !builder) place = ahead;
        // A gate part met face on replaces a camp ahead.
        float d = 0.0f;
        const int g = FindNearestGatePart(unit, &d);
        const CWarGateManager* gates = GetWarGateManager();
        std::array<float, 4> c{};
        std::array<float, 4> n{};
        if (g >= 0 && gates != nullptr && gates->GetPartBounds(g, &c, &n) && gates->GetDurability(g) > 0 && !builder &&
            IsWarUnitTouchingGatePart(unit, g)) {
            float pos[4];
            GetWarUnitPosition(unit, pos);
            // Half the width within which the unit counts as standing before the part: a radius of
            // 200 gives 575, so for a part centred at x = 1000 that is 425 to 1575.
            const float m = unit->radius + kAiGateFaceMargin;
            bool beside = false;
            // The normal tells which way the part runs. Without an x component its face lies along
            // x, so the x positions are compared; otherwise the z positions are.
            if (std::fabs(n[0]) <= kAiEpsilon) {
                beside = std::fabs(n[2]) > kAiEpsilon && pos[0] >= c[0] - m && pos[0] <= c[0] + m;
            } else {
                beside = pos[2] >= c[2] - m && pos[2] <= c[2] + m;
            }
            if (beside) {
                float nx = n[0];
                float nz = n[2];
                // The part can be met from either side. The normal is turned to point to the
                // unit's side, so the test below works for both.
                if ((pos[0] - c[0]) * nx + (pos[2] - c[2]) * nz < -kAiEpsilon) {
                    nx = -nx;
                    nz = -nz;
                }
                // A heading against the normal leads toward the face. A unit that merely passes
                // along the part or walks away from it does not strike.
                if (std::sin(unit->heading) * nx + std::cos(unit->heading) * nz < 0.0f) place = kAiCamps + g;
            }
        }
        // Weapons come last on the way, and only one that overlaps the unit's own circle counts,
        // not one merely within its reach.
        if (place < 0) {
            float dw = 0.0f;
            SWarVec4 at{};
            const int w = FindNearestEnemySiegeWeapon(unit, &dw);
            if (w >= 0 && GetPlacedSiegeWeaponPosition(w, &at) && AiWeaponWithinRadius(unit, w)) weapon = w;
        }
    }
    if (place >= 0) {
        InsertCampOrder(unit, kAiAssaultPlace, place);
    } else if (weapon >= 0) {
        InsertSiegeWeaponOrder(weapon, unit, kAiAssaultPlace);
    } else {
        return false;
    }
    return true;
}
bool AiClashOnWay(CWarUnit* unit) {
    const int kind = AiKind(unit);
    CWarUnit* opponent = nullptr;
    if (kind == kAiGotoCell || kind == kAiChase) {
        opponent = FindEnemyAhead(unit, nullptr);
    } else if (kind == kAiEngage) {
        const CButai* b = unit->GetButai();
        // Out of an engage order only this troop type changes to a clash; the others go on with
        // the engagement.
        if (b == nullptr || !IsHeikaType2(unit->record->GetHeikaId())) return false;
        for (const SWarAttacker& a : unit->attackers)
            if (a.unit != nullptr && a.close != 0) {
                // The earliest close attacker in the list is taken, whatever its strength.
                opponent = a.unit;
                break;
            }
    }
    if (opponent == nullptr) return false;
    if (opponent->record != nullptr && !IsWarUnitWithoutTroops(opponent)) AiPushFrontUnit(unit, kAiClash, AiIndexOf(opponent) == 255 ? -1 : AiIndexOf(opponent), -1.0f);
    return true;
}
// At the build cell (a cell of the field): the unit starts building, for the time its carried
// construction takes.
bool AiStartBuild(CWarUnit* unit) {
    const int cell = GetCurrentOrderCellIndex(unit);
    const SWarVec4 centre = CellIndexToWorld(cell);
    // The index has to survive the way to world coordinates and back; an index that does not come
    // back as itself names no cell of the field.
    if (cell < 0 || WorldToCellIndex(centre.x, centre.z) != cell) return false;
    CBattleButai& r = *unit->record;
    // Popping and inserting swaps the walk order for the build order, so there is no walk left to
    // return to when the building ends.
    PopFrontOrder(&r);
    InsertFrontOrder(&r);
    ai_order::SetKind(*AiFront(unit), kAiBuild);
    // A carried kind that cannot be built leaves the timer untouched. AiEndBuild then places
    // nothing for it and ends the order.
    if (const int frames = AiBuildFrames(r.GetKindId2()); frames >= 0) ai_field::SetBuildTimer(r, frames);
    return true;
}

// ---- the table ----

const std::array<SWarAiStateRoutines, kWarAiStateCount>& GetWarAiStateTable() {
    static constexpr std::array<SWarAiStateRoutines, kWarAiStateCount> kTable = [] {
        // Starts with null in each slot, and the passes stop at the first null. A list must
        // therefore be filled from the front without gaps, or the routines behind a gap would not
        // run.
        std::array<SWarAiStateRoutines, kWarAiStateCount> t{};
        t[kAiIdle] = {AiPass1Idle, {AiOccupyCampOnWay, AiAssistJoint}, {AiSkirmishInReach, AiSeizeNearbyObjective, AiCounterNearestEnemy}};
        t[kAiMove] = {AiEndMoveOnArrival, {AiOccupyCampOnWay, AiAssistJoint}, {AiGotoTargetPlace}};
        t[kAiAttack] = {AiEndAttackWhenTargetGone, {}, {AiEngageInReach, AiChaseTarget}};
        // The order within the last list is a priority, as the third pass stops at the first test
        // that succeeds: strike the place if possible, then answer an attacker, then chase, and
        // only then walk there.
        t[kAiTakePlace] = {AiEndTakePlace, {}, {AiAssaultInReach, AiEngageInReach, AiChaseTarget, AiGotoTargetPlace}};
        t[kAiGotoCell] = {AiEndGotoCell, {AiLeaveCamp, AiOccupyCampOnWay, AiAssistJoint},
                          {AiAssaultInReach, AiEngageInReach, AiChaseTarget, AiClashOnWay}};
        t[kAiChase] = {AiEndChase, {AiLeaveCamp, AiOccupyCampOnWay, AiAssistJoint},
                       {AiAssaultInReach, AiEngageInReach, AiClashOnWay, AiSeizeNearbyObjective}};
        t[kAiSkirmish] = {AiEndSkirmish, {}, {}};
        t[kAiEngage] = {AiEndEngage, {AiKeepFighting}, {AiSeizeNearbyObjective, AiClashOnWay}};
        t[kAiAssaultPlace] = {AiEndAssaultPlace, {}, {AiSeizeNearbyObjective, AiEngageInReach}};
        t[kAiClash] = {AiEndClash, {AiKeepFighting}, {AiChaseTarget}};
        t[kAiHoldPlace] = {AiNeverEnds, {}, {}};
        t[kAiTacticTarget] = {AiEndTacticTarget, {}, {AiEngageInReach, AiChaseTarget}};
        t[kAiBuildGoto] = {AiNeverEnds, {}, {AiStartBuild, AiGotoTargetPlace}};
        t[kAiBuild] = {AiEndBuild, {}, {}};
        // With no end test the first pass leaves this order alone; it lasts until something else
        // removes it.
        t[kAiFollow] = {nullptr, {}, {AiEngageInReach, AiChaseTarget}};
        t[kAiTacticPlace] = {nullptr, {}, {AiGotoTargetPlace}};
        t[kAiJoin] = {AiFormJoint, {}, {AiChaseTarget}};
        t[kAiJoined] = {AiJointFormed, {AiCheckJointAlive}, {}};
        t[kAiSplit] = {AiSplitDone, {AiCheckSplitAlive}, {}};
        return t;
    }();
    return kTable;
}

// ---- the passes ----

bool EvaluateUnitAi(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    const auto& table = GetWarAiStateTable();
    const int first = AiKind(unit);
    bool fired = false;
    // One call can finish several orders: if a move has arrived and the next order's camp is
    // already taken, both go and the third is tested at once. An end test that answers true must
    // have changed the queue or the state it tests, or the loop would not stop.
    for (int s = first; AiIsStateKind(s); s = AiKind(unit)) {
        const WarAiRoutine end = table[static_cast<unsigned>(s)].end;
        if (end == nullptr || !end(unit)) break;
        unit->aiStateTime = 0;
        fired = true;
    }
    const int now = AiKind(unit);
    if (now == kAiNone) {
        // An empty queue is filled with an idle order, so the later passes find a state to work
        // with.
        PushOrder(unit->record, kAiIdle);
        AiLetPathGo(unit);
        return fired;
    }
    // Only the change into idle drops the path; a unit that was idle before the call is left as it
    // is.
    if (first != kAiIdle && now == kAiIdle) AiLetPathGo(unit);
    return fired;
}

void EvaluateUnitAiPass2(CWarUnit* unit) {
    const int s = AiKind(unit);
    if (!AiIsStateKind(s)) return;
    // The list is chosen once from the kind at the start. If an action changes the order, the
    // remaining ones still run, and AiAssistJoint for one tests the kind again itself.
    for (const WarAiRoutine action : GetWarAiStateTable()[static_cast<unsigned>(s)].actions) {
        if (action == nullptr) break;
        (void)action(unit);
    }
}

bool EvaluateUnitAiPass3(CWarUnit* unit) {
    const int s = AiKind(unit);
    if (!AiIsStateKind(s)) return false;
    for (const WarAiRoutine test : GetWarAiStateTable()[static_cast<unsigned>(s)].initiative) {
        if (test == nullptr) break;
        if (test(unit)) break;
    }
    // The change of kind decides, not the answer of the test. A test that succeeds but leaves the
    // same kind in front neither restarts the state time nor reports a new state.
    if (AiKind(unit) == s) return false;
    unit->aiStateTime = 0;
    return true;
}

void ScheduleAiReplan(CWarUnit* unit, float elapsed) {
    if (unit == nullptr || elapsed <= 0.0f) return;
    const int kind = AiKind(unit);
    // Only moving targets need fresh paths: a chase is planned again each 60 ticks of the war
    // clock and a clash each 120.
    const int period = kind == kAiChase ? 60 : kind == kAiClash ? 120 : 0;
    if (period == 0) return;
    // Members beside the centre get their place from the formation, so only the centre needs a
    // path of its own.
    if (IsActiveJointFormationMember(unit) && GetJointFormationCentre(unit) != unit) return;
    const int index = AiIndexOf(unit);
    // Shifts the moment by two ticks per unit index, so that the units do not all plan their paths
    // in the same frame.
    const int k = index == 255 ? -2 : 2 * index;
    const int t = GetWarClock();
    // True when a period boundary was crossed during the elapsed time. For index 5 (k = 10),
    // period 60, clock 70 and 1 elapsed, it compares 59 / 60 = 0 with 60 / 60 = 1 and plans again.
    // A long frame over several boundaries still plans once.
    if ((t - static_cast<int>(elapsed) - k) / period < (t - k) / period) {
        (void)ReplanWarUnitPath(unit);
        unit->aiStateTime = 0;
    }
}

std::array<int, 3> GetWarUnitActionTimers(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return {0, 0, 0};
    const CBattleButai& r = *unit->record;
    // In this order: time left to form a joint formation, to split from it, and to build.
    return {ai_field::GetFormationWait(r), ai_field::GetFormationRelease(r), ai_field::GetBuildTimer(r)};
}

// Reads the formation flag, which AiJointFormed sets and AiSplitDone clears; the answer is thus
// true for a formed member, not for one whose forming timer still runs.
bool IsWarUnitWaiting(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && ai_field::GetFormationFlag(*unit->record) != 0;
}

// Depends on the unit's detour alone; neither the order nor the record plays a part.
bool IsWarUnitSpecial(const CWarUnit* unit) { return unit != nullptr && unit->detourActive != 0; }
