/*
 * Turns the plan order stored in a unit's record into a battle command. Three passes run in a
 * fixed sequence: OrderSiegeWeaponAttack may replace the order, ValidateUnitPlanOrder ends one
 * whose conditions no longer hold, and ApplyUnitPlanOrder maps what is left to a command for
 * IssueUnitCommand. The record carries the result from pass to pass, so a pass finishes for its
 * whole set of units before the next begins; the check of a pair reads the partner's record as
 * well. StartPlannerUnitOrders takes the whole table at once, StepPlannerUnitOrders the units
 * whose time slot has come.
 */
#include "battle/ai/war_plan_reader.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_paths.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_group_plans.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_plan_records.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/unit_commands.h"
#include "battle/war_effect_chains.h"
#include "battle/war_field_grid.h"
#include "battle/war_helpers.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/formation.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"

namespace ubf = battle_butai_field;

namespace {

// The unit commands the reader issues, and their target kinds.
constexpr int kReaderStop = 0;
constexpr int kReaderGoFor = 1;
constexpr int kReaderMove = 2;
constexpr int kReaderAttack = 7;
constexpr int kReaderBuild = 10;
constexpr int kReaderJoin = 19;
constexpr int kReaderAssault = 24;
constexpr int kReaderTargetUnit = 1;
constexpr int kReaderTargetCell = 2;
constexpr int kReaderTargetCamp = 4;
constexpr int kReaderTargetWeapon = 8;
// The unit AI's states the reader looks at.
constexpr int kReaderAiBuilding = 15;
constexpr int kReaderAiJoining = 27;
constexpr int kReaderAiLeaving = 29;
constexpr int kReaderJoinCooldown = 20;
constexpr int kReaderSlotFrames = 80;
constexpr int kReaderSlotStep = 8;
constexpr float kReaderFormationStep = 500.0f;

bool ReaderUnit(int v) { return v >= 0 && v < kWarUnitCount; }
int ReaderIndex(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? ubf::GetIndex(*u->record) : -1; }

SWarVec4 ReaderPosition(const CWarUnit* u) {
    float p[4];
    GetWarUnitPosition(u, p);
    return SWarVec4{p[0], p[1], p[2], 1.0f};
}

// Works on a copy of the order and leaves cooldown, resolvedCell and resolved as they were, so
// ending an order does not shorten the wait before the next pairing. No command is issued here;
// the unit stops when ApplyUnitPlanOrder next reads the kind as none.
void ReaderEnd(CWarUnit* unit, SWarPlanOrder o) {
    o.kind = o.unit = o.camp = o.partner = o.weapon = -1;
    o.cell = 0;
    SetWarPlanOrder(*unit->record, o);
}

bool ReaderHoldsCamp(const CWarUnit* u) { return u != nullptr && u->record != nullptr && ubf::GetFieldState(*u->record) == 3; }

// The unit's group in the saved records, its lead and its place in it; false without a group.
struct SReaderGroup {
    int group = -1;
    int place = -1;
    CWarUnit* lead = nullptr;
    int formation = -1;
};
// The result can be partly filled: lead stays null when the first member is not present, and place
// stays -1 when the saved list does not name the unit. Callers test the fields they need. The lead
// may be the unit itself.
SReaderGroup ReaderGroupOf(const CWarUnit* unit) {
    SReaderGroup out;
    const int n = ubf::GetPlannerGroup(*unit->record);
    if (n < 0 || n >= kPlanSavedGroups || unit->side < 0 || unit->side > 1) return out;
    const battle_field::SSavedPlanGroup g = battle_field::GetSavedPlanGroup(GetBattleRecord(), unit->side, static_cast<unsigned>(n));
    out.group = n;
    out.formation = g.formation;
    out.lead = FindPresentGroupMember(g.units[0]);
    const int index = ReaderIndex(unit);
    for (std::size_t k = 0; k < g.units.size(); ++k)
        if (g.units[k] == index) out.place = static_cast<int>(k);
    return out;
}

// Works out the destination once and leaves it in the order; the caller must write the order back.
// The lead, a unit without a present lead or place, and a group without a valid formation go to
// the ordered cell itself.
int ReaderMoveCell(CWarUnit* unit, SWarPlanOrder& o) {
    const SReaderGroup g = ReaderGroupOf(unit);
    if (g.lead == nullptr || g.lead == unit || g.place < 0 || g.formation < 0 || g.formation >= CFormation::kCount) {
        o.resolvedCell = o.cell;
        o.resolved = 1;
        return o.cell;
    }
    // Ten x offsets, then ten z offsets, each a signed byte in steps of 500, turned by the lead's
    // heading about the cell's centre.
    const CFormation& f = GetGameData().formations[static_cast<std::size_t>(g.formation)];
    // For place 3 the bytes are value[3] and value[13]. A byte of 2 gives 1000 and a byte of 254
    // reads as -2, so -1000; without the signed cast it would land far off on the other side. At
    // heading 0 the offsets add straight to x and z; at a quarter turn x gains oz and z loses ox.
    const float ox = static_cast<float>(static_cast<std::int8_t>(f.value[static_cast<std::size_t>(g.place)])) * kReaderFormationStep;
    const float oz = static_cast<float>(static_cast<std::int8_t>(f.value[static_cast<std::size_t>(g.place + 10)])) * kReaderFormationStep;
    const float c = std::cos(g.lead->facing);
    const float s = std::sin(g.lead->facing);
    const SWarVec4 centre = CellIndexToWorld(o.cell);
    const float x = centre.x + ox * c + oz * s;
    const float z = centre.z - ox * s + oz * c;
    int cell = WorldToCellIndex(x, z);
    int camp = -1;
    // A place on a blocked cell or inside a camp is given up for the ordered cell, so the member
    // still has a destination. The mark is then 2, as it is when the place falls in the ordered
    // cell anyway; either non-zero mark stops a second calculation.
    if (IsCellIndexBlocked(cell) || FindCampAt(x, z, &camp)) cell = o.cell;
    o.resolvedCell = cell;
    o.resolved = cell == o.cell ? 2 : 1;
    return cell;
}

// Sends the unit to a point beside the target, away from the partner's line of approach, or
// straight at the target when it already stands wide enough of the partner. A missing target or
// partner gives a stop, and a target holding a camp is attacked directly because there is no open
// flank to walk to.
void ReaderJoinAttack(CWarUnit* unit, SWarPlanOrder& o) {
    CWarUnit* target = ReaderUnit(o.unit) ? FindWarUnitByIndex(o.unit) : nullptr;
    CWarUnit* partner = ReaderUnit(o.partner) ? FindWarUnitByIndex(o.partner) : nullptr;
    if (target == nullptr || partner == nullptr) {
        IssueUnitCommand(unit, kReaderStop, kReaderTargetCell, 0);
        return;
    }
    if (ReaderHoldsCamp(target)) {
        IssueUnitCommand(unit, kReaderAttack, kReaderTargetUnit, o.unit);
        return;
    }
    const SWarVec4 t = ReaderPosition(target);
    const SWarVec4 p = ReaderPosition(partner);
    const SWarVec4 u = ReaderPosition(unit);
    const float angle = GetAngleBetweenDeg(t, p, u);
    if (angle >= 100.0f) {
        IssueUnitCommand(unit, kReaderAttack, kReaderTargetUnit, o.unit);
        return;
    }
    // An angle of 30 picks a turn of 60 degrees, an angle of 70 a turn of 120. The partner's
    // offset from the target is turned both ways at its own length: with the partner 1000 along x
    // and a turn of 60, the two points lie at x +500 and z -866 or +866 from the target.
    const float a = (angle < 50.0f ? 60.0f : 120.0f) * 3.14159265f / 180.0f;
    auto turned = [&t, &p](float r) {
        const float dx = p.x - t.x;
        const float dz = p.z - t.z;
        return SWarVec4{t.x + dx * std::cos(r) + dz * std::sin(r), t.y, t.z - dx * std::sin(r) + dz * std::cos(r), 1.0f};
    };
    const SWarVec4 first = turned(a);
    const SWarVec4 second = turned(-a);
    const SReaderGroup g = ReaderGroupOf(unit);
    const SWarVec4 from = g.lead != nullptr ? ReaderPosition(g.lead) : u;
    const float d1 = std::hypot(first.x - from.x, first.z - from.z);
    const float d2 = std::hypot(second.x - from.x, second.z - from.z);
    // With a lead present the point farther from the lead is taken, so the group spreads around
    // the target; without one, the point nearer to the unit. Equal distances give the second point
    // in both cases.
    const SWarVec4 point = g.lead != nullptr ? (d1 > d2 ? first : second) : (d1 < d2 ? first : second);
    const int cell = WorldToCellIndex(point.x, point.z);
    // The flank point cannot be entered, so the unit attacks at once. The cooldown set here
    // reaches the record only because ApplyUnitPlanOrder stores the order after this call.
    if (IsCellIndexBlocked(cell)) {
        IssueUnitCommand(unit, kReaderAttack, kReaderTargetUnit, o.unit);
        o.cooldown = kReaderJoinCooldown;
        return;
    }
    IssueUnitCommand(unit, kReaderMove, kReaderTargetCell, cell);
}

// Tries the closest contact first: attack within reach, then attack inside the same zone, then a
// move to the nearest cell linked to the unit's own area, and a stop if there is none. A target
// that is gone skips both attacks; a missing grid skips just the zone test.
void ReaderIntercept(CWarUnit* unit, const SWarPlanOrder& o) {
    CWarUnit* target = FindPresentGroupMember(o.unit);
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (target != nullptr) {
        const SWarVec4 t = ReaderPosition(target);
        const SWarVec4 u = ReaderPosition(unit);
        if (std::hypot(t.x - u.x, t.z - u.z) < GetWarUnitReach(unit)) {
            IssueUnitCommand(unit, kReaderAttack, kReaderTargetUnit, o.unit);
            return;
        }
        if (grid != nullptr) {
            const int zu = grid->GetPositionZone(u.x, u.z);
            // Both positions could lie outside the zones and give the same negative number, so
            // equality counts only for a real zone.
            if (zu >= 0 && zu == grid->GetPositionZone(t.x, t.z)) {
                IssueUnitCommand(unit, kReaderAttack, kReaderTargetUnit, o.unit);
                return;
            }
        }
    }
    const SWarVec4 u = ReaderPosition(unit);
    int cx = 0;
    int cz = 0;
    if (FindNearestCellLinkedToArea(u.x, u.z, &cx, &cz)) {
        const SWarVec4 c = CellToWorld(cx, cz);
        IssueUnitCommand(unit, kReaderMove, kReaderTargetCell, WorldToCellIndex(c.x, c.z));
        return;
    }
    IssueUnitCommand(unit, kReaderStop, kReaderTargetCell, 0);
}

// Looks through the twelve order slots for a state from 27 to 29, since joining may sit behind
// other orders and not in the first slot.
bool ReaderHoldsJoinState(const CWarUnit* unit) {
    for (int slot = 0; slot < 12; ++slot) {
        const int k = GetOrderKind(unit, slot);
        if (k >= kReaderAiJoining && k <= kReaderAiLeaving) return true;
    }
    return false;
}

// A unit without a record also passes, because the player test answers false for it. The passes
// that follow check the record themselves.
bool ReaderComputerUnit(const CWarUnit* u) { return u != nullptr && !IsPlannerUnitPlayerControlled(u); }

}  // namespace

bool IsPlannerUnitPlayerControlled(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    const int id = ubf::GetButaiId(*unit->record);
    if (id < 0 || id >= 1000) return false;
    const CButai* butai = unit->GetButai();
    return butai != nullptr && (IsPlayerBushouInButai(butai) || GetButaiControlMode(butai) == 2);
}

// Changes the record only. Plain moves and kinds not listed in the switch are kept unchecked,
// since they have no target that can vanish.
void ValidateUnitPlanOrder(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    const SWarPlanOrder o = GetWarPlanOrder(*unit->record);
    bool keep = true;
    switch (o.kind) {
    case ORDER_TAKE_CAMP:
        keep = o.camp >= 0 && o.camp < kBattleCampSlots && GetCampDurability(o.camp) > 0;
        break;
    case ORDER_ATTACK_PAIRED:
    case ORDER_JOIN_ATTACK: {
        const CWarUnit* t = FindPresentGroupMember(o.unit);
        const CWarUnit* p = FindPresentGroupMember(o.partner);
        // A pair has to be mutual: the partner's own order must name this unit. When the partner
        // has been given another order, its partner field no longer matches and this unit's half
        // ends too.
        keep = t != nullptr && !ReaderHoldsCamp(t) && p != nullptr && GetWarPlanOrder(*p->record).partner == ReaderIndex(unit);
        break;
    }
    case ORDER_TAKE_WEAPON:
        // An order without a weapon number is kept; ApplyUnitPlanOrder then issues nothing for it
        // and the unit carries on with what it was doing.
        keep = o.weapon < 0 || GetSiegeWeaponDurability(o.weapon) > 0;
        break;
    case ORDER_INTERCEPT: {
        const CWarUnit* t = FindPresentGroupMember(o.unit);
        const CWarAreaGrid* grid = GetWarAreaGrid();
        if (t == nullptr || grid == nullptr) {
            keep = false;
            break;
        }
        const CBattle& battle = GetBattleRecord();
        const SWarVec4 u = ReaderPosition(unit);
        const int own = grid->GetPositionZone(u.x, u.z);
        // Standing in a zone of kind 5 ends the interception whatever the target does, so this is
        // settled before the target's zone is looked at.
        if (own >= 0 && battle_field::GetZoneKind(battle, static_cast<unsigned>(own)) == 5) {
            keep = false;
            break;
        }
        const SWarVec4 tp = ReaderPosition(t);
        const int tz = grid->GetPositionZone(tp.x, tp.z);
        keep = false;
        // The order survives if at least one zone linked to the target's zone has a kind below 5.
        // A target outside the zones has tz below 0 and ends it.
        for (int z = 0; z < kWarZones; ++z)
            if (tz >= 0 && grid->AreZonesLinked(tz, z) && battle_field::GetZoneKind(battle, static_cast<unsigned>(z)) < 5) keep = true;
        break;
    }
    case ORDER_SIEGE_CELL:
        keep = !IsCellNearSideWeapon(o.cell, unit->side) && unit->record->GetKindId2() != -1;
        break;
    case ORDER_GUARD:
        keep = !IsActiveJointFormationMember(unit) && FindPresentGroupMember(o.unit) != nullptr;
        break;
    case ORDER_ATTACK:
        keep = FindPresentGroupMember(o.unit) != nullptr;
        break;
    case ORDER_ATTACK_WEAPON:
        keep = o.weapon >= 0 && GetSiegeWeaponDurability(o.weapon) > 0;
        break;
    default:
        break;
    }
    if (!keep) ReaderEnd(unit, o);
}

// The early returns leave the plan order in the record, so a unit that is provoked, routed,
// blocked or on a rampage takes it up in a later slot once that has passed.
void ApplyUnitPlanOrder(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || IsPlannerUnitPlayerControlled(unit)) return;
    if (HasProvokeStatus(unit) || HasRoutStatus(unit)) return;
    if (ubf::GetOrderBlockCount(*unit->record) != 0 || ubf::GetRampage(*unit->record) != 0) return;
    SWarPlanOrder o = GetWarPlanOrder(*unit->record);
    switch (o.kind) {
    case ORDER_MOVE: {
        // A resolved move reuses its stored cell. Otherwise a member's destination would swing
        // about each time the lead turned. ClearWarPlanOrderRead resets the mark and so forces a
        // new calculation.
        const int cell = o.resolved != 0 ? o.resolvedCell : ReaderMoveCell(unit, o);
        SetWarPlanOrder(*unit->record, o);
        IssueUnitCommand(unit, kReaderMove, kReaderTargetCell, cell);
        break;
    }
    case ORDER_TAKE_CAMP: {
        SWarVec4 p{};
        if (o.camp >= 0 && o.camp < kBattleCamps) {
            // A camp the other side holds is assaulted; any other is simply walked to. If its
            // position cannot be found, no command goes out.
            if (IsCampHeldByOtherSide(o.camp, unit->side)) {
                IssueUnitCommand(unit, kReaderAssault, kReaderTargetCamp, o.camp);
            } else if (GetBattleCampPosition(o.camp, &p)) {
                IssueUnitCommand(unit, kReaderMove, kReaderTargetCell, WorldToCellIndex(p.x, p.z));
            }
        } else if (IsCampIndex8To11(o.camp)) {
            // Gate parts are assaulted by side 1 alone; a unit of side 0 walks to the part's
            // position.
            if (unit->side == 1) {
                IssueUnitCommand(unit, kReaderAssault, kReaderTargetCamp, o.camp);
            } else if (HasGatePartPosition(CampIndexToGatePart(o.camp), &p)) {
                IssueUnitCommand(unit, kReaderMove, kReaderTargetCell, WorldToCellIndex(p.x, p.z));
            }
        } else {
            IssueUnitCommand(unit, kReaderStop, kReaderTargetCell, o.cell);
        }
        break;
    }
    case ORDER_ATTACK:
    case ORDER_ATTACK_PAIRED:
        IssueUnitCommand(unit, kReaderAttack, kReaderTargetUnit, o.unit);
        break;
    case ORDER_JOIN_ATTACK:
        ReaderJoinAttack(unit, o);
        SetWarPlanOrder(*unit->record, o);
        break;
    case ORDER_TAKE_WEAPON: {
        SWarVec4 p{};
        if (o.weapon < 0 || !GetPlacedSiegeWeaponPosition(o.weapon, &p)) break;
        if (IsSiegeWeaponEnemyOf(unit, o.weapon)) {
            IssueUnitCommand(unit, kReaderAttack, kReaderTargetWeapon, o.weapon);
        } else {
            IssueUnitCommand(unit, kReaderGoFor, kReaderTargetCell, WorldToCellIndex(p.x, p.z));
        }
        break;
    }
    case ORDER_INTERCEPT:
        ReaderIntercept(unit, o);
        break;
    case ORDER_SIEGE_CELL:
        // IssueUnitCommand clears the unit's orders first, so repeating the command in every slot
        // would throw away building already under way. The guard order below is held back for the
        // same reason.
        if (GetOrderKind(unit, 0) != kReaderAiBuilding) IssueUnitCommand(unit, kReaderBuild, kReaderTargetCell, o.cell);
        break;
    case ORDER_GUARD:
        if (!ReaderHoldsJoinState(unit)) IssueUnitCommand(unit, kReaderJoin, kReaderTargetUnit, o.unit);
        break;
    case ORDER_ATTACK_WEAPON:
        IssueUnitCommand(unit, kReaderAttack, kReaderTargetWeapon, o.weapon);
        break;
    case ORDER_NONE:
    case 0:
        IssueUnitCommand(unit, kReaderStop, kReaderTargetCell, o.cell);
        break;
    default:
        IssueUnitCommand(unit, kReaderStop, kReaderTargetCell, 0);
        break;
    }
}

// The last step before a command is carried out. Moves are adjusted here, so the callers can pass
// a plain cell without looking at what stands on it.
void IssueUnitCommand(CWarUnit* unit, int command, int targetKind, int target) {
    if (unit == nullptr || unit->record == nullptr) return;
    if (command == kReaderGoFor || command == kReaderMove) {
        const SWarVec4 c = CellIndexToWorld(target);
        int camp = -1;
        // A destination inside an enemy camp becomes a go-for command on that camp, and from here
        // target is a camp number and no longer a cell.
        if (FindCampAt(c.x, c.z, &camp) && IsCampHeldByOtherSide(camp, unit->side)) {
            command = kReaderGoFor;
            targetKind = kReaderTargetCamp;
            target = camp;
        } else if (command == kReaderMove && targetKind == kReaderTargetCell) {
            // Returns before anything is cleared, so a unit already heading for this cell keeps
            // its path. A move to the cell it stands on turns into a stop.
            if (target == GetCurrentOrderCellIndex(unit)) return;
            const SWarVec4 u = ReaderPosition(unit);
            if (target == WorldToCellIndex(u.x, u.z)) command = kReaderStop;
        }
    }
    // Old orders and path go before the new command, or it would run beside leftovers. A negative
    // command just clears them.
    ResetOrdersKeepingKind24(unit->record);
    ClearWarUnitPath(unit);
    if (command >= 0) (void)ExecuteWarCommand(unit, command, targetKind, target, -1, nullptr, true, true);
}

// Writes an order and leaves the command to ApplyUnitPlanOrder. The loop does not stop at the
// first hit: with weapons 3 and 9 both in reach, 9 stays in the record. Whatever order stood there
// is replaced, but its cooldown is kept.
void OrderSiegeWeaponAttack(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || !IsBattleStageKind27()) return;
    const SWarVec4 u = ReaderPosition(unit);
    for (int w = 0; w < 25; ++w) {
        SWarVec4 p{};
        if (!GetPlacedSiegeWeaponPosition(w, &p) || IsSiegeWeaponOfSide(w, unit->side)) continue;
        if (std::hypot(p.x - u.x, p.z - u.z) >= GetWarUnitReach(unit)) continue;
        SWarPlanOrder o = GetWarPlanOrder(*unit->record);
        o.kind = ORDER_ATTACK_WEAPON;
        o.weapon = w;
        o.unit = o.camp = o.partner = -1;
        o.cell = 0;
        o.resolved = 0;
        SetWarPlanOrder(*unit->record, o);
    }
}

// Due when the elapsed frames carried the unit's shifted clock over a multiple of 80. Index 3 is
// shifted by 24: at clock 104 with 2 elapsed, 78 / 80 = 0 is below 80 / 80 = 1, so it is due; at
// clock 105 with 1 elapsed both give 1 and it is not. Index 13 shares the slot.
bool IsPlannerOrderSlotDue(int index, int clock, int elapsed) {
    const int remainder = (ReaderUnit(index) ? index : -1) % 10;
    const int u = clock - remainder * kReaderSlotStep;
    // Truncation toward zero, as the slots were counted.
    return (u - elapsed) / kReaderSlotFrames < u / kReaderSlotFrames;
}

// The weapon pass comes before validation because it clears the partner field, which lets
// validation end the other half of the pair. Each loop ends at the table's first null entry.
void StartPlannerUnitOrders() {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (ReaderComputerUnit(u)) OrderSiegeWeaponAttack(u);
    }
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (ReaderComputerUnit(u)) ValidateUnitPlanOrder(u);
    }
    // The index test also covers a missing record, as ReaderIndex gives -1 for it. Units without a
    // group are not leads and are served in the last loop.
    auto leads = [](const CWarUnit* u) {
        const int index = ReaderIndex(u);
        if (!ReaderUnit(index)) return false;
        const int n = ubf::GetPlannerGroup(*u->record);
        if (n < 0 || n >= kPlanSavedGroups || u->side < 0 || u->side > 1) return false;
        return battle_field::GetSavedPlanGroup(GetBattleRecord(), u->side, static_cast<unsigned>(n)).units[0] == index;
    };
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (ReaderComputerUnit(u) && leads(u)) ApplyUnitPlanOrder(u);
    }
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (ReaderComputerUnit(u) && !leads(u)) ApplyUnitPlanOrder(u);
    }
}

void StepPlannerUnitOrders(float elapsed) {
    // Written as a negation so that a NaN is turned away along with zero and negative times.
    if (!(elapsed > 0.0f)) return;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    const int clock = battle_field::GetBattleTime(GetBattleRecord());
    // The fraction is dropped: a step of 0.5 frames counts as 0, and with 0 elapsed no slot is
    // due.
    const int e = static_cast<int>(elapsed);
    std::array<CWarUnit*, kWarUnitCount> due{};
    int count = 0;
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (!ReaderComputerUnit(u) || IsWarUnitWithoutTroops(u) || count >= kWarUnitCount) continue;
        if (IsPlannerOrderSlotDue(ReaderIndex(u), clock, e)) due[static_cast<std::size_t>(count++)] = u;
    }
    for (int k = 0; k < count; ++k) OrderSiegeWeaponAttack(due[static_cast<std::size_t>(k)]);
    for (int k = 0; k < count; ++k) ValidateUnitPlanOrder(due[static_cast<std::size_t>(k)]);
    for (int k = 0; k < count; ++k) {
        CWarUnit* u = due[static_cast<std::size_t>(k)];
        // A joint formation is commanded through its centre unit. The other members have had their
        // orders checked above, but get no command of their own that would pull them out.
        if (IsActiveJointFormationMember(u) && GetJointFormationCentre(u) != u) continue;
        ApplyUnitPlanOrder(u);
    }
}
