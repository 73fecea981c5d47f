/*
 * Plans one step for a group of up to ten siege units, either holding exposed wall zones
 * (StepPlanHoldWalls) or breaking through one target area (StepPlanBreach). Both build a capped
 * task list from the field, let members keep tasks their present orders still match, give the
 * remaining members the best-rated task and write the outcome into the battle records as plan
 * orders. Two index arrays carry the state, `holder` from task to member and `held` from member to
 * task. Confirmation has to come before assignment, because SiegeAssign passes over members that
 * already hold something.
 */
#include "battle/ai/war_siege_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_group_plans.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_plan_records.h"
#include "battle/battle_camps.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/chikei.h"
#include "data/game.h"
#include "data/heika.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"

namespace bf = battle_field;

namespace {

// Also the size of the `holder` arrays. Tasks added past this number are dropped, so the order in
// which the builders run decides which survive on a crowded field.
constexpr int kSiegeTaskCap = 64;
// Starting value for the best score in SiegeAssign, which a rating has to exceed. It lies far
// below ordinary ratings, so even a priority -1 task can still be chosen.
constexpr int kSiegeRejected = -1000000;
// A zone at this level is treated as fallen: it is not defended, and its links expose other zones.
// Level 4, tested in WallBuildTasks, is the step where wall tasks lose their priority and the camp
// guard starts.
constexpr int kSiegeLostLevel = 5;
constexpr int kSiegeWeapons = CWarHeikiManager::kEntries;
constexpr int kSiegeMembers = 10;
// Compared with the `side` field of units. The hold-walls step looks for enemies by this constant,
// not by the side it was called with.
constexpr int kSiegeAttacker = 1;

// One task of either step; the hold-walls step leaves `group` at 0, the breach step `state`.
struct SSiegeTask {
    // A WallTask or a BreachTask value, depending on the step that built the task. The two ranges
    // overlap, so a kind has meaning only within its own list.
    int kind = 0;
    int zone = -1;
    // Index into the `room` array of StepPlanBreach: 0 for build cells, 1 for support and firing
    // cells, 2 for the rest.
    int group = 0;
    // 5 is the highest. SiegeConfirm visits 5 down to 0, so a task with -1 can be assigned afresh
    // but is not retained from the step before.
    int priority = 0;
    // Says which troops may take the task. The numbers are read by WallFitsClass or
    // BreachFitsClass and differ between them: 5 is a recovering unit in one and a member of
    // second kind 18 in the other.
    int cls = 0;
    // Set by WallRateStates: 2 for a task the zone needs filled, 1 for one beyond its need, 0
    // where the zone needs nobody or the task has no valid zone.
    int state = 0;
    std::uint8_t taken = 0;
    int orderKind = ORDER_NONE;
    int unit = -1;
    // 0 stands for no cell. Attack and weapon tasks leave it so, and SiegeWriteTaskOrder then
    // leaves the resolved cell of the order alone.
    int cell = 0;
    int weapon = -1;
};

struct SSiegeTaskList {
    std::array<SSiegeTask, kSiegeTaskCap> tasks{};
    int count = 0;
    // Returns null when the list is full. The callers here ignore the result, so an overflowing
    // task simply does not take part.
    SSiegeTask* Add(const SSiegeTask& t) {
        if (count >= kSiegeTaskCap) return nullptr;
        tasks[static_cast<std::size_t>(count)] = t;
        return &tasks[static_cast<std::size_t>(count++)];
    }
};

bool SiegeUnitIndex(int v) { return v >= 0 && v < kWarUnitCount; }
bool SiegeZoneIndex(int z) { return z >= 0 && z < kWarZones; }
bool SiegeAreaIndex(int a) { return a >= 0 && a < kWarAreas; }

// An index out of range gives -1, which is neither lost nor level 4. Callers that must exclude
// positions without a zone therefore test the index separately.
int SiegeZoneLevel(int z) { return SiegeZoneIndex(z) ? bf::GetZoneKind(GetBattleRecord(), static_cast<unsigned>(z)) : -1; }
bool SiegeZoneLost(int z) { return SiegeZoneLevel(z) == kSiegeLostLevel; }

int SiegeAreaZone(const CWarAreaGrid& grid, int area) { return SiegeAreaIndex(area) ? grid.areas[static_cast<std::size_t>(area)].zone : -1; }
// The lookup is directed, from `a` to `b`. An invalid zone reads as 0, which the exposure and
// linked-zone tests both reject.
int SiegeLink(const CWarAreaGrid& grid, int a, int b) {
    return SiegeZoneIndex(a) && SiegeZoneIndex(b) ? grid.zoneLinks[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] : 0;
}

SWarVec4 SiegeUnitPosition(const CWarUnit* u) {
    float p[4];
    GetWarUnitPosition(u, p);
    return SWarVec4{p[0], p[1], p[2], 1.0f};
}
// The unit of the table with a battle record, for scans over a side.
const CWarUnit* SiegeRecordUnit(int index) {
    const CWarUnit* u = FindWarUnitByIndex(index);
    return u != nullptr && u->record != nullptr ? u : nullptr;
}
int SiegeTroops(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? u->record->GetTroops() : 0; }
int SiegeWounded(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? u->record->GetWounded() : 0; }
// Unlike the two counters above, this has no null check: the unit and its record must exist.
int SiegeTroopKind(const CWarUnit* u) { return u->record->GetHeikaId(); }

// The table value is clamped to 0..250 and scaled by 100 to world units, so 60 gives 6000 and 300
// gives 25000. An unknown kind gets 0, which fails the strict `distance < reach` tests.
int SiegeRange(int troopKind) {
    if (troopKind < 0 || troopKind >= CHeika::kCount) return 0;
    return std::clamp(heika_field::GetRange(GetGameData().heikas[static_cast<std::size_t>(troopKind)]), 0, 250) * 100;
}

// On failure `out` is left as it was, so callers must use the result before reading the point.
bool SiegeFrontPoint(const CWarGateManager* gates, int part, SWarVec4* out) {
    std::array<float, 4> position{};
    std::array<float, 4> facing{};
    if (gates == nullptr || !gates->GetPartBounds(part, &position, &facing)) return false;
    *out = SWarVec4{position[0], position[1], position[2], 1.0f};
    return true;
}
int SiegeDurability(const CWarGateManager* gates, int part) { return gates != nullptr ? gates->GetDurability(part) : 0; }

// Where a task points: the weapon, else the unit, else the cell's centre; the origin otherwise.
SWarVec4 SiegeTaskTarget(const SSiegeTask& t) {
    SWarVec4 p{};
    if (t.weapon >= 0) {
        const CWarHeikiManager* heiki = GetWarHeikiManager();
        // A weapon whose position cannot be read points at the origin. It does not fall back to
        // the unit or the cell.
        if (heiki == nullptr || !heiki->GetPosition(t.weapon, &p)) p = SWarVec4{};
        return p;
    }
    if (SiegeUnitIndex(t.unit)) {
        const CWarUnit* u = SiegeRecordUnit(t.unit);
        return u != nullptr ? SiegeUnitPosition(u) : SWarVec4{};
    }
    return CellIndexToWorld(t.cell);
}
// Measured over x and z, so height plays no part, and cut to whole units. Both rating functions
// subtract this value, which makes nearer members preferred.
int SiegeDistanceTo(const CWarUnit* u, const SSiegeTask& t) {
    const SWarVec4 a = SiegeUnitPosition(u);
    const SWarVec4 b = SiegeTaskTarget(t);
    return static_cast<int>(GetGroundDistance(a.x, a.z, b.x, b.z));
}

// The cell must agree even for attack and weapon tasks, where it is 0. Orders written by
// SiegeWriteTaskOrder carry the task's cell, so they match again as long as the same task is
// rebuilt.
bool SiegeOrderMatches(const SWarPlanOrder& o, const SSiegeTask& t) {
    if (o.kind != t.orderKind) return false;
    if (SiegeUnitIndex(t.unit) && t.unit != o.unit) return false;
    if (t.cell != o.cell) return false;
    return t.weapon < 0 || t.weapon == o.weapon;
}

// A member may share a task another member holds: a type-2 holder of class 2 with a type-0 or 1
// member, a type-0 or 1 holder of class 4 with a type-2 member.
bool SiegeMayShare(const CWarUnit* member, const CWarUnit* holder, int cls) {
    const int mk = SiegeTroopKind(member);
    const int hk = SiegeTroopKind(holder);
    const bool member01 = IsHeikaType0(mk) || IsHeikaType1(mk);
    if (cls == 2) return IsHeikaType2(hk) && member01;
    if (cls == 4) return (IsHeikaType0(hk) || IsHeikaType1(hk)) && IsHeikaType2(mk);
    return false;
}

// With 400 troops and 500 wounded a unit recovers wherever it stands; with 900 and 100 it does so
// only inside its side's main camp. A unit that has reached the camp thus keeps recovering until
// its last wounded are gone.
bool SiegeRecovering(const CWarUnit* u, int side) {
    if (SiegeTroops(u) < SiegeWounded(u)) return true;
    const int camp = GetSideMainCamp(side);
    const SWarVec4 p = SiegeUnitPosition(u);
    return camp >= 0 && camp < kBattleCamps && IsPointInCamp(camp, p.x, p.z) && SiegeWounded(u) > 0;
}

void SiegeWriteTaskOrder(CWarUnit* u, const SSiegeTask* t) {
    // The present order is the starting point, so fields not assigned below, such as the resolved
    // cell, carry over.
    SWarPlanOrder o = GetWarPlanOrder(*u->record);
    if (t == nullptr) {
        // A member without a task gets a take-camp order with camp 0. No task in this code uses
        // that order kind, so such an order does not match one at the next step.
        o.kind = ORDER_TAKE_CAMP;
        o.unit = -1;
        o.cell = 0;
        o.camp = 0;
        o.partner = -1;
        o.weapon = -1;
    } else {
        o.kind = t->orderKind;
        o.unit = SiegeUnitIndex(t->unit) ? t->unit : -1;
        o.cell = t->cell;
        o.camp = -1;
        o.partner = -1;
        o.weapon = t->weapon >= 0 ? t->weapon : -1;
        // For a task with a real cell the destination is already known, so it is stored as
        // resolved along with the order.
        if (t->cell > 0) {
            o.resolvedCell = t->cell;
            o.resolved = 1;
        }
    }
    SetWarPlanOrder(*u->record, o);
}

// The cell before a wall ramp by its heading, as a point on the ground; false for other weapons.
bool SiegeApproachPoint(int weapon, SWarVec4* out) {
    const CWarHeikiManager* heiki = GetWarHeikiManager();
    SWarVec4 p{};
    if (heiki == nullptr || GetSiegeWeaponTroopKind(weapon) != 18 || !heiki->GetPosition(weapon, &p)) return false;
    const float a = GetBattleRecord().GetWarGroupDirection(static_cast<unsigned>(weapon));
    const SWarCellXZ c = WorldToCell(p.x, p.z);
    *out = CellToWorldFlat(c.x + static_cast<int>(std::lround(std::sin(a))), c.z + static_cast<int>(std::lround(std::cos(a))));
    return true;
}

// Confirms the retained tasks from priority 5 down: after each priority, the confirmation stops
// when more open tasks (those `counts` admits) want a member than `limit`.
template <typename Counts>
void SiegeConfirm(SSiegeTaskList& list, const std::array<int, kSiegeTaskCap>& holder, std::array<int, kSiegeMembers>& held, int limit,
                  Counts counts) {
    // With a limit of 3, two open tasks at priority 5 and two more at 4, the pass after 5 counts 2
    // and goes on, and the pass after 4 counts 4 and stops. Retained tasks of priority 4 and above
    // stay, and those below are left unconfirmed for the caller to release.
    for (int p = 5; p >= 0; --p) {
        // Counted afresh in each pass, because the test below takes in the open tasks of the
        // higher priorities again.
        int open = 0;
        for (int t = 0; t < list.count; ++t) {
            SSiegeTask& task = list.tasks[static_cast<std::size_t>(t)];
            const int h = holder[static_cast<std::size_t>(t)];
            // `held` is set here and not when the match is found, so a retained task that is not
            // reached leaves its member free for SiegeAssign.
            if (h >= 0 && task.priority == p) {
                task.taken = 1;
                held[static_cast<std::size_t>(h)] = t;
            }
            if (h < 0 && task.priority >= p && counts(task.cls)) ++open;
        }
        // Tested after the pass, so retained tasks of this priority are kept even when it is the
        // one that exceeds the limit.
        if (open > limit) break;
    }
}

// Member m takes task t, which its holder (returned, -1 none) loses.
int SiegeTake(SSiegeTaskList& list, std::array<int, kSiegeTaskCap>& holder, std::array<int, kSiegeMembers>& held, int m, int t) {
    const int previous = holder[static_cast<std::size_t>(t)];
    // Both arrays must change together. If the old holder kept its entry, two members would be
    // written the same task at the end.
    if (previous >= 0) held[static_cast<std::size_t>(previous)] = -1;
    holder[static_cast<std::size_t>(t)] = m;
    held[static_cast<std::size_t>(m)] = t;
    list.tasks[static_cast<std::size_t>(t)].taken = 1;
    return previous;
}

// Each member without a task, in slot order, takes the task it rates highest (the earlier on
// ties): a free task it `fits`, or one another member holds that it may share, among the tasks
// `open` admits; a taken task leaves its holder without one. `took` (task, previous holder)
// follows each take.
template <typename Open, typename Fits, typename Rate, typename Took>
void SiegeAssign(SSiegeTaskList& list, const std::array<CWarUnit*, kSiegeMembers>& members, std::array<int, kSiegeTaskCap>& holder,
                 std::array<int, kSiegeMembers>& held, Open open, Fits fits, Rate rate, Took took) {
    for (int m = 0; m < kSiegeMembers; ++m) {
        CWarUnit* u = members[static_cast<std::size_t>(m)];
        // Empty slots and members with a confirmed or freshly taken task are passed over. `held`
        // must therefore be final for the retained tasks before this runs.
        if (u == nullptr || held[static_cast<std::size_t>(m)] >= 0) continue;
        int best = -1;
        int bestScore = kSiegeRejected;
        for (int t = 0; t < list.count; ++t) {
            const SSiegeTask& task = list.tasks[static_cast<std::size_t>(t)];
            const int h = holder[static_cast<std::size_t>(t)];
            // Applies to held tasks too, so once `open` refuses a task it cannot be taken over
            // from its holder either.
            if (!open(task)) continue;
            // A free task is judged by `fits`, a held one by SiegeMayShare alone, without asking
            // whether the member fits the class.
            if (!(h < 0 ? fits(u, task) : h != m && SiegeMayShare(u, members[static_cast<std::size_t>(h)], task.cls))) continue;
            const int score = rate(u, task);
            if (score > bestScore) {
                bestScore = score;
                best = t;
            }
        }
        // The displaced holder gets another choice only if its slot is still to come. One in an
        // earlier slot is not visited again and ends the step without a task.
        if (best >= 0) took(best, SiegeTake(list, holder, held, m, best));
    }
}

// ---- hold-walls ----
enum WallTask : int {
    // The kinds label the tasks; in this step, choice and matching go by class, priority, order
    // kind and target.
    kWallArea = 1,
    kWallWeakGate = 2,
    kWallSiegeSite = 3,
    kWallEnemyInZone = 4,
    kWallEnemyAtBorder = 5,
    kWallCampGuard = 6,
    kWallCampRecovery = 7,
    kWallEnemyWeapon = 8,
};

// Working figures of one planning call, filled in sequence: WallFindExposed sets the zone and area
// flags, WallWeighThreat sets `threat` and `need`, and StepPlanHoldWalls counts `manned`.
struct SWallZones {
    std::array<bool, kWarZones> exposed{};
    std::array<int, kWarZones> threat{};
    std::array<int, kWarZones> need{};
    std::array<int, kWarZones> manned{};
    // By area, not by zone: the area lies in an exposed zone and has wall terrain.
    std::array<bool, kWarAreas> wallFront{};
    // True when the area touches an exposed zone through its zone flags, whatever zone it belongs
    // to itself. Enemies and weapons just outside the walls are found this way.
    std::array<bool, kWarAreas> borderFront{};
    std::array<int, kWarAreas> borderZone{};
    int exposedCount = 0;
};

// A zone is exposed when it is not lost itself but has a link of 1 or 2 to a lost one. The area
// flags need the finished zone flags, hence two separate loops.
void WallFindExposed(const CWarAreaGrid& grid, SWallZones& z) {
    for (int a = 0; a < kWarZones; ++a) {
        if (SiegeZoneLost(a)) continue;
        for (int k = 0; k < kWarZones; ++k) {
            const int link = SiegeLink(grid, a, k);
            if (SiegeZoneLost(k) && (link == 1 || link == 2)) z.exposed[static_cast<std::size_t>(a)] = true;
        }
        if (z.exposed[static_cast<std::size_t>(a)]) ++z.exposedCount;
    }
    for (int a = 0; a < kWarAreas; ++a) {
        const SWarArea& area = grid.areas[static_cast<std::size_t>(a)];
        const auto i = static_cast<std::size_t>(a);
        z.wallFront[i] = SiegeZoneIndex(area.zone) && z.exposed[static_cast<std::size_t>(area.zone)] && grid.areaHasWallTerrain[i] != 0;
        z.borderZone[i] = -1;
        for (int k = 0; k < kWarZones; ++k) {
            // Bit k of the zone flags stands for zone k. With bits 2 and 4 set and both zones
            // exposed, the later one stays, so the result is 4.
            if ((area.zoneFlags & (1u << k)) != 0 && z.exposed[static_cast<std::size_t>(k)]) z.borderZone[i] = k;
        }
        z.borderFront[i] = z.borderZone[i] >= 0;
    }
}

bool WallFrontArea(const SWallZones& z, int area) { return SiegeAreaIndex(area) && z.wallFront[static_cast<std::size_t>(area)]; }
bool WallBorderArea(const SWallZones& z, int area) { return SiegeAreaIndex(area) && z.borderFront[static_cast<std::size_t>(area)]; }

// The enemy-weapon scores of the weapon entries; the gate part of each weapon's area.
void WallScoreWeapons(const CWarAreaGrid& grid, const SWallZones& z, int side, std::array<int, kSiegeWeapons>& score,
                      std::array<int, kSiegeWeapons>& gateOf) {
    score.fill(-1);
    gateOf.fill(-1);
    const CWarHeikiManager* heiki = GetWarHeikiManager();
    const CWarGateManager* gates = GetWarGateManager();
    if (heiki == nullptr) return;
    for (int w = 0; w < kSiegeWeapons; ++w) {
        // Falls from the number of entries to 1 as the slot rises, so it stays positive and
        // favours the earlier slot between otherwise equal weapons.
        const int c = kSiegeWeapons - w;
        SWarVec4 p{};
        if (!heiki->GetPosition(w, &p) || IsSiegeWeaponOfSide(w, side)) continue;
        const int area = grid.GetPositionArea(p.x, p.z);
        // An enemy weapon counts only in an area that borders an exposed zone and has a gate part.
        // Others keep -1, and the picking loop accepts positive scores only.
        if (!WallBorderArea(z, area)) continue;
        const int gate = grid.areas[static_cast<std::size_t>(area)].gatePart;
        if (gate < 0) continue;
        gateOf[static_cast<std::size_t>(w)] = gate;
        const int kind = GetSiegeWeaponTroopKind(w);
        // A gate ram gets its score at once, without a range test. In slot 0 that is 1000000 plus
        // the number of entries.
        if (kind == 19) {
            score[static_cast<std::size_t>(w)] = c + 1000000;
            continue;
        }
        if (kind != 20 && kind != 21) continue;
        const auto reach = static_cast<float>(SiegeRange(kind));
        float nearest = 1000000.0f;
        bool qualified = false;
        for (int part = 0; part < CWarGateManager::kParts; ++part) {
            SWarVec4 f{};
            if (!SiegeFrontPoint(gates, part, &f)) continue;
            const float d = GetGroundDistance(f.x, f.z, p.x, p.z);
            // Taken over all parts with a front point, standing or not, for the fallback score
            // further down.
            nearest = std::min(nearest, d);
            if (SiegeDurability(gates, part) > 0 && reach > d) {
                // With reach 8000, distance 7990 and slot 3 this gives 500025 + 1000 - 3 = 501022.
                // Deeper inside the reach means a higher score.
                score[static_cast<std::size_t>(w)] = 500025 + static_cast<int>(100.0f * (reach - d)) - w;
                qualified = true;
            }
        }
        if (qualified) continue;
        bool near = false;
        // No standing gate part is in reach, so the weapon matters only if it can hit something
        // else: first the side's own weapons of kinds 26 to 28, then the units of side 0.
        for (int k = 0; k < kSiegeWeapons && !near; ++k) {
            SWarVec4 q{};
            const int kk = GetSiegeWeaponTroopKind(k);
            if (IsSiegeWeaponOfSide(k, side) && heiki->GetPosition(k, &q) && kk >= 26 && kk <= 28) near = GetGroundDistance(q.x, q.z, p.x, p.z) < reach;
        }
        for (int u = 0; u < kWarUnitCount && !near; ++u) {
            const CWarUnit* unit = SiegeRecordUnit(u);
            if (unit == nullptr || unit->side != 0) continue;
            const SWarVec4 q = SiegeUnitPosition(unit);
            near = GetGroundDistance(q.x, q.z, p.x, p.z) < reach;
        }
        // The nearest part may lie beyond the reach and push the value below zero. With reach
        // 5000, distance 7000 and slot 2 it is 100025 - 200000 - 2, so the small slot value is
        // used and the weapon stays eligible.
        if (near) score[static_cast<std::size_t>(w)] = std::max(100025 + static_cast<int>(100.0f * (reach - nearest)) - w, c);
    }
}

void WallBuildTasks(const CWarAreaGrid& grid, const SWallZones& z, int side, SSiegeTaskList& list) {
    const CWarGateManager* gates = GetWarGateManager();
    // Wall areas facing a lost zone.
    for (int a = 0; a < kWarAreas; ++a) {
        const SWarArea& area = grid.areas[static_cast<std::size_t>(a)];
        if (area.zone < 0 || !z.wallFront[static_cast<std::size_t>(a)]) continue;
        // In a zone at level 4 the priority drops to -1, so the wall is manned afresh at best and
        // with a low rating, while the camp guard task rises in its place.
        list.Add({.kind = kWallArea, .zone = area.zone, .priority = SiegeZoneLevel(area.zone) == 4 ? -1 : 1, .cls = 4, .orderKind = ORDER_MOVE,
                  .cell = grid.GetAreaAnchorCell(a)});
    }
    // Gate parts worn below half.
    for (int part = 0; part < CWarGateManager::kParts && gates != nullptr; ++part) {
        SWarVec4 f{};
        if (gates->parts[static_cast<std::size_t>(part)].active == 0 || !SiegeFrontPoint(gates, part, &f)) continue;
        const int zone = grid.GetPositionZone(f.x, f.z);
        // Strictly below half: 499 of 1000 qualifies and 500 does not. The doubling avoids the
        // rounding of an integer division.
        if (SiegeZoneLost(zone) || !(2 * gates->GetDurability(part) < gates->GetMaxDurability(part))) continue;
        list.Add({.kind = kWallWeakGate, .zone = zone, .priority = 5, .cls = 1, .orderKind = ORDER_MOVE, .cell = WorldToCellIndex(f.x, f.z)});
    }
    // The attacker's wall ramps whose approach lies on a wall front.
    const CWarHeikiManager* heiki = GetWarHeikiManager();
    for (int w = 0; w < kSiegeWeapons && heiki != nullptr && (IsBattleStageKindBelow16() || IsBattleStageKind28()); ++w) {
        SWarVec4 at{};
        if (!IsSiegeWeaponOfSide(w, kSiegeAttacker) || !SiegeApproachPoint(w, &at)) continue;
        const int area = grid.GetPositionArea(at.x, at.z);
        if (!WallFrontArea(z, area)) continue;
        const int zone = SiegeAreaZone(grid, area);
        // A ramp already in place rates 5, against 2 for one still being built below, so its top
        // is covered first.
        list.Add({.kind = kWallSiegeSite, .zone = zone, .priority = SiegeZoneLevel(zone) == 4 ? -1 : 5, .cls = 2, .orderKind = ORDER_MOVE,
                  .cell = WorldToCellIndex(at.x, at.z)});
    }
    // The attacker's builders at work on a ramp whose top reaches a wall front.
    for (int u = 0; u < kWarUnitCount && (IsBattleStageKindBelow16() || IsBattleStageKind28()); ++u) {
        const CWarUnit* builder = SiegeRecordUnit(u);
        // The first queued order has to be the build order and the second troop kind 18; other
        // builders are ignored here.
        if (builder == nullptr || builder->side != kSiegeAttacker || GetOrderKind(builder, 0) != kAiBuild || builder->record->GetKindId2() != 18) continue;
        const SWarVec4 p = SiegeUnitPosition(builder);
        SWarVec4 at{};
        if (!FindSiegeBuildPoint(p.x, p.z, &at)) continue;
        const int area = grid.GetPositionArea(at.x, at.z);
        if (!WallFrontArea(z, area)) continue;
        const int zone = SiegeAreaZone(grid, area);
        list.Add({.kind = kWallSiegeSite, .zone = zone, .priority = SiegeZoneLevel(zone) == 4 ? -1 : 2, .cls = 2, .orderKind = ORDER_MOVE,
                  .cell = WorldToCellIndex(at.x, at.z)});
    }
    // Enemies inside the defended zones, and at their borders.
    for (int u = 0; u < kWarUnitCount; ++u) {
        const CWarUnit* enemy = SiegeRecordUnit(u);
        if (enemy == nullptr || enemy->side != kSiegeAttacker) continue;
        const SWarVec4 p = SiegeUnitPosition(enemy);
        const int zone = grid.GetPositionZone(p.x, p.z);
        // A position without a valid zone also passes, since SiegeZoneLost is false for it. Such a
        // task has no zone to count towards and gets no bonus for an undermanned one.
        if (!SiegeZoneLost(zone)) list.Add({.kind = kWallEnemyInZone, .zone = zone, .priority = 4, .cls = 0, .orderKind = ORDER_ATTACK, .unit = u});
    }
    // Runs as a second loop so that the in-zone enemies come first in the list, which matters for
    // ties and for the cap. One enemy can give a task in both loops.
    for (int u = 0; u < kWarUnitCount; ++u) {
        const CWarUnit* enemy = SiegeRecordUnit(u);
        if (enemy == nullptr || enemy->side != kSiegeAttacker) continue;
        const SWarVec4 p = SiegeUnitPosition(enemy);
        int cx = 0;
        int cz = 0;
        // The zone of the task comes from the nearest cell linked to an area, not from the enemy's
        // own cell, so the interception counts towards the zone that cell belongs to.
        if (!WallBorderArea(z, grid.GetPositionArea(p.x, p.z)) || !FindNearestCellLinkedToArea(p.x, p.z, &cx, &cz)) continue;
        list.Add({.kind = kWallEnemyAtBorder, .zone = SiegeAreaZone(grid, grid.GetCellAreaAt(cx, cz)), .priority = 3, .cls = 3, .orderKind = ORDER_INTERCEPT,
                  .unit = u});
    }
    // The main camp: guarded when its zone is about to fall or its gate is nearly down, and the
    // place the wounded go back to.
    const int main = GetSideMainCamp(side);
    SWarVec4 camp{};
    if (main >= 0 && GetBattleCampPosition(main, &camp)) {
        const int cell = WorldToCellIndex(camp.x, camp.z);
        const int zone = grid.GetPositionZone(camp.x, camp.z);
        const SSiegeTask guard{.kind = kWallCampGuard, .zone = zone, .priority = 3, .cls = 0, .orderKind = ORDER_MOVE, .cell = cell};
        // At level 4 the guard is added outright. Otherwise the first gate part of the zone with
        // durability of 150 or less adds it, and the break keeps it to a single task.
        if (SiegeZoneIndex(zone) && SiegeZoneLevel(zone) == 4) {
            list.Add(guard);
        } else {
            for (int part = 0; part < CWarGateManager::kParts; ++part) {
                SWarVec4 f{};
                if (!SiegeFrontPoint(gates, part, &f) || grid.GetPositionZone(f.x, f.z) != zone || SiegeDurability(gates, part) > 150) continue;
                list.Add(guard);
                break;
            }
        }
        // Class 5 limits this to members that SiegeRecovering accepts. It is left out while gate
        // flags are set.
        if (AreGateFlagsClear()) list.Add({.kind = kWallCampRecovery, .zone = zone, .priority = 4, .cls = 5, .orderKind = ORDER_MOVE, .cell = cell});
    }
    // The enemy's weapons at the borders, while the second body has no objective of its own.
    if (bf::GetSideObjective(GetBattleRecord(), side).kindB >= 0) return;
    std::array<int, kSiegeWeapons> score{};
    std::array<int, kSiegeWeapons> gateOf{};
    WallScoreWeapons(grid, z, side, score, gateOf);
    for (int pick = 0; pick < 3; ++pick) {
        int best = -1;
        for (int w = 0; w < kSiegeWeapons; ++w) {
            if (score[static_cast<std::size_t>(w)] > 0 && (best < 0 || score[static_cast<std::size_t>(w)] > score[static_cast<std::size_t>(best)])) best = w;
        }
        if (best < 0) break;
        SWarVec4 f{};
        // The task counts towards the zone of the gate part tied to the weapon's area, not the
        // zone the weapon stands in. Without a front point it has no zone.
        const int zone = SiegeFrontPoint(gates, gateOf[static_cast<std::size_t>(best)], &f) ? grid.GetPositionZone(f.x, f.z) : -1;
        list.Add({.kind = kWallEnemyWeapon, .zone = zone, .priority = pick < 2 ? 3 : 2, .cls = 1, .orderKind = ORDER_TAKE_WEAPON, .weapon = best});
    }
}

// How many members each exposed zone needs, from the attacker's troops in it and near its walls.
void WallWeighThreat(const CWarAreaGrid& grid, SWallZones& z) {
    // `total` counts each attacker once, `idle` those that threaten no exposed zone.
    int total = 0;
    int idle = 0;
    for (int u = 0; u < kWarUnitCount; ++u) {
        const CWarUnit* enemy = SiegeRecordUnit(u);
        if (enemy == nullptr || enemy->side != kSiegeAttacker) continue;
        // A single unit weighs at most 30000, which bounds its share in the sums.
        const int t = std::min(SiegeTroops(enemy), 30000);
        total += t;
        const SWarVec4 p = SiegeUnitPosition(enemy);
        const int zone = grid.GetPositionZone(p.x, p.z);
        bool counted = false;
        if (SiegeZoneIndex(zone)) {
            if (z.exposed[static_cast<std::size_t>(zone)]) {
                // A unit counts in full for its own zone and again for each exposed zone with wall
                // cells near it. With 5000 troops close to two such zones it adds 5000 to both
                // threats but 5000 once to the total, so the ratios may add up to more than 1.
                z.threat[static_cast<std::size_t>(zone)] += t;
                counted = true;
            }
            std::array<bool, kWarZones> walls{};
            MarkZonesWithWallCells(walls, u, 3000.0f);
            for (int k = 0; k < kWarZones; ++k) {
                if (k == zone || !walls[static_cast<std::size_t>(k)] || !z.exposed[static_cast<std::size_t>(k)]) continue;
                z.threat[static_cast<std::size_t>(k)] += t;
                counted = true;
            }
        }
        if (!counted) idle += t;
    }
    const int live = CountSideUnitsWithTroops(0);
    for (int k = 0; k < kWarZones; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (z.threat[i] <= 0 && idle <= 0) {
            z.need[i] = 0;
            continue;
        }
        // Without exposed zones no threat was recorded, so reaching this point means idle
        // attackers exist and one member per zone is asked for. It also keeps the division by the
        // exposed count below from dividing by zero.
        if (z.exposedCount == 0) {
            z.need[i] = 1;
            continue;
        }
        const double ratio = total > 0 ? static_cast<double>(z.threat[i]) / total : 0.0;
        const double idleShare = total > 0 ? static_cast<double>(idle) / total : 0.0;
        // Three quarters of the live units are shared out by threat, with the idle share spread
        // over the exposed zones. For 10 units, 2 exposed zones, total 20000, threat 12000 and
        // idle 4000: 10 * (0.2 / 2 + 0.6) * 0.75 = 5.25, so 5. The minimum of 1 keeps a thinly
        // threatened zone in play.
        z.need[i] = std::max(1, static_cast<int>(live * (idleShare / z.exposedCount + ratio) * 75.0 / 100.0));
    }
}

void WallRateStates(const SWallZones& z, SSiegeTaskList& list) {
    for (int k = 0; k < kWarZones; ++k) {
        const int need = z.need[static_cast<std::size_t>(k)];
        if (need <= 0) continue;
        int wanted = 0;
        // Marks the zone's tasks from the top until its need is met. With need 2 and priorities 5,
        // 4 and 4, the first two become 2 and the last 1. Priority -1 is not visited, so those
        // tasks end as 1.
        for (int p = 5; p >= 0; --p) {
            for (int t = 0; t < list.count && wanted < need; ++t) {
                SSiegeTask& task = list.tasks[static_cast<std::size_t>(t)];
                if (task.zone != k || task.priority != p) continue;
                task.state = 2;
                ++wanted;
            }
        }
        for (int t = 0; t < list.count; ++t) {
            SSiegeTask& task = list.tasks[static_cast<std::size_t>(t)];
            if (task.zone == k && task.state != 2) task.state = 1;
        }
    }
}

// Class 1 keeps type-2 troops away, class 3 keeps types 0 and 1 away, and class 5 asks for a
// recovering unit. Classes 0, 2 and 4 take anyone.
bool WallFitsClass(const CWarUnit* u, int cls, int side) {
    const int kind = SiegeTroopKind(u);
    switch (cls) {
    case 1: return !IsHeikaType2(kind);
    case 3: return !IsHeikaType0(kind) && !IsHeikaType1(kind);
    case 5: return SiegeRecovering(u, side);
    default: return true;
    }
}

}  // namespace

// Looks at a square of cells around the unit, not a circle. The array length has to equal
// kWarZones, because WallWeighThreat passes an array of that size.
void MarkZonesWithWallCells(std::array<bool, 5>& flags, int unit, float radius) {
    // Cleared before the checks, so a missing unit or grid leaves no flag from an earlier call.
    flags.fill(false);
    const CWarUnit* u = SiegeUnitIndex(unit) ? SiegeRecordUnit(unit) : nullptr;
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (u == nullptr || grid == nullptr) return;
    const SWarVec4 p = SiegeUnitPosition(u);
    const SWarCellXZ lo = WorldToCell(p.x - radius, p.z - radius);
    const SWarCellXZ hi = WorldToCell(p.x + radius, p.z + radius);
    // The square is cut to the cells the area grid covers. A unit far outside gives an empty range
    // and no flags.
    for (int cx = std::max(lo.x, kWarAreaFirstCell); cx <= std::min(hi.x, kWarAreaFirstCell + kWarAreaCells - 1); ++cx) {
        for (int cz = std::max(lo.z, kWarAreaFirstCell); cz <= std::min(hi.z, kWarAreaFirstCell + kWarAreaCells - 1); ++cz) {
            const CChikei* terrain = GetStageCell(cx, cz);
            const int kind = terrain != nullptr ? chikei_field::GetTerrainId(*terrain) : -1;
            // Terrain ids 7 to 10 are the ones that count; a cell without terrain data reads as -1
            // and is skipped.
            if (kind < 7 || kind > 10) continue;
            const int zone = SiegeAreaZone(*grid, grid->GetCellAreaAt(cx, cz));
            if (SiegeZoneIndex(zone)) flags[static_cast<std::size_t>(zone)] = true;
        }
    }
}

void StepPlanHoldWalls(int side, int group) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr) return;
    const bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group));
    // The order of these calls matters: the tasks and the threat use the exposed flags, and the
    // states need both the finished list and the needs.
    SWallZones zones;
    WallFindExposed(*grid, zones);
    SSiegeTaskList list;
    WallBuildTasks(*grid, zones, side, list);
    WallWeighThreat(*grid, zones);
    WallRateStates(zones, list);

    std::array<CWarUnit*, kSiegeMembers> members{};
    std::array<int, kSiegeMembers> held{};
    std::array<int, kSiegeTaskCap> holder{};
    held.fill(-1);
    holder.fill(-1);
    int present = 0;
    for (int m = 0; m < kSiegeMembers; ++m) {
        members[static_cast<std::size_t>(m)] = FindPresentGroupMember(g.units[static_cast<std::size_t>(m)]);
        if (members[static_cast<std::size_t>(m)] != nullptr) ++present;
    }
    // A member whose order still names a task keeps it, four tries in five.
    for (int m = 0; m < kSiegeMembers; ++m) {
        CWarUnit* u = members[static_cast<std::size_t>(m)];
        if (u == nullptr) continue;
        const SWarPlanOrder o = GetWarPlanOrder(*u->record);
        for (int t = 0; t < list.count; ++t) {
            // The draw comes before the comparison and is made for each task looked at. A member
            // can miss its own task this way and still match a later one that its order also fits.
            if (GetBattleRandom().Below(5) == 0) continue;
            const SSiegeTask& task = list.tasks[static_cast<std::size_t>(t)];
            // A member sent back to recover does not keep that task once it has recovered.
            if (!SiegeOrderMatches(o, task) || (task.cls == 5 && !SiegeRecovering(u, side))) continue;
            // If two members match the same task the later slot overwrites the earlier. The
            // earlier one has no `held` entry yet, so it simply goes on to the assignment.
            holder[static_cast<std::size_t>(t)] = m;
            break;
        }
    }
    // Confirmed from the top priority down, while the free tasks that want a member do not
    // outnumber the members.
    SiegeConfirm(list, holder, held, present, [](int cls) { return cls != 1 && cls != 3 && cls != 5; });
    // Drops the holders that were not confirmed. Left in place, their tasks would look occupied to
    // SiegeAssign and could be taken only through SiegeMayShare.
    for (int t = 0; t < list.count; ++t) {
        const int h = holder[static_cast<std::size_t>(t)];
        if (h >= 0 && held[static_cast<std::size_t>(h)] != t) holder[static_cast<std::size_t>(t)] = -1;
    }
    // Counts the confirmed tasks. The assignment callback is empty, so the bonus for undermanned
    // zones rests on these figures for all members.
    for (int t = 0; t < list.count; ++t) {
        const SSiegeTask& task = list.tasks[static_cast<std::size_t>(t)];
        if (holder[static_cast<std::size_t>(t)] >= 0 && SiegeZoneIndex(task.zone)) ++zones.manned[static_cast<std::size_t>(task.zone)];
    }
    // The others take the best task for them.
    SiegeAssign(
        list, members, holder, held, [](const SSiegeTask&) { return true; },
        [side](const CWarUnit* u, const SSiegeTask& task) { return WallFitsClass(u, task.cls, side); },
        [&zones](const CWarUnit* u, const SSiegeTask& task) {
            // State outweighs the zone bonus, that outweighs priority, and one priority step
            // equals 100000 units of distance. A needed task of priority 4 at distance 3200 in an
            // undermanned zone gives 100000000 + 400000 + 50000 - 3200 + 10000000 = 110446800.
            int score = (task.state == 2 ? 100000000 : 0) + task.priority * 100000 + 50000 - SiegeDistanceTo(u, task);
            if (SiegeZoneIndex(task.zone) && zones.manned[static_cast<std::size_t>(task.zone)] < zones.need[static_cast<std::size_t>(task.zone)]) score += 10000000;
            return score;
        },
        [](int, int) {});
    // A full group gives up members where a zone has more than it needs and another lacks them.
    if (std::all_of(held.begin(), held.end(), [](int t) { return t >= 0; })) {
        // Counted again from `held`, because the assignment has changed who stands where since the
        // first count.
        zones.manned.fill(0);
        for (const int t : held) {
            const int zone = list.tasks[static_cast<std::size_t>(t)].zone;
            if (SiegeZoneIndex(zone)) ++zones.manned[static_cast<std::size_t>(zone)];
        }
        int lacking = 0;
        for (int k = 0; k < kWarZones; ++k) lacking += std::max(0, zones.need[static_cast<std::size_t>(k)] - zones.manned[static_cast<std::size_t>(k)]);
        std::array<int, kSiegeMembers> moveScore{};
        moveScore.fill(0);
        for (int m = 0; m < kSiegeMembers && lacking > 0; ++m) {
            const SSiegeTask& task = list.tasks[static_cast<std::size_t>(held[static_cast<std::size_t>(m)])];
            // Members of zones at or below their need keep 0, which the release loop does not
            // pick.
            if (!SiegeZoneIndex(task.zone) || zones.manned[static_cast<std::size_t>(task.zone)] <= zones.need[static_cast<std::size_t>(task.zone)]) continue;
            const float d = static_cast<float>(SiegeDistanceTo(members[static_cast<std::size_t>(m)], task));
            // Surplus tasks go first, then low priority, then a short distance to the task held.
            // State 1, priority 1 and distance 4000 give 10000000 + 800000 + 96000 = 10896000.
            moveScore[static_cast<std::size_t>(m)] = (task.state == 1 ? 10000000 : 0) + (9 - task.priority) * 100000 - static_cast<int>(d - 100000.0f);
        }
        for (int n = 0; n < lacking; ++n) {
            int best = -1;
            for (int m = 0; m < kSiegeMembers; ++m) {
                if (moveScore[static_cast<std::size_t>(m)] > 0 && (best < 0 || moveScore[static_cast<std::size_t>(m)] > moveScore[static_cast<std::size_t>(best)])) best = m;
            }
            if (best < 0) break;
            // Zeroed so that the next round picks another member.
            moveScore[static_cast<std::size_t>(best)] = 0;
            // A released member is not given a new task in this call; the loop below writes it the
            // order for members without one.
            held[static_cast<std::size_t>(best)] = -1;
        }
    }
    for (int m = 0; m < kSiegeMembers; ++m) {
        CWarUnit* u = members[static_cast<std::size_t>(m)];
        const int t = held[static_cast<std::size_t>(m)];
        if (u != nullptr) SiegeWriteTaskOrder(u, t >= 0 ? &list.tasks[static_cast<std::size_t>(t)] : nullptr);
    }
}

namespace {

// ---- breach ----
enum BreachTask : int {
    // Kinds 0 to 3 are the siege-cell tasks, paired with second troop kinds 18 to 21 by
    // BreachKindForTroop. StepPlanBreach retains tasks of these kinds only.
    kBreachBuildCell = 0,
    kBreachGateAssault = 1,
    kBreachSiegeSupport = 2,
    kBreachFiringCell = 3,
    kBreachManRam = 4,
    kBreachNeighbourArea = 5,
    kBreachEnemyNear = 6,
    kBreachEnemyInArea = 7,
    kBreachManEngine = 8,
    kBreachEnemyInLinkedZone = 9,
    kBreachTakeEnemyWeapon = 10,
};
constexpr int kBreachAiAssaultPlace = 9;
constexpr int kBreachAiBuild = 15;
// Multiplied by 10 down to 4, so the search goes from 0.9 of the reach in to 0.36 and keeps a
// margin inside the full range.
constexpr float kBreachRingStep = 0.09f;
constexpr float kBreachDegree = 0.017453292f;

// The target of one breach step. `grid` must be set and `area` valid before Area() or the
// neighbour tests are used, which StepPlanBreach makes sure of before it builds tasks.
struct SBreachArea {
    const CWarAreaGrid* grid = nullptr;
    int area = -1;
    int zone = -1;
    int side = 0;
    [[nodiscard]] const SWarArea& Area() const { return grid->areas[static_cast<std::size_t>(area)]; }
    // The area itself does not count as its own neighbour, even if its bit were set.
    [[nodiscard]] bool IsNeighbour(int a) const { return SiegeAreaIndex(a) && a != area && (Area().neighbours & (1u << a)) != 0; }
    // The other zone is linked to the target's by a plain link and the target area borders it.
    [[nodiscard]] bool IsLinkedZone(int z) const {
        return SiegeZoneIndex(zone) && SiegeZoneIndex(z) && SiegeLink(*grid, zone, z) == 1 && (Area().zoneFlags & (1u << z)) != 0;
    }
};

// The cell of the point when it lies in the area; 0 otherwise.
int BreachCellInArea(const SBreachArea& b, float x, float z) {
    return b.grid->GetPositionArea(x, z) == b.area ? WorldToCellIndex(x, z) : 0;
}
bool BreachFree(const SBreachArea& b, int cell) { return cell != 0 && !IsCellNearSideWeapon(cell, b.side); }

// Six points round the centre at n x 0.09 x reach for n = 10 down to 4, from a random start.
int BreachRingSearch(const SBreachArea& b, const SWarVec4& centre, float reach) {
    const int start = GetBattleRandom().Below(360);
    // Goes outermost ring first, so the cell found lies as far from the centre as the area allows.
    // With reach 10000 the radii are 9000, 8100 and so on to 3600.
    for (int n = 10; n >= 4; --n) {
        const float r = static_cast<float>(n) * kBreachRingStep * reach;
        for (int k = 0; k < 6; ++k) {
            // The random start is shared by all rings. Angles are brought down to 180 or less, so
            // 659 becomes 299 and then -61.
            int deg = start + 60 * k;
            while (deg > 180) deg -= 360;
            const float a = static_cast<float>(deg) * kBreachDegree;
            const int cell = BreachCellInArea(b, centre.x + r * std::sin(a), centre.z + r * std::cos(a));
            if (cell != 0) return cell;
        }
    }
    return 0;
}

int BreachGatePart(const SBreachArea& b) { return b.Area().gatePart; }

// A cell of the area from which a thrower reaches both the defence weapon at P and the gate.
int BreachFiringCellTowardGate(const SBreachArea& b, const SWarVec4& p) {
    SWarVec4 f{};
    const float reach = static_cast<float>(SiegeRange(21));
    if (SiegeFrontPoint(GetWarGateManager(), BreachGatePart(b), &f)) {
        const float l = GetGroundDistance(f.x, f.z, p.x, p.z);
        // Points within reach of both lie where two circles of that radius overlap, and they
        // overlap only if half the distance is below the reach. A distance of 0 would leave no
        // direction to work with.
        if (l > 0.0f && reach * reach > l * l / 4.0f) {
            const float mx = (f.x + p.x) * 0.5f;
            const float mz = (f.z + p.z) * 0.5f;
            const float nx = -(p.z - f.z) / l;
            const float nz = (p.x - f.x) / l;
            // The circles cross on the perpendicular through the midpoint. For a distance of 6000
            // and reach 5000 that is sqrt(5000² - 3000²) = 4000 from it, so the loop tries 3600 on
            // either side first, then moves inward to 1440.
            const float d = kBreachRingStep * std::sqrt(reach * reach - l * l / 4.0f);
            for (int n = 10; n >= 4; --n) {
                for (const float s : {1.0f, -1.0f}) {
                    const float k = s * static_cast<float>(n) * d;
                    const int cell = BreachCellInArea(b, mx + k * nx, mz + k * nz);
                    if (cell != 0) return cell;
                }
            }
        }
    }
    // Without a shared point the cell is sought around the weapon alone, and the gate may then be
    // out of reach.
    return BreachRingSearch(b, p, reach);
}

// Half a volley weapon's reach from `from`, away from `away`, when that lies in the area.
int BreachCellBeyond(const SBreachArea& b, const SWarVec4& from, const SWarVec4& away) {
    const float dx = from.x - away.x;
    const float dz = from.z - away.z;
    const float l = std::sqrt(dx * dx + dz * dz);
    // With both points in one place there is no direction to extend, so no cell is given.
    if (l <= 0.0f) return 0;
    const float h = static_cast<float>(SiegeRange(20)) * 0.5f;
    // With `away` at x 0, `from` at x 400 and a range of 6000, the result is at x 3400: the half
    // range counts from `from`, not from the point being faced.
    return BreachCellInArea(b, from.x + dx / l * h, from.z + dz / l * h);
}

// The cell behind a unit at work on a wall ramp, a gate ram or a gate assault.
int BreachCellBehindUnit(const SBreachArea& b, const CWarUnit* u) {
    const CWarGateManager* gates = GetWarGateManager();
    if (u == nullptr || SiegeTroops(u) <= 0) return 0;
    const SWarVec4 p = SiegeUnitPosition(u);
    const int state = GetOrderKind(u, 0);
    int part = -1;
    if (state == kBreachAiBuild && u->record->GetKindId2() == 18) {
        SWarVec4 top{};
        // For a ramp the far point is its top as found from the builder's position, and no gate
        // part is involved.
        return FindSiegeBuildPoint(p.x, p.z, &top) ? BreachCellBeyond(b, p, top) : 0;
    }
    if (state == kBreachAiBuild && u->record->GetKindId2() == 19 && gates != nullptr) {
        const SWarCellXZ c = WorldToCell(p.x, p.z);
        part = gates->FindAdjacentPart(c.x, c.z);
    } else if (state == kBreachAiAssaultPlace) {
        // An assault order names its target as a camp index, which has to be translated to a gate
        // part first.
        const BattleButaiTrack* order = battle_butai_field::GetOrder(*u->record, 0);
        part = order != nullptr ? CampIndexToGatePart(battle_order_field::GetTargetCamp(*order)) : -1;
    }
    SWarVec4 f{};
    // A part that is already down needs no support, so the unit gets no cell behind it.
    if (part < 0 || IsGatePartDown(part) || !SiegeFrontPoint(gates, part, &f)) return 0;
    return BreachCellBeyond(b, p, f);
}

// The cell before the gate part's outer face at its front point, or a neighbour of it that also
// touches the part from outside, free to walk on and with no weapon of the side near it. The
// part's own cells are shut to side 1 while it stands (its units are held at the face), so the
// ram's carrier could never reach one; from the cell before the face the ram is set against the
// part.
int BreachGateAssaultCell(const SBreachArea& b, int part) {
    const CWarGateManager* gates = GetWarGateManager();
    std::array<float, 4> front{};
    std::array<float, 4> facing{};
    if (gates == nullptr || !gates->GetPartBounds(part, &front, &facing)) return 0;
    const SWarGatePart& r = gates->parts[static_cast<std::size_t>(part)];
    const SWarCellXZ at = WorldToCell(front[0], front[2]);
    // Clamping keeps the coordinate along the face within the part; the four tests below then push
    // the other one a cell outside it.
    SWarCellXZ c{std::clamp(at.x, r.minX, r.maxX), std::clamp(at.z, r.minZ, r.maxZ)};
    if (facing[0] < -0.5f) c.x = r.minX - 1;
    if (facing[0] > 0.5f) c.x = r.maxX + 1;
    if (facing[2] < -0.5f) c.z = r.minZ - 1;
    if (facing[2] > 0.5f) c.z = r.maxZ + 1;
    // True for cells directly beside an edge of the part, but not for its own cells or the
    // diagonal corners.
    auto touches = [&r](int cx, int cz) {
        const bool alongZ = cz >= r.minZ && cz <= r.maxZ && (cx == r.minX - 1 || cx == r.maxX + 1);
        const bool alongX = cx >= r.minX && cx <= r.maxX && (cz == r.minZ - 1 || cz == r.maxZ + 1);
        return alongZ || alongX;
    };
    // The cell itself comes first, then its four neighbours. With a facing of 0.7 on both axes the
    // start is a corner that `touches` rejects, and the steps -1 in x or -1 in z bring it back
    // beside an edge.
    constexpr std::array<std::array<int, 2>, 5> kSteps{{{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    for (const auto& s : kSteps) {
        const int cx = c.x + s[0];
        const int cz = c.z + s[1];
        if (!touches(cx, cz) || IsCellBlocked(cx, cz)) continue;
        const int cell = CellIndexOf(cx, cz);
        if (!IsCellNearSideWeapon(cell, b.side)) return cell;
    }
    return 0;
}

// An enemy unit, a standing gate part or a standing camp lies within the volley weapon's reach.
bool BreachTargetInReach(int weapon, int side) {
    const CWarHeikiManager* heiki = GetWarHeikiManager();
    const CWarGateManager* gates = GetWarGateManager();
    const int kind = GetSiegeWeaponTroopKind(weapon);
    SWarVec4 p{};
    // Weapons other than kinds 20 and 21 give false, so the caller handles a gate ram through its
    // gate part instead.
    if ((kind != 20 && kind != 21) || !IsSiegeWeaponOfSide(weapon, side) || heiki == nullptr || !heiki->GetPosition(weapon, &p)) return false;
    const auto reach = static_cast<float>(SiegeRange(kind));
    for (int u = 0; u < kWarUnitCount; ++u) {
        const CWarUnit* enemy = SiegeRecordUnit(u);
        if (enemy == nullptr || enemy->side == side) continue;
        const SWarVec4 q = SiegeUnitPosition(enemy);
        if (GetGroundDistance(q.x, q.z, p.x, p.z) < reach) return true;
    }
    for (int part = 0; part < CWarGateManager::kParts; ++part) {
        SWarVec4 f{};
        if (SiegeDurability(gates, part) > 0 && SiegeFrontPoint(gates, part, &f) && GetGroundDistance(f.x, f.z, p.x, p.z) < reach) return true;
    }
    for (int camp = 0; camp < kBattleCamps; ++camp) {
        SWarVec4 c{};
        if (GetCampDurability(camp) > 0 && GetBattleCampPosition(camp, &c) && GetGroundDistance(c.x, c.z, p.x, p.z) < reach) return true;
    }
    return false;
}

// Leaves `zone` at -1 and `state` at 0, since the breach step rates by priority and distance
// alone.
void BreachAdd(SSiegeTaskList& list, int kind, int group, int priority, int cls, int orderKind, int unit, int cell, int weapon) {
    list.Add({.kind = kind, .group = group, .priority = priority, .cls = cls, .orderKind = orderKind, .unit = unit, .cell = cell, .weapon = weapon});
}

void BreachBuildTasks(const SBreachArea& b, SSiegeTaskList& list) {
    const CWarHeikiManager* heiki = GetWarHeikiManager();
    const CWarGateManager* gates = GetWarGateManager();
    // Wall-ramp cells from each neighbour area into the target.
    for (int a = 0; a < kWarAreas && heiki != nullptr; ++a) {
        SHeikiCell c{};
        // At most one cell per neighbour area. The task goes in capacity group 0, which
        // StepPlanBreach shortens by the ramps already present.
        if (!b.IsNeighbour(a) || !heiki->PickWallRampCellBetweenAreas(a, b.area, b.side, &c)) continue;
        const int cell = CellIndexOf(c.x, c.z);
        if (BreachFree(b, cell)) BreachAdd(list, kBreachBuildCell, 0, 3, 5, ORDER_SIEGE_CELL, -1, cell, -1);
    }
    const int gate = BreachGatePart(b);
    // The index is checked before it is used for the durability and the parts array, so this order
    // must stay.
    const bool gateStands = gates != nullptr && gate >= 0 && gate < CWarGateManager::kParts && gates->GetDurability(gate) > 0 &&
                            gates->parts[static_cast<std::size_t>(gate)].active != 0;
    // A part already being rammed gets no second assault cell.
    if (gateStands && !IsGatePartRammed(gate)) {
        const int cell = BreachGateAssaultCell(b, gate);
        if (BreachFree(b, cell)) BreachAdd(list, kBreachGateAssault, 2, 3, 6, ORDER_SIEGE_CELL, -1, cell, -1);
    }
    // Support cells behind the attacker's siege troops at work and their weapons.
    for (int u = 0; u < kWarUnitCount; ++u) {
        const CWarUnit* unit = SiegeRecordUnit(u);
        if (unit == nullptr || unit->side != kSiegeAttacker) continue;
        const SWarVec4 p = SiegeUnitPosition(unit);
        if (b.grid->GetPositionArea(p.x, p.z) != b.area) continue;
        const int state = GetOrderKind(unit, 0);
        const int second = unit->record->GetKindId2();
        const BattleButaiTrack* order = battle_butai_field::GetOrder(*unit->record, 0);
        const int camp = order != nullptr ? battle_order_field::GetTargetCamp(*order) : -1;
        // Admits the work that BreachCellBehindUnit can place a cell for: building a ramp or a
        // ram, or assaulting target camps 8 to 11.
        if (!((state == kBreachAiBuild && (second == 18 || second == 19)) || (state == kBreachAiAssaultPlace && camp >= 8 && camp <= 11))) continue;
        const int cell = BreachCellBehindUnit(b, unit);
        if (BreachFree(b, cell)) BreachAdd(list, kBreachSiegeSupport, 1, 3, 7, ORDER_SIEGE_CELL, -1, cell, -1);
    }
    for (int w = 0; w < kSiegeWeapons && heiki != nullptr; ++w) {
        SWarVec4 p{};
        if (!heiki->GetPosition(w, &p) || b.grid->GetPositionArea(p.x, p.z) != b.area) continue;
        const int kind = GetSiegeWeaponTroopKind(w);
        int cell = 0;
        SWarVec4 q{};
        if (kind == 18 && SiegeApproachPoint(w, &q)) cell = BreachCellBeyond(b, p, q);
        const int part = kind == 19 ? heiki->GetGateRamPart(w) : -1;
        // Here half the range is measured from the gate's front through the ram, so
        // BreachCellBeyond, which starts at the nearer unit, would put the cell too far back.
        if (part >= 0 && !IsGatePartDown(part) && SiegeFrontPoint(gates, part, &q)) {
            const float dx = p.x - q.x;
            const float dz = p.z - q.z;
            const float l = std::sqrt(dx * dx + dz * dz);
            const float h = static_cast<float>(SiegeRange(20)) * 0.5f;
            if (l > 0.0f) cell = BreachCellInArea(b, q.x + dx / l * h, q.z + dz / l * h);
        }
        // Weapons of other kinds leave the cell at 0 and are dropped by BreachFree.
        if (BreachFree(b, cell)) BreachAdd(list, kBreachSiegeSupport, 1, 3, kind == 18 ? 7 : 6, ORDER_SIEGE_CELL, -1, cell, -1);
    }
    // The defence weapons: a firing cell at each beside the area, and the taking of those in a
    // linked zone.
    for (int w = 0; w < kSiegeWeapons && heiki != nullptr; ++w) {
        const int kind = GetSiegeWeaponTroopKind(w);
        SWarVec4 p{};
        if (kind < 26 || kind > 28 || !heiki->GetPosition(w, &p)) continue;
        const int area = b.grid->GetPositionArea(p.x, p.z);
        if (!b.IsNeighbour(area)) continue;
        const int cell = BreachFiringCellTowardGate(b, p);
        if (BreachFree(b, cell)) BreachAdd(list, kBreachFiringCell, 1, 3, 8, ORDER_SIEGE_CELL, -1, cell, -1);
        // Class 9 limits this to members that already stand in a zone linked to the target's. The
        // task names the weapon and no cell.
        if (b.IsLinkedZone(SiegeAreaZone(*b.grid, area))) BreachAdd(list, kBreachTakeEnemyWeapon, 2, 5, 9, ORDER_TAKE_WEAPON, -1, 0, w);
    }
    SWarVec4 front{};
    if (gateStands && SiegeFrontPoint(gates, gate, &front)) {
        const int cell = BreachRingSearch(b, front, static_cast<float>(SiegeRange(21)));
        // Priority 2 puts the gate's own firing cell behind those aimed at defence weapons, which
        // have 3.
        if (BreachFree(b, cell)) BreachAdd(list, kBreachFiringCell, 1, 2, 8, ORDER_SIEGE_CELL, -1, cell, -1);
    }
    // The group's own weapons in the area to man.
    for (int w = 0; w < kSiegeWeapons && heiki != nullptr; ++w) {
        SWarVec4 p{};
        if (!IsSiegeWeaponOfSide(w, b.side) || !heiki->GetPosition(w, &p) || b.grid->GetPositionArea(p.x, p.z) != b.area) continue;
        const int kind = GetSiegeWeaponTroopKind(w);
        SWarVec4 q{};
        const int part = kind == 19 ? heiki->GetGateRamPart(w) : -1;
        if (kind == 18 && SiegeApproachPoint(w, &q)) {
            // For a ramp the member is sent to the cell before it, for the engines below to the
            // weapon's own cell.
            BreachAdd(list, kBreachManRam, 2, 2, 2, ORDER_MOVE, -1, WorldToCellIndex(q.x, q.z), -1);
        } else if ((part >= 0 && SiegeDurability(gates, part) > 0) || BreachTargetInReach(w, b.side)) {
            BreachAdd(list, kBreachManEngine, 2, 2, 0, ORDER_MOVE, -1, WorldToCellIndex(p.x, p.z), -1);
        }
    }
    for (int a = 0; a < kWarAreas; ++a) {
        // Priority 1, the lowest in this step, for moving on to neighbour areas of another zone
        // when nothing better is open.
        if (b.IsNeighbour(a) && SiegeAreaZone(*b.grid, a) != b.zone) BreachAdd(list, kBreachNeighbourArea, 2, 1, 0, ORDER_MOVE, -1, b.grid->GetAreaAnchorCell(a), -1);
    }
    for (int u = 0; u < kWarUnitCount; ++u) {
        const CWarUnit* enemy = SiegeRecordUnit(u);
        if (enemy == nullptr || enemy->side == b.side) continue;
        const SWarVec4 p = SiegeUnitPosition(enemy);
        const int area = b.grid->GetPositionArea(p.x, p.z);
        // The neighbour test excludes the target area, so the first two tasks cannot both arise
        // from one enemy. The linked-zone task may come on top of the neighbour one, with a higher
        // priority but a narrower class.
        if (b.IsNeighbour(area)) BreachAdd(list, kBreachEnemyNear, 2, 2, 3, ORDER_ATTACK, u, 0, -1);
        if (area == b.area) BreachAdd(list, kBreachEnemyInArea, 2, 4, 2, ORDER_ATTACK, u, 0, -1);
        if (b.IsLinkedZone(SiegeAreaZone(*b.grid, area))) BreachAdd(list, kBreachEnemyInLinkedZone, 2, 5, 9, ORDER_ATTACK, u, 0, -1);
    }
}

// The siege-cell task kind that matches a member's siege troop kind; -1 for other troops.
int BreachKindForTroop(int second) {
    switch (second) {
    case 18: return kBreachBuildCell;
    case 19: return kBreachGateAssault;
    case 20: return kBreachSiegeSupport;
    case 21: return kBreachFiringCell;
    // -1 equals no task kind, so a member of other troops finds no match and is counted as
    // unmatched.
    default: return -1;
    }
}

bool BreachFitsClass(const SBreachArea& b, const CWarUnit* u, int cls) {
    const int kind = SiegeTroopKind(u);
    const int second = u->record->GetKindId2();
    switch (cls) {
    case 1: return !IsHeikaType2(kind);
    case 3: return !IsHeikaType0(kind) && !IsHeikaType1(kind);
    case 5: return second == 18;
    case 6: return second == 19;
    case 7: return second == 20;
    case 8: return second == 21;
    // Depends on where the member stands now, not on its troops, so the answer can change from
    // step to step.
    case 9: {
        const SWarVec4 p = SiegeUnitPosition(u);
        return b.IsLinkedZone(b.grid->GetPositionZone(p.x, p.z));
    }
    default: return true;
    }
}

}  // namespace

void StepPlanBreach(int side, int group) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr) return;
    const bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group));
    SBreachArea b{.grid = grid, .area = grid->GetCellArea(g.stepCell), .side = side};
    SSiegeTaskList list;
    // Without a valid target area the list stays empty, and each present member ends with the
    // order for members without a task.
    if (SiegeAreaIndex(b.area)) {
        b.zone = SiegeAreaZone(*grid, b.area);
        BreachBuildTasks(b, list);
    }

    std::array<CWarUnit*, kSiegeMembers> members{};
    std::array<int, kSiegeMembers> retained{};
    std::array<int, kSiegeMembers> held{};
    std::array<int, kSiegeTaskCap> holder{};
    retained.fill(-1);
    held.fill(-1);
    holder.fill(-1);
    int unmatched = 0;
    for (int m = 0; m < kSiegeMembers; ++m) {
        CWarUnit* u = FindPresentGroupMember(g.units[static_cast<std::size_t>(m)]);
        members[static_cast<std::size_t>(m)] = u;
        // One draw per present member, unlike the draw per task in the hold-walls step. A member
        // skipped here is not counted as unmatched.
        if (u == nullptr || GetBattleRandom().Below(5) == 0) continue;
        const SWarPlanOrder o = GetWarPlanOrder(*u->record);
        // Other orders are not retained: members that move, attack or take weapons are rated again
        // in each call.
        if (o.kind != ORDER_SIEGE_CELL) continue;
        const int want = BreachKindForTroop(u->record->GetKindId2());
        bool matched = false;
        for (int t = 0; t < list.count && !matched; ++t) {
            const SSiegeTask& task = list.tasks[static_cast<std::size_t>(t)];
            // The first member to match keeps the task; later ones have to find another of the
            // same kind.
            if (task.orderKind != ORDER_SIEGE_CELL || task.kind != want || holder[static_cast<std::size_t>(t)] >= 0) continue;
            // Only the area has to agree, not the cell, so a slightly different cell from a new
            // random search does not break the match. An order without a cell fits any task of its
            // kind.
            if (o.cell > 0 && grid->GetCellArea(o.cell) != grid->GetCellArea(task.cell)) continue;
            holder[static_cast<std::size_t>(t)] = m;
            retained[static_cast<std::size_t>(m)] = t;
            matched = true;
        }
        if (!matched) ++unmatched;
    }
    // Confirmed from the top priority down while the open tasks do not outnumber the members
    // that found nothing.
    SiegeConfirm(list, holder, held, unmatched, [](int cls) { return cls == 0 || cls == 2 || cls == 4; });
    for (int m = 0; m < kSiegeMembers; ++m) {
        const int t = retained[static_cast<std::size_t>(m)];
        // Released from both arrays, so that the task is free again and the final loop does not
        // take the old order as still valid.
        if (t >= 0 && held[static_cast<std::size_t>(m)] != t) {
            holder[static_cast<std::size_t>(t)] = -1;
            retained[static_cast<std::size_t>(m)] = -1;
        }
    }
    // Room per capacity group: build cells less the ramps already in the area, support and
    // firing cells, and the rest.
    const int cap = (grid->areas[static_cast<std::size_t>(std::max(b.area, 0))].zoneFlags & 1u) != 0 && SiegeAreaIndex(b.area) ? 3 : 1;
    int ramps = 0;
    const CWarHeikiManager* heiki = GetWarHeikiManager();
    for (int w = 0; w < kSiegeWeapons && heiki != nullptr; ++w) {
        SWarVec4 p{};
        if (IsSiegeWeaponOfSide(w, side) && GetSiegeWeaponTroopKind(w) == 18 && heiki->GetPosition(w, &p) && grid->GetPositionArea(p.x, p.z) == b.area) ++ramps;
    }
    // With a cap of 3 and two ramps in the area one more build cell is open. The third group has
    // as many places as the group has members, so it does not limit them.
    std::array<int, 3> room{std::max(0, cap - ramps), cap, kSiegeMembers};
    for (int t = 0; t < list.count; ++t) {
        // Retained tasks use up room first. A group can fall below zero this way, which is why the
        // assignment asks for more than 0.
        if (holder[static_cast<std::size_t>(t)] >= 0) --room[static_cast<std::size_t>(list.tasks[static_cast<std::size_t>(t)].group)];
    }
    SiegeAssign(
        list, members, holder, held, [&room](const SSiegeTask& task) { return room[static_cast<std::size_t>(task.group)] > 0; },
        [&b](const CWarUnit* u, const SSiegeTask& task) { return BreachFitsClass(b, u, task.cls); },
        [](const CWarUnit* u, const SSiegeTask& task) { return task.priority * 100000 + 80000 - SiegeDistanceTo(u, task); },
        [&](int t, int previous) {
            // A takeover leaves the room unchanged, since the task was already counted when its
            // first holder got it. Clearing `retained` makes sure that holder has its order
            // written anew.
            if (previous >= 0) {
                retained[static_cast<std::size_t>(previous)] = -1;
            } else {
                --room[static_cast<std::size_t>(list.tasks[static_cast<std::size_t>(t)].group)];
            }
        });
    for (int m = 0; m < kSiegeMembers; ++m) {
        CWarUnit* u = members[static_cast<std::size_t>(m)];
        const int t = held[static_cast<std::size_t>(m)];
        // A retained order is left untouched and keeps its own cell, even where the matching task
        // now names another cell of the same area. Everyone else is written a new order.
        if (u == nullptr || (t >= 0 && t == retained[static_cast<std::size_t>(m)])) continue;
        SiegeWriteTaskOrder(u, t >= 0 ? &list.tasks[static_cast<std::size_t>(t)] : nullptr);
    }
}
