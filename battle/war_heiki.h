// The siege weapons that stand on the field of a battle: at most 25, one for each battle index
// (0-9 side 0, 10-19 side 1, 20-24 the stage's fixed weapons of side 0). The manager places the
// weapons the battle base brings and those units build, keeps their figures on the ground,
// removes a weapon whose durability runs out, and answers where a weapon may stand and which
// one stands on a cell. A weapon's lasting state is the battle record's placement and shot rows
// and the battle base's siege slots, so a resumed battle finds its weapons again.
#pragma once

#include <array>
#include <cstdint>

class CBattleButai;
class CWarUnit;
struct SWarVec4;

// The kinds of weapon (troop kinds).
inline constexpr int kHeikiWallRamp = 18;
inline constexpr int kHeikiGateRam = 19;
inline constexpr int kHeikiVolley = 20;
inline constexpr int kHeikiThrower = 21;
inline constexpr int kHeikiRolling = 22;
inline constexpr int kHeikiFixedThrower = 26;
inline constexpr int kHeikiFixedCatapult = 27;
inline constexpr int kHeikiFixedStriker = 28;

// What a weapon aims at: a battle unit, a place (camps 0-7, gate parts as 8-11), another weapon.
enum HEIKI_TARGET : std::int32_t {
    HEIKI_TARGET_NONE = 0,
    HEIKI_TARGET_UNIT = 1,
    HEIKI_TARGET_PLACE = 4,
    HEIKI_TARGET_WEAPON = 8,
};

// The fixed facts of one weapon kind.
struct SHeikiKindFacts {
    int kind;
    int model;
    // Frames between blows or shots; 0 for a weapon that does not attack.
    int reload;
    // The model node shots leave from (-1 none) and the height added to it.
    int launchNode;
    float launchLift;
    // Turns towards its target before it fires.
    bool turns;
};

// The table of the kinds 18-22 and 26-28 (pinned by a test); null for another kind.
[[nodiscard]] const SHeikiKindFacts* FindHeikiKindFacts(int kind);

struct SWarHeikiEntry {
    std::int32_t battleIndex = -1;
    // -1 while the entry is free.
    std::int32_t figure = -1;
    // 0 idle, 1 engaging, 2 moving (a rolling weapon).
    std::int32_t state = 0;
    // The motion time at which the pending blow or shot is resolved; -1 none.
    std::int32_t shotCountdown = -1;
    std::uint8_t shotDone = 0;
    std::int32_t targetKind = HEIKI_TARGET_NONE;
    std::int32_t targetIndex = -1;
    std::array<std::int32_t, 2> operators{-1, -1};
    std::int32_t sound = 0;
};

struct SHeikiCell {
    std::int32_t x = 0;
    std::int32_t z = 0;
};

// A rectangle of cells, both ends included.
struct SHeikiCellRect {
    int x0 = 0;
    int z0 = 0;
    int x1 = 0;
    int z1 = 0;
};

class CWarHeikiManager {
public:
    static constexpr int kEntries = 25;
    static constexpr int kWallRampCells = 256;
    static constexpr int kGateSideCells = 64;
    // How far ahead of its position a wall ramp's figure stands.
    static constexpr float kRampFigureAhead = 465.0f;

    // ---- lifetime ----
    // Battle begin: every entry free; the wall-ramp and gate-side lists from the whole grid
    // (a list at capacity takes no further cell).
    void Reset();
    // Battle begin, after the battle root is built: the battle base's weapons.
    void PlaceFromBattleBase();
    // Battle begin, before the siege engines are ranked: the stage's fixed weapons (indexes
    // 20-24) alone, so that an engine without a gate to stand before can take its place by one.
    // The later call of PlaceFromBattleBase finds their entries taken and leaves them.
    void PlaceStageFixedWeapons();
    // Every battle frame (0 elapsed while the units deploy).
    void Update(std::uint32_t elapsed);
    // Battle end: every figure and sound let go.
    void Release();

    // ---- placement (true when the weapon stands) ----
    // Kinds 18-21; battle index -1 takes a new index of the side; unit is the builder (null at
    // battle start). A gate ram faces the gate part it stands beside, whatever the angle.
    bool PlaceWallRamp(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex);
    bool PlaceGateRam(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex);
    bool PlaceVolleyWeapon(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex);
    bool PlaceThrower(float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex);
    // Kinds 26-28 at battle start, facing away from the longest run of wall.
    bool PlaceFixedWeapon(int kind, int battleIndex, int cx, int cz);

    // ---- the rolling weapon (kind 22) ----
    // Launched by the caster at the target's unit: it starts ahead of the caster (its radius +
    // 500 towards the target), rolling; the caster's record remembers it. False for a bad index,
    // a taken entry, no figure slot, or a target that is not on the field.
    bool AttachRollingWeapon(int battleIndex, const CWarUnit* caster, const CBattleButai* target);
    // Battle start: one of the battle base's, from its placement row.
    bool PlaceRollingWeapon(int battleIndex);
    // Each frame: 10 a frame towards the next cell of the way to its target, turning half a
    // degree a frame; at the first unit it touches the hit is applied and the weapon is gone
    // (true), as it is when its target has left the field.
    bool StepRolling(std::uint32_t elapsed, int entry);

    // ---- damage ----
    void Damage(int battleIndex, int amount);
    void Destroy(int battleIndex);

    // ---- queries (false, 0 or -1 for a bad or free entry) ----
    [[nodiscard]] bool IsInUse(int battleIndex) const;
    [[nodiscard]] bool IsPlaced(int battleIndex) const { return IsInUse(battleIndex); }
    [[nodiscard]] int GetKind(int battleIndex) const;
    [[nodiscard]] int GetGrade(int battleIndex) const;
    [[nodiscard]] int GetDurability(int battleIndex) const;
    [[nodiscard]] int GetMaxDurability(int battleIndex) const;
    bool GetPosition(int battleIndex, SWarVec4* out) const;
    [[nodiscard]] bool IsOfSide(int side, int battleIndex) const;
    [[nodiscard]] bool IsFriendOf(const CWarUnit* unit, int battleIndex) const;
    [[nodiscard]] bool IsEnemyOf(const CWarUnit* unit, int battleIndex) const;

    // ---- cell queries ----
    // A weapon of the side (by its battle index) stands within 3 cells on both axes; false for
    // side 2.
    [[nodiscard]] bool IsHeikiNear(int cx, int cz, int side) const;
    // A kind-11 cell three cells before a wall (the first of -z, +z, -x, +x wins) with no weapon
    // of the side near: the facing towards the wall.
    bool IsWallRampCell(int cx, int cz, int side, float* facing) const;
    [[nodiscard]] bool IsWallRampSite(int cx, int cz, int side) const;
    bool GetWallRampFootprint(int entry, SHeikiCellRect* out) const;
    // The ramp (side 2: any) whose footprint holds the cell; -1 none.
    [[nodiscard]] int FindWallRampByFootprint(int cx, int cz, int side) const;
    bool FindWallRampAt(int cx, int cz, int side, float* facing) const;
    bool GetWallRampHeight(int side, float x, float z, float* height) const;
    bool GetWallRampTop(int entry, SWarVec4* out) const;
    bool GetWallRampTopForCell(const SWarVec4& at, SWarVec4* out) const;
    [[nodiscard]] bool IsOnWallRampOfSide(int cellA, int cellB, int side) const;
    [[nodiscard]] SWarVec4 GetWallRampFigurePosition(int entry) const;
    // A random ramp cell for the set-up; (0, 0) when none.
    SHeikiCell PickWallRampCell() const;
    bool PickWallRampCellBetweenAreas(int areaA, int areaB, int side, SHeikiCell* out) const;
    bool FindGateRamAt(int cx, int cz, int side, float* facing) const;
    [[nodiscard]] int GetGateRamPart(int entry) const;
    [[nodiscard]] bool IsVolleyWeaponAt(int cx, int cz, int side) const;
    bool FindThrowerAt(int cx, int cz, int side, float* facing) const;
    bool GetThrowerPose(int cx, int cz, SWarVec4* position, SWarVec4* point) const;
    [[nodiscard]] bool IsFixedWeaponAt(int cx, int cz) const;
    [[nodiscard]] float GetFixedWeaponFacing(int cx, int cz) const;
    // The first weapon in use whose position lies on the cell; -1 none.
    [[nodiscard]] int FindAtCell(int cx, int cz) const;
    [[nodiscard]] bool IsPointInReach(int entry, float x, float z, float radius) const;
    [[nodiscard]] bool IsUnitInReach(const CWarUnit* unit, int entry) const;
    // The ray (origin, direction) against the weapon's upright pick cylinder, of radius 200 and 200 high
    // at its position: the distance along the ray; false for a free entry or a miss.
    bool HitTestRay(int entry, const float origin[3], const float direction[3], float* distance) const;

    // ---- combat (war_heiki_combat.cpp) ----
    // Silencing, reload, the target and the kind's blow, volley or shot.
    void StepWeapon(int entry, std::uint32_t elapsed);
    // The armed blow or shot once the attack motion reaches its time.
    void ResolvePendingShot(int entry);
    // The ram's blow: its dust at the ram's head, its sound there, then the hit.
    void ResolveRamBlow(int entry);
    // The first target by the rule order: a gate part (side 1), the enemy main camp, an outer
    // camp of the other side, the highest enemy weapon, the last enemy unit of the table.
    bool ChooseTarget(int entry, int* kind, int* index, SWarVec4* aim) const;
    // A projectile of kinds 21, 26 and 27; the shot row is written only when it flies.
    bool LaunchShot(int battleIndex, const SWarVec4& origin, const SWarVec4& target);
    // A resumed battle's shots go on from their stored launch time.
    void RestoreShotsInFlight();
    void OnProjectileLanded(int battleIndex);
    void ApplyHit(int battleIndex);
    [[nodiscard]] int GetStructureDamage(int battleIndex, int divisor) const;
    void HitUnit(int battleIndex, CWarUnit* unit, int divisor) const;
    [[nodiscard]] int GetUnitDamageBase(int battleIndex, const CWarUnit* unit) const;
    [[nodiscard]] SWarVec4 GetLaunchPoint(int entry) const;
    [[nodiscard]] SWarVec4 GetTargetPoint(int entry) const;
    // Turns the weapon towards the point by 0.5 degree a frame; true once within 1 degree.
    bool TurnTowards(int entry, const SWarVec4& aim, std::uint32_t elapsed);

    std::array<SWarHeikiEntry, kEntries> entries{};
    std::array<SHeikiCell, kWallRampCells> wallRampCells{};
    std::int32_t wallRampCount = 0;
    std::array<SHeikiCell, kGateSideCells> gateSideCells{};
    std::int32_t gateSideCount = 0;

private:
    void FireVolley(int entry);
    bool RelaunchShot(int battleIndex);
    [[nodiscard]] int RangeOf(int entry, bool withFloor) const;
    bool StartRolling(int battleIndex, const SWarVec4& start, float facing);
    bool PlaceBuilt(int kind, float angle, int cx, int cz, const CWarUnit* unit, int side, int battleIndex);
    bool CellOfEntry(int entry, int* cx, int* cz) const;
    [[nodiscard]] bool IsEntryOfKind(int entry, int kind) const;
    // The entry of the kind (side 2: any side) whose position lies on the cell; -1 none.
    [[nodiscard]] int FindKindOnCell(int kind, int cx, int cz, int side) const;
    [[nodiscard]] int EntrySide(int entry) const;
};

// Battle index to side and slot (0-9 side 0, 10-19 side 1, 20-24 side 0 slots 10-14); false
// above 24.
bool BattleIndexToSideSlot(int battleIndex, int* side, int* slot);
// From a clicked kind-11 cell near a wall: the cell the ramp must stand on and its facing.
bool FindWallRampPlacement(int cx, int cz, float* facing, int* rampX, int* rampZ);
// Technology effect kind 26 of the unit's home city; 0 without a record.
[[nodiscard]] int GetButaiCityTechLevel(int unitId);
// The durability a troop kind (0-39) gives a weapon, raised for kinds 18-21 built by the unit
// (below 1000) by its city's technology and its skill 14; 0 for a bad kind.
[[nodiscard]] int GetHeikaDurabilityFor(int unitId, int kind);
