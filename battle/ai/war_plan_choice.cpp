// What each side's army as a whole tries to do: its forces summed up, the objectives offered for
// each and ranked, the winner weighed against the objective the side pursues, and when it is
// better the groups re-formed from the pools and every group given its plan; then the groups are
// kept together, stragglers split off into free groups that walk back and rejoin.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>

#include "battle/ai/war_group_plans.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_plan_records.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/battle_house_kind.h"
#include "data/bushou.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace bf = battle_field;

namespace {

// An id from 0 to 499 counts as a base in ChoiceHasBase; anything else is treated as a battle
// without one. That answer decides whether the assault is offered and whether camps 0 and 1 are
// skipped by the camp defence and the sally.
constexpr int kChoiceBaseLimit = 500;
constexpr int kChoiceOfficerLimit = 1300;
constexpr int kChoiceDurabilityCap = 5000;
constexpr int kChoiceGaugeNeeded = 80;
// The split and rejoin distances are kept apart on purpose of stability: a member leaves its group
// beyond 5250 and a detachment returns below 2000. At 3000 from the lead a unit therefore stays as
// it is, whether grouped or detached. Bringing the two values together would let units flip
// between both states from one pass to the next.
constexpr float kChoiceStrayDistance = 5250.0f;
constexpr float kChoiceRejoinDistance = 2000.0f;
constexpr float kChoiceSwapDistance = 2000.0f;

// One force as the offerers see it. The troops are those of the force itself, while the area table
// can also hold the side's other body, so the table's sum may exceed the troops. The whole-army
// mark opens the assault, the advance and the turtle, which refuse a single body.
struct SWarForceSummary {
    int leaderUnit = -1;
    int troops = 0;
    std::array<int, kWarAreas> areaTroops{};
    bool wholeArmy = false;
};

// An objective reduced to what a body needs to carry it out. The defaults mean nothing chosen:
// with kind -1 ChoiceBodyPlan leaves the group's plan alone, and priority -1 ranks below every
// priority the offerers use. A target cell of 0 stands for no cell.
struct SSidePlanSlot {
    int priority = -1;
    int kind = -1;
    int targetUnit = -1;
    int targetCamp = -1;
    int targetCell = 0;
    int spare = -1;
    std::array<int, 8> route{-1, -1, -1, -1, -1, -1, -1, -1};
};

// The main body follows a and the second body b. When one objective is chosen for the whole army b
// stays at its defaults, and KeepGroupsTogether reads the stored kind -1 as the sign to dissolve a
// second body that still has members.
struct SSidePlanDecision {
    SSidePlanSlot a;
    SSidePlanSlot b;
};

bool ChoiceIndex(int v) { return v >= 0 && v < kWarUnitCount; }
const CWarAreaGrid* ChoiceGrid() { return GetWarAreaGrid(); }
CBattle& ChoiceBattle() { return GetBattleRecord(); }

// A result that is not negative can index the area arrays directly. No grid, a place outside the
// areas and an area number past the table all come back as -1.
int ChoiceAreaAt(float x, float z) {
    const CWarAreaGrid* g = ChoiceGrid();
    const int a = g != nullptr ? g->GetPositionArea(x, z) : -1;
    return a >= 0 && a < kWarAreas ? a : -1;
}
// A null unit gives -1, which lets offerers ask for the lead's area before they test the lead
// itself. That order must stay harmless if this changes.
int ChoiceUnitArea(const CWarUnit* u) {
    if (u == nullptr) return -1;
    float p[3];
    GetWarUnitRecordPosition(u, p);
    return ChoiceAreaAt(p[0], p[2]);
}
int ChoiceAreaZone(int a) {
    const CWarAreaGrid* g = ChoiceGrid();
    return g != nullptr && a >= 0 && a < kWarAreas ? g->GetAreaZone(a) : -1;
}
// A zone outside the table has level -1, so ChoiceHigh is false for it just as for a low zone.
// Callers that treat the two differently test the zone first: the strike and the assault let an
// unknown zone through, while the camp capture rejects it.
int ChoiceLevel(int zone) { return zone >= 0 && zone < kWarZones ? bf::GetZoneKind(ChoiceBattle(), static_cast<unsigned>(zone)) : -1; }
bool ChoiceHigh(int zone) { return ChoiceLevel(zone) == 4 || ChoiceLevel(zone) == 5; }
// Without a grid everything is as far away as an int can say, which ChoiceScore then turns into
// the lowest possible score.
int ChoiceDistance(int a, int b) {
    const CWarAreaGrid* g = ChoiceGrid();
    return g != nullptr ? g->GetAreaDistance(a, b) : INT_MAX;
}
// Minus five halves of the area distance, truncated toward zero.
int ChoiceScore(int a, int b) {
    // The product is taken in 64 bits because the distance may be INT_MAX. A distance of 3 gives
    // -15 / 2 = -7; INT_MAX gives about -5.4 billion, which the clamp brings up to INT_MIN. Nearer
    // areas score higher.
    const long long s = static_cast<long long>(ChoiceDistance(a, b)) * -5 / 2;
    return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}
// The side must be 0 or 1, since the enemy's strength is read from side 1 - s. A negative area
// counts as empty of troops, so comparisons against an unknown area see strength 0.
int ChoiceOwn(int s, int a) { return a >= 0 ? bf::GetAreaStrength(ChoiceBattle(), s, a) : 0; }
int ChoiceEnemy(int s, int a) { return a >= 0 ? bf::GetAreaStrength(ChoiceBattle(), 1 - s, a) : 0; }
bool ChoiceHasBase() {
    const int base = bf::GetBattleBaseId(ChoiceBattle());
    return base >= 0 && base < kChoiceBaseLimit;
}
// Measured on the ground plane from x and z; the height in p[1] is left out, so a unit on a wall
// and one at its foot can be at distance 0.
float ChoicePlanar(const CWarUnit* u, float x, float z) {
    float p[3];
    GetWarUnitRecordPosition(u, p);
    return std::sqrt((p[0] - x) * (p[0] - x) + (p[2] - z) * (p[2] - z));
}
float ChoiceUnitsApart(const CWarUnit* a, const CWarUnit* b) {
    float q[3];
    GetWarUnitRecordPosition(b, q);
    return ChoicePlanar(a, q[0], q[2]);
}
// The range test comes first and short-circuits the lookup. Callers must not read the position
// after a false result.
bool ChoiceCampPos(int camp, SWarVec4* at) { return camp >= 0 && camp < kBattleCamps && GetBattleCampPosition(camp, at); }
int ChoiceCampArea(int camp) {
    SWarVec4 at;
    return ChoiceCampPos(camp, &at) ? ChoiceAreaAt(at.x, at.z) : -1;
}
// State 1 belongs to side 0 and state 2 to side 1. A unit of neither side accepts both, so a
// further side value is treated as a friend of either holder.
bool ChoiceCampOfUnitSide(const CWarUnit* u, int camp) {
    const int state = GetCampState(camp);
    if (u->side == 0) return state == 1;
    if (u->side == 1) return state == 2;
    return state == 1 || state == 2;
}
// Not the plain opposite of ChoiceCampOfUnitSide: states 0 and 3 belong to no enemy, so such a
// camp is neither defended nor attacked. A state beyond 0 to 3 counts as hostile to every side.
bool ChoiceCampOfUnitEnemy(const CWarUnit* u, int camp) {
    const int state = GetCampState(camp);
    if (state == 3 || state == 0) return false;
    if (state == 1) return u->side != 0;
    if (state == 2) return u->side != 1;
    return true;
}
// An unknown officer or a code above 3 gives -1, which matches neither of the stances asked for, 0
// for the turtle and 3 for the sally.
int ChoiceCommanderStance(int officer) {
    const CBushou* b = FindBushou(officer);
    return b != nullptr && b->profileCodeE <= 3 ? b->profileCodeE : -1;
}

bool ChoiceOffer(SWarPlanShortlist& list, int priority, int score, int kind, int unit, int camp, int cell, const std::array<int, 20>* route,
                 bool exclusive = false) {
    SWarPlanCandidate c;
    c.priority = priority;
    c.score = score;
    c.kind = kind;
    c.targetUnit = unit;
    c.targetCamp = camp;
    c.targetCell = cell;
    c.exclusive = exclusive;
    // The candidate holds 8 route entries and the search delivers 20, so a longer route is cut to
    // its first 8 areas. Without a route the candidate keeps its default one.
    if (route != nullptr)
        for (std::size_t i = 0; i < c.route.size(); ++i) c.route[i] = (*route)[i];
    return OfferPlanCandidate(list, c);
}

// The route from the lead's area to the target area with the summary's threshold.
bool ChoiceRoute(const SWarForceSummary& f, int s, int from, int to, std::array<int, 20>& route) {
    // The threshold is a third of the force, rounded down: 3000 troops give 990. The advance
    // offers use the same figure but pass true as the last argument, so they call FindAreaRoute
    // themselves.
    return FindAreaRoute(from, route, to, s, f.troops * 33 / 100, false);
}

// A camp objective reached over a route from the lead's area to the camp's area a, scored by the
// area distance.
bool ChoiceOfferCampRoute(const SWarForceSummary& f, int s, const CWarUnit* lead, int a, int priority, int kind, int camp, SWarPlanShortlist& list) {
    const int from = ChoiceUnitArea(lead);
    std::array<int, 20> route{};
    // No route means no offer, so a camp that cannot be reached never enters the list through this
    // helper.
    if (!ChoiceRoute(f, s, from, a, route)) return false;
    return ChoiceOffer(list, priority, ChoiceScore(from, a), kind, -1, camp, 0, &route);
}

using ChoiceOfferer = bool (*)(const SWarForceSummary&, int, SWarPlanShortlist&);

bool OfferInterceptPlan(const SWarForceSummary&, int, SWarPlanShortlist& list) { return ChoiceOffer(list, 4, 0, INTERCEPT, -1, -1, 0, nullptr); }

bool OfferDefendMainCampPlan(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const int c = GetSideMainCamp(s);
    SWarVec4 at;
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    if (!IsMainCampOutnumbered(s) || !ChoiceCampPos(c, &at) || lead == nullptr) return false;
    const int d = static_cast<int>(ChoicePlanar(lead, at.x, at.z));
    const int a = ChoiceAreaAt(at.x, at.z);
    if (a < 0) return false;
    // The force's troops already booked in the camp's area are taken out before the area's own
    // strength is added, so they are not counted twice. With 3000 troops, 1000 of them there, own
    // strength 1500 and enemy 4000, the sum is 3500 and the defence is weak: a lead 400 away
    // scores -1200 instead of -400.
    const bool weak = f.troops - f.areaTroops[static_cast<std::size_t>(a)] + ChoiceOwn(s, a) < ChoiceEnemy(s, a);
    return ChoiceOffer(list, 3, weak ? -3 * d : -d, DEFEND_CAMP, -1, c, 0, nullptr);
}

// The answer to a threatened main camp by striking the enemy's. It shares its trigger and priority
// 3 with the defence of the main camp, so the score decides between them: the straight distance
// there, the area distance here.
bool OfferCounterStrikePlan(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const int c = GetEnemyMainCamp(s);
    SWarVec4 at;
    if (!IsMainCampOutnumbered(s) || !ChoiceCampPos(c, &at)) return false;
    const int a = ChoiceAreaAt(at.x, at.z);
    if (a >= 0 && ChoiceAreaZone(a) >= 0 && !ChoiceHigh(ChoiceAreaZone(a))) return false;
    const int r = SeededRandom(40, 1, 24689, c, 0, 0, 0);
    // The random part raises the margin demanded over the enemy at the target. With r = 20 and
    // 1000 enemies the force must have more than 1200 troops; exactly 1200 is refused.
    if (static_cast<long long>(ChoiceEnemy(s, a)) * (r + 100) / 100 >= f.troops) return false;
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    return lead != nullptr && ChoiceOfferCampRoute(f, s, lead, a, 3, STRIKE_MAIN_CAMP, c, list);
}

bool OfferDefendCampPlans(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    if (lead == nullptr) return false;
    const int from = ChoiceUnitArea(lead);
    bool any = false;
    for (int i = 0; i < kBattleCamps; ++i) {
        SWarVec4 at;
        // With a base the first two camps are left out here, as in the sally's damage test. Camps
        // without a position are passed over too.
        if ((i < 2 && ChoiceHasBase()) || !ChoiceCampPos(i, &at)) continue;
        const int a = ChoiceAreaAt(at.x, at.z);
        // An unknown area ends the scan, not just this camp's turn. Offers made for earlier camps
        // stay in the shortlist, since the caller ignores the return value.
        if (from < 0 || a < 0) return false;
        if (ChoiceCampOfUnitSide(lead, i) && IsOwnCampOutnumbered(s, i))
            any = ChoiceOffer(list, 2, ChoiceScore(from, a), DEFEND_CAMP, -1, i, 0, nullptr) || any;
    }
    return any;
}

// A camp must pass cheap tests before dear ones: held by the enemy, in a zone of level 4 or 5, the
// route held, the troops sufficient, and last a route that can actually be found. The route is
// searched last because its result is carried into the offer.
bool OfferTakeCampPlans(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    if (lead == nullptr) return false;
    const int from = ChoiceUnitArea(lead);
    bool any = false;
    for (int i = 0; i < kBattleCamps; ++i) {
        SWarVec4 at;
        if (!ChoiceCampPos(i, &at) || !ChoiceCampOfUnitEnemy(lead, i)) continue;
        const int a = ChoiceAreaAt(at.x, at.z);
        const int zone = ChoiceAreaZone(a);
        if (a < 0 || zone < 0 || zone >= kWarZones || !ChoiceHigh(zone)) continue;
        if (!IsAreaRouteHeld(s, a, f.leaderUnit, f.troops)) continue;
        const int r = SeededRandom(40, 1, 13557, i, 0, 0, 0);
        // The force must exceed the enemy in the area by at least a tenth. With r = 15 and 2000
        // enemies the bar is 125 * 2000 / 100 = 2500, and a force of 2500 is still refused.
        if (static_cast<long long>(r + 110) * ChoiceEnemy(s, a) / 100 >= f.troops) continue;
        std::array<int, 20> route{};
        if (!ChoiceRoute(f, s, from, a, route)) continue;
        // A main camp gets score 0 whatever its distance, while other camps pay for theirs, so it
        // ranks ahead of more distant camps of the same priority 2.
        const int score = IsMainCamp(i, kChoiceBaseLimit) ? 0 : ChoiceScore(from, a);
        if (!ChoiceOffer(list, 2, score, TAKE_CAMP, -1, i, 0, &route)) return false;
        any = true;
    }
    return any;
}

// Needs the whole army, a base in the battle and more than 80 tactic points; 80 itself is not
// enough. A body on its own therefore never receives this objective from here.
bool OfferAssaultMainCampPlan(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    if (lead == nullptr || !f.wholeArmy || !ChoiceHasBase() || GetSideTacticPoints(s) <= kChoiceGaugeNeeded) return false;
    const int c = GetEnemyMainCamp(s);
    SWarVec4 at;
    if (!ChoiceCampPos(c, &at)) return false;
    const int a = ChoiceAreaAt(at.x, at.z);
    const int zone = ChoiceAreaZone(a);
    if (zone >= 0 && !ChoiceHigh(zone)) return false;
    return ChoiceOfferCampRoute(f, s, lead, a, 2, ASSAULT_MAIN_CAMP, c, list);
}

// The fallback with the lowest priority, 1: it gives the whole army somewhere to go when no camp,
// unit or defence is on offer. Areas without the advance flag are skipped, as are those no route
// reaches.
bool OfferAdvanceAreaPlans(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    const CWarAreaGrid* grid = ChoiceGrid();
    const int e = ChoiceUnitArea(lead);
    if (!f.wholeArmy || lead == nullptr || e < 0 || grid == nullptr) return false;
    const int g = ChoiceCampArea(GetEnemyMainCamp(s));
    const int m = ChoiceCampArea(GetSideMainCamp(s));
    const int bonus = ChoiceScore(m, g);
    bool any = false;
    for (int j = 0; j < kWarAreas; ++j) {
        if ((grid->areas[static_cast<std::size_t>(j)].advanceFlags & 1u) == 0) continue;
        std::array<int, 20> route{};
        if (!FindAreaRoute(e, route, j, s, f.troops * 33 / 100, true)) continue;
        const int a = ChoiceDistance(e, j);
        const int b = ChoiceDistance(j, g);
        long long score = static_cast<long long>(a) * -5 / 2;
        // The amount added is itself a score from ChoiceScore, hence zero or below for a normal
        // distance. With the main camps 20 apart it is -50; an area 10 from the lead and 6 from
        // the enemy's camp then scores -25 - 50 = -75, while one 10 from both stays at -25.
        if (b < a) score += bonus;
        const int clamped = static_cast<int>(std::clamp<long long>(score, INT_MIN, INT_MAX));
        any = ChoiceOffer(list, 1, clamped, ADVANCE_TO_AREA, -1, -1, grid->GetAreaAnchorCell(j), &route) || any;
    }
    return any;
}

// Open to side 0 on a walled stage, and withdrawn once camp 0 lies in a zone of level 4 or 5. At
// priority 4 it outranks the defence and capture of camps.
bool OfferHoldCampPlan(const SWarForceSummary& f, int, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    if (lead == nullptr || !IsPlannerStageWalled() || lead->side != 0) return false;
    const int zone = ChoiceAreaZone(ChoiceCampArea(0));
    if (zone >= 0 && zone < kWarZones && ChoiceHigh(zone)) return false;
    return ChoiceOffer(list, 4, 0, HOLD, -1, 0, 0, nullptr);
}

// The counterpart for side 1 on a walled stage: areas of level 5 that have a gate part are offered
// as places to break into.
bool OfferEnterAreaPlans(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    const CWarAreaGrid* grid = ChoiceGrid();
    const int from = ChoiceUnitArea(lead);
    if (lead == nullptr || from < 0 || grid == nullptr || !IsPlannerStageWalled() || lead->side != 1) return false;
    bool any = false;
    for (int i = 0; i < kWarAreas; ++i) {
        const int zone = ChoiceAreaZone(i);
        const int part = grid->areas[static_cast<std::size_t>(i)].gatePart;
        if (zone < 0 || zone >= kWarZones || ChoiceLevel(zone) != 5 || part < 0) continue;
        SWarVec4 at;
        if (!HasGatePartPosition(part, &at)) continue;
        // A gate that itself stands in a level 5 zone is not an entrance from outside, so its area
        // is not offered.
        if (ChoiceLevel(ChoiceAreaZone(ChoiceAreaAt(at.x, at.z))) == 5) continue;
        if (!IsAreaRouteHeld(s, i, f.leaderUnit, f.troops)) continue;
        // The flat 30 makes entering an area less attractive than another objective of priority 2
        // at the same distance: 8 away gives -20 - 30 = -50. No route is passed along, so the
        // group leads by its nearest member later.
        any = ChoiceOffer(list, 2, ChoiceScore(from, i) - 30, ENTER_AREA, -1, -1, grid->GetAreaAnchorCell(i), nullptr) || any;
    }
    return any;
}

// Looks for enemy troops inside level 5 zones and picks one unit per area to attack. An area whose
// route is not held ends the whole scan, unlike the other refusals, which pass on to the next
// area.
bool OfferAttackInZonePlans(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    const int from = ChoiceUnitArea(lead);
    if (lead == nullptr || from < 0) return false;
    bool any = false;
    for (int i = 0; i < kWarAreas; ++i) {
        const int zone = ChoiceAreaZone(i);
        const int t = ChoiceEnemy(s, i);
        if (zone < 0 || zone >= kWarZones || ChoiceLevel(zone) != 5 || t < 1) continue;
        if (!IsAreaRouteHeld(s, i, f.leaderUnit, f.troops)) return false;
        const int r = SeededRandom(60, 1, 24689, i, 0, 0, 0);
        // Too strong an enemy is accepted after all when the side has more than 80 tactic points.
        // With r = 30, 2000 enemies weigh 2200; a force of 2100 is refused at 80 points and goes
        // ahead at 81.
        if (static_cast<long long>(t) * (r + 80) / 100 > f.troops && GetSideTacticPoints(s) <= kChoiceGaugeNeeded) continue;
        int target = -1;
        int most = 0;
        if (const WarUnitList* table = GetWarUnitTable()) {
            for (const CWarUnit* u : *table) {
                // The first null entry ends the table; the other walks over it in this code rely
                // on the same rule.
                if (u == nullptr) break;
                if (u->record == nullptr || u->side != 1 - s || ChoiceUnitArea(u) != i) continue;
                const int troops = GetWarUnitTroopsCapped(u);
                // The strict comparison keeps the earlier unit on equal troops and leaves the
                // target at -1 when no unit has any, in which case the area yields no offer.
                if (troops > most) {
                    most = troops;
                    target = battle_butai_field::GetIndex(*u->record);
                }
            }
        }
        if (target < 0) continue;
        any = ChoiceOffer(list, 2, ChoiceScore(from, i), ATTACK_UNIT, target, -1, 0, nullptr) || any;
    }
    return any;
}

// The side's commander for the sally and the turtle: an officer of the game, not the player.
int ChoiceComputerCommander(int s, int stance) {
    const int commander = GetBattleSideCommander(s);
    // The player's own officer is refused, so a side he commands is never pushed into a sally or a
    // turtle. As the two plans ask for different stances, one commander can qualify for only one
    // of them.
    if (commander < 0 || commander >= kChoiceOfficerLimit || commander == GetPlayerBushouId()) return -1;
    return ChoiceCommanderStance(commander) == stance ? commander : -1;
}

// A gamble of the walled side 0: it leaves for camp 1 instead of waiting. The conditions run from
// stage and commander over the zones and the enemy's spread to the final roll, and the offer is
// the one marked exclusive.
bool OfferSallyPlan(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    const CWarAreaGrid* grid = ChoiceGrid();
    if (lead == nullptr || lead->record == nullptr || grid == nullptr || !IsPlannerStageWalled() || lead->side != 0) return false;
    const int commander = ChoiceComputerCommander(s, 3);
    if (commander < 0) return false;
    // One area in a level 4 or 5 zone is enough to call the sally off. Zone 0 is not looked at.
    for (int z = 1; z < kWarZones; ++z)
        if (grid->ZoneHasArea(z) && ChoiceHigh(z)) return false;
    int n = 0;
    int k = 0;
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* u : *table) {
            if (u == nullptr) break;
            if (u->record == nullptr || u->side != 1 - lead->side) continue;
            ++n;
            const int a = ChoiceUnitArea(u);
            if (a >= 0 && grid->areas[static_cast<std::size_t>(a)].neighbours != 0) ++k;
        }
    }
    // When at most half of the enemy units stand in areas with neighbours, a camp of the side must
    // already be damaged before it sallies. With 6 enemies, 3 in such areas need the damage test
    // (6 >= 6) and 4 do not (6 < 8). No enemies at all also lead to the test.
    if (n >= 2 * k) {
        // The ceiling is the game data's value but at most 5000, so a camp counts as damaged when
        // its durability is strictly below that.
        const int ceiling = std::min<int>(GetGameData().battleHouseKinds[0].value, kChoiceDurabilityCap);
        bool damaged = false;
        for (int i = 0; i < kBattleCamps && !damaged; ++i) {
            if (i < 2 && ChoiceHasBase()) continue;
            damaged = IsCampHeldBySide(i, s) && GetCampDurability(i) < ceiling;
        }
        if (!damaged) return false;
    }
    if (SeededRandom(100, 1, 10, commander, 0, 0, 0) >= 40) return false;
    return ChoiceOffer(list, 4, 100, STRIKE_MAIN_CAMP, -1, 1, 0, nullptr, true);
}

// Keeps a worn side 0 behind its walls. It compares the mean counter of both sides' units, not
// their troops, and gives up when either side has no unit, which also keeps the divisions below
// from dividing by zero.
bool OfferTurtlePlan(const SWarForceSummary& f, int s, SWarPlanShortlist& list) {
    const CWarUnit* lead = FindWarUnitByIndex(f.leaderUnit);
    if (lead == nullptr || lead->record == nullptr || !f.wholeArmy || !IsPlannerStageWalled() || lead->side != 0) return false;
    const int commander = ChoiceComputerCommander(s, 0);
    if (commander < 0) return false;
    const int zone = ChoiceAreaZone(ChoiceCampArea(0));
    if (ChoiceHigh(zone)) return false;
    std::array<int, 2> sum{};
    std::array<int, 2> count{};
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* u : *table) {
            if (u == nullptr) break;
            if (u->record == nullptr) continue;
            const std::size_t own = u->side == lead->side ? 0 : 1;
            // The clamp to 0 to 180 stops a single extreme counter from ruling the mean. A value
            // of 250 enters the sum as 180.
            sum[own] += std::clamp(u->record->GetCounter(), 0, 180);
            ++count[own];
        }
    }
    if (count[0] == 0 || count[1] == 0) return false;
    const int ownMean = sum[0] / count[0];
    const int enemyMean = sum[1] / count[1];
    // Own units must average below 30 and the enemy no lower. Counters 20 and 35 give 55 / 2 = 27,
    // so an enemy mean of 27 or more lets the turtle go on to its roll.
    if (ownMean >= 30 || enemyMean < ownMean) return false;
    if (SeededRandom(100, 1, 10, commander, 0, 0, 0) >= 75) return false;
    return ChoiceOffer(list, 4, 100, HOLD, -1, 0, 0, nullptr);
}

// A new kind of objective needs its offerer here and a case in ChoiceBodyPlan; without the case it
// could win the choice and still leave the bodies with no new plan.
constexpr std::array<ChoiceOfferer, 11> kChoiceOfferers = {
    &OfferDefendMainCampPlan, &OfferCounterStrikePlan, &OfferDefendCampPlans, &OfferTakeCampPlans, &OfferAssaultMainCampPlan, &OfferAdvanceAreaPlans,
    &OfferHoldCampPlan,       &OfferEnterAreaPlans,    &OfferAttackInZonePlans, &OfferSallyPlan,  &OfferTurtlePlan,
};

void CollectPlanCandidates(const SWarForceSummary* f, int s, SWarPlanShortlist* list) {
    if (f == nullptr || list == nullptr) return;
    // On this kind of stage the interception is the sole candidate, so none of the table's
    // offerers runs. ApplySidePlan makes the same distinction for the groups outside the two
    // bodies.
    if (IsBattleStageKind27()) {
        (void)OfferInterceptPlan(*f, s, *list);
        return;
    }
    for (const ChoiceOfferer offer : kChoiceOfferers) (void)offer(*f, s, *list);
}

bool ChoiceHasTarget(const SWarPlanCandidate& c) { return c.targetUnit >= 0 || c.targetCamp >= 0 || c.targetCell > 0; }
// The kinds are not compared: defending and taking the same camp count as one target. Two
// candidates without any target would be equal as well, which is why ChooseSide asks
// ChoiceHasTarget first.
bool ChoiceSameTargets(const SWarPlanCandidate& a, const SWarPlanCandidate& b) {
    return a.targetUnit == b.targetUnit && a.targetCamp == b.targetCamp && a.targetCell == b.targetCell;
}
SSidePlanSlot ChoiceSlot(const SWarPlanCandidate& c) {
    SSidePlanSlot s;
    s.priority = c.priority;
    s.kind = c.kind;
    s.targetUnit = c.targetUnit;
    s.targetCamp = c.targetCamp;
    s.targetCell = c.targetCell;
    s.spare = c.spare;
    s.route = c.route;
    return s;
}
// Takes a list out of the ranking by priority alone; kinds, targets and routes remain. Pointers
// into the list see the change at once.
void ChoiceDrop(SWarPlanShortlist& l) {
    l.best.priority = -1;
    l.second.priority = -1;
}

int ChoiceGroupTroops(const SPlanGroup& g) {
    int sum = 0;
    for (int k = 0; k < g.count && k < kPlanMembers; ++k) sum += GetWarUnitTroopsCapped(FindWarUnitByIndex(g.units[static_cast<std::size_t>(k)]));
    return sum;
}
void ChoiceAddAt(SWarForceSummary& f, int area, int troops) {
    if (area >= 0 && area < kWarAreas) f.areaTroops[static_cast<std::size_t>(area)] += troops;
}
// Books every member in the area handed in, not where each one stands. A group is thus counted as
// if gathered round its lead.
void ChoiceAddMembersAt(SWarForceSummary& f, const SPlanGroup& g, int area) {
    for (int k = 0; k < g.count && k < kPlanMembers; ++k) ChoiceAddAt(f, area, GetWarUnitTroopsCapped(FindWarUnitByIndex(g.units[static_cast<std::size_t>(k)])));
}

// Writes group g's member slot k (planner and saved record alike) and the unit's group byte.
void ChoicePut(CWarPlanner& p, int s, int g, int k, int unit) {
    // The planner's slot and the saved record must change together. The saved record is read first
    // so that its plan, route and other slots survive. The member count and the unit's own group
    // entry are not touched: callers adjust them through ChoiceCompact and ChoiceSetUnitGroup.
    SPlanGroup& group = *p.Group(s, g);
    group.units[static_cast<std::size_t>(k)] = unit;
    bf::SSavedPlanGroup saved = bf::GetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(g));
    saved.units[static_cast<std::size_t>(k)] = unit;
    bf::SetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(g), saved);
}
void ChoiceSetUnitGroup(int unit, int group) {
    if (CWarUnit* u = FindWarUnitByIndex(unit); u != nullptr && u->record != nullptr) battle_butai_field::SetPlannerGroup(*u->record, group);
}
// Closes up group g (planner and saved record) and recounts it.
void ChoiceCompact(CWarPlanner& p, int s, int g) {
    SPlanGroup& group = *p.Group(s, g);
    bf::SSavedPlanGroup saved = bf::GetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(g));
    std::array<int, kPlanMembers> units{};
    units.fill(-1);
    int n = 0;
    // Order is kept, so the lead stays in slot 0, or the next valid member moves up if the lead
    // has gone. Slots 7, -1, 12 become 7, 12, -1 with count 2; numbers outside the unit range are
    // dropped like empty ones.
    for (const int u : group.units)
        if (ChoiceIndex(u)) units[static_cast<std::size_t>(n++)] = u;
    group.units = units;
    group.count = n;
    for (std::size_t k = 0; k < kPlanMembers; ++k) saved.units[k] = units[k];
    bf::SetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(g), saved);
}
// Needs both the free role and a count of 0. A result of -1 means all are taken, and it must be
// tested before it is used as an index.
int ChoiceFreeGroup(const CWarPlanner& p, int s) {
    for (int g = ROLE_FREE; g < kPlanGroups; ++g)
        if (p.Group(s, g)->role == ROLE_FREE && p.Group(s, g)->count == 0) return g;
    return -1;
}
// A detachment of one unit that follows group `link`.
void ChoiceDetach(CWarPlanner& p, int s, int free, int unit, int link) {
    // The group must be an empty one from ChoiceFreeGroup, for its slots are overwritten. The unit
    // is not taken out of its old group here; the caller has to do that, or it would be listed
    // twice.
    SPlanGroup& g = *p.Group(s, free);
    g.units.fill(-1);
    g.units[0] = unit;
    g.count = 1;
    g.link = link;
    bf::SSavedPlanGroup saved = bf::GetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(free));
    saved.units.fill(-1);
    saved.units[0] = unit;
    bf::SetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(free), saved);
    ChoiceSetUnitGroup(unit, free);
    (void)SetGroupPlan(PLAN_FOLLOW_GROUP, link, nullptr, s, free);
}

void ReformGroups(CWarPlanner& p, int s, bool merge) {
    auto& pools = p.pools[static_cast<std::size_t>(s)];
    // For a whole-army objective the second pool is poured into the main one. Once that is full,
    // the remaining units drop out of the pool and are given no move from it. The emptied second
    // pool keeps the loops below from sending anyone to the second body.
    if (merge) {
        for (int k = 0; k < pools[1].count; ++k)
            if (pools[0].count < kPlanMembers) pools[0].units[static_cast<std::size_t>(pools[0].count++)] = pools[1].units[static_cast<std::size_t>(k)];
        pools[1].units.fill(-1);
        pools[1].count = 0;
    }
    static constexpr std::array<int, 3> kTargets = {ROLE_MAIN_BODY, ROLE_SECOND_BODY, ROLE_COMMANDER};
    struct Move {
        int unit;
        int group;
    };
    // Moves are first gathered and then carried out, so every membership question is answered from
    // the groups as they were. Removals run before additions because the slots they empty are the
    // ones new members may need.
    std::array<Move, 3 * kPlanMembers> removals{};
    std::array<Move, 3 * kPlanMembers> additions{};
    int nRemovals = 0;
    int nAdditions = 0;
    for (std::size_t t = 0; t < kTargets.size(); ++t) {
        const SPlanGroup& pool = pools[t];
        const int target = kTargets[t];
        for (int k = 0; k < pool.count && k < kPlanMembers; ++k) {
            const int u = pool.units[static_cast<std::size_t>(k)];
            if (!ChoiceIndex(u) || p.Group(s, target)->Lists(u)) continue;
            bool following = false;
            for (int g = 0; g < kPlanGroups && !following; ++g)
                following = p.Group(s, g)->Lists(u) && bf::GetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(g)).planKind == PLAN_FOLLOW_GROUP;
            // A detached unit that is walking back is left alone. It returns through
            // KeepGroupsTogether, and moving it here would list it in a body and in its free group
            // at once.
            if (following) continue;
            for (const int other : kTargets)
                if (other != target && p.Group(s, other)->Lists(u)) removals[static_cast<std::size_t>(nRemovals++)] = {u, other};
            additions[static_cast<std::size_t>(nAdditions++)] = {u, target};
        }
    }
    for (const int g : kTargets) {
        for (int i = 0; i < nRemovals; ++i) {
            if (removals[static_cast<std::size_t>(i)].group != g) continue;
            SPlanGroup& group = *p.Group(s, g);
            for (int k = 0; k < kPlanMembers; ++k)
                if (group.units[static_cast<std::size_t>(k)] == removals[static_cast<std::size_t>(i)].unit) ChoicePut(p, s, g, k, -1);
        }
    }
    for (const int g : kTargets) {
        for (int i = 0; i < nAdditions; ++i) {
            if (additions[static_cast<std::size_t>(i)].group != g) continue;
            SPlanGroup& group = *p.Group(s, g);
            for (int k = 0; k < kPlanMembers; ++k) {
                // The new member takes the first empty slot, which may be slot 0 if the lead was
                // just removed; the unit's group entry is written only together with a slot.
                if (group.units[static_cast<std::size_t>(k)] != -1) continue;
                ChoicePut(p, s, g, k, additions[static_cast<std::size_t>(i)].unit);
                ChoiceSetUnitGroup(additions[static_cast<std::size_t>(i)].unit, g);
                break;
            }
        }
    }
    // Counts are stale after the slot writes above, so this pass must come before anyone reads
    // them, ApplySidePlan first of all.
    for (int g = 0; g <= ROLE_FREE; ++g) ChoiceCompact(p, s, g);
}

// The group plan of a body from an objective slot.
void ChoiceBodyPlan(int s, int g, const SSidePlanSlot& slot, const SSidePlanSlot& slotA, bool second) {
    // Turns an objective kind into a group plan with the matching target: a camp, a unit or a
    // cell. An unknown kind, including the -1 of an empty slot, returns early and leaves the
    // group's present plan running.
    int kind = -1;
    int target = -1;
    const std::array<int, 8>* route = &slot.route;
    switch (slot.kind) {
    case TAKE_CAMP:
        kind = PLAN_TAKE_CAMP;
        target = slot.targetCamp;
        break;
    case ATTACK_UNIT:
        kind = PLAN_ATTACK_UNIT;
        target = slot.targetUnit;
        break;
    case ADVANCE_TO_AREA:
        kind = PLAN_ADVANCE_TO_CELL;
        target = slot.targetCell;
        break;
    case DEFEND_CAMP:
        kind = PLAN_DEFEND_CAMP;
        target = slot.targetCamp;
        break;
    case HOLD:
        kind = PLAN_HOLD_WALLS;
        break;
    case ENTER_AREA:
        kind = PLAN_BREACH_AREA;
        target = slot.targetCell;
        break;
    case INTERCEPT:
        kind = PLAN_INTERCEPT;
        target = slot.targetUnit;
        break;
    case STRIKE_MAIN_CAMP:
    case ASSAULT_MAIN_CAMP:
        kind = PLAN_TAKE_CAMP;
        // A strike or assault is made by both bodies together: the second body takes the main
        // body's camp and route, whatever its own slot says.
        target = second ? slotA.targetCamp : slot.targetCamp;
        if (second) route = &slotA.route;
        break;
    default:
        return;
    }
    (void)SetGroupPlan(kind, target, route, s, g);
}

// With a null decision the two bodies keep their plans and the stored objective stays, but the
// other groups are still given theirs anew, as the nearest camp may have changed. Empty groups
// have their saved record cleared on the way.
void ApplySidePlan(CWarPlanner& p, int s, const SSidePlanDecision* d) {
    CBattle& battle = ChoiceBattle();
    const bool kind27 = IsBattleStageKind27();
    for (int g = 0; g < kPlanGroups; ++g) {
        const SPlanGroup& group = *p.Group(s, g);
        if (group.count <= 0) {
            battle.ClearGroup(s, static_cast<unsigned>(g));
            continue;
        }
        const CWarUnit* lead = FindWarUnitByIndex(group.units[0]);
        if (lead == nullptr) continue;
        float dist = 0.0f;
        switch (group.role) {
        case ROLE_MAIN_BODY:
            if (d != nullptr) ChoiceBodyPlan(s, g, d->a, d->a, false);
            break;
        case ROLE_SECOND_BODY:
            if (d != nullptr) ChoiceBodyPlan(s, g, d->b, d->a, true);
            break;
        case ROLE_COMMANDER:
            if (kind27) (void)SetGroupPlan(PLAN_INTERCEPT, 0, nullptr, s, g);
            else (void)SetGroupPlan(PLAN_GUARD_MAIN_CAMP, std::max(-1, GetSideMainCamp(s)), nullptr, s, g);
            break;
        case ROLE_MAN_CAMP:
            (void)SetGroupPlan(kind27 ? PLAN_INTERCEPT : PLAN_MAN_CAMP, kind27 ? 0 : FindNearestOwnCamp(lead, true, &dist), nullptr, s, g);
            break;
        case ROLE_TAKE_CAMP:
            (void)SetGroupPlan(kind27 ? PLAN_INTERCEPT : PLAN_TAKE_CAMP, kind27 ? 0 : FindNearestEnemyCamp(lead, true, &dist), nullptr, s, g);
            break;
        case ROLE_FREE:
            (void)SetGroupPlan(PLAN_FOLLOW_GROUP, group.link, nullptr, s, g);
            break;
        default:
            break;
        }
    }
    if (d != nullptr) {
        bf::SSideObjective o;
        o.kindA = d->a.kind;
        o.priorityA = d->a.priority;
        o.unitA = d->a.targetUnit;
        o.campA = d->a.targetCamp;
        o.cellA = d->a.targetCell;
        o.kindB = d->b.kind;
        o.priorityB = d->b.priority;
        o.unitB = d->b.targetUnit;
        o.campB = d->b.targetCamp;
        o.cellB = d->b.targetCell;
        bf::SetSideObjective(battle, s, o);
    }
    // The member nearest the target leads a group that has no route.
    for (int g = 0; g < kPlanGroups; ++g) {
        SPlanGroup& group = *p.Group(s, g);
        // A group with a route keeps its lead. This has to follow the plan assignment above, since
        // the route and the target read here are the ones just set.
        if (group.count <= 0 || bf::GetSavedPlanGroup(battle, s, static_cast<unsigned>(g)).route[0] >= 0) continue;
        SWarVec4 at;
        if (!GetGroupPlanTargetPosition(s, g, &at)) continue;
        const int t = ChoiceAreaAt(at.x, at.z);
        const int tz = ChoiceAreaZone(t);
        int best = -1;
        long long bestScore = 0;
        for (int k = 0; k < group.count && k < kPlanMembers; ++k) {
            const CWarUnit* u = FindWarUnitByIndex(group.units[static_cast<std::size_t>(k)]);
            if (u == nullptr || IsWarUnitWithoutTroops(u)) continue;
            const int a = ChoiceUnitArea(u);
            long long score = 0;
            // Standing in the target's zone outweighs any area distance. Elsewhere each area costs
            // 1000 and the ground distance adds a finer step: 3 areas and 450 units away give
            // 997000 + 1000 - 4 = 997996. A member whose score is not above 0 cannot win.
            if (tz >= 0 && ChoiceAreaZone(a) == tz) score = 10000000;
            else if (a >= 0) score = (1000LL - ChoiceDistance(t, a)) * 1000;
            score += 1000 - static_cast<long long>(std::trunc(std::trunc(ChoicePlanar(u, at.x, at.z)) * 0.01f));
            if (score > bestScore) {
                bestScore = score;
                best = k;
            }
        }
        // Covers both no winner and a lead that is already the best.
        if (best <= 0) continue;
        const CWarUnit* lead = FindWarUnitByIndex(group.units[0]);
        const CWarUnit* winner = FindWarUnitByIndex(group.units[static_cast<std::size_t>(best)]);
        // A winner within 2000 of the present lead changes nothing, so a tight group does not keep
        // swapping leads over small differences.
        if (lead == nullptr || ChoiceUnitsApart(winner, lead) <= kChoiceSwapDistance) continue;
        const int leadUnit = group.units[0];
        const int winUnit = group.units[static_cast<std::size_t>(best)];
        ChoicePut(p, s, g, 0, winUnit);
        ChoicePut(p, s, g, best, leadUnit);
    }
}

// Weighs three views of the side: the main body alone, the second body alone, and both as one
// army. The better of one joint or two separate objectives is then held against the stored one,
// which gives way only to a higher priority.
void ChooseSide(CWarPlanner& p, int s) {
    const auto& groups = p.groups[static_cast<std::size_t>(s)];
    const auto& pools = p.pools[static_cast<std::size_t>(s)];
    const auto& leads = p.poolTarget[static_cast<std::size_t>(s)];
    const SPlanGroup& g0 = groups[ROLE_MAIN_BODY];
    const SPlanGroup& g4 = groups[ROLE_SECOND_BODY];
    const bool builtA = pools[1].count > 0;
    SWarForceSummary fa;
    SWarForceSummary fb;
    SWarForceSummary fc;
    SWarForceSummary fd;
    const int aArea = ChoiceUnitArea(FindWarUnitByIndex(leads[0]));
    if (builtA) {
        fa.leaderUnit = leads[0];
        fa.troops = ChoiceGroupTroops(g0);
        // Both bodies are entered in the area table although the troops are the main body's alone,
        // so strength already booked for the other body is known to the offers.
        ChoiceAddAt(fa, aArea, fa.troops);
        ChoiceAddMembersAt(fa, g4, ChoiceUnitArea(FindWarUnitByIndex(leads[1])));
    }
    fb.leaderUnit = leads[1];
    fb.troops = ChoiceGroupTroops(g4);
    if (builtA) ChoiceAddAt(fb, aArea, fa.troops);
    ChoiceAddMembersAt(fb, g4, ChoiceUnitArea(FindWarUnitByIndex(leads[1])));
    fc.leaderUnit = leads[0];
    fc.troops = ChoiceGroupTroops(g0) + ChoiceGroupTroops(g4);
    fc.areaTroops = fb.areaTroops;
    fc.wholeArmy = true;
    const bf::SSideObjective stored = bf::GetSideObjective(ChoiceBattle(), s);
    int main = -1;
    int second = -1;
    for (int g = 0; g < kPlanGroups; ++g) {
        const SPlanGroup& group = groups[static_cast<std::size_t>(g)];
        const int savedLead = bf::GetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(g)).units[0];
        if (group.count <= 0 || !ChoiceIndex(savedLead)) continue;
        if (group.role == ROLE_MAIN_BODY) main = g;
        if (group.role == ROLE_SECOND_BODY) second = g;
    }
    // The saved groups are judged afresh only when both bodies exist with a valid saved lead and
    // an objective is stored. This fourth summary serves to find the second body a new task while
    // the main body keeps its old one.
    const bool builtD = main >= 0 && second >= 0 && stored.kindA >= 0;
    if (builtD) {
        const bf::SSavedPlanGroup m = bf::GetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(main));
        const bf::SSavedPlanGroup b = bf::GetSavedPlanGroup(ChoiceBattle(), s, static_cast<unsigned>(second));
        fd.leaderUnit = b.units[0];
        const int mArea = ChoiceUnitArea(FindWarUnitByIndex(m.units[0]));
        const int bArea = ChoiceUnitArea(FindWarUnitByIndex(b.units[0]));
        for (const int u : b.units) {
            const int t = ChoiceIndex(u) ? GetWarUnitTroopsCapped(FindWarUnitByIndex(u)) : 0;
            fd.troops += t;
            ChoiceAddAt(fd, bArea, t);
        }
        for (const int u : m.units) ChoiceAddAt(fd, mArea, ChoiceIndex(u) ? GetWarUnitTroopsCapped(FindWarUnitByIndex(u)) : 0);
    }
    SWarPlanShortlist la;
    SWarPlanShortlist lb;
    SWarPlanShortlist lc;
    SWarPlanShortlist ld;
    if (builtA) CollectPlanCandidates(&fa, s, &la);
    CollectPlanCandidates(&fb, s, &lb);
    CollectPlanCandidates(&fc, s, &lc);
    if (builtD) CollectPlanCandidates(&fd, s, &ld);
    // These point into the lists and are not copies, so a later ChoiceDrop on a list also lowers
    // the candidate chosen here.
    const SWarPlanCandidate* a = &la.best;
    const SWarPlanCandidate* b = &lb.best;
    // Two bodies should not chase the same target, so the weaker claim falls back on its second
    // choice. With equal priority, scores of -20 for the main body and -35 for the second send the
    // second body elsewhere; on a full tie the second body gives way too.
    if (ChoiceHasTarget(la.best) && ChoiceSameTargets(la.best, lb.best)) {
        if (la.best.priority == lb.best.priority) {
            if (lb.best.score > la.best.score) a = &la.second;
            else b = &lb.second;
        } else if (la.best.priority < lb.best.priority) {
            a = &la.second;
        } else {
            b = &lb.second;
        }
    }
    // A separate list takes part only with both places filled. With fewer, its priorities become
    // -1 and the joint objective normally wins.
    if (la.best.kind < 0 || la.second.kind < 0) ChoiceDrop(la);
    if (lb.best.kind < 0 || lb.second.kind < 0) ChoiceDrop(lb);
    const SWarPlanCandidate* dc = &ld.best;
    if (builtD) {
        // If the best new task has the unit and camp the main body is already bound to, the second
        // body takes the next one. An objective stored with just a cell does not trigger this.
        if ((ChoiceIndex(stored.unitA) || stored.campA >= 0) && ld.best.targetUnit == stored.unitA && ld.best.targetCamp == stored.campA) dc = &ld.second;
        if (ld.second.kind < 0) ChoiceDrop(ld);
    }
    enum { kC, kA, kB } who = kC;
    int priority = lc.best.priority;
    int score = lc.best.score;
    // Priority decides first and score second, and the newcomer wins ties. Priority 2 with -50
    // beats 2 with -60 and equals 2 with -50, so on a tie separate plans are preferred to the
    // joint one.
    auto beats = [&](const SWarPlanCandidate& c) { return c.priority > priority || (c.priority == priority && c.score >= score); };
    if (beats(*a)) {
        who = kA;
        priority = a->priority;
        score = a->score;
    }
    // It matters only that one of the two separate candidates beats the joint one: either winner
    // brings both into the decision.
    if (beats(*b)) who = kB;
    SSidePlanDecision decision;
    if (who == kC) {
        decision.a = ChoiceSlot(lc.best);
    } else {
        decision.a = ChoiceSlot(*a);
        decision.b = ChoiceSlot(*b);
    }
    bool kept = false;
    // Equal priority is not enough to replace a running objective. With 2 stored and 2 offered,
    // the stored target and the saved route go back into the decision, and only the second body
    // may get something new.
    if (builtD && decision.a.priority <= stored.priorityA) {
        decision.a.kind = stored.kindA;
        decision.a.priority = stored.priorityA;
        decision.a.targetUnit = stored.unitA;
        decision.a.targetCamp = stored.campA;
        decision.a.targetCell = stored.cellA;
        decision.a.spare = stored.spareA;
        decision.a.route = bf::GetSavedPlanGroup(ChoiceBattle(), s, ROLE_MAIN_BODY).route;
        decision.b = ChoiceSlot(*dc);
        kept = true;
    }
    // Three outcomes: a higher priority re-forms the groups and then plans them, in that order
    // since the plans go to the new leads; a kept main objective with a better second one is
    // planned without re-forming; otherwise the bodies carry on and the rest are refreshed.
    if (stored.priorityA < decision.a.priority) {
        ReformGroups(p, s, who == kC);
        ApplySidePlan(p, s, &decision);
    } else if (kept && stored.priorityB < decision.b.priority) {
        ApplySidePlan(p, s, &decision);
    } else {
        ApplySidePlan(p, s, nullptr);
    }
}

// Groups kept together after both sides chose: a second body without an objective rejoins the
// main body, stragglers split off, detachments near their group rejoin it.
void KeepGroupsTogether(CWarPlanner& p, int s) {
    CBattle& battle = ChoiceBattle();
    // Read after ChooseSide has run, so it holds the objective just stored.
    const bf::SSideObjective o = bf::GetSideObjective(battle, s);
    const bool kind27 = IsBattleStageKind27();
    if (!kind27) {
        int second = -1;
        for (int g = 0; g < kPlanGroups; ++g)
            if (p.Group(s, g)->role == ROLE_SECOND_BODY && p.Group(s, g)->count > 0) second = g;
        if (second >= 0 && o.kindB < 0) {
            SPlanGroup& body = *p.Group(s, second);
            for (int k = 0; k < body.count && k < kPlanMembers; ++k) {
                const int u = body.units[static_cast<std::size_t>(k)];
                if (!ChoiceIndex(u)) continue;
                const int free = ChoiceFreeGroup(p, s);
                // Each member becomes its own detachment bound to the main body. With no free
                // group left its group entry is set to -1, because the body it belonged to is
                // emptied right after the loop.
                if (free >= 0) ChoiceDetach(p, s, free, u, ROLE_MAIN_BODY);
                else ChoiceSetUnitGroup(u, -1);
            }
            body.units.fill(-1);
            body.count = 0;
            battle.ClearGroup(s, static_cast<unsigned>(second));
        }
        for (int g = 0; g < kPlanGroups; ++g) {
            SPlanGroup& group = *p.Group(s, g);
            if (group.role == ROLE_FREE || group.role == ROLE_PLAYER || group.count <= 1) continue;
            const CWarUnit* lead = FindWarUnitByIndex(group.units[0]);
            if (lead == nullptr || IsWarUnitWithoutTroops(lead)) continue;
            // A body told to hold and a group at a breach are exempt: their members may stand far
            // apart without being split off.
            if ((group.role == ROLE_MAIN_BODY && o.kindA == HOLD) || (group.role == ROLE_SECOND_BODY && o.kindB == HOLD)) continue;
            if (bf::GetSavedPlanGroup(battle, s, static_cast<unsigned>(g)).stepKind == STEP_BREACH) continue;
            bool moved = false;
            // Starts at 1, so the lead, from whom the distances are measured, never leaves. A
            // straggler with no free group to go to stays a member.
            for (int k = 1; k < group.count && k < kPlanMembers; ++k) {
                const int u = group.units[static_cast<std::size_t>(k)];
                const CWarUnit* member = FindWarUnitByIndex(u);
                if (member == nullptr || ChoiceUnitsApart(member, lead) <= kChoiceStrayDistance) continue;
                const int free = ChoiceFreeGroup(p, s);
                if (free < 0) continue;
                ChoiceDetach(p, s, free, u, g);
                ChoicePut(p, s, g, k, -1);
                moved = true;
            }
            // Closing the gaps waits until the loop is done; doing it inside would shift members
            // under the running index and skip some.
            if (moved) ChoiceCompact(p, s, g);
        }
    }
    for (int g = ROLE_FREE; g < kPlanGroups; ++g) {
        SPlanGroup& free = *p.Group(s, g);
        if (free.role != ROLE_FREE || free.count <= 0 || free.link < 0) continue;
        SPlanGroup* linked = p.Group(s, free.link);
        const int u = free.units[0];
        const CWarUnit* member = FindWarUnitByIndex(u);
        if (linked == nullptr || !ChoiceIndex(u)) continue;
        const int link = free.link;
        // A group that has emptied meanwhile takes the detachment in at any distance, and the unit
        // becomes its lead.
        if (linked->count <= 0) {
            ChoicePut(p, s, link, 0, u);
            linked->count = 1;
        } else {
            const CWarUnit* lead = FindWarUnitByIndex(linked->units[0]);
            if (member == nullptr || lead == nullptr || ChoiceUnitsApart(member, lead) >= kChoiceRejoinDistance || linked->count >= kPlanMembers) continue;
            // The count doubles as the index of the next empty slot, which holds only while the
            // group has no gaps. That is why the stragglers' slots are compacted before this loop.
            ChoicePut(p, s, link, linked->count, u);
            ++linked->count;
        }
        ChoiceSetUnitGroup(u, link);
        // The detachment is emptied in the planner and in the saved record, link included, so that
        // ChoiceFreeGroup can hand it out again.
        free.units.fill(-1);
        free.count = 0;
        free.link = -1;
        bf::SSavedPlanGroup saved = bf::GetSavedPlanGroup(battle, s, static_cast<unsigned>(g));
        saved.units.fill(-1);
        saved.linkSaved = -1;
        bf::SetSavedPlanGroup(battle, s, static_cast<unsigned>(g), saved);
    }
}

}  // namespace

void CWarPlanner::ChooseSidePlans() {
    // Without a unit of the player on the field neither side's plans, groups nor records are
    // touched.
    if (FindPlayerWarUnit() == nullptr) return;
    for (int s = 0; s < kPlanSides; ++s) ChooseSide(*this, s);
    // A second loop rather than a second call in the first, so that both sides have settled their
    // objectives before any group is split or joined.
    for (int s = 0; s < kPlanSides; ++s) KeepGroupsTogether(*this, s);
    groupsReady = 0;
    RefreshGroupRecords();
}
