// The gate and siege-weapon queries (see siege_queries.h).
#include "battle/siege_queries.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/battle_camps.h"
#include "battle/battle_random.h"
#include "battle/war_advice.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_helpers.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "battle/war_unit.h"
#include "data/chikei.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Passed as the side, this makes FindWeaponOnCell skip its owner test for the weapons it checks
// row by row.
constexpr int kSiegeAnySide = 2;
// Starting value of the nearest searches. The comparison is strict, so a part or weapon at 100000
// units or more is not chosen.
constexpr float kSiegeFar = 100000.0f;
// Added to a unit's reach so that a unit stopped at exactly its reach still counts as being at the
// part.
constexpr float kSiegeReachSlack = 0.01f;

bool SiegeStage() { return IsBattleStageKindBelow16() || IsBattleStageKind28(); }

// The unit's record position as a point with w 1. Callers check the unit for null first.
SWarVec4 SiegeUnitAt(const CWarUnit* unit) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1], p[2], 1.0f};
}

// The common lookup behind the position, pose, corner and crossing queries. Both outputs are
// optional, and they stay untouched when there is no manager or the part has no bounds.
bool SiegePartAt(int part, SWarVec4* position, SWarVec4* facing) {
    const CWarGateManager* gates = GetWarGateManager();
    std::array<float, 4> p{};
    std::array<float, 4> f{};
    if (gates == nullptr || !gates->GetPartBounds(part, &p, &f)) return false;
    if (position != nullptr) *position = {p[0], p[1], p[2], p[3]};
    if (facing != nullptr) *facing = {f[0], f[1], f[2], f[3]};
    return true;
}

// Ground distance from a side-1 unit to the part's face point. A null unit, another side or a part
// without bounds sets found to false and returns 0, so callers must test found first: a bare 0
// would read as touching the gate.
float SiegePartDistance(const CWarUnit* unit, int part, bool* found) {
    SWarVec4 at{};
    *found = unit != nullptr && unit->side == 1 && SiegePartAt(part, &at, nullptr);
    if (!*found) return 0.0f;
    const SWarVec4 u = SiegeUnitAt(unit);
    return GetGroundDistance(u.x, u.z, at.x, at.z);
}

}  // namespace

// ---- gate parts ----

bool IsGatePartDown(int part) {
    // Without a gate manager the answer is false, so a battle with no gate has no fallen parts
    // either.
    const CWarGateManager* gates = GetWarGateManager();
    return gates != nullptr && gates->IsPartDown(part);
}

bool IsUnitOnGatePart(const CWarUnit* unit, int part) {
    const CWarGateManager* gates = GetWarGateManager();
    if (gates == nullptr || unit == nullptr) return false;
    const SWarVec4 u = SiegeUnitAt(unit);
    return gates->IsPointOnPart(part, u.x, u.z);
}

bool IsSide0UnitOnGatePart(int part) {
    // The stage test comes before the walk over the units, so other stages answer false at once.
    if (GetWarGateManager() == nullptr || !SiegeStage()) return false;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return false;
    for (const CWarUnit* unit : *table) {
        // The unit table is packed from the front, and the first null entry ends it.
        if (unit == nullptr) break;
        if (unit->side == 0 && IsUnitOnGatePart(unit, part)) return true;
    }
    return false;
}

bool GetGatePartCentre(int part, SWarVec4* out) {
    const CWarGateManager* gates = GetWarGateManager();
    // The index is checked here because the code below reads the parts array directly instead of
    // asking a manager method.
    if (gates == nullptr || part < 0 || part >= CWarGateManager::kParts) return false;
    const SWarGatePart& p = gates->parts[static_cast<std::size_t>(part)];
    // An inactive part gives no centre, and out keeps its old contents.
    if (p.active == 0) return false;
    // The rectangle's middle in world units, from the grid's origin.
    const SWarVec4 low = CellToWorldFlat(p.minX, p.minZ);
    // The low and high corner cells are converted separately and then averaged. Corners at x 100
    // and x 300, for example, give a centre at x 200.
    const SWarVec4 high = CellToWorldFlat(p.maxX, p.maxZ);
    const float x = (low.x + high.x) * 0.5f;
    const float z = (low.z + high.z) * 0.5f;
    // The height is read from the terrain at the middle point, since the two flat corners carry no
    // useful height.
    if (out != nullptr) *out = {x, GetTerrainTopHeight(x, z), z, 1.0f};
    return true;
}

bool HasGatePartPosition(int part, SWarVec4* out) { return SiegePartAt(part, out, nullptr); }

bool GetGatePartPose(int part, SWarVec4* position, SWarVec4* facing) { return SiegePartAt(part, position, facing); }

int GetGatePartDurability(int part) {
    const CWarGateManager* gates = GetWarGateManager();
    return gates != nullptr ? gates->GetDurability(part) : 0;
}

int GetGatePartMaxDurability(int part) {
    const CWarGateManager* gates = GetWarGateManager();
    return gates != nullptr ? gates->GetMaxDurability(part) : 0;
}

// Projects both points on the part's facing and compares signs. With the face at the origin and
// facing (0, 1) in x and z, A at z -5 gives -5, and B at z 2 is first moved to 3 and gives 3; the
// product -15 means across. A point exactly on the line gives 0 and so false.
bool IsAcrossGatePart(const SWarVec4& a, const SWarVec4& b, int part) {
    SWarVec4 p{};
    SWarVec4 d{};
    if (!SiegePartAt(part, &p, &d)) return false;
    const float da = (a.x - p.x) * d.x + (a.z - p.z) * d.z;
    const float db = (b.x + d.x - p.x) * d.x + (b.z + d.z - p.z) * d.z;
    return da * db < 0.0f;
}

bool IsWarUnitTouchingGatePart(const CWarUnit* unit, int part) {
    bool found = false;
    const float d = SiegePartDistance(unit, part, &found);
    // Strict comparison: a unit whose distance equals its radius does not touch yet.
    return found && d < unit->radius;
}

bool IsWarUnitAtGatePart(const CWarUnit* unit, int part) {
    bool found = false;
    const float d = SiegePartDistance(unit, part, &found);
    return found && d < GetWarUnitReach(unit) + kSiegeReachSlack;
}

// Measures the distance to each part through SiegePartDistance, so a null unit or one of a side
// other than 1 gets -1. distOut is written just when a part was found.
int FindNearestGatePart(const CWarUnit* unit, float* distOut) {
    int best = -1;
    float bestDistance = kSiegeFar;
    for (int part = 0; part < CWarGateManager::kParts; ++part) {
        bool found = false;
        const float d = SiegePartDistance(unit, part, &found);
        if (found && d < bestDistance) {
            best = part;
            bestDistance = d;
        }
    }
    if (best >= 0 && distOut != nullptr) *distOut = bestDistance;
    return best;
}

bool GetGateRamFacingAt(float x, float z, int side, float* facing) {
    const CWarGateManager* gates = GetWarGateManager();
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (gates == nullptr || weapons == nullptr) return false;
    const SWarCellXZ c = WorldToCell(x, z);
    float outward = 0.0f;
    // The weapon test runs first, and outward is filled by the second call. Past this line the
    // cell touches a part and outward holds that part's facing.
    if (weapons->IsHeikiNear(c.x, c.z, side) || !gates->GetAdjacentPartFacing(c.x, c.z, &outward)) return false;
    // Half a turn added to the outward facing points the ram at the gate: outward 0 gives about
    // 3.14. The sum is not wrapped, so an outward angle of 3 gives about 6.14.
    if (facing != nullptr) *facing = outward + 3.1415927f;
    return true;
}

// The same test with no output, so the two answers cannot drift apart.
bool HasGateRamFacingAt(float x, float z, int side) { return GetGateRamFacingAt(x, z, side, nullptr); }

bool IsGatePartRammed(int part) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr || !SiegeStage()) return false;
    for (int row = 0; row < CWarHeikiManager::kEntries; ++row) {
        int side = -1;
        // A row counts when it is in use, maps to a side slot and that slot belongs to side 1.
        // Starting side at -1 keeps a failed lookup from passing as side 1.
        if (!weapons->IsInUse(row) || !BattleIndexToSideSlot(row, &side, nullptr) || side != 1) continue;
        if (weapons->GetKind(row) == kHeikiGateRam && weapons->GetGateRamPart(row) == part) return true;
    }
    return false;
}

bool GetGatePartCorner(int part, float out[4]) {
    SWarVec4 p{};
    if (!SiegePartAt(part, &p, nullptr)) return false;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    out[3] = p.w;
    return true;
}

// Compares the signs of both ends along the part's normal. Ends at -2 and 3 cross, ends at 1 and 4
// do not. A point on the line counts with the positive half, so 0 to -1 crosses and 0 to 4 does
// not. The line has no ends here: a segment passing beside the gate also counts.
bool DidCrossGatePart(const float from[3], const float to[3], int part) {
    SWarVec4 p{};
    SWarVec4 d{};
    if (!SiegePartAt(part, &p, &d)) return false;
    const float a = (from[0] - p.x) * d.x + (from[2] - p.z) * d.z;
    const float b = (to[0] - p.x) * d.x + (to[2] - p.z) * d.z;
    return (a < 0.0f) != (b < 0.0f);
}

// ---- siege weapons ----

bool IsSiegeWeaponOfSide(int row, int side) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    return weapons != nullptr && weapons->IsOfSide(side, row);
}

bool IsSiegeWeaponEnemyOf(const CWarUnit* unit, int row) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    return weapons != nullptr && unit != nullptr && weapons->IsEnemyOf(unit, row);
}

int GetSiegeWeaponDurability(int row) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    return weapons != nullptr ? weapons->GetDurability(row) : 0;
}

int GetSiegeWeaponTroopKind(int row) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    return weapons != nullptr ? weapons->GetKind(row) : -1;
}

bool GetSiegeWeaponPlacementCell(int row, int* cell) {
    SWarVec4 at{};
    const bool placed = GetPlacedSiegeWeaponPosition(row, &at);
    // The cell is set to 0 when the row has no position, so the return value, not the cell, tells
    // whether a weapon is there.
    if (cell != nullptr) *cell = placed ? WorldToCellIndex(at.x, at.z) : 0;
    return placed;
}

bool GetPlacedSiegeWeaponPosition(int row, SWarVec4* out) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    return weapons != nullptr && weapons->GetPosition(row, out);
}

int FindNearestEnemySiegeWeapon(const CWarUnit* unit, float* distOut) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr || unit == nullptr) return -1;
    const SWarVec4 u = SiegeUnitAt(unit);
    int best = -1;
    float bestDistance = kSiegeFar;
    for (int row = 0; row < CWarHeikiManager::kEntries; ++row) {
        SWarVec4 at{};
        // The owner test precedes the position lookup, and a row failing either is passed over.
        // Equal distances keep the lower row, as the comparison below is strict.
        if (!weapons->IsEnemyOf(unit, row) || !weapons->GetPosition(row, &at)) continue;
        const float d = GetGroundDistance(u.x, u.z, at.x, at.z);
        if (d < bestDistance) {
            best = row;
            bestDistance = d;
        }
    }
    // Without a weapon in range distOut is left as the caller set it.
    if (best >= 0 && distOut != nullptr) *distOut = bestDistance;
    return best;
}

bool IsCellNearSideWeapon(int cell, int side) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr) return false;
    const SWarCellXZ c = CellIndexToCell(cell);
    return weapons->IsHeikiNear(c.x, c.z, side);
}

bool IsSiegeWeaponAtCell(int cx, int cz) { return FindWeaponOnCell(cx, cz, kSiegeAnySide) >= 0; }

// Looks for a ramp first, because a ramp is matched by its whole footprint while the other kinds
// are matched by the one cell under their position. When a ramp and another weapon would both fit,
// the ramp's row is returned.
int FindWeaponOnCell(int cx, int cz, int side) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr) return -1;
    const int ramp = weapons->FindWallRampByFootprint(cx, cz, side);
    if (ramp >= 0) return ramp;
    for (int row = 0; row < CWarHeikiManager::kEntries; ++row) {
        SWarVec4 at{};
        const int kind = weapons->GetKind(row);
        // The wall ramp is missing from this list on purpose of the search above: a ramp's
        // position cell alone would not describe the ground it covers.
        const bool standing = kind == kHeikiGateRam || kind == kHeikiVolley || kind == kHeikiThrower || kind == kHeikiFixedThrower ||
                              kind == kHeikiFixedCatapult || kind == kHeikiFixedStriker;
        if (!standing || !weapons->GetPosition(row, &at)) continue;
        if (side != kSiegeAnySide && !weapons->IsOfSide(side, row)) continue;
        const SWarCellXZ c = WorldToCell(at.x, at.z);
        if (c.x == cx && c.z == cz) return row;
    }
    return -1;
}

// Same answer as IsSiegeWeaponOfSide with the two arguments swapped; mind the order when calling
// either.
bool IsWeaponOfSide(int side, int weapon) { return IsSiegeWeaponOfSide(weapon, side); }

bool CanPlaceSiegeWeaponAt(float x, float z, int side) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr) return false;
    const SWarCellXZ c = WorldToCell(x, z);
    const int id = GetTerrainIdAtCell(c.x, c.z);
    return (id == 0 || id == 3) && !weapons->IsHeikiNear(c.x, c.z, side);
}

bool IsWallRampSiteAt(float x, float z, int side) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr) return false;
    const SWarCellXZ c = WorldToCell(x, z);
    return weapons->IsWallRampSite(c.x, c.z, side);
}

bool FindSiegeBuildPoint(float x, float z, SWarVec4* out) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    // The height is passed as 0, as just x and z are known here. The ramp top comes back through
    // out.
    return weapons != nullptr && weapons->GetWallRampTopForCell(SWarVec4{x, 0.0f, z, 1.0f}, out);
}

int GetGatePartBesidePosition(float x, float z) {
    const CWarGateManager* gates = GetWarGateManager();
    if (gates == nullptr) return -1;
    const SWarCellXZ c = WorldToCell(x, z);
    // Without a gate manager the function has already returned -1, the same answer as for a cell
    // beside no part.
    return gates->FindAdjacentPart(c.x, c.z);
}

namespace {

using SiegePlaceMember = bool (CWarHeikiManager::*)(float, int, int, const CWarUnit*, int, int);

// Shared body of the four placing functions: it turns the world point into a cell and calls the
// chosen manager method through a member pointer. A new weapon kind needs a method of exactly this
// signature. No manager gives false.
bool SiegePlaceAt(SiegePlaceMember place, float x, float z, const CWarUnit* unit, int side, float angle) {
    CWarHeikiManager* weapons = GetWarHeikiManager();
    const SWarCellXZ c = WorldToCell(x, z);
    return weapons != nullptr && (weapons->*place)(angle, c.x, c.z, unit, side, -1);
}

}  // namespace

bool PlaceWallRampAt(float x, float z, const CWarUnit* unit, int side, float angle) {
    return SiegePlaceAt(&CWarHeikiManager::PlaceWallRamp, x, z, unit, side, angle);
}
bool PlaceGateRamAt(float x, float z, const CWarUnit* unit, int side, float angle) {
    // A refused ram returns before the advice call, so the advice hears of rams that were really
    // placed.
    if (!SiegePlaceAt(&CWarHeikiManager::PlaceGateRam, x, z, unit, side, angle)) return false;
    // The guided siege tells the player what a ram at the gate does.
    if (CWarAdvice* advice = GetWarAdvice()) advice->OnConstructionPlaced();
    return true;
}
bool PlaceVolleyWeaponAt(float x, float z, const CWarUnit* unit, int side, float angle) {
    return SiegePlaceAt(&CWarHeikiManager::PlaceVolleyWeapon, x, z, unit, side, angle);
}
bool PlaceThrowerAt(float x, float z, const CWarUnit* unit, int side, float angle) {
    return SiegePlaceAt(&CWarHeikiManager::PlaceThrower, x, z, unit, side, angle);
}

int GetWarUnitLastHitWeapon(const CWarUnit* unit) { return unit != nullptr ? unit->lastHitWeapon : -1; }

void ClearWarUnitLastHitWeapons() {
    // Goes over the unit objects by index and skips empty ones, so a gap does not stop the reset.
    for (int i = 0; i < kWarUnitCount; ++i) {
        if (CWarUnit* unit = GetWarUnitObject(i)) unit->lastHitWeapon = -1;
    }
}

void LaunchScatteredShot(const SWarVec4& start, const SWarVec4& end, float startSpread, float endSpread) {
    CWarProjectileManager* arrows = GetWarProjectileManager();
    // Returns before the first draw, so the battle generator does not advance when no arrow can be
    // launched.
    if (arrows == nullptr) return;
    CBattleRandom& random = GetBattleRandom();
    // The four draws must keep their order and number, since the generator is shared and later
    // results depend on them. A draw of 100 gives (0.1 + 0.9) * 1.5 = 1.5.
    const float speed = (static_cast<float>(random.Below(200)) * 0.001f + 0.9f) * 1.5f;
    // Varies the arc a little around 3: a draw of 200 gives (0.02 + 0.98) * 3 = 3.
    float power = (static_cast<float>(random.Below(400)) * 0.0001f + 0.98f) * 3.0f;
    // Beyond 400 units the arc flattens with the root of the distance.
    const float k = std::sqrt(std::hypot(end.x - start.x, end.z - start.z) / 400.0f);
    // A flight of 1600 units gives k = 2 and halves the power. At 400 units or less k is at most 1
    // and the power stays as drawn.
    if (k > 1.0f) power /= k;
    const float share = static_cast<float>(random.Below(100)) * 0.01f;
    // Hundredths of a full turn in radians: a draw of 25 is a quarter turn, which makes dx 1 and
    // dz about 0.
    const float angle = static_cast<float>(random.Below(100)) * 0.01f * 2.0f * std::numbers::pi_v<float>;
    const float dx = std::sin(angle);
    const float dz = std::cos(angle);
    // One share and one direction serve both ends, so the shot shifts without its ends scattering
    // apart at random. Share 0.5 with spreads 20 and 60 moves the start by 10 and the end by 30
    // units the same way.
    const SProjectilePoint from{start.x + share * startSpread * dx, start.y, start.z + share * startSpread * dz};
    const SProjectilePoint to{end.x + share * endSpread * dx, end.y, end.z + share * endSpread * dz};
    (void)arrows->Launch(from, to, power, false, -1, -1, -1.0f, speed);
}
