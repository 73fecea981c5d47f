// The battle units and the lookups over the battle root's unit table (see war_unit.h).
#include "battle/war_unit.h"

#include <cmath>
#include <cstddef>

#include "battle/battle_records.h"
#include "battle/war_mode.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gundan.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_getters.h"
#include "rules/butai_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

namespace unitButai = battle_butai_field;

// Slots read in each CButai's bushouId: slot 0 is taken as the leader, and the searches for an
// officer go through all three.
constexpr int kUnitOfficers = 3;
constexpr int kUnitOfficerLimit = 1300;
constexpr int kUnitForceLimit = 60;
constexpr int kUnitCorpsLimit = 120;
// The nearest-unit search starts from this distance and accepts only smaller ones, so a unit
// exactly 100000 away or farther is not found.
constexpr float kUnitNearLimit = 100000.0f;
constexpr int kFieldStateOff = 2;  // taken off the field

// Folds every id outside 0-1299 into -1, so that callers need only one sign test: 1299 stays 1299,
// while 1300 and 65535 both become -1.
int OfficerOrNone(int id) { return id >= 0 && id < kUnitOfficerLimit ? id : -1; }

// The unit lists the officer as leader or deputy (ids of 1300 or more never match).
bool UnitListsOfficer(const CWarUnit* unit, int officer) {
    officer = OfficerOrNone(officer);
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    // The negative id has to be turned away here: an unusable id in a slot is folded to -1 as
    // well, so a missing officer would otherwise match it.
    if (officer < 0 || butai == nullptr) return false;
    for (int n = 0; n < kUnitOfficers; ++n) {
        if (OfficerOrNone(butai->bushouId[static_cast<std::size_t>(n)]) == officer) return true;
    }
    return false;
}

int LeaderOf(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai != nullptr ? OfficerOrNone(butai->bushouId[0]) : -1;
}

// Gives 0-59, or -1 for no usable force. Two officers without a force both give -1, so callers
// must rule out negatives before they compare two results.
int ForceOfOfficer(int officer) {
    if (OfficerOrNone(officer) < 0) return -1;
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officer));
    return force >= 0 && force < kUnitForceLimit ? force : -1;
}

// Gives the first match in table order, so when several units qualify the one that joined earliest
// wins. The match gets an existing unit, but its record may still be null and the match has to
// check that itself.
template <typename Match>
CWarUnit* FindFirst(Match match) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return nullptr;
    for (CWarUnit* unit : *table) {
        // The table has no gaps, so the first null is its end. A null left between two units would
        // hide every unit after it from the lookups.
        if (unit == nullptr) break;
        if (match(*unit)) return unit;
    }
    return nullptr;
}

// No order-blocking tactic effect, no rampage and no order block on the record.
bool TakesOrders(const CBattleButai& record) {
    return !HasOrderBlockingTactic(record) && unitButai::GetRampage(record) == 0 && unitButai::GetOrderBlockCount(record) == 0;
}

// Every slot is nulled, not just the first, because Append writes no terminator of its own: the
// null after the last entry comes from here.
void ClearList(WarUnitList& list) { list.fill(nullptr); }

bool Append(WarUnitList& list, std::size_t& count, CWarUnit* unit) {
    // The list has 21 slots and only 20 are ever filled. With count 19 the unit goes into slot 19;
    // with count 20 it is refused, so slot 20 stays null as the terminator.
    if (count >= kWarUnitCount) return false;
    list[count++] = unit;
    return true;
}

}  // namespace

// A non-null result also proves that the unit has a record. Callers further down rely on this when
// they dereference the record after checking only the CButai.
CButai* CWarUnit::GetButai() const { return record != nullptr ? record->GetButai() : nullptr; }

const WarUnitList* GetWarUnitTable() {
    const CWarField* root = GetWarField();
    return root != nullptr ? &root->units : nullptr;
}

// Reads the root's own store and not the table, so it also gives units that are not taking part.
// FindWarUnitByIndex finds only units in the table.
CWarUnit* GetWarUnitObject(int index) {
    CWarField* root = GetWarField();
    if (root == nullptr || index < 0 || index >= kWarUnitCount) return nullptr;
    return &root->unitStore[static_cast<std::size_t>(index)];
}

bool AddWarUnitToTable(CWarUnit* unit) {
    CWarField* root = GetWarField();
    if (root == nullptr || unit == nullptr) return false;
    // Stops at 20 slots, leaving the 21st null as the terminator. One pass is enough for both
    // tests: as the table has no gaps, every unit in it has been compared by the time the first
    // empty slot is reached.
    for (std::size_t i = 0; i < kWarUnitCount; ++i) {
        CWarUnit*& slot = root->units[i];
        if (slot == unit) return false;
        if (slot == nullptr) {
            slot = unit;
            return true;
        }
    }
    return false;
}

void GetWarUnitRecordPosition(const CWarUnit* unit, float out[3]) {
    // Zeroed before any check, so out is written on every path. A caller cannot tell a missing
    // record from a unit standing at the origin.
    out[0] = out[1] = out[2] = 0.0f;
    if (unit != nullptr && unit->record != nullptr) unitButai::GetPosition(*unit->record, out);
}

// ---- lookups ----

CWarUnit* FindPlayerWarUnit() {
    const int player = OfficerOrNone(GetPlayerBushouId());
    if (player < 0) return nullptr;
    // Deputies count too, so the unit found may be led by someone other than the player's officer.
    return FindFirst([player](const CWarUnit& u) { return UnitListsOfficer(&u, player); });
}

// Takes a side, not an officer: the battle base names that side's commander, and the unit carrying
// him as leader or deputy is returned. Sides other than 0 and 1 find nothing.
CWarUnit* FindWarUnitByOfficer(int side) {
    const CBattleBase* base = GetCurrentBattleBase();
    const int commander = base != nullptr && (side == 0 || side == 1) ? base->GetCommanderId(side) : -1;
    if (commander < 0) return nullptr;
    return FindFirst([commander](const CWarUnit& u) { return UnitListsOfficer(&u, commander); });
}

CWarUnit* FindWarUnitByIndex(int index) {
    if (index < 0 || index >= kWarUnitCount) return nullptr;
    // Compares the index kept in the record, not the place in the table. The table is in joining
    // order, so battle unit 5 may well stand in slot 0.
    return FindFirst([index](const CWarUnit& u) { return u.record != nullptr && unitButai::GetIndex(*u.record) == index; });
}

CWarUnit* FindWarUnitByButaiId(int butaiId) {
    if (butaiId < 0 || butaiId >= CButai::kCount) return nullptr;
    return FindFirst([butaiId](const CWarUnit& u) { return u.record != nullptr && unitButai::GetButaiId(*u.record) == butaiId; });
}

int GetWarUnitIndexOfOfficer(int officer) {
    const CWarUnit* unit = FindFirst([officer](const CWarUnit& u) { return UnitListsOfficer(&u, officer); });
    return unit != nullptr && unit->record != nullptr ? unitButai::GetIndex(*unit->record) : -1;
}

CWarUnit* FindNearestWarUnitOfSide(int side, float x, float z) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return nullptr;
    CWarUnit* best = nullptr;
    float bestDistance = kUnitNearLimit;
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        // A unit without a record would report the origin as its position and could wrongly come
        // out nearest, so it is passed over.
        if (unit->side != side || unit->record == nullptr) continue;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        // Distance on the ground plane only; the height p[1] is left out. From (0, 0), a unit at x
        // 300, z 400 is 500 away at any height. On a tie the earlier unit in the table stays.
        const float d = std::sqrt((p[0] - x) * (p[0] - x) + (p[2] - z) * (p[2] - z));
        if (d < bestDistance) {
            bestDistance = d;
            best = unit;
        }
    }
    return best;
}

// ---- side and player tests ----

bool IsPlayerSideCommander() {
    // Asks the battle base and not the unit table, so the answer does not depend on the player
    // having a unit in the battle.
    const int player = OfficerOrNone(GetPlayerBushouId());
    const CBattleBase* base = GetCurrentBattleBase();
    return player >= 0 && base != nullptr && (base->GetCommanderId(0) == player || base->GetCommanderId(1) == player);
}

int GetPlayerWarUnitSide() {
    const CWarUnit* unit = FindPlayerWarUnit();
    // Without a player unit this gives 0, the same as for a real side 0. Use IsPlayerOnSide0 where
    // the two must be told apart.
    return unit != nullptr ? unit->side : 0;
}

bool IsPlayerOnSide0() {
    const CWarUnit* unit = FindPlayerWarUnit();
    return unit != nullptr && unit->side == 0;
}

bool IsPlayerOnSide(int side) {
    const CWarUnit* unit = FindPlayerWarUnit();
    return unit != nullptr && (side == 0 || side == 1) && unit->side == side;
}

bool IsPlayerSideUnit(const CWarUnit* unit) {
    const CWarUnit* player = FindPlayerWarUnit();
    // The player's side must be 0 or 1, so that two units both holding the unused side 3 do not
    // pass as allies.
    return unit != nullptr && player != nullptr && (player->side == 0 || player->side == 1) && unit->side == player->side;
}

bool IsPlayerSideOrEnemy(int which) {
    const CWarUnit* player = FindPlayerWarUnit();
    if (which == 1) return player != nullptr && player->side == 0;
    if (which == 2) return player == nullptr || player->side != 0;
    return false;
}

bool IsPlayerForceUnit(const CWarUnit* unit) {
    if (unit == nullptr || FindPlayerWarUnit() == nullptr) return false;
    // Only the leader's force counts; deputies of the player's force do not make the unit his. The
    // other half of the comparison is the player's own officer, not the leader of the unit he is
    // in.
    const int force = ForceOfOfficer(LeaderOf(unit));
    const int playerForce = ForceOfOfficer(GetPlayerBushouId());
    return force >= 0 && playerForce >= 0 && force == playerForce;
}

// Reaches the force through the leader's corps, where IsPlayerForceUnit asks for the officer's
// force directly. A corps id of 120 or more, or a force id of 60 or more, gives -1.
int GetWarUnitCorpsForce(const CWarUnit* unit) {
    const CBushou* leader = FindBushou(LeaderOf(unit));
    if (leader == nullptr || leader->gundanId >= kUnitCorpsLimit) return -1;
    const CGundan* corps = FindGundan(leader->gundanId);
    return corps != nullptr && corps->forceId < kUnitForceLimit ? corps->forceId : -1;
}

bool IsSideCommanderUnit(const CWarUnit* unit) {
    // Compares objects, so the unit must itself be in the table. The commander may ride in it as a
    // deputy.
    return unit != nullptr && unit->record != nullptr && unit == FindWarUnitByOfficer(unit->side);
}

bool IsWarUnitOnSide1(const CWarUnit* unit) { return unit != nullptr && unit->side == 1; }

// ---- who may give the unit orders ----

bool IsPlayerControlledUnit(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    // Control mode 2 is enough without the player's officer aboard. IsComputerCommandable asks for
    // mode 0, so any other mode is open to the player only through his officer.
    return butai != nullptr && (IsPlayerBushouInButai(butai) || GetButaiControlMode(butai) == 2);
}

bool IsPlayerCommandable(const CBattleButai* record) {
    if (record == nullptr) return false;
    const int index = unitButai::GetIndex(*record);
    // Going back through the table refuses a record whose index belongs to no unit taking part.
    const CWarUnit* unit = FindWarUnitByIndex(index);
    // A routing unit runs from the field, and one held to the officer it follows keeps to him: the
    // player orders neither.
    return unit != nullptr && IsPlayerControlledUnit(unit) && TakesOrders(*record) && unitButai::GetRoutTimer(*record) == 0 &&
           unitButai::GetFollowFlag(*record) == 0;
}

bool IsComputerCommandable(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai != nullptr && TakesOrders(*unit->record) && GetButaiControlMode(butai) == 0;
}

bool CollectPlayerCommandableUnits(WarUnitList& list) {
    ClearList(list);
    std::size_t count = 0;
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (CWarUnit* unit : *table) {
            if (unit == nullptr) break;
            if (IsPlayerCommandable(unit->record) && !Append(list, count, unit)) break;
        }
    }
    return count > 0;
}

bool CollectUnitsHoldingOurOfficers(const CWarUnit* unit, WarUnitList& list) {
    // Cleared before any early return, so the caller gets a terminated list even when the result
    // is false.
    ClearList(list);
    const WarUnitList* table = GetWarUnitTable();
    const int force = ForceOfOfficer(LeaderOf(unit));
    if (table == nullptr || unit == nullptr || force < 0) return false;
    std::size_t count = 0;
    for (CWarUnit* other : *table) {
        if (other == nullptr) break;
        if (other->record == nullptr || other->side == unit->side) continue;
        // A unit already taken off the field cannot be called over, so it is no candidate.
        if (unitButai::GetFieldState(*other->record) == kFieldStateOff) continue;
        const CButai* butai = other->GetButai();
        if (butai == nullptr) continue;
        for (int n = 0; n < kUnitOfficers; ++n) {
            // There is no break after a match, so a unit can be entered more than once: with
            // officers of forces 4, 7 and 4 and a wanted force of 4 it takes two entries. The
            // length of the list therefore counts officers, not units.
            if (ForceOfOfficer(butai->bushouId[static_cast<std::size_t>(n)]) == force && !Append(list, count, other))
                return true;
        }
    }
    return count > 0;
}

// The arguments are not interchangeable: the force comes from the leader of unit, and other is
// searched for his officers. Each call builds the whole list again.
bool HoldsOurOfficer(const CWarUnit* unit, const CWarUnit* other) {
    WarUnitList list;
    if (other == nullptr || !CollectUnitsHoldingOurOfficers(unit, list)) return false;
    for (const CWarUnit* entry : list) {
        if (entry == nullptr) break;
        if (entry == other) return true;
    }
    return false;
}

bool HasUnitCountdown(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    return unitButai::GetStruckCountdown(*unit->record) != 0 || unitButai::GetCollapseCountdown(*unit->record) != 0;
}

bool IsFreeNonType2WarUnit(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    if (butai == nullptr) return false;
    // Kinds of 40 and above are passed on as -1: 39 stays 39, 40 becomes -1.
    const int kind = butai->heikaId < 40 ? butai->heikaId : -1;
    return !IsHeikaType2(kind) && unit->aiFlag == 0 && unitButai::GetFieldState(*unit->record) != 3;
}

void MarkBondCandidate(int indexA, int indexB) {
    if (indexA < 0 || indexA >= kWarUnitCount || indexB < 0 || indexB >= kWarUnitCount) return;
    CWarUnit* a = FindWarUnitByIndex(indexA);
    CWarUnit* b = FindWarUnitByIndex(indexB);
    const CWarUnit* player = FindPlayerWarUnit();
    if (a == nullptr || b == nullptr || player == nullptr) return;
    const int leaderA = GetBattleButaiLeader(a->record);
    const int leaderB = GetBattleButaiLeader(b->record);
    // Both leaders must exist although only one is stored, so a missing leader on the player's
    // side also stops the mark.
    if (leaderA < 0 || leaderB < 0) return;
    // The mark goes on the unit that is not the player's and holds that unit's own leader. If unit
    // 3 is the player's and unit 7 is led by officer 412, unit 7 gets 412. When neither is the
    // player's, nothing changes.
    if (a == player) b->bondCandidate = leaderB;
    else if (b == player) a->bondCandidate = leaderA;
}
