// The planner's bodies: the strength of a body against the enemy, the placing of units that
// joined after the groups were built, and the pools the plan choice redistributes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/heika.h"
#include "battle/ai/war_plan_records.h"
#include "march/battle_record_fields.h"
#include "rules/record_ids.h"
#include "rules/random.h"

namespace bf = battle_field;

namespace {

// The reach from the body's first unit. Units are tested against it when no area is known; siege
// weapons within it count even when one is.
constexpr float kBodiesNear = 5000.0f;
// Start value for the search for the unit nearest camp 0 in BuildPools; a unit this far away or
// farther is not picked.
constexpr float kBodiesFar = 100000.0f;
// Saved plan kind of a group that follows another; its linkSaved then holds the number of the
// group it follows.
constexpr int kBodiesFollowPlan = 8;

constexpr int kBodiesWeapons = 25;

// Guards the arrays indexed by unit number; the empty value -1 fails it too.
bool BodiesIndex(int v) { return v >= 0 && v < kWarUnitCount; }

// What a siege kind weighs against walls: its strength against structures (at most 250).
int BodiesSiegeValue(int kind) {
    // A kind outside the table weighs 0, so a caller may pass whatever kind it read.
    return kind >= 0 && kind < CHeika::kCount ? heika_field::GetStructureDamageStrength(GetGameData().heikas[static_cast<std::size_t>(kind)]) : 0;
}

// The state byte (0-7) of the army the unit's unit marches in; -1 without one.
int BodiesArmyState(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    const CGunzei* army = butai != nullptr ? FindGunzei(butai->gunzeiId) : nullptr;
    // A state code at or past the limit is reported like a missing army, so BuildPools has a
    // single negative value to test.
    return army != nullptr && army->stateCode < CGunzei::kStateCodeLimit ? army->stateCode : -1;
}

// Distance over the ground from the unit's record position; the height p[1] is left out.
float BodiesDistance(const CWarUnit* u, float x, float z) {
    float p[3];
    GetWarUnitRecordPosition(u, p);
    return std::sqrt((p[0] - x) * (p[0] - x) + (p[2] - z) * (p[2] - z));
}

// A body of a side: its own saved group's units, then those of the detachments following it.
struct SBodiesList {
    std::array<int, kWarUnitCount> units{};
    // Own units and followers together: the length handed to EvaluateBodyStrength.
    int count = 0;
    // The valid units of the group itself, without followers. PlaceNewUnits starts its head counts
    // from this, so a group that has followers but no unit of its own still counts as empty.
    int members = 0;
};

// Reads the saved groups in the battle record, not the run-time ones. A unit listed twice takes
// two places here but is counted once later, because EvaluateBodyStrength marks units by index.
SBodiesList BodiesOf(int side, int group) {
    SBodiesList list;
    const CBattle& battle = GetBattleRecord();
    auto add = [&](int unit) {
        if (list.count < kWarUnitCount && BodiesIndex(unit)) list.units[static_cast<std::size_t>(list.count++)] = unit;
    };
    const bf::SSavedPlanGroup own = bf::GetSavedPlanGroup(battle, side, static_cast<unsigned>(group));
    for (const int u : own.units) {
        if (!BodiesIndex(u)) continue;
        add(u);
        ++list.members;
    }
    // Runs over all 25 saved groups, more than the 15 the planner holds at run time.
    for (unsigned g = 0; g < static_cast<unsigned>(kPlanSavedGroups); ++g) {
        const bf::SSavedPlanGroup d = bf::GetSavedPlanGroup(battle, side, g);
        if (d.planKind == kBodiesFollowPlan && d.linkSaved == group)
            for (const int u : d.units) add(u);
    }
    return list;
}

// The area of the group's plan target. Without a grid, a target or an area under it the answer is
// -1, which EvaluateBodyStrength takes to mean the place where the body stands.
int BodiesPlanArea(int side, int group) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr) return -1;
    SWarVec4 at;
    if (!GetGroupPlanTargetPosition(side, group, &at)) return -1;
    const int a = grid->GetPositionArea(at.x, at.z);
    return a >= 0 && a < kWarAreas ? a : -1;
}

// Measures the body twice, where it stands and at its plan's target, and returns the result with
// the smaller margin of own over enemy. With 8000 against 5000 here (+3000) and 8000 against 9000
// at the target (-1000), the second is returned; on a tie also the second. Siege weighing applies
// to the first measure for plans 5 and 6 and to the second for plans 7 to 9, so at most one of the
// two uses it.
SBodyStrength BodiesPair(int side, const SBodiesList& body, int group) {
    const int plan = bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group)).planKind;
    const SBodyStrength p = EvaluateBodyStrength(side, body.units.data(), body.count, -1, plan == 5 || plan == 6);
    const SBodyStrength q = EvaluateBodyStrength(side, body.units.data(), body.count, BodiesPlanArea(side, group), plan >= 7 && plan <= 9);
    return p.own - p.enemy >= q.own - q.enemy ? q : p;
}

// Looks through the run-time groups, which PlaceNewUnits checks besides the group number in the
// unit's record; a unit known to either is no newcomer.
bool BodiesInAnyGroup(const CWarPlanner& p, int side, int unit) {
    for (const SPlanGroup& g : p.groups[static_cast<std::size_t>(side)])
        if (g.Lists(unit)) return true;
    return false;
}

// Enters a unit in the three places that hold membership: the run-time group, the saved group and
// the number in the unit's record. A group that already has ten members leaves all three
// untouched, so the unit keeps its old number. The group's troop sum is not changed here.
void BodiesAppend(CWarPlanner& p, int side, int group, int unit) {
    SPlanGroup& g = *p.Group(side, group);
    if (g.count >= kPlanMembers) return;
    // Taken before the count goes up, so that the unit gets the same slot in the saved group as in
    // the run-time one.
    const int place = g.count;
    g.units[static_cast<std::size_t>(g.count++)] = unit;
    bf::SSavedPlanGroup saved = bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group));
    saved.units[static_cast<std::size_t>(place)] = unit;
    bf::SetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group), saved);
    if (CWarUnit* u = FindWarUnitByIndex(unit); u != nullptr && u->record != nullptr) {
        battle_butai_field::SetPlannerGroup(*u->record, group);
        ClearWarPlanOrderRead(*u->record);
    }
}

// Drops invalid indices, units already in the pool and anything past ten, so BuildPools can feed
// it from several groups without checking first.
void PoolAppend(SPlanGroup& pool, int unit) {
    if (pool.count < kPlanMembers && BodiesIndex(unit) && !pool.Lists(unit)) pool.units[static_cast<std::size_t>(pool.count++)] = unit;
}
// Closes the gap and keeps the order: removing place 1 from 4, 7, 9 leaves 4, 9, -1. The caller
// must pass a place below the count; an empty pool would index before the array.
void PoolRemoveAt(SPlanGroup& pool, int i) {
    for (int k = i; k + 1 < pool.count; ++k) pool.units[static_cast<std::size_t>(k)] = pool.units[static_cast<std::size_t>(k + 1)];
    pool.units[static_cast<std::size_t>(pool.count - 1)] = -1;
    --pool.count;
}

// Picks the pool's lead in three steps: the present lead of the group with this role if it is
// still in the pool, then the player's unit if it is there, then the member with the most troops.
// An empty pool gives -1.
int PoolLead(const CWarPlanner& p, int side, int role, const SPlanGroup& pool) {
    if (pool.count <= 0) return -1;
    for (const SPlanGroup& g : p.groups[static_cast<std::size_t>(side)]) {
        if (g.role == role && g.count > 0 && pool.Lists(g.units[0])) return g.units[0];
    }
    const CWarUnit* player = FindPlayerWarUnit();
    const int pi = player != nullptr && player->record != nullptr ? battle_butai_field::GetIndex(*player->record) : -1;
    if (pi >= 0 && pool.Lists(pi)) return pi;
    int best = 0;
    int troops = 0;
    for (int k = 0; k < pool.count; ++k) {
        const int t = GetWarUnitTroopsCapped(FindWarUnitByIndex(pool.units[static_cast<std::size_t>(k)]));
        // Strictly greater, so the earlier member wins a tie, and member 0 is returned when none
        // has troops.
        if (t > troops) {
            troops = t;
            best = k;
        }
    }
    return pool.units[static_cast<std::size_t>(best)];
}

}  // namespace

// Works in two stages. Units and siege weapons are first marked as own (1) or enemy (2), then each
// marked one is added once, so a unit that is in the body, in the area and inside the walls at the
// same time does not count double. An empty body or an invalid first unit gives 0 for both sides.
SBodyStrength EvaluateBodyStrength(int side, const int* units, int count, int area, bool siege) {
    SBodyStrength out;
    if (count < 1 || units == nullptr || !BodiesIndex(units[0])) return out;
    const CWarAreaGrid* grid = GetWarAreaGrid();
    float r[3];
    GetWarUnitRecordPosition(FindWarUnitByIndex(units[0]), r);
    // Can still be -1 afterwards, without a grid or off its areas; units are then chosen by
    // distance from the first unit.
    if (area == -1 && grid != nullptr) area = grid->GetPositionArea(r[0], r[2]);
    // 0 none, 1 own, 2 enemy.
    std::array<int, kWarUnitCount> mark{};
    std::array<int, kBodiesWeapons> weaponMark{};
    for (int i = 0; i < count && i < kWarUnitCount; ++i) {
        // The body's units count wherever they stand, even far from the area measured. One that
        // now belongs to the other side is marked as enemy.
        if (const CWarUnit* u = FindWarUnitByIndex(units[i])) mark[static_cast<std::size_t>(units[i])] = u->side == side ? 1 : 2;
    }
    const bool walled = IsPlannerStageWalled();
    // The pass number is also the mark: pass 1 gathers the body's side, pass 2 the other one.
    for (int b = 1; b <= 2; ++b) {
        const int x = b == 1 ? side : 1 - side;
        // Areas whose occupants of side x count regardless of the measured area. It stays empty
        // unless the stage is walled and siege weighing is asked for.
        std::array<bool, kWarAreas> inside{};
        if (walled && siege && grid != nullptr) {
            for (int a = 0; a < kWarAreas; ++a) {
                const SWarArea& ar = grid->areas[static_cast<std::size_t>(a)];
                const int zone = ar.zone;
                const bool zoneOpen = zone >= 0 && zone < kWarZones && bf::GetZoneKind(GetBattleRecord(), static_cast<unsigned>(zone)) == 5;
                // Side 0 gets each area that is not in a zone of level 5, which includes areas
                // that belong to no zone.
                if (x == 0 && !zoneOpen) inside[static_cast<std::size_t>(a)] = true;
                // For either side an area also counts when its zoneFlags name at least one zone
                // below level 5. With bits 1 and 2 set, zone 1 at level 5 and zone 2 at level 3,
                // bit 2 is enough.
                for (int z = 0; z < kWarZones; ++z)
                    if (bf::GetZoneKind(GetBattleRecord(), static_cast<unsigned>(z)) != 5 && ((ar.zoneFlags >> z) & 1u) != 0)
                        inside[static_cast<std::size_t>(a)] = true;
            }
        }
        if (const WarUnitList* table = GetWarUnitTable()) {
            for (const CWarUnit* u : *table) {
                if (u == nullptr) break;
                if (u->side != x || u->record == nullptr) continue;
                const int index = battle_butai_field::GetIndex(*u->record);
                if (!BodiesIndex(index)) continue;
                const int ua = GetWarUnitArea(u);
                if (ua >= 0 && inside[static_cast<std::size_t>(ua)]) mark[static_cast<std::size_t>(index)] = b;
                if (IsWarUnitWithoutTroops(u) || ua < 0) continue;
                // A known area needs an exact match, not a neighbour; the distance serves only
                // when the area is unknown.
                if (area >= 0 ? ua == area : BodiesDistance(u, r[0], r[2]) < kBodiesNear) mark[static_cast<std::size_t>(index)] = b;
            }
        }
        // The side's placed siege weapons: inside the walls, or standing by the body.
        for (int w = 0; w < kBodiesWeapons && grid != nullptr; ++w) {
            SWarVec4 at{};
            if (!IsSiegeWeaponOfSide(w, x) || !GetPlacedSiegeWeaponPosition(w, &at)) continue;
            const int wa = grid->GetPositionArea(at.x, at.z);
            if (wa < 0 || wa >= kWarAreas) continue;
            if (inside[static_cast<std::size_t>(wa)]) weaponMark[static_cast<std::size_t>(w)] = b;
            if (GetSiegeWeaponDurability(w) <= 0) continue;
            // The range test on area comes first because the value is used as a shift count, and
            // -1 would be undefined there.
            const bool near = area >= 0 && area < kWarAreas && ((grid->areas[static_cast<std::size_t>(wa)].nearAreas >> area) & 1u) != 0;
            if (wa == area || near || std::hypot(at.x - r[0], at.z - r[2]) < kBodiesNear) weaponMark[static_cast<std::size_t>(w)] = b;
        }
    }
    for (int i = 0; i < kWarUnitCount; ++i) {
        if (mark[static_cast<std::size_t>(i)] == 0) continue;
        const CWarUnit* u = FindWarUnitByIndex(i);
        int t = GetWarUnitTroopsCapped(u);
        if (siege && u != nullptr && u->side == 1 && u->record != nullptr) {
            const int kind = u->record->GetKindId2();
            // Attackers' units of these four kinds weigh more than their men in a siege: 5000
            // troops of a kind worth 200 against structures count as 5000 + 10 * 200 = 7000.
            if (kind >= 18 && kind <= 21) t += 10 * BodiesSiegeValue(kind);
        }
        (mark[static_cast<std::size_t>(i)] == 1 ? out.own : out.enemy) += t;
    }
    for (int w = 0; w < kBodiesWeapons; ++w) {
        if (weaponMark[static_cast<std::size_t>(w)] == 0) continue;
        const int kind = GetSiegeWeaponTroopKind(w);
        // Weapons have no troops, so they add ten times their value against structures, and only
        // if their kind is of class 3; the rest add nothing.
        if (kind < 0 || kind >= CHeika::kCount || heika_field::GetClass(GetGameData().heikas[static_cast<std::size_t>(kind)]) != 3) continue;
        (weaponMark[static_cast<std::size_t>(w)] == 1 ? out.own : out.enemy) += 10 * BodiesSiegeValue(kind);
    }
    return out;
}

// Gives each unit without a group to the main body, the second body or the commander's group, then
// mends what emptied groups leave behind. The margins are measured once per side and raised by
// hand after each placing, so newcomers spread out: with margins 1000 and 3000, a unit of 4000
// joins the main body (now 5000) and the next one goes to the second.
void CWarPlanner::PlaceNewUnits() {
    for (int s = 0; s < kPlanSides; ++s) {
        const SBodiesList bodyA = BodiesOf(s, ROLE_MAIN_BODY);
        const SBodiesList bodyB = BodiesOf(s, ROLE_SECOND_BODY);
        int nA = bodyA.members;
        int nB = bodyB.members;
        int nC = 0;
        for (const int u : bf::GetSavedPlanGroup(GetBattleRecord(), s, ROLE_COMMANDER).units) nC += BodiesIndex(u) ? 1 : 0;
        SBodyStrength a = BodiesPair(s, bodyA, ROLE_MAIN_BODY);
        SBodyStrength b = BodiesPair(s, bodyB, ROLE_SECOND_BODY);
        if (const WarUnitList* table = GetWarUnitTable()) {
            for (CWarUnit* u : *table) {
                if (u == nullptr) break;
                if (u->side != s || u->record == nullptr) continue;
                const int index = battle_butai_field::GetIndex(*u->record);
                // The negative group number marks a newcomer; BodiesAppend sets it, so a placed
                // unit is passed over the next time.
                if (!BodiesIndex(index) || battle_butai_field::GetPlannerGroup(*u->record) >= 0 || BodiesInAnyGroup(*this, s, index)) continue;
                // Empty places are filled in a fixed order: main body, second body, commander's
                // group. Once all three have someone, the unit goes to the body with the smaller
                // margin, the second on a tie. Stage kind 27 puts everyone in the main body.
                int group = ROLE_COMMANDER;
                if (IsBattleStageKind27() || nA < 1) group = ROLE_MAIN_BODY;
                else if (nB <= 0) group = ROLE_SECOND_BODY;
                else if (nC > 0) group = a.own - a.enemy < b.own - b.enemy ? ROLE_MAIN_BODY : ROLE_SECOND_BODY;
                BodiesAppend(*this, s, group, index);
                const int t = GetWarUnitTroopsCapped(u);
                if (group == ROLE_MAIN_BODY) {
                    a.own += t;
                    ++nA;
                } else if (group == ROLE_SECOND_BODY) {
                    b.own += t;
                    ++nB;
                } else {
                    ++nC;
                }
            }
        }
        // These counts come from the saved groups plus the newcomers, so the run-time main body
        // can still be empty past this point. A side lacking either body skips the steps below.
        if (nA <= 0 || nB <= 0) continue;
        SPlanGroup& main = *Group(s, ROLE_MAIN_BODY);
        SPlanGroup& second = *Group(s, ROLE_SECOND_BODY);
        CBattle& battle = GetBattleRecord();
        // The second body takes over as main body when the run-time main body has no units. Only
        // units and count move; each group keeps its role and link.
        if (main.count == 0 && second.count > 0) {
            main.units = second.units;
            main.count = second.count;
            second.units.fill(-1);
            second.count = 0;
            bf::SSavedPlanGroup s0 = bf::GetSavedPlanGroup(battle, s, ROLE_MAIN_BODY);
            bf::SSavedPlanGroup s4 = bf::GetSavedPlanGroup(battle, s, ROLE_SECOND_BODY);
            for (int& u : s4.units) {
                if (!BodiesIndex(u)) continue;
                // The saved image follows: each unit takes the first empty slot of saved group 0,
                // and its record is renumbered to 0.
                auto free = std::find(s0.units.begin(), s0.units.end(), -1);
                if (free != s0.units.end()) *free = u;
                if (CWarUnit* w = FindWarUnitByIndex(u); w != nullptr && w->record != nullptr) battle_butai_field::SetPlannerGroup(*w->record, 0);
                u = -1;
            }
            bf::SetSavedPlanGroup(battle, s, ROLE_MAIN_BODY, s0);
            bf::SetSavedPlanGroup(battle, s, ROLE_SECOND_BODY, s4);
            // Both lists have changed, so both sums must be taken again; UpdateAreaStrength adds a
            // group's stored sum without recounting.
            SumGroupTroops(s, ROLE_MAIN_BODY);
            SumGroupTroops(s, ROLE_SECOND_BODY);
        }
        for (unsigned g = 0; g < static_cast<unsigned>(kPlanSavedGroups); ++g) {
            bf::SSavedPlanGroup d = bf::GetSavedPlanGroup(battle, s, g);
            if (d.planKind != kBodiesFollowPlan || d.linkSaved < 0) continue;
            const SPlanGroup* linked = Group(s, d.linkSaved);
            // A follower whose group is gone or empty is tied to the main body instead. This comes
            // after the takeover above, so followers of the emptied second body are caught as
            // well.
            if (linked == nullptr || linked->count == 0) {
                d.linkSaved = 0;
                bf::SetSavedPlanGroup(battle, s, g, d);
            }
        }
    }
}

// Sorts each side's units into pool 0 (main body), 1 (second body) and 2 (commander), with the
// free groups joining the body they serve. Then it settles whether the commander's pool stands,
// evens out the first two and names their leads. The groups themselves are not changed, and pool 3
// stays empty.
void CWarPlanner::BuildPools() {
    for (auto& side : pools)
        for (SPlanGroup& g : side) g.Clear();
    for (auto& side : poolTarget) side.fill(-1);
    const CWarUnit* player = FindPlayerWarUnit();
    // Without the player's unit the pools stay cleared and the leads -1; the clearing therefore
    // has to come first.
    if (player == nullptr) return;
    const bool walled = IsPlannerStageWalled();
    const CWarAreaGrid* grid = GetWarAreaGrid();
    SWarVec4 camp0;
    const bool hasCamp0 = GetBattleCampPosition(0, &camp0);
    const int camp0Zone = grid != nullptr && hasCamp0 ? grid->GetPositionZone(camp0.x, camp0.z) : -1;
    // An unknown camp, zone or grid gives -1, which counts as not high below.
    const int camp0Level = camp0Zone >= 0 && camp0Zone < kWarZones ? bf::GetZoneKind(GetBattleRecord(), static_cast<unsigned>(camp0Zone)) : -1;
    const bool camp0High = camp0Level == 4 || camp0Level == 5;
    for (int s = 0; s < kPlanSides; ++s) {
        auto& pool = pools[static_cast<std::size_t>(s)];
        auto& sideGroups = groups[static_cast<std::size_t>(s)];
        for (const SPlanGroup& g : sideGroups) {
            // Groups in the other roles, the player's among them, seed no pool, so their units are
            // left out of the redistribution.
            const int seed = g.role == ROLE_MAIN_BODY ? 0 : g.role == ROLE_SECOND_BODY ? 1 : g.role == ROLE_COMMANDER ? 2 : -1;
            if (seed < 0) continue;
            SPlanGroup& p = pool[static_cast<std::size_t>(seed)];
            p.role = g.role;
            // The seed group's sum alone; units that join from the free groups below do not raise
            // it.
            p.troops = g.troops;
            for (int k = 0; k < g.count && k < kPlanMembers; ++k) PoolAppend(p, g.units[static_cast<std::size_t>(k)]);
        }
        for (int gi = 0; gi < kPlanGroups; ++gi) {
            const SPlanGroup& g = sideGroups[static_cast<std::size_t>(gi)];
            if (g.role != ROLE_FREE) continue;
            // The link comes from the saved group, not from the run-time one. A free group without
            // a link enters no pool.
            const int link = bf::GetSavedPlanGroup(GetBattleRecord(), s, static_cast<unsigned>(gi)).linkSaved;
            if (link < 0) continue;
            const SPlanGroup* l = Group(s, link);
            // Pool 0 also takes groups linked to anything other than the second body or the
            // commander's group.
            const int target = l != nullptr && l->role == ROLE_SECOND_BODY ? 1 : l != nullptr && l->role == ROLE_COMMANDER ? 2 : 0;
            for (int k = 0; k < g.count && k < kPlanMembers; ++k) PoolAppend(pool[static_cast<std::size_t>(target)], g.units[static_cast<std::size_t>(k)]);
        }
        const SPlanGroup& commanderGroup = sideGroups[ROLE_COMMANDER];
        const int live = CountSideUnitsWithTroops(s);
        // The commander's pool is merged into pool 0 for side 0 on a walled stage while camp 0's
        // zone is below level 4.
        bool fold = commanderGroup.count > 0 && walled && s == 0 && !camp0High;
        if (!fold && commanderGroup.count > 0 && live <= 2) {
            const CWarUnit* enemyCommander = FindWarUnitByOfficer(1 - player->side);
            const int value = BodiesArmyState(enemyCommander);
            // With two live units or fewer the army state decides, and oppositely for the two
            // sides: state 1 or 7 merges the pool of the side facing the player, another state,
            // say 3, that of the player's own side. An unknown state merges neither.
            if (value >= 0) fold = s != player->side ? (value == 1 || value == 7) : (value != 1 && value != 7);
        }
        if (fold) {
            for (int k = 0; k < pool[2].count; ++k) PoolAppend(pool[0], pool[2].units[static_cast<std::size_t>(k)]);
            pool[2].units.fill(-1);
            pool[2].count = 0;
            pool[2].troops = 0;
        }
        // The reverse case: with no commander's group and camp 0's zone at level 4 or 5, the unit
        // of pool 0 nearest that camp becomes the commander's pool. More than two live units are
        // needed.
        if (!IsBattleStageKind27() && commanderGroup.count == 0 && walled && camp0High && live > 2 && hasCamp0) {
            int best = -1;
            float bestD = kBodiesFar;
            for (int k = 0; k < pool[0].count; ++k) {
                const float d = BodiesDistance(FindWarUnitByIndex(pool[0].units[static_cast<std::size_t>(k)]), camp0.x, camp0.z);
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
            if (best >= 0) {
                PoolAppend(pool[2], pool[0].units[static_cast<std::size_t>(best)]);
                PoolRemoveAt(pool[0], best);
            }
        }
        const int v = pool[1].count;
        const int n = pool[0].count;
        // Brings the second pool up to half of both together, at most 4, and never takes from it.
        // With 1 and 6 units the goal is 7 / 2 = 3, so 2 move; with 1 and 9 it is capped at 4, so
        // 3 move; with 5 and 2 none does.
        const int k = std::max(0, std::min((v + n) / 2, 4) - v);
        const int clock = bf::GetBattleTime(GetBattleRecord());
        for (int c = 0; c < k && pool[0].count > 0; ++c) {
            // The pool's count is read anew each round, since the last move shortened the pool and
            // the draw is used as a place in it.
            const int j = SeededRandom(pool[0].count, 1, clock, 1, 5891, 11027, 0);
            PoolAppend(pool[1], pool[0].units[static_cast<std::size_t>(j)]);
            PoolRemoveAt(pool[0], j);
        }
        // Comes last because a lead must belong to its pool after all the moves. Entries 2 and 3
        // keep -1.
        poolTarget[static_cast<std::size_t>(s)][0] = PoolLead(*this, s, ROLE_MAIN_BODY, pool[0]);
        poolTarget[static_cast<std::size_t>(s)][1] = PoolLead(*this, s, ROLE_SECOND_BODY, pool[1]);
    }
}
