// Camps and the battle base of the running battle (see battle_camps.h).
#include "battle/battle_camps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "battle/ai/unit_paths.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/side_score.h"
#include "battle/war_field_grid.h"
#include "battle/war_helpers.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_house_kind.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_mode_helpers.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"
#include "stage/terrain/stage_desc.h"

namespace {

namespace cbf = battle_base_field;
namespace cbb = battle_butai_field;

// The battle base lists up to this many units for each side. The sums and counts over a side walk
// slots 0 to 9.
constexpr int kCampSlotsPerSide = 10;
// Caps one unit's count, not a side's total: units of 35000 and 1000 troops add up to 31000.
constexpr int kCampTroopCap = 30000;
// Officer ids run from 0 to 1299. The count itself, 1300, is what SetBattleSideCommander stores
// when the given id lies outside that range.
constexpr int kCampOfficerCount = 1300;
constexpr float kCampNear = 0.01f;
// Doubles as the distance reported when no camp qualifies, so a camp has to be nearer than this to
// be picked at all.
constexpr float kCampFar = 100000.0f;
constexpr float kCampExitGrowth = 225.0f;
constexpr float kCampExitReach = 450.0f;
constexpr int kCampExitBlockers = 20;
constexpr int kCampMaxDurability = 5000;

bool IsCampSide(int side) { return side == 0 || side == 1; }

// With no running battle the stage is -1, and the stage kind tests below are asked about that
// value.
int StageOfBase() {
    const CBattleBase* base = GetCurrentBattleBase();
    return base != nullptr ? cbf::GetStageId(*base) : -1;
}

void UnitPosition(const CWarUnit* unit, float out[4]) { GetWarUnitPosition(unit, out); }

// Writes the position even when the lookup fails, so callers have to go by the result and not by
// the contents of out.
bool CampPosition(int camp, SWarVec4* out) {
    float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool ok = GetCampObjectPosition(p, camp);
    *out = SWarVec4{p[0], p[1], p[2], p[3]};
    return ok;
}

float CellSizeX() { return GetStageDesc().cellWidth; }
float CellSizeZ() { return GetStageDesc().cellDepth; }

// The unit's own side holds the camp; a unit of no side counts any held camp as its own.
bool HeldByOwn(const CWarUnit* unit, int camp) {
    if (unit == nullptr) return false;
    // A unit whose side is neither 0 nor 1 cannot be matched to a holder, so either held state is
    // enough. A neutral camp (state 0) still does not count.
    if (!IsCampSide(unit->side)) {
        const int state = GetCampState(camp);
        return state == 1 || state == 2;
    }
    return IsCampHeldBySide(camp, unit->side);
}

// The null tests on the unit and its record are relied on by callers, which use unit->record
// without testing it again once this has returned true.
bool IsCampGarrisoned(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && cbb::GetFieldState(*unit->record) == kGarrisonedState;
}

// A null unit or one without a butai counts as 0 troops, which lets callers pass the result of a
// failed unit lookup straight in.
int CampTroops(const CWarUnit* unit) {
    const CButai* b = unit != nullptr ? unit->GetButai() : nullptr;
    return b != nullptr ? std::min<int>(b->troops, kCampTroopCap) : 0;
}

template <typename F>
void ForEachCampUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        // The table is taken as filled from the front: the first null entry ends the walk, and a
        // unit placed behind a gap would not be visited.
        if (unit == nullptr) break;
        f(unit);
    }
}

// The nearest camp 0-7 with a position that passes the test; ties keep the first.
template <typename Test>
int NearestCamp(const CWarUnit* unit, bool skipMain, float* distOut, Test&& test) {
    if (distOut != nullptr) *distOut = kCampFar;
    // Returns before the test is ever called, so the tests passed in may use the unit without a
    // null check of their own.
    if (unit == nullptr) return -1;
    float p[4];
    UnitPosition(unit, p);
    // Camps 0 and 1 are the main camps. They are skipped only while a battle base exists; without
    // one the loop starts at 0, but then no camp has a state and none is found.
    const bool skip = skipMain && GetCurrentBattleBase() != nullptr;
    int best = -1;
    float bestDist = kCampFar;
    for (int camp = skip ? 2 : 0; camp < kBattleCamps; ++camp) {
        SWarVec4 c;
        if (!GetBattleCampPosition(camp, &c) || !test(camp)) continue;
        const float d = GetGroundDistance(p[0], p[2], c.x, c.z);
        // Strictly nearer, so of two camps at the same distance the lower index wins.
        if (d < bestDist) {
            bestDist = d;
            best = camp;
        }
    }
    if (distOut != nullptr) *distOut = bestDist;
    return best;
}

SWarVec4 CampNormalised(float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    // A vector too short to have a direction gives the default vector. This avoids a division by
    // zero when a unit stands exactly on the camp's centre.
    if (len <= kWarEpsilon) return SWarVec4{};
    return SWarVec4{x / len, y / len, z / len, 0.0f};
}

}  // namespace

// ---- the stage kind ----
bool IsBattleStageKindBelow16() { return IsStageIndexKindBelow16(StageOfBase()); }
bool IsBattleStageKind16To26() { return IsStageIndexKind16To26(StageOfBase()); }
bool IsBattleStageKind27() { return IsStageIndexKind27(StageOfBase()); }
bool IsBattleStageKind28() { return IsStageIndexKind28(StageOfBase()); }

// ---- commanders, units and per-side values ----
int GetBattleSideCommander(int side) {
    const CBattleBase* base = GetCurrentBattleBase();
    return base != nullptr && IsCampSide(side) ? base->GetCommanderId(side) : -1;
}

// An id outside 0 to 1299 is not refused but stored as 1300: 1299 is kept, while -1 and 5000 both
// become 1300. Only a missing base or a side other than 0 and 1 leaves the old commander in place.
void SetBattleSideCommander(int side, int officer) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || !IsCampSide(side)) return;
    base->SetCommanderId(side, officer >= 0 && officer < kCampOfficerCount ? officer : kCampOfficerCount);
}

int GetBattleBaseSideButaiId(int side, int slot) {
    const CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || !IsCampSide(side) || slot < 0 || slot >= kCampSlotsPerSide) return -1;
    return base->GetSideButaiId(side, static_cast<unsigned>(slot));
}

// Goes from slot to butai id to unit, and a slot whose unit is not found adds 0. Each unit is
// capped before it is added.
int SumSideTroops(int side) {
    int sum = 0;
    for (int n = 0; n < kCampSlotsPerSide; ++n) sum += CampTroops(FindWarUnitByButaiId(GetBattleBaseSideButaiId(side, n)));
    return sum;
}

int CountSideUnitsWithTroops(int side) {
    int count = 0;
    for (int n = 0; n < kCampSlotsPerSide; ++n) count += CampTroops(FindWarUnitByButaiId(GetBattleBaseSideButaiId(side, n))) > 0 ? 1 : 0;
    return count;
}

// With no running battle the answer is 100000 and not 0 or -1, so it cannot serve as a test for a
// missing base.
int GetBattleBaseSideValue(int side) {
    const CBattleBase* base = GetCurrentBattleBase();
    return base != nullptr ? cbf::GetStartTroops(*base, side) : 100000;
}

// ---- morale ----
namespace {
// Both conditions are needed: a unit on the player's side that the player does not control uses
// the side's morale instead. The unit must not be null here, so callers check it first.
bool UsesPlayerMorale(const CWarUnit* unit) { return IsPlayerOnSide(unit->side) && IsPlayerControlledUnit(unit); }
}  // namespace

// Morale is held per side plus one value for the player's units, not per unit. Units that share a
// value therefore rise and fall together.
int GetWarUnitMorale(const CWarUnit* unit) {
    const CBattleBase* base = GetCurrentBattleBase();
    if (unit == nullptr || base == nullptr) return 0;
    if (UsesPlayerMorale(unit)) return cbf::GetPlayerMorale(*base);
    return IsCampSide(unit->side) ? cbf::GetSideMorale(*base, unit->side) : 0;
}

void LowerWarUnitMorale(const CWarUnit* unit, int amount) {
    CBattleBase* base = GetCurrentBattleBase();
    if (unit == nullptr || base == nullptr) return;
    if (UsesPlayerMorale(unit)) {
        const int morale = cbf::GetPlayerMorale(*base);
        // 255 is kept as it is when nothing is taken off. Without this return the cap below would
        // turn it into 100 even for an amount of 0.
        if (morale == 255 && amount == 0) return;
        // The value is brought down to 100 before the amount comes off, and the result stops at 0.
        // So 255 lowered by 5 gives 95, and 3 lowered by 5 gives 0.
        cbf::SetPlayerMorale(*base, std::max(std::min(morale, 100) - amount, 0));
        return;
    }
    if (!IsCampSide(unit->side)) return;
    const int morale = cbf::GetSideMorale(*base, unit->side);
    if (morale == 255 && amount == 0) return;
    cbf::SetSideMorale(*base, unit->side, std::max(std::min(morale, 100) - amount, 0));
}

// ---- camp states ----
int GetCampState(int index) {
    const CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || index < 0 || index >= kBattleCampSlots) return -1;
    return cbf::GetCampState(*base, static_cast<unsigned>(index));
}

void SetCampState(int index, int state) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || index < 0 || index >= kBattleCampSlots) return;
    cbf::SetCampState(*base, static_cast<unsigned>(index), state);
}

bool IsCampHeldBySide(int camp, int side) {
    const int state = GetCampState(camp);
    return (state == 1 && side == 0) || (state == 2 && side == 1);
}

// Not the opposite of IsCampHeldBySide: for a neutral camp, an index without a state or a side
// other than 0 and 1, both are false.
bool IsCampHeldByOtherSide(int camp, int side) {
    const int state = GetCampState(camp);
    return (state == 2 && side == 0) || (state == 1 && side == 1);
}

bool IsCampHeldByOwnSide(const CWarUnit* unit, int camp) { return HeldByOwn(unit, camp); }

bool CanTakeCamp(const CWarUnit* unit, bool neutralAllowed, int camp) {
    if (unit == nullptr) return false;
    const int state = GetCampState(camp);
    // This comes before the side test, so an index without a state, such as camp -1, answers true
    // even for a unit of no side.
    if (state == -1) return true;
    if (!IsCampSide(unit->side)) return false;
    // A neutral camp can be taken only if the caller allows it. Past this line the camp has to be
    // held by the opposing side.
    if (state == 0) return neutralAllowed;
    return IsCampHeldByOtherSide(camp, unit->side);
}

// -1 means no running battle, as distinct from 0 for a side without outer camps. Camps 2 to 7 are
// looked at, so the result is at most 6.
int CountSideOuterCamps(int side) {
    if (GetCurrentBattleBase() == nullptr) return -1;
    int n = 0;
    for (int camp = 2; camp < kBattleCamps; ++camp) n += IsCampHeldBySide(camp, side) ? 1 : 0;
    return n;
}

bool IsMainCamp(int camp, int base) {
    if ((base < 0 || base >= static_cast<int>(CBattleBase::kCount)) && GetCurrentBattleBase() == nullptr) return false;
    return camp == 0 || camp == 1;
}

// The main camp of a side has the side's own number, so the enemy's is 1 - side: side 0 has camp 0
// and faces camp 1.
int GetSideMainCamp(int side) { return GetCurrentBattleBase() != nullptr && IsCampSide(side) ? side : -1; }
int GetEnemyMainCamp(int side) { return GetCurrentBattleBase() != nullptr && IsCampSide(side) ? 1 - side : -1; }
int CampIndexOrNone(int index) { return index >= 0 && index < kBattleCamps ? index : -1; }
// Gate parts share the index range behind the camps: index 8 is part 0 and index 11 is part 3. An
// index below 8 or above 11 gives -1.
int CampIndexToGatePart(int index) { return index >= kBattleCamps && index < kBattleCampSlots ? index - kBattleCamps : -1; }
// There is no upper limit here: part 4 gives index 12, for which GetCampState answers -1.
int GatePartToCampIndex(int part) { return part >= 0 ? part + kBattleCamps : -1; }
bool IsCampIndexBelow8(int index) { return index >= 0 && index < kBattleCamps; }
bool IsCampIndex8To11(int index) { return index >= kBattleCamps && index < kBattleCampSlots; }

// ---- camp places and areas ----
bool GetBattleCampPosition(int camp, SWarVec4* out) {
    if (out == nullptr) return false;
    *out = SWarVec4{};
    // Asked before the range check below, which is harmless because GetCampState itself answers -1
    // for a bad index. States above 2 count as having no position.
    const int state = GetCampState(camp);
    if (camp < 0 || camp >= kBattleCamps || state < 0 || state > 2) return false;
    if (CampPosition(camp, out)) return true;
    *out = SWarVec4{};
    return false;
}

// Unlike GetBattleCampPosition this also accepts the gate parts 8 to 11. On failure the output is
// -1, and out may be null when only the result matters.
bool GetCampCellIndex(int index, int* out) {
    if (out != nullptr) *out = -1;
    const int state = GetCampState(index);
    SWarVec4 p;
    if (index < 0 || index >= kBattleCampSlots || state < 0 || state > 2 || !CampPosition(index, &p)) return false;
    if (out != nullptr) *out = WorldToCellIndex(p.x, p.z);
    return true;
}

// The side length in cells, from house kind 0 for the main camps and kind 1 for the outer ones. It
// is held within 1 to 31, so a valid camp always has an area; an index outside 0 to 7 gives 0.
int GetCampSize(int camp) {
    if (camp < 0 || camp >= kBattleCamps) return 0;
    const CBattleHouseKind& kind = GetGameData().battleHouseKinds[camp < 2 ? 0 : 1];
    return std::clamp<int>(kind.level, 1, 31);
}

// The camp is a rectangle around its position, edges included. A size of 4 with cells 100 wide
// reaches 200 to either side of the centre.
bool IsPointInCamp(int camp, float x, float z) {
    SWarVec4 c;
    if (!GetBattleCampPosition(camp, &c)) return false;
    const float size = static_cast<float>(GetCampSize(camp));
    return std::fabs(x - c.x) <= size * CellSizeX() / 2.0f && std::fabs(z - c.z) <= size * CellSizeZ() / 2.0f;
}

bool IsWarUnitInCampArea(const CWarUnit* unit, int camp) {
    if (unit == nullptr) return false;
    float p[4];
    UnitPosition(unit, p);
    return IsPointInCamp(camp, p[0], p[2]);
}

// Measures from the circle's centre to the nearest part of the rectangle: an edge when the centre
// is level with the camp on one axis, otherwise a corner. The comparison is strict, so with a gap
// of 30 a radius of 30 misses and 31 overlaps.
bool CircleOverlapsCamp(int camp, float r, float x, float z) {
    SWarVec4 c;
    if (!GetBattleCampPosition(camp, &c)) return false;
    const float size = static_cast<float>(GetCampSize(camp));
    const float hx = size * CellSizeX() / 2.0f;
    const float hz = size * CellSizeZ() / 2.0f;
    const float x0 = c.x - hx;
    const float x1 = c.x + hx;
    const float z0 = c.z - hz;
    const float z1 = c.z + hz;
    const bool inX = x >= x0 && x <= x1;
    const bool inZ = z >= z0 && z <= z1;
    if (inX) return inZ || r > std::min(std::fabs(z - z0), std::fabs(z - z1));
    if (inZ) return r > std::min(std::fabs(x - x0), std::fabs(x - x1));
    // The centre is outside on both axes here, so the nearest point is the corner on its side.
    const float cx = x < x0 ? x0 : x1;
    const float cz = z < z0 ? z0 : z1;
    return r > GetGroundDistance(x, z, cx, cz);
}

bool IsWarUnitAtCamp(const CWarUnit* unit, int camp) {
    SWarVec4 c;
    if (unit == nullptr || !GetBattleCampPosition(camp, &c)) return false;
    float p[4];
    UnitPosition(unit, p);
    const float reach = GetWarUnitReach(unit);
    // A unit whose reach is no more than its own radius has to overlap the camp's rectangle. One
    // with a different reach is measured to the camp's centre instead, and the rectangle plays no
    // part.
    if (std::fabs(reach - unit->radius) <= kWarEpsilon) return CircleOverlapsCamp(camp, unit->radius, p[0], p[2]);
    return GetGroundDistance(p[0], p[2], c.x, c.z) < reach + kCampNear;
}

bool FindCampAt(float x, float z, int* out) {
    if (out != nullptr) *out = -1;
    for (int camp = 0; camp < kBattleCamps; ++camp) {
        if (!IsPointInCamp(camp, x, z)) continue;
        if (out != nullptr) *out = camp;
        return true;
    }
    return false;
}

bool FindStandingCampAt(float x, float z, int* out) {
    if (out != nullptr) *out = -1;
    for (int camp = 0; camp < kBattleCamps; ++camp) {
        // A camp worn down to durability 0 is passed over, and the search goes on to the next one.
        // FindCampAt differs in that it would still report such a camp.
        if (GetCampDurability(camp) == 0 || !IsPointInCamp(camp, x, z)) continue;
        if (out != nullptr) *out = camp;
        return true;
    }
    return false;
}

bool FindCampOfUnit(const CWarUnit* unit, int* out) {
    if (out != nullptr) *out = -1;
    if (unit == nullptr) return false;
    float p[4];
    UnitPosition(unit, p);
    return FindCampAt(p[0], p[2], out);
}

// Looks at the camp the unit's centre lies in, whereas FindOwnCampTouched also accepts a unit
// whose radius merely laps over the edge.
bool IsWarUnitInOwnCamp(const CWarUnit* unit, int* out) {
    int camp = -1;
    const bool in = FindCampOfUnit(unit, &camp) && HeldByOwn(unit, camp);
    if (out != nullptr) *out = in ? camp : -1;
    return in;
}

bool FindOwnCampTouched(const CWarUnit* unit, int* out) {
    if (out != nullptr) *out = -1;
    if (unit == nullptr) return false;
    float p[4];
    UnitPosition(unit, p);
    for (int camp = 0; camp < kBattleCamps; ++camp) {
        if (!HeldByOwn(unit, camp) || !CircleOverlapsCamp(camp, unit->radius, p[0], p[2])) continue;
        if (out != nullptr) *out = camp;
        return true;
    }
    return false;
}

int FindNearestEnemyCamp(const CWarUnit* unit, bool skipMain, float* distOut) {
    // IsCampHeldByOtherSide is false for a unit of no side, so such a unit gets -1 here, while the
    // search for own camps can still find one for it.
    return NearestCamp(unit, skipMain, distOut, [unit](int camp) { return IsCampHeldByOtherSide(camp, unit->side); });
}

int FindNearestOwnCamp(const CWarUnit* unit, bool skipMain, float* distOut) {
    return NearestCamp(unit, skipMain, distOut, [unit](int camp) { return HeldByOwn(unit, camp); });
}

// ---- garrisons ----
void GarrisonWarUnit(CWarUnit* unit, int camp) {
    SWarVec4 c;
    if (unit == nullptr || unit->record == nullptr) return;
    cbb::SetFieldState(*unit->record, kGarrisonedState);
    if (GetBattleCampPosition(camp, &c)) cbb::SetPosition(*unit->record, c.x, c.y, c.z);
    // Both the orders and the path go, so that a unit placed in the camp does not carry on with
    // the march that brought it there.
    ResetOrdersKeepingKind24(unit->record);
    ClearWarUnitPath(unit);
}

int GetCampToGarrison(const CWarUnit* unit) {
    int camp = -1;
    if (unit == nullptr || IsCampGarrisoned(unit) || !FindOwnCampTouched(unit, &camp)) return -1;
    // An idle unit has to stand with its centre inside the camp. A unit under orders needs only to
    // touch it, but its order must name this very camp, so passing units are not taken in.
    if (GetOrderKind(unit, 0) == kOrderKindIdle) return IsWarUnitInCampArea(unit, camp) ? camp : -1;
    const int target = GetCurrentOrderCamp(unit);
    return target >= 0 && target < kBattleCamps && target == camp ? camp : -1;
}

// Two kinds of order count as leaving: one to a cell outside the camp the unit stands in, or one
// to a different camp with no unit as its target.
bool IsGarrisonLeaving(const CWarUnit* unit) {
    if (!IsCampGarrisoned(unit)) return false;
    int k = -1;
    if (!FindCampOfUnit(unit, &k)) return false;
    const int cell = GetCurrentOrderCellIndex(unit);
    if (cell >= 0) {
        const SWarVec4 p = CellIndexToWorld(cell);
        if (!IsPointInCamp(k, p.x, p.z)) return true;
    }
    const int camp = GetCurrentOrderCamp(unit);
    return GetCurrentOrderTargetIndex(unit) < 0 && camp >= 0 && camp != k;
}

namespace {
// The garrisoned units standing in the camp, held by their side.
template <typename F>
void ForEachGarrison(int camp, F&& f) {
    ForEachCampUnit([camp, &f](CWarUnit* unit) {
        int in = -1;
        if (IsCampGarrisoned(unit) && FindCampOfUnit(unit, &in) && in == camp && IsCampHeldBySide(camp, unit->side)) f(unit);
    });
}
}  // namespace

bool HasGarrisonInCamp(int camp) {
    bool any = false;
    ForEachGarrison(camp, [&any](CWarUnit*) { any = true; });
    return any;
}

int GetCampGarrisonStrength(int camp) {
    int sum = 0;
    ForEachGarrison(camp, [&sum](CWarUnit* unit) {
        const CButai* b = unit->GetButai();
        const int third = b != nullptr ? std::min<int>(b->thirdCount, 20000) : 0;
        // Each unit gives the smaller of its capped third count and its score, in whole hundreds:
        // 12000 and 9000 give 90. The division comes before the sum, so two units worth 150 each
        // add 1 + 1, not 3.
        sum += std::min(third, ScoreWarUnit(unit)) / 100;
    });
    return std::min(sum, 399);
}

int GetCampGarrisonBonus(int camp) {
    static constexpr std::array<int, 4> kBonus = {100, 115, 130, 140};
    // Each full 100 of strength is one step up: 99 gives 100, 250 gives 130. The strength stops at
    // 399, which matches the last of the four entries.
    return kBonus[static_cast<std::size_t>(std::clamp(GetCampGarrisonStrength(camp) / 100, 0, 3))];
}

bool AreGateFlagsClear() {
    const CBattleBase* base = GetCurrentBattleBase();
    return base != nullptr && cbf::GetGateBroken(*base) == 0 && cbf::GetHalving(*base) == 0;
}

bool IsRecoveringInMainCamp(const CWarUnit* unit) {
    // The troop test has to come first: it is also the null check, since a null unit has 0 troops
    // and unit->side is read later in the same condition.
    if (CampTroops(unit) <= 0 || !(IsBattleStageKindBelow16() || IsBattleStageKind28()) || unit->side != 0) return false;
    int camp = -1;
    if (!AreGateFlagsClear() || !IsCampGarrisoned(unit) || !IsWarUnitInOwnCamp(unit, &camp) || (camp != 0 && camp != 1)) return false;
    return unit->record->GetWounded() > 0;
}

int CountRecoveringInMainCamps() {
    int n = 0;
    ForEachCampUnit([&n](CWarUnit* unit) { n += IsRecoveringInMainCamp(unit) ? 1 : 0; });
    return n;
}

// ---- points around camps ----
bool FindCampExitPoint(const CWarUnit* unit, SWarVec4* out) {
    if (unit == nullptr || out == nullptr) return false;
    float p[4];
    UnitPosition(unit, p);
    int camp = -1;
    // A unit that stands in no camp has nothing to leave, so its own position is the answer and no
    // path is needed.
    if (!FindCampAt(p[0], p[2], &camp)) {
        *out = SWarVec4{p[0], p[1], p[2], p[3]};
        return true;
    }
    // The first cell of the path that lies in no camp is the way out.
    int wayX = -1;
    int wayZ = -1;
    bool found = false;
    for (const SWarGridNode* n = unit->path.cells.First(); n != nullptr && !found; n = n->next) {
        if (n->cell == nullptr) continue;
        const SWarVec4 centre = CellToWorld(n->cell->cx, n->cell->cz);
        if (FindCampAt(centre.x, centre.z, nullptr)) continue;
        found = true;
        wayX = n->cell->cx;
        wayZ = n->cell->cz;
    }
    // A path that is empty or stays inside camps gives no way out, and out is left untouched.
    if (!found || wayX < 0 || wayZ < 0) return false;
    SWarVec4 c;
    (void)GetBattleCampPosition(camp, &c);
    const float size = static_cast<float>(GetCampSize(camp));
    // The rectangle is widened by 225 on every side, so the exit lies clear of the camp: 4 cells
    // of 100 give a half width of 200 + 225 = 425.
    const float hx = (size * CellSizeX() + 2.0f * kCampExitGrowth) / 2.0f;
    const float hz = (size * CellSizeZ() + 2.0f * kCampExitGrowth) / 2.0f;
    const float minX = c.x - hx;
    const float maxX = c.x + hx;
    const float minZ = c.z - hz;
    const float maxZ = c.z + hz;
    const SWarCellXZ lo = WorldToCell(minX, minZ);
    const SWarCellXZ hi = WorldToCell(maxX, maxZ);
    std::vector<SWarCellXZ> ring;
    // The four loops go once round the border, and each leaves its last cell to the next, so every
    // corner is listed once. From (2,2) to (5,4) that makes 3 + 2 + 3 + 2 = 10 cells. Neighbours
    // in the list are neighbours on the ground, which the search below depends on.
    for (int x = lo.x; x < hi.x; ++x) ring.push_back({x, lo.z});
    for (int z = lo.z; z < hi.z; ++z) ring.push_back({hi.x, z});
    for (int x = hi.x; x > lo.x; --x) ring.push_back({x, hi.z});
    for (int z = hi.z; z > lo.z; --z) ring.push_back({lo.x, z});
    const SWarVec4 way = CellToWorld(wayX, wayZ);
    // The way-out point moved onto the nearest side of the grown rectangle (z sides first on a
    // tie, the lower side before the upper one).
    SWarVec4 moved = way;
    // The order of the gaps decides ties, because min_element returns the first smallest one. It
    // has to match the chain of cases that follows.
    const std::array<float, 4> gaps = {std::fabs(way.z - minZ), std::fabs(maxZ - way.z), std::fabs(way.x - minX), std::fabs(maxX - way.x)};
    const auto nearest = static_cast<std::size_t>(std::min_element(gaps.begin(), gaps.end()) - gaps.begin());
    if (nearest == 0) moved.z = minZ;
    else if (nearest == 1) moved.z = maxZ;
    else if (nearest == 2) moved.x = minX;
    else moved.x = maxX;
    const SWarCellXZ mc = WorldToCell(moved.x, moved.z);
    int k = -1;
    for (std::size_t n = 0; n < ring.size(); ++n)
        if (ring[n].x == mc.x && ring[n].z == mc.z) k = static_cast<int>(n);
    // The moved point can miss the ring, for instance when the way-out point lies past a corner.
    // The path's own cell is then used without the checks below. An empty ring also ends here, so
    // count is never 0 in the modulo later.
    if (k < 0) {
        *out = way;
        return true;
    }
    // The units that might stand in the way, on the exiting unit's side of the camp.
    std::vector<const CWarUnit*> blockers;
    const float reach = std::sqrt((hx / 2.0f + kCampExitReach) * (hx / 2.0f + kCampExitReach) + (hz / 2.0f + kCampExitReach) * (hz / 2.0f + kCampExitReach));
    const SWarVec4 own = CampNormalised(p[0] - c.x, p[1] - c.y, p[2] - c.z);
    // The cosine of a right angle, about 0: units whose direction from the camp's centre is more
    // than 90 degrees away from the exiting unit's are left out.
    const float limit = std::cos(std::numbers::pi_v<float> / 2.0f);
    ForEachCampUnit([&](CWarUnit* other) {
        if (static_cast<int>(blockers.size()) >= kCampExitBlockers) return;
        float q[4];
        UnitPosition(other, q);
        const float dx = q[0] - c.x;
        const float dy = q[1] - c.y;
        const float dz = q[2] - c.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) >= other->radius + reach) return;
        const SWarVec4 dir = CampNormalised(dx, dy, dz);
        if (dir.x * own.x + dir.y * own.y + dir.z * own.z < limit) return;
        blockers.push_back(other);
    });
    const int count = static_cast<int>(ring.size());
    // One try for the starting cell and one for each direction per step, up to the rectangle's
    // width in cells. Not every ring cell need be tried.
    const int tries = 2 * (hi.x - lo.x) + 1;
    for (int t = 0; t < tries; ++t) {
        const int step = (t + 1) / 2;
        // Goes outward from k by turns: k, k + 1, k - 1, k + 2, k - 2. The second + count is
        // needed because % keeps the sign in C++: with 10 cells, 1 - 3 gives -2 and becomes 8.
        const int n = ((k + (t % 2 == 1 ? step : -step)) % count + count) % count;
        const SWarCellXZ& cell = ring[static_cast<std::size_t>(n)];
        if (IsCellBlocked(cell.x, cell.z)) continue;
        const SWarVec4 centre = CellToWorld(cell.x, cell.z);
        bool clear = true;
        for (const CWarUnit* other : blockers) {
            // Garrisoned units are inside the camp and do not stand in the way of the exit.
            if (IsCampGarrisoned(other)) continue;
            float q[4];
            UnitPosition(other, q);
            const float dx = centre.x - q[0];
            const float dy = centre.y - q[1];
            const float dz = centre.z - q[2];
            // Leaves a gap of at least 10 between the two circles. The distance includes the
            // height difference.
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < unit->radius + other->radius + 10.0f) clear = false;
        }
        if (!clear) continue;
        *out = centre;
        return true;
    }
    return false;
}

bool GetCampSidePoint(int camp, SWarVec4* outPosition, SWarVec4* outDirection) {
    SWarVec4 c;
    if (outPosition == nullptr || outDirection == nullptr || !GetBattleCampPosition(camp, &c)) return false;
    const SWarCellXZ centre = WorldToCell(c.x, c.z);
    // Half the size, rounded up, so an odd size reaches one cell further: size 4 gives 2 and size
    // 5 gives 3.
    const int h = (GetCampSize(camp) + 1) / 2;
    const int clock = GetWarClock();
    const int s = SeededRandom(4, 1, clock, 0, camp, 0, 0);
    const int nx = static_cast<int>(GetStageDesc().cellsX);
    const int nz = static_cast<int>(GetStageDesc().cellsZ);
    const auto drawn = [&](int from, int to, int count) {
        // Cuts the row off at the last cell of the field. From 10 to 14 on a field of 13 cells,
        // the top is 12 and 3 cells are left to draw from. The lower bound of 1 keeps the draw's
        // count positive.
        const int top = std::min(to, count - 1);
        return from + SeededRandom(std::max(top - from + 1, 1), 1, clock, 0, camp, s, 0);
    };
    int cx = 0;
    int cz = 0;
    switch (s) {
    case 0: cx = centre.x + h; cz = drawn(centre.z - h, centre.z + h, nz); *outDirection = SWarVec4{-1.0f, 0.0f, 0.0f, 0.0f}; break;
    case 1: cx = centre.x - h; cz = drawn(centre.z - h, centre.z + h, nz); *outDirection = SWarVec4{1.0f, 0.0f, 0.0f, 0.0f}; break;
    case 2: cz = centre.z - h; cx = drawn(centre.x - h, centre.x + h, nx); *outDirection = SWarVec4{0.0f, 0.0f, -1.0f, 0.0f}; break;
    default: cz = centre.z + h; cx = drawn(centre.x - h, centre.x + h, nx); *outDirection = SWarVec4{0.0f, 0.0f, 1.0f, 0.0f}; break;
    }
    *outPosition = CellToWorld(cx, cz);
    return true;
}

bool GetCampRingPoint(int camp, SWarVec4* outPosition, SWarVec4* outDirection) {
    SWarVec4 c;
    if (outPosition == nullptr || outDirection == nullptr || !GetBattleCampPosition(camp, &c)) return false;
    const SWarCellXZ centre = WorldToCell(c.x, c.z);
    const int reach = GetCampSize(camp) + 3;
    const int nx = static_cast<int>(GetStageDesc().cellsX);
    const int nz = static_cast<int>(GetStageDesc().cellsZ);
    std::vector<SWarCellXZ> cells;
    for (int dz = -reach; dz <= reach; ++dz) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = centre.x + dx;
            const int z = centre.z + dz;
            if (std::abs(dx) + std::abs(dz) != 3 || x < 0 || z < 0 || x >= nx || z >= nz) continue;
            cells.push_back({x, z});
        }
    }
    // Near the field's edge cells outside it were dropped, so the list may be empty. Returning
    // here keeps 0 from being passed to the draw, and the outputs stay unwritten.
    if (cells.empty()) return false;
    const SWarCellXZ& pick = cells[static_cast<std::size_t>(SeededRandom(static_cast<int>(cells.size()), 1, GetWarClock(), 0, camp, 3, 0))];
    *outPosition = CellToWorld(pick.x, pick.z);
    *outDirection = CampNormalised(c.x - outPosition->x, c.y - outPosition->y, c.z - outPosition->z);
    return true;
}

bool GetCampMarkerPoint(int camp, int side, SWarVec4* out) {
    if (out == nullptr || camp < 0 || camp >= kBattleCamps || side < 0 || side > 2) return false;
    const int state = GetCampState(camp);
    // State 3 is accepted here although GetBattleCampPosition refuses it, so a camp can have a
    // marker point while its position is not given out.
    if (state < 0 || state > 3) return false;
    float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The three values of side select points 8, 9 and 10 of the camp object.
    const bool ok = GetCampPointPosition(p, camp, side + 8);
    *out = SWarVec4{p[0], p[1], p[2], p[3]};
    return ok;
}

// ---- building durability ----
int GetCampDurability(int index) {
    const CBattleBase* base = GetCurrentBattleBase();
    return base != nullptr && index >= 0 && index < kBattleCampSlots ? base->GetTaikyuu(static_cast<unsigned>(index)) : 0;
}

int LowerCampDurability(int index, int amount) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || index < 0 || index >= kBattleCampSlots) return 0;
    // The amount is limited to what is left, so durability cannot be taken below 0: 300 off a camp
    // with 120 takes 120.
    return base->SubTaikyuu(static_cast<unsigned>(index), std::min(amount, base->GetTaikyuu(static_cast<unsigned>(index))));
}

void RaiseCampDurability(int index, int amount) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || index < 0 || index >= kBattleCampSlots) return;
    // Only the outer camps 2 to 7 use kind 1. The gate parts 8 to 11 share kind 0 with the main
    // camps, so testing for an index below 2 alone would give them the wrong cap.
    const CBattleHouseKind& kind = GetGameData().battleHouseKinds[index >= 2 && index < kBattleCamps ? 1 : 0];
    // The kind's own value is the limit, but never more than 5000.
    const int cap = std::min<int>(kind.value, kCampMaxDurability);
    const int now = base->GetTaikyuu(static_cast<unsigned>(index));
    base->SetTaikyuu(static_cast<unsigned>(index), std::min(now + amount, cap));
}
