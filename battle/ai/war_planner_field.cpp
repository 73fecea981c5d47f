// How the planner judges the field: the zone levels of a walled stage, each side's troops per
// area, and the review that ends the objectives reached, lost or left without a plan.
#include <algorithm>
#include <array>
#include <cstddef>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "battle/siege_queries.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_house_kind.h"
#include "data/game.h"
#include "march/battle_record_fields.h"

namespace bf = battle_field;

namespace {

// The highest level. FieldZoneLevel does not take a zone back from it, and every zone has it where
// the stage is not walled.
constexpr int kFieldLevelOpen = 5;
// A zone at this level can still rise to open, but does not fall back.
constexpr int kFieldLevelEntered = 4;
constexpr int kFieldBaseLimit = 500;
constexpr int kFieldCeilingCap = 5000;

int FieldArea(int area) { return area >= 0 && area < kWarAreas ? area : -1; }
int FieldAreaAt(const CWarAreaGrid& grid, float x, float z) {
    const int a = grid.GetPositionArea(x, z);
    return a >= 0 && a < kWarAreas ? a : -1;
}
// Checks the area before asking the grid and the zone after it, so the result is a usable zone
// number or -1.
int FieldZoneOfArea(const CWarAreaGrid& grid, int area) {
    const int z = FieldArea(area) >= 0 ? grid.GetAreaZone(area) : -1;
    return z >= 0 && z < kWarZones ? z : -1;
}
// Reads the level stored in the battle record. No zone gives -1, which passes as neither entered
// nor open.
int FieldLevel(int zone) { return zone >= 0 && zone < kWarZones ? bf::GetZoneKind(GetBattleRecord(), static_cast<unsigned>(zone)) : -1; }
bool FieldLevelHigh(int zone) {
    const int l = FieldLevel(zone);
    return l == kFieldLevelOpen || l == kFieldLevelEntered;
}

// Visits the unit table up to its first null entry, which ends the list.
template <class F>
void FieldForUnits(F&& f) {
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (CWarUnit* u : *table) {
            if (u == nullptr) break;
            f(u);
        }
    }
}

// Tells whether a zone at level 4 or 5 is linked to this one. Links of value 1 count in both
// modes, those of value 2 only when entryOneOnly is false.
bool FieldAnyLinked(const CWarAreaGrid& grid, int zone, bool entryOneOnly) {
    for (int y = 0; y < kWarZones; ++y) {
        const int link = grid.zoneLinks[static_cast<std::size_t>(zone)][static_cast<std::size_t>(y)];
        const bool linked = entryOneOnly ? link == 1 : (link == 1 || link == 2);
        if (linked && FieldLevelHigh(y)) return true;
    }
    return false;
}

bool FieldPartInZone(const CWarAreaGrid& grid, int part, int zone) {
    SWarVec4 at;
    return part >= 0 && part < CWarGateManager::kParts && HasGatePartPosition(part, &at) && grid.GetPositionZone(at.x, at.z) == zone;
}

// Level 3: a wall ramp stands in the zone or a gate ram works on a part in it; or a part in it is
// worn to half its ceiling while the zone, linked to another, counts attackers.
bool FieldSiegeWorksOn(const CWarAreaGrid& grid, int zone) {
    if (const CWarHeikiManager* weapons = GetWarHeikiManager()) {
        for (int w = 0; w < CWarHeikiManager::kEntries; ++w) {
            if (!weapons->IsInUse(w)) continue;
            SWarVec4 at;
            const int kind = weapons->GetKind(w);
            if (kind == kHeikiWallRamp && weapons->GetPosition(w, &at) && grid.GetPositionZone(at.x, at.z) == zone) return true;
            if (kind == kHeikiGateRam && FieldPartInZone(grid, weapons->GetGateRamPart(w), zone)) return true;
        }
    }
    // Worn parts matter only in a zone that has a link and where attackers are counted.
    // GetZoneStrength reads the sums stored by the last UpdateAreaStrength, not the units' places
    // at this moment.
    bool linked = false;
    for (int y = 0; y < kWarZones; ++y) linked = linked || grid.AreZonesLinked(zone, y);
    if (!linked || GetZoneStrength(zone) <= 0) return false;
    for (int part = 0; part < CWarGateManager::kParts; ++part) {
        // Half in whole numbers, the limit included: with a ceiling of 900, a part at 450 counts
        // and one at 451 does not.
        if (FieldPartInZone(grid, part, zone) && GetGatePartDurability(part) <= GetGatePartMaxDurability(part) / 2) return true;
    }
    return false;
}

// Level 2: an attacker at work building a wall ramp up to the zone, or a gate ram at a part in it.
bool FieldSiegeBuildsAt(const CWarAreaGrid& grid, int zone) {
    bool found = false;
    FieldForUnits([&](const CWarUnit* u) {
        // The first match ends the search, as later units return at once and cannot overwrite it.
        if (found || u->side != 1 || u->record == nullptr || GetOrderKind(u, 0) != kAiBuild) return;
        float p[3];
        GetWarUnitRecordPosition(u, p);
        const int kind = u->record->GetKindId2();
        SWarVec4 at;
        // The builder's own troop kind tells which work is under way, so one unit is tested for a
        // ramp or for a ram, not both.
        if (kind == kHeikiWallRamp) found = FindSiegeBuildPoint(p[0], p[2], &at) && grid.GetPositionZone(at.x, at.z) == zone;
        if (kind == kHeikiGateRam) found = FieldPartInZone(grid, GetGatePartBesidePosition(p[0], p[2]), zone);
    });
    return found;
}

// Tests the levels from the highest down and returns the first that holds. Levels 4 and 5 feed on
// the previous level and so last; levels 0 to 3 are judged afresh and drop again when the siege
// work stops.
int FieldZoneLevel(const CWarAreaGrid& grid, int zone) {
    const int previous = FieldLevel(zone);
    // Heads of units on each side, not troops: a small unit weighs as much as a large one.
    std::array<int, 2> present{};
    FieldForUnits([&](const CWarUnit* u) {
        if ((u->side == 0 || u->side == 1) && GetWarUnitZone(u) == zone) ++present[static_cast<std::size_t>(u->side)];
    });
    // Zone 0 is open from the start. Another zone opens through a link of value 1 to a zone at 4
    // or 5, or when attackers outnumber defenders in it: 3 against 2 opens it, while 1 against 3
    // makes it only entered, by the next line.
    if (zone == 0 || previous == kFieldLevelOpen || FieldAnyLinked(grid, zone, true) || present[0] < present[1]) return kFieldLevelOpen;
    if (previous == kFieldLevelEntered || present[1] > 0) return kFieldLevelEntered;
    const CWarGateManager* gates = GetWarGateManager();
    for (int part = 0; part < CWarGateManager::kParts; ++part) {
        SWarVec4 at;
        if (!HasGatePartPosition(part, &at)) continue;
        // One part worn to nothing is enough. Without a gate manager each part that has a position
        // counts as fallen.
        if ((gates == nullptr || gates->GetDurability(part) <= 0) && grid.GetPositionZone(at.x, at.z) == zone) return kFieldLevelEntered;
    }
    if (FieldSiegeWorksOn(grid, zone)) return 3;
    if (FieldSiegeBuildsAt(grid, zone)) return 2;
    // Links of value 1 have already led to level 5 above, so here a link of value 2 decides.
    if (FieldAnyLinked(grid, zone, false)) return 1;
    return 0;
}

// The camp's position and area, -1 when it has none.
int FieldCampArea(const CWarAreaGrid& grid, int camp, SWarVec4* at) {
    *at = SWarVec4{};
    if (camp < 0 || camp >= kBattleCamps || !GetBattleCampPosition(camp, at)) return -1;
    return FieldAreaAt(grid, at->x, at->z);
}

// A kind of -1 marks the slot empty, and ReviewSideObjectives then skips it.
void FieldClearSlotA(bf::SSideObjective& o) {
    o.kindA = o.priorityA = o.unitA = o.campA = o.spareA = -1;
    o.cellA = 0;
}
void FieldClearSlotB(bf::SSideObjective& o) {
    o.kindB = o.priorityB = o.unitB = o.campB = o.spareB = -1;
    o.cellB = 0;
}

// One slot of a side: true when it ends.
bool FieldSlotEnds(const CWarPlanner& p, const CWarAreaGrid* grid, int s, int kind, int unit, int camp, int cell, int body) {
    const int c = camp >= 0 && camp < kBattleCamps ? camp : -1;
    // The cases end a slot when its own goal is met or gone. A slot that passes them still faces
    // the checks on plan and strength below.
    switch (kind) {
    case 0:
    case 7: {
        const int state = c >= 0 ? GetCampState(c) : -1;
        // State 3 ends the slot for both sides, state 1 for side 0 and state 2 for side 1. An
        // invalid camp reads as -1 and does not end it here.
        if (state == 3 || (s == 0 && state == 1) || (s == 1 && state == 2)) return true;
        break;
    }
    case 1: {
        const CWarUnit* u = FindWarUnitByIndex(unit);
        if (u == nullptr || IsWarUnitWithoutTroops(u)) return true;
        break;
    }
    case 4: {
        SWarVec4 at;
        if (grid != nullptr && GetBattleCampPosition(0, &at) && FieldLevelHigh(grid->GetPositionZone(at.x, at.z))) return true;
        break;
    }
    case 5: {
        if (grid == nullptr) break;
        const int a = FieldArea(grid->GetCellArea(cell));
        const std::uint32_t near = a >= 0 ? grid->areas[static_cast<std::size_t>(a)].neighbours : 0;
        // Ends once every neighbouring area lies in an open zone. One neighbour outside the zones
        // has level -1 and keeps the slot going; a cell without an area has no neighbours, so the
        // slot ends.
        bool all = true;
        for (int b = 0; b < kWarAreas; ++b)
            if ((near >> b) & 1u) all = all && FieldLevel(FieldZoneOfArea(*grid, b)) == kFieldLevelOpen;
        if (all) return true;
        break;
    }
    default:
        break;
    }
    // The group that carries out this slot, the main body for A and the second body for B. If its
    // plan is outside 0 to 11, the slot ends.
    const int plan = bf::GetSavedPlanGroup(GetBattleRecord(), s, static_cast<unsigned>(body)).planKind;
    if (plan < 0 || plan > 11) return true;
    // The checks below measure the main body, whichever slot is being tested.
    const SPlanGroup* main = p.Group(s, ROLE_MAIN_BODY);
    const CBattle& battle = GetBattleRecord();
    if ((kind == 0 || kind == 7) && grid != nullptr) {
        SWarVec4 at;
        const int a = FieldCampArea(*grid, c, &at);
        float f = 1.0f;
        const int base = bf::GetBattleBaseId(battle);
        if (base >= 0 && base < kFieldBaseLimit && (c == 0 || c == 1)) {
            const int ceiling = std::min<int>(GetGameData().battleHouseKinds[0].value, kFieldCeilingCap);
            // A worn camp makes its defenders count for less: at durability 1000 of a ceiling of
            // 4000 the factor is 0.25, so 12000 enemy troops weigh 3000 and a main body of 3500
            // carries on. A ceiling of 0 leaves the factor at 1 and avoids a division by zero.
            f = ceiling > 0 ? static_cast<float>(GetCampDurability(c)) / static_cast<float>(ceiling) : 1.0f;
        }
        // A camp outside the areas gives 0 enemies, so this check cannot end the slot.
        const int enemy = a >= 0 ? bf::GetAreaStrength(battle, 1 - s, a) : 0;
        if (static_cast<float>(main->troops) < static_cast<float>(enemy) * f) return true;
    } else if (kind == 3 && grid != nullptr) {
        SWarVec4 at;
        if (c >= 0 && GetBattleCampPosition(c, &at)) {
            const int a = FieldAreaAt(*grid, at.x, at.z);
            const CWarUnit* lead = main->count > 0 ? FindWarUnitByIndex(main->units[0]) : nullptr;
            // Ends when no enemy is counted in the camp's area and the main body's lead stands
            // there with troops. The last condition keeps a camp without an area from matching a
            // lead who is also in none, both being -1.
            if (bf::GetAreaStrength(battle, 1 - s, a) == 0 && lead != nullptr && !IsWarUnitWithoutTroops(lead) && GetWarUnitArea(lead) == a &&
                a >= 0)
                return true;
        }
    }
    return false;
}

}  // namespace

bool IsPlannerStageWalled() { return IsBattleStageKindBelow16() || IsBattleStageKind28(); }

int GetWarUnitArea(const CWarUnit* unit) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr) return -1;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return FieldAreaAt(*grid, p[0], p[2]);
}

// Goes through the unit's area, so a unit outside the areas has no zone either.
int GetWarUnitZone(const CWarUnit* unit) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    return grid != nullptr ? FieldZoneOfArea(*grid, GetWarUnitArea(unit)) : -1;
}

void UpdateZoneLevels() {
    CBattle& battle = GetBattleRecord();
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (!IsPlannerStageWalled() || grid == nullptr) {
        for (unsigned z = 0; z < static_cast<unsigned>(kWarZones); ++z) bf::SetZoneKind(battle, z, kFieldLevelOpen);
        return;
    }
    // Each level is stored before the next zone is judged, so the order matters: a zone that
    // reaches level 4 can open a higher-numbered neighbour in the same pass, while a
    // lower-numbered one waits for the next.
    for (int z = 0; z < kWarZones; ++z) bf::SetZoneKind(battle, static_cast<unsigned>(z), FieldZoneLevel(*grid, z));
}

// Credits each group's troops to the place where its lead stands. It needs current zone levels and
// group sums. Everything is set to 0 first, so without a grid or planner no old strengths remain.
void UpdateAreaStrength() {
    CBattle& battle = GetBattleRecord();
    for (int s = 0; s < kPlanSides; ++s)
        for (int a = 0; a < kWarAreas; ++a) bf::SetAreaStrength(battle, s, a, 0);
    const CWarAreaGrid* grid = GetWarAreaGrid();
    const CWarPlanner* p = GetWarPlanner();
    if (grid == nullptr || p == nullptr) return;
    const bool walled = IsPlannerStageWalled();
    // On a walled stage an area outside the zones counts as closed, and since it has no zone to
    // match it ends with a strength of 0.
    auto open = [&](int a) { return !walled || FieldLevel(FieldZoneOfArea(*grid, a)) == kFieldLevelOpen; };
    auto live = [](int index) -> const CWarUnit* {
        const CWarUnit* u = FindWarUnitByIndex(index);
        return u != nullptr && !IsWarUnitWithoutTroops(u) ? u : nullptr;
    };
    for (int s = 0; s < kPlanSides; ++s) {
        for (int a = 0; a < kWarAreas; ++a) {
            const bool isOpen = open(a);
            bool border = false;
            // Marks, for side 0 only, an open area that touches a closed one; there, members are
            // also counted away from their lead.
            if (isOpen && walled && s == 0) {
                const std::uint32_t near = grid->areas[static_cast<std::size_t>(a)].neighbours;
                for (int b = 0; b < kWarAreas; ++b) border = border || (((near >> b) & 1u) != 0 && !open(b));
            }
            const int zone = FieldZoneOfArea(*grid, a);
            // An open area counts those standing in it, a closed one those anywhere in its zone.
            // All closed areas of one zone therefore get the same sum.
            auto here = [&](const CWarUnit* u) { return isOpen ? GetWarUnitArea(u) == a : (zone >= 0 && GetWarUnitZone(u) == zone); };
            int sum = 0;
            for (const SPlanGroup& g : p->groups[static_cast<std::size_t>(s)]) {
                if (g.count <= 0) continue;
                // The units under the player's control are counted one by one, each where it
                // stands, with no regard to a lead.
                if (g.role == ROLE_PLAYER) {
                    for (int k = 0; k < g.count && k < kPlanMembers; ++k) {
                        const CWarUnit* u = live(g.units[static_cast<std::size_t>(k)]);
                        if (u != nullptr && here(u)) sum += GetWarUnitTroopsCapped(u);
                    }
                    continue;
                }
                const CWarUnit* lead = live(g.units[0]);
                if (lead != nullptr && here(lead)) {
                    // The whole group counts at its lead's place, including members that stand
                    // elsewhere. If the lead is gone or has no troops, nothing is added here.
                    sum += g.troops;
                } else if (border) {
                    // With the lead elsewhere, the members present are added singly. They may also
                    // be part of the sum at their lead's place.
                    for (int k = 0; k < g.count && k < kPlanMembers; ++k) {
                        const CWarUnit* u = live(g.units[static_cast<std::size_t>(k)]);
                        if (u != nullptr && GetWarUnitArea(u) == a) sum += GetWarUnitTroopsCapped(u);
                    }
                }
            }
            bf::SetAreaStrength(battle, s, a, sum);
        }
    }
}

int GetZoneStrength(int zone) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr || zone < 0 || zone >= kWarZones) return 0;
    int sum = 0;
    for (int a = 0; a < kWarAreas; ++a)
        if (FieldZoneOfArea(*grid, a) == zone) sum += bf::GetAreaStrength(GetBattleRecord(), 1, a);
    // In a closed zone each area already holds the whole zone's sum, so this total grows with the
    // number of areas. FieldSiegeWorksOn asks only whether it is above 0.
    return sum;
}

// Tests both slots of each side and empties those that have ended. The tests use the stored zone
// levels and area strengths, so the outcome is as recent as the last UpdateZoneLevels and
// UpdateAreaStrength.
void CWarPlanner::ReviewSideObjectives() {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    CBattle& battle = GetBattleRecord();
    for (int s = 0; s < kPlanSides; ++s) {
        // Both slots are changed in this one copy and stored together at the end, so the store
        // must follow both tests.
        bf::SSideObjective o = bf::GetSideObjective(battle, s);
        if (o.kindA >= 0 && FieldSlotEnds(*this, grid, s, o.kindA, o.unitA, o.campA, o.cellA, ROLE_MAIN_BODY)) FieldClearSlotA(o);
        if (o.kindB >= 0 && FieldSlotEnds(*this, grid, s, o.kindB, o.unitB, o.campB, o.cellB, ROLE_SECOND_BODY)) FieldClearSlotB(o);
        bf::SetSideObjective(battle, s, o);
    }
}
