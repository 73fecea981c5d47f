// The eleven mission offers (what each requires, the target it picks, the kind it starts), the
// failure test of each kind, and the battle's events that end missions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "battle/ai/war_grid.h"
#include "battle/ai/war_missions.h"
#include "battle/ai/unit_contacts.h"
#include "rules/random.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/war_advice.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"
#include "stage/battle_cells.h"

namespace {

// The placeholders kKindsAssaultPlace and kKindsBuildTakeHeadquarters are compared with an order's
// kind and with a unit record's second kind id. kKindsTakeReach is a map distance used when a camp
// falls, and kKindsFar is the ceiling below which a nearest unit must lie.
constexpr int kKindsAssaultPlace = 9;
constexpr int kKindsBuildTakeHeadquarters = 18;
constexpr float kKindsTakeReach = 3000.0f;
constexpr float kKindsFar = 100000.0f;
constexpr std::uint32_t kKindsSearchFlags = 0x49A140;

// The unit table ends at its first null entry, so the walk stops there instead of skipping it.
// With no table at all f is never called, and the counting and searching helpers built on this
// then return zero, false or null.
template <class F>
void KindsForEachUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        f(unit);
    }
}

// Only running missions block a new one. A slot whose mission has already succeeded or failed but
// is not yet settled does not count here, although it still counts as used in CountUsedMissions.
bool KindsNoActive(std::initializer_list<int> kinds) {
    for (int s = 0; s < kWarMissionSlots; ++s) {
        const SWarMission m = GetWarMission(s);
        if (m.state != MISSION_ACTIVE) continue;
        for (const int k : kinds) {
            if (m.kind == k) return false;
        }
    }
    return true;
}

bool KindsAllEmpty() { return CountUsedMissions() == 0; }

bool KindsGuided() { return GetWarAdvice() != nullptr && IsGuidedScenario(); }

// Returns the lowest empty slot, or -1 when all are occupied. An ended mission keeps its slot
// until settlement clears it.
int KindsFreeSlot() {
    for (int s = 0; s < kWarMissionSlots; ++s) {
        if (GetWarMission(s).state == MISSION_EMPTY) return s;
    }
    return -1;
}

// Common start: a free slot, its record cleared.
int KindsBegin() {
    // A start that gives up after this point leaves only a cleared record behind, because nothing
    // more is written until KindsFinish. The starts therefore need no undo on their failure paths.
    const int slot = KindsFreeSlot();
    if (slot >= 0) ClearMissionRecord(slot);
    return slot;
}

// Common end: the kind, the giver (unless given), deadline, reward and the last-offer clock.
bool KindsFinish(int slot, SWarMission m, int kind, bool chooseGiver, int* out) {
    // The record must be stored before the helpers below run, because they take only the slot and
    // read the record back. The deadline depends on the kind, camp and target, and the reward on
    // the kind. The local copy m is stale afterwards. The state is not set here: the offering
    // function marks the mission active once the start has returned true.
    m.kind = kind;
    SetWarMission(slot, m);
    // Skipped when the caller has already put a giver in the record, since ChooseMissionGiver
    // could replace it.
    if (chooseGiver) ChooseMissionGiver(slot);
    SetMissionDeadline(slot);
    SetMissionReward(slot);
    // ShouldOfferMission measures the time since this clock, so a fresh start brings the chance of
    // the next offer back down.
    SetLastMissionOfferClock(GetWarClock());
    *out = slot;
    return true;
}

// The camp's state held by side 0 (1) or side 1 (2).
int KindsHeldState(int side) { return side == 0 ? 1 : 2; }

// Camps 2-7 in the state, in camp order.
int KindsCampsOfState(int state, std::array<int, 6>& out) {
    // The count is at most six, which is the size of the array. Entries past the count are left as
    // they were, so callers must index below the returned value.
    int n = 0;
    for (int c = 2; c < 8; ++c) {
        if (GetCampState(c) == state) out[static_cast<std::size_t>(n++)] = c;
    }
    return n;
}

// Camps 2-7 held by the enemy of the player.
int KindsEnemyCamps(std::array<int, 6>& out) { return KindsCampsOfState(IsPlayerOnSideZero() ? 2 : 1, out); }

// A start on one of the camps 2-7 in the state, drawn with the key.
bool KindsStartOnCamp(int* out, int kind, int state, int key) {
    const int slot = KindsBegin();
    if (slot < 0) return false;
    std::array<int, 6> camps{};
    const int n = KindsCampsOfState(state, camps);
    // Checks and starts are separate steps, so the start makes sure again that there is something
    // to draw from instead of relying on the check.
    if (n == 0) return false;
    SWarMission m = GetWarMission(slot);
    // The draw gives an index into the list, not a camp number. With camps 3, 5 and 6 in the list,
    // a draw of 1 selects camp 5.
    m.camp = camps[static_cast<std::size_t>(DrawMission(n, key))];
    return KindsFinish(slot, m, kind, true, out);
}

// Answers only whether a route exists; the route itself is discarded. A missing grid reads as no
// route. The gate check takes that as a barred way, but KindsGateCandidates then finds no part, so
// the start still fails.
bool KindsPathBetween(const CWarUnit* unit, const SWarVec4& from, const SWarVec4& to) {
    CWarGrid* grid = GetWarGrid();
    if (grid == nullptr) return false;
    CWarPath path;
    // Coordinates are cut to whole numbers towards zero, and only x and z are passed because the
    // search runs on the ground plane.
    const bool found = grid->SearchPath(path, static_cast<std::int32_t>(from.x), static_cast<std::int32_t>(from.z),
                                        static_cast<std::int32_t>(to.x), static_cast<std::int32_t>(to.z), unit,
                                        kKindsSearchFlags, nullptr);
    path.ClearAll();
    return found;
}

bool KindsSiegeStage() { return IsBattleStageKindBelow16() || IsBattleStageKind28(); }

// A battle without a current base does not count as having an unbroken gate, so no gate offer is
// made there.
bool KindsBaseGateClear() {
    const CBattleBase* base = GetCurrentBattleBase();
    return base != nullptr && battle_base_field::GetGateBroken(*base) == 0;
}

// The checks a gate offer shares, but the player's side and the draw.
bool KindsGateOfferOpen() {
    // The stage test comes first, so the path search below is spared on stages that can have no
    // gate mission.
    if (!KindsSiegeStage()) return false;
    const CWarUnit* commander = FindWarUnitByOfficer(1);
    SWarVec4 c0{};
    SWarVec4 c1{};
    if (!GetBattleCampPosition(1, &c1) || !GetBattleCampPosition(0, &c0)) return false;
    // An existing route between the two main camps closes the offer: the gates no longer bar the
    // way, so neither breaking nor holding one would matter.
    if (KindsPathBetween(commander, c1, c0)) return false;
    return KindsBaseGateClear() && KindsNoActive({MISSION_BREAK_GATE, MISSION_TAKE_HEADQUARTERS, MISSION_HOLD_GATE});
}

// Lists the gate parts that can be reached from both main camps. Together with KindsGateOfferOpen,
// which requires that the camps cannot reach each other, this picks parts that lie on the barrier
// between the sides. If either camp has no position, the list is empty.
int KindsGateCandidates(std::array<int, 4>& out) {
    const CWarUnit* commander = FindWarUnitByOfficer(1);
    SWarVec4 c0{};
    SWarVec4 c1{};
    const bool camps = GetBattleCampPosition(0, &c0) && GetBattleCampPosition(1, &c1);
    int n = 0;
    for (int part = 0; part < 4 && camps; ++part) {
        SWarVec4 at{};
        if (!HasGatePartPosition(part, &at)) continue;
        if (KindsPathBetween(commander, c0, at) && KindsPathBetween(commander, c1, at)) out[static_cast<std::size_t>(n++)] = part;
    }
    return n;
}

// Units without troops are left out, so the offers that require more than one enemy are not opened
// by empty units.
int KindsLiveUnits(int side) {
    int n = 0;
    KindsForEachUnit([&](const CWarUnit* u) { n += u->side == side && !IsWarUnitWithoutTroops(u) ? 1 : 0; });
    return n;
}

// Looks through the struck lists of the units that have a record and tells whether the target is
// in one of them. Each list ends at its first null entry. The defeat and pincer events use this to
// tell a target brought down by a blow from one lost in another way.
bool KindsStruckThisTick(const CWarUnit* target) {
    bool struck = false;
    KindsForEachUnit([&](const CWarUnit* u) {
        if (u->record == nullptr) return;
        for (const CWarUnit* s : u->struckUnits) {
            if (s == nullptr) break;
            struck = struck || s == target;
        }
    });
    return struck;
}

// Returns null when no unit of the side has a record and lies closer than kKindsFar. The
// comparison is strict, so of two units at the same distance the one earlier in the table is kept.
// The starting unit is skipped, or it would find itself at distance zero.
CWarUnit* KindsNearestOf(const CWarUnit* from, int side) {
    CWarUnit* best = nullptr;
    float bestDistance = kKindsFar;
    KindsForEachUnit([&](CWarUnit* u) {
        if (u == from || u->side != side || u->record == nullptr) return;
        const float d = GetWarUnitDistance(from, u);
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    });
    return best;
}

// ---- the offers ----

bool CheckOfferHoldAllCamps() {
    // The flag goes up before the other conditions are tested, so this offer gets one attempt
    // until the mission state is reset, whether or not it passes. It also ends the early branch of
    // ShouldOfferMission, which would otherwise keep asking for a first offer while no mission
    // exists.
    if (IsFirstMissionOfferDone()) return false;
    SetFirstMissionOfferDone(true);
    return KindsAllEmpty() && PassMissionDraw(291) && CountCampsHeldBySide(GetMissionEnemySide()) > 0;
}
bool StartHoldAllCampsMission(int* out) {
    const int slot = KindsBegin();
    return slot >= 0 && KindsFinish(slot, GetWarMission(slot), MISSION_HOLD_ALL_CAMPS, true, out);
}

// Offered only in a guided battle, with no draw, and only while no slot is in use.
bool CheckOfferTakeCamp() {
    return KindsGuided() && KindsAllEmpty() && CountCampsHeldBySide(GetMissionEnemySide()) > 0;
}
bool StartTakeCampWith(int* out, bool forced) {
    const int slot = KindsBegin();
    if (slot < 0) return false;
    std::array<int, 6> camps{};
    const int n = KindsEnemyCamps(camps);
    if (n == 0) return false;
    SWarMission m = GetWarMission(slot);
    // The candidate counts within the list of enemy camps and is not a camp number. With camps 4
    // and 7 in the list, candidate 1 gives camp 7. Candidate 2 is past the end and gives 255,
    // which matches none of the camps 0-7 in the later events and failure tests.
    const int candidate = GetMissionForcedCandidate();
    if (forced && IsMissionOfferForced() && candidate >= 0) {
        m.camp = candidate < n ? camps[static_cast<std::size_t>(candidate)] : 255;
    } else {
        m.camp = camps[static_cast<std::size_t>(DrawMission(n, 1341522))];
    }
    return KindsFinish(slot, m, MISSION_TAKE_CAMP, true, out);
}
bool StartTakeCampMission(int* out) { return StartTakeCampWith(out, true); }
bool StartTakeCampUnforced(int* out) { return StartTakeCampWith(out, false); }

// The three missions about a single camp exclude one another, so no camp can be the target of two
// of them at once. Without a player unit there are no orders to look at, and the offer stands once
// the draw has passed.
bool CheckOfferStrikeCamp() {
    if (CountCampsHeldBySide(GetMissionEnemySide()) <= 0) return false;
    if (!KindsNoActive({MISSION_TAKE_CAMP, MISSION_HOLD_CAMP, MISSION_STRIKE_CAMP})) return false;
    if (!PassMissionDraw(2178)) return false;
    const CWarUnit* player = FindPlayerWarUnit();
    if (player == nullptr) return true;
    bool assaulting = false;
    KindsForEachUnit([&](const CWarUnit* u) {
        if (u->side != player->side || u->record == nullptr) return;
        // Only the order at index 0 is examined. If a unit of the player's side already has an
        // assault order against one of the camps 0-7, the offer is withheld.
        const BattleButaiTrack* order = battle_butai_field::GetOrder(*u->record, 0);
        const int camp = order != nullptr ? battle_order_field::GetTargetCamp(*order) : -1;
        if (order != nullptr && battle_order_field::GetKind(*order) == kKindsAssaultPlace && camp >= 0 && camp < 8) assaulting = true;
    });
    return !assaulting;
}
bool StartStrikeCampMission(int* out) { return KindsStartOnCamp(out, MISSION_STRIKE_CAMP, IsPlayerOnSideZero() ? 2 : 1, 1341522); }

// Falls back to side 0 when the player has no unit in the battle, so the callers always get a
// usable side.
int KindsOwnSide() {
    const CWarUnit* player = FindPlayerWarUnit();
    return player != nullptr ? player->side : 0;
}

// Also excluded by a running mission to hold all camps, because that one already covers the camp
// this would name.
bool CheckOfferHoldCamp() {
    return CountCampsHeldBySide(KindsOwnSide()) >= 1 &&
           KindsNoActive({MISSION_TAKE_CAMP, MISSION_HOLD_CAMP, MISSION_STRIKE_CAMP, MISSION_HOLD_ALL_CAMPS}) && PassMissionDraw(856);
}
bool StartHoldCampMission(int* out) { return KindsStartOnCamp(out, MISSION_HOLD_CAMP, KindsHeldState(KindsOwnSide()), 1385223); }

// The gate offers are divided by side: breaking belongs to side 1 and needs a player unit, while
// holding belongs to side 0 and is also open when there is no player unit.
bool CheckOfferBreakGate() {
    const CWarUnit* player = FindPlayerWarUnit();
    // The side is tested before KindsGateOfferOpen so that the path search is not run for a player
    // who could not get the offer.
    if (!KindsSiegeStage() || player == nullptr || player->side != 1) return false;
    return KindsGateOfferOpen() && PassMissionDraw(2161);
}
bool StartGateMission(int* out, int kind, int key) {
    const int slot = KindsBegin();
    if (slot < 0) return false;
    std::array<int, 4> parts{};
    const int n = KindsGateCandidates(parts);
    if (n == 0) return false;
    SWarMission m = GetWarMission(slot);
    // Gate parts share the camp field with the camps by taking the numbers 8-11. Part 2 is stored
    // as 10, and the failure test, the deadline and the gate event subtract or add the same 8.
    // Changing the offset in one place would break the others.
    m.camp = 8 + parts[static_cast<std::size_t>(DrawMission(n, key))];
    return KindsFinish(slot, m, kind, true, out);
}
bool StartBreakGateMission(int* out) { return StartGateMission(out, MISSION_BREAK_GATE, 299111); }

bool CheckOfferHoldGate() {
    const CWarUnit* player = FindPlayerWarUnit();
    if (!KindsSiegeStage() || (player != nullptr && player->side != 0)) return false;
    return KindsGateOfferOpen() && PassMissionDraw(22643);
}
bool StartHoldGateMission(int* out) { return StartGateMission(out, MISSION_HOLD_GATE, 350273); }

bool CheckOfferTakeHeadquarters() {
    const CWarUnit* player = FindPlayerWarUnit();
    if (!KindsSiegeStage() || player == nullptr || player->side != 1 || player->record == nullptr) return false;
    const CBattleBase* base = GetCurrentBattleBase();
    // Both marks on the base must still be zero. A base already broken through would fail the
    // mission at its first failure test.
    if (base == nullptr || battle_base_field::GetBreakthrough(*base) != 0 || battle_base_field::GetGateBroken(*base) != 0) return false;
    if (player->record->GetKindId2() != kKindsBuildTakeHeadquarters) return false;
    return KindsNoActive({MISSION_BREAK_GATE, MISSION_TAKE_HEADQUARTERS, MISSION_HOLD_GATE}) && PassMissionDraw(12313);
}
bool StartTakeHeadquartersMission(int* out) {
    const int slot = KindsBegin();
    return slot >= 0 && KindsFinish(slot, GetWarMission(slot), MISSION_TAKE_HEADQUARTERS, true, out);
}

// In a guided battle a unit mission aims at the unit the advice chose: the start's answer; none
// outside a guided battle.
std::optional<bool> KindsGuidedStart(int slot, int kind, int* out) {
    if (!KindsGuided()) return std::nullopt;
    SWarMission m = GetWarMission(slot);
    const int target = GetWarAdvice()->targetUnit;
    // A target outside the unit table makes the start fail. It is not reported as an unguided
    // battle, so the caller does not fall back to its own choice of target.
    if (target < 0 || target >= kWarUnitCount) return false;
    m.targetUnit = target;
    return KindsFinish(slot, m, kind, true, out);
}

// At least two enemy units with troops are required. The three missions against a single unit
// exclude one another, and a guided battle skips the draw.
bool CheckOfferDefeatUnit() {
    if (KindsLiveUnits(GetMissionEnemySide()) <= 1) return false;
    if (!KindsNoActive({MISSION_DEFEAT_UNIT, MISSION_PINCER_UNIT, MISSION_ROUT_UNIT})) return false;
    return KindsGuided() || PassMissionDraw(17431);
}
bool StartDefeatUnitMission(int* out) {
    const int slot = KindsBegin();
    if (slot < 0) return false;
    // An engaged optional is final, even when it holds false. Only an empty one lets the ordinary
    // search below run.
    if (const std::optional<bool> guided = KindsGuidedStart(slot, MISSION_DEFEAT_UNIT, out)) return *guided;
    SWarMission m = GetWarMission(slot);
    const int enemy = GetMissionEnemySide();
    const CWarUnit* commander = FindWarUnitByOfficer(enemy);
    const CWarUnit* best = nullptr;
    int bestStanding = 0;
    int bestAge = 0;
    KindsForEachUnit([&](const CWarUnit* u) {
        // The enemy commander is never chosen, so the mission cannot ask for the unit found
        // through FindWarUnitByOfficer for that side.
        if (u == commander || u->side != enemy) return;
        const CBushou* leader = FindBushou(GetMissionUnitLeader(u));
        if (leader == nullptr || GetMissionUnitLeader(u) < 0) return;
        const int standing = leader->merit;
        const int age = GetBushouAge(leader);
        // The highest merit wins, and equal merit is decided by age. Of two leaders with merit 500
        // aged 30 and 41, the second is taken. When both values are equal the earlier unit in the
        // table stays. A leader with merit 0 can still be chosen, because his age then beats the
        // starting 0.
        if (standing > bestStanding || (standing == bestStanding && age > bestAge)) {
            best = u;
            bestStanding = standing;
            bestAge = age;
        }
    });
    if (best == nullptr) return false;
    m.targetUnit = GetMissionUnitIndex(best);
    if (m.targetUnit < 0) return false;
    return KindsFinish(slot, m, MISSION_DEFEAT_UNIT, true, out);
}

bool CheckOfferPincerUnit() {
    std::array<CWarUnit*, 20> partners{};
    return KindsLiveUnits(GetMissionEnemySide()) > 1 && ListBondPartnerUnits(partners) >= 1 &&
           KindsNoActive({MISSION_DEFEAT_UNIT, MISSION_PINCER_UNIT, MISSION_ROUT_UNIT}) && PassMissionDraw(10353);
}
bool StartPincerUnitMission(int* out) {
    const int slot = KindsBegin();
    if (slot < 0) return false;
    std::array<CWarUnit*, 20> partners{};
    const int n = ListBondPartnerUnits(partners);
    if (n == 0) return false;
    const CWarUnit* partner = partners[static_cast<std::size_t>(DrawMission(n, 2440673))];
    const int leader = GetMissionUnitLeader(partner);
    if (leader < 0) return false;
    SWarMission m = GetWarMission(slot);
    // The chosen partner's leader is the giver, which is why KindsFinish is told below not to
    // choose one.
    m.giver = leader;
    // The partner's own record of its nearest enemy is preferred. If that is null or has no usable
    // index, the table is searched for the enemy nearest to the partner.
    int target = GetMissionUnitIndex(partner->nearestEnemy);
    if (target < 0) target = GetMissionUnitIndex(KindsNearestOf(partner, GetMissionEnemySide()));
    if (target < 0) return false;
    m.targetUnit = target;
    return KindsFinish(slot, m, MISSION_PINCER_UNIT, false, out);
}

bool CheckOfferRoutUnit() {
    if (KindsLiveUnits(GetMissionEnemySide()) <= 1) return false;
    const CWarUnit* player = FindPlayerWarUnit();
    if (player == nullptr) return false;
    // The player needs at least one other unit on the same side for this offer.
    bool company = false;
    KindsForEachUnit([&](const CWarUnit* u) { company = company || (u != player && u->side == player->side); });
    if (!company || !KindsNoActive({MISSION_DEFEAT_UNIT, MISSION_PINCER_UNIT, MISSION_ROUT_UNIT})) return false;
    return KindsGuided() || PassMissionDraw(30033);
}
bool StartRoutUnitMission(int* out) {
    const int slot = KindsBegin();
    if (slot < 0) return false;
    if (const std::optional<bool> guided = KindsGuidedStart(slot, MISSION_ROUT_UNIT, out)) return *guided;
    SWarMission m = GetWarMission(slot);
    const CWarUnit* player = FindPlayerWarUnit();
    if (player == nullptr) return false;
    // Sides are numbered 0 and 1, so subtracting from 1 gives the opponent. When nothing is found
    // the null unit turns into index -1, which the next line rejects.
    m.targetUnit = GetMissionUnitIndex(KindsNearestOf(player, 1 - player->side));
    if (m.targetUnit < 0) return false;
    return KindsFinish(slot, m, MISSION_ROUT_UNIT, true, out);
}

bool CheckOfferDisabled() { return false; }

// The order of the entries is their priority, because OfferWarMission takes the first one that
// both passes its check and starts. OfferWarMissionForced uses the same positions as offer
// numbers, so moving an entry changes both. The null pair ends the walk and must stay last.
constexpr std::array<SWarMissionHandler, kWarMissionOffers + 1> kKindsHandlers = {{
    {&CheckOfferHoldAllCamps, &StartHoldAllCampsMission},
    {&CheckOfferTakeCamp, &StartTakeCampMission},
    {&CheckOfferStrikeCamp, &StartStrikeCampMission},
    {&CheckOfferHoldCamp, &StartHoldCampMission},
    {&CheckOfferBreakGate, &StartBreakGateMission},
    {&CheckOfferHoldGate, &StartHoldGateMission},
    {&CheckOfferTakeHeadquarters, &StartTakeHeadquartersMission},
    {&CheckOfferDefeatUnit, &StartDefeatUnitMission},
    {&CheckOfferPincerUnit, &StartPincerUnitMission},
    {&CheckOfferRoutUnit, &StartRoutUnitMission},
    {&CheckOfferDisabled, &StartTakeCampUnforced},
    {nullptr, nullptr},
}};

// ---- failure tests ----

bool FailWhenTargetLost(int slot) {
    const SWarMission m = GetWarMission(slot);
    // A target index at or above kWarUnitCount means the mission names no unit, so there is
    // nothing to lose.
    return m.targetUnit < kWarUnitCount && !IsMissionTargetValid(m.targetUnit);
}
bool FailWhenCampDestroyed(int slot) {
    const SWarMission m = GetWarMission(slot);
    return m.camp < 8 && GetCampDurability(m.camp) <= 0;
}
bool FailWhenGateDestroyed(int slot) {
    const SWarMission m = GetWarMission(slot);
    // Camp numbers outside 8-11 name no gate part and cannot fail here. For a valid part, a
    // missing gate manager counts as a destroyed gate.
    if (m.camp < 8 || m.camp > 11) return false;
    const CWarGateManager* gates = GetWarGateManager();
    return gates == nullptr || gates->GetDurability(m.camp - 8) <= 0;
}
bool FailWhenHeadquartersFallen(int) {
    const CBattleBase* base = GetCurrentBattleBase();
    return base == nullptr || battle_base_field::GetBreakthrough(*base) != 0;
}
// The camps 0-7 that the stage starts the side with and that it no longer holds.
int CountCampsLostBySide(int side) {
    const int stage = battle_field::GetStageId(GetBattleRecord());
    const int state = KindsHeldState(side);
    int n = 0;
    for (int c = 0; c < 8; ++c) {
        // Compares the stage's starting layout with the present state, so a camp captured later
        // never makes up for one lost. If side 0 starts with camps 0, 2 and 3 and camp 3 has since
        // changed hands, the result is 1. Unlike CountCampsHeldBySide, this includes camps 0 and
        // 1.
        if (battle_cells::GetStageCampState(stage, c) == state && GetCampState(c) != state) ++n;
    }
    return n;
}
bool FailWhenOwnCampLost(int) {
    const CWarUnit* player = FindPlayerWarUnit();
    // Without a base or a player unit the question cannot be answered, and the mission is failed
    // rather than left running.
    if (GetCurrentBattleBase() == nullptr || player == nullptr) return true;
    return CountCampsLostBySide(player->side) > 0;
}

// Indexed directly by mission kind, so the entries must follow the numbering of the kinds. A null
// entry means the kind has no test of its own; its deadline and the loss of its giver can still
// fail it.
constexpr std::array<WarMissionFailureTest, kWarMissionKinds> kKindsFailureTests = {
    &FailWhenTargetLost,    nullptr, &FailWhenTargetLost,         &FailWhenCampDestroyed, &FailWhenCampDestroyed, &FailWhenTargetLost,
    nullptr,                &FailWhenHeadquartersFallen, &FailWhenGateDestroyed, &FailWhenOwnCampLost,   nullptr,
};

// The callback works on a copy, which is stored only when it returns true. A callback that changes
// the record and returns false loses the change. Missions ended by an earlier event are no longer
// active and are passed over.
template <class F>
void KindsForEachActive(F&& f) {
    for (int s = 0; s < kWarMissionSlots; ++s) {
        SWarMission m = GetWarMission(s);
        if (m.state != MISSION_ACTIVE) continue;
        if (f(m)) SetWarMission(s, m);
    }
}

}  // namespace

const SWarMissionHandler* GetWarMissionHandlers() { return kKindsHandlers.data(); }
const WarMissionFailureTest* GetWarMissionFailureTests() { return kKindsFailureTests.data(); }

// The result is an index from 0 to n - 1, or 0 for an empty list. Only the war clock and the key
// vary between calls with the same n, so repeating a call at the same clock gives the same pick.
// Distinct keys keep the draws of different missions apart.
int DrawMission(int n, int key) { return n <= 0 ? 0 : SeededRandom(n, 1, GetWarClock(), 9, key, 0, 0); }
// Passes for 30 of the 100 possible values. Asking again at the same clock with the same key does
// not give a second chance.
bool PassMissionDraw(int key) {
    const int clock = GetWarClock();
    return SeededRandom(100, 1, clock, 9, clock, key, 0) < 30;
}

int CountCampsHeldBySide(int side) {
    const int state = KindsHeldState(side);
    int n = 0;
    for (int c = 2; c < 8; ++c) n += GetCampState(c) == state ? 1 : 0;
    return n;
}

bool IsPlayerOnSideZero() {
    const CWarUnit* player = FindPlayerWarUnit();
    return player != nullptr && player->side == 0;
}
// Without a player unit IsPlayerOnSideZero is false, so the enemy side is then 0.
int GetMissionEnemySide() { return IsPlayerOnSideZero() ? 1 : 0; }

// An index outside the table is valid because it names no unit that could be lost. A target stops
// being valid when its record's field state is 2 or when its unit now counts as being on the
// player's side. A unit that is merely not found does not invalidate it.
bool IsMissionTargetValid(int unitIndex) {
    if (unitIndex < 0 || unitIndex >= kWarUnitCount) return true;
    const CBattleButai* record = GetBattleButaiRecord(unitIndex);
    if (record != nullptr && battle_butai_field::GetFieldState(*record) == 2) return false;
    const CWarUnit* unit = FindWarUnitByIndex(unitIndex);
    return unit == nullptr || !IsPlayerSideUnit(unit);
}

void NotifyMissionsUnitDefeated(const CWarUnit* unit) {
    const int index = GetMissionUnitIndex(unit);
    if (index < 0) return;
    // Worked out once before the missions are visited, since the answer is the same for each slot.
    const bool struck = KindsStruckThisTick(unit);
    KindsForEachActive([&](SWarMission& m) {
        if ((m.kind != MISSION_DEFEAT_UNIT && m.kind != MISSION_ROUT_UNIT) || m.targetUnit != index || !struck) return false;
        m.state = MISSION_SUCCEEDED;
        return true;
    });
}

// Routing needs no proof of a blow and ends only the rout mission. A defeat mission against the
// same unit keeps running.
void NotifyMissionsUnitRouted(const CWarUnit* unit) {
    const int index = GetMissionUnitIndex(unit);
    if (index < 0) return;
    KindsForEachActive([&](SWarMission& m) {
        if (m.kind != MISSION_ROUT_UNIT || m.targetUnit != index) return false;
        m.state = MISSION_SUCCEEDED;
        return true;
    });
}

void NotifyMissionsUnitPincered(const CWarUnit* unit) {
    const int index = GetMissionUnitIndex(unit);
    if (index < 0) return;
    const bool struck = KindsStruckThisTick(unit);
    KindsForEachActive([&](SWarMission& m) {
        if (m.kind != MISSION_PINCER_UNIT || m.targetUnit != index || !struck) return false;
        m.state = MISSION_SUCCEEDED;
        return true;
    });
}

// Camps here are 0-7; gate parts have their own event. The two passes over the missions are
// separate because holding all camps depends on who holds the camp, not on the camp named in the
// record.
void NotifyMissionsCampFallen(int camp) {
    if (camp < 0 || camp >= 8) return;
    bool near = false;
    SWarVec4 at{};
    if (GetBattleCampPosition(camp, &at)) {
        KindsForEachUnit([&](const CWarUnit* u) {
            float p[3];
            GetWarUnitRecordPosition(u, p);
            const float dx = p[0] - at.x;
            const float dz = p[2] - at.z;
            // The distance is taken on the ground plane and must be less than the reach. Offsets
            // of 1800 and 2400 give exactly 3000 and do not count. If the camp has no position,
            // near stays false and a mission to take the camp is not completed by this event.
            near = near || std::sqrt(dx * dx + dz * dz) < kKindsTakeReach;
        });
    }
    KindsForEachActive([&](SWarMission& m) {
        if (m.camp != camp) return false;
        if (m.kind == MISSION_TAKE_CAMP && near) {
            m.state = MISSION_SUCCEEDED;
            return true;
        }
        if (m.kind == MISSION_HOLD_CAMP) {
            m.state = MISSION_FAILED;
            return true;
        }
        return false;
    });
    const int state = GetCampState(camp);
    const bool ours = IsPlayerOnSideZero() ? state == 1 : state == 2;
    KindsForEachActive([&](SWarMission& m) {
        if (m.kind != MISSION_HOLD_ALL_CAMPS || !ours) return false;
        m.state = MISSION_FAILED;
        return true;
    });
}

// One strike by a unit with a record is enough to succeed; the camp does not have to fall.
void NotifyMissionsCampStruck(int camp, const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    KindsForEachActive([&](SWarMission& m) {
        if (m.kind != MISSION_STRIKE_CAMP || m.camp != camp) return false;
        m.state = MISSION_SUCCEEDED;
        return true;
    });
}

void NotifyMissionsGateDestroyed(int part) {
    if (part < 0 || part >= 4) return;
    const CWarGateManager* gates = GetWarGateManager();
    // Events for a part that still has durability are ignored. Without a gate manager there is no
    // durability to consult, and the event is accepted.
    if (gates != nullptr && gates->GetDurability(part) > 0) return;
    KindsForEachActive([&](SWarMission& m) {
        // The same event ends the two gate missions in opposite ways, and the part is turned back
        // into its camp number for the comparison.
        if (m.camp != 8 + part) return false;
        if (m.kind == MISSION_BREAK_GATE) m.state = MISSION_SUCCEEDED;
        if (m.kind == MISSION_HOLD_GATE) m.state = MISSION_FAILED;
        return m.kind == MISSION_BREAK_GATE || m.kind == MISSION_HOLD_GATE;
    });
}

void NotifyMissionsHeadquartersTaken() {
    KindsForEachActive([](SWarMission& m) {
        if (m.kind != MISSION_TAKE_HEADQUARTERS) return false;
        m.state = MISSION_SUCCEEDED;
        return true;
    });
}
