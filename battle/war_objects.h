// The per-battle objects beside the controller and the battle root, each reached through its
// own accessor (null when the game heap had no room for it). They are created once in a fixed
// order with the controller and freed in the reverse order when the strategy frame is left; the
// effect slots alone live from a battle's start to its reset.
//
// Until the battle's effects, projectiles, siege weapons, gates, camp flags, timed statuses,
// speech triggers, input and advice are built, each object keeps only the state the battle
// mode's spine sets and reads, and its steps do nothing else.
#pragma once

#include <array>
#include <cstdint>

#include "battle/ai/war_ai_objects.h"
#include "battle/war_camp_flags.h"
#include "battle/war_figure_expiry.h"

class CWarUnit;

// The 8 effect chains of 34 points.
class CWarEffectChains {
public:
    static constexpr int kChains = 8;
    void Reset(int chain, bool resume);
    void Stop(int chain);
    void Advance(int chain, std::uint32_t elapsed);
    void UpdateSounds(int chain);
    void SetLevel(float volume);
    std::array<std::uint8_t, kChains> active{};
};

// The two unit speech triggers.
class CWarUnitTimers {
public:
    void Start();
    void Step(std::uint32_t frameElapsed);
    std::array<std::int32_t, 2> counters{};
};

// The battle input control: on the frame's window layer while a battle is in battle mode; its
// per-frame step starts the result presentation in the end state and acknowledges the wait.
class CWarOperate {
public:
    void Step();
    bool onLayer = false;
};

// The battle display setting (the plate style carries over between battles).
class CWarViewSettings {
public:
    std::uint8_t displayFlag = 0;
};

// The projectile flights and the arrow batch.
class CWarProjectileManager {
public:
    void OpenLineBatch(int quads, int lines);
    void ReleaseLineBatch();
    // Registration with the effect context; false when it failed.
    bool Register();
    void Unregister();
    void Step(std::uint32_t elapsed);
    void Clear();
    std::uint8_t batchOpen = 0;
    std::uint8_t registered = 0;
    std::array<std::uint32_t, 2> clocks{};
};

// The 25 siege-weapon entries.
class CWarHeikiManager {
public:
    static constexpr int kEntries = 25;
    void PlaceWeapons();
    void FinishPlacement();
    void Update(std::uint32_t elapsed);
    void Damage(int weapon, int amount);
    [[nodiscard]] bool IsPlaced(int weapon) const;
    void Clear();
    std::array<std::int32_t, kEntries> soundHandles{};
    std::array<float, kEntries> baseVolumes{};
    std::array<std::uint8_t, kEntries> placed{};
};

// The struck status that a rolling siege weapon leaves on the units it hits (war_status_timers.cpp):
// a struck unit loses troops and third count at a fixed rhythm while the struck countdown of its
// record runs, shows a lasting effect and plays a looping sound. The status spreads to the
// members of its formation down their column and to the units touching it, each 30 frames later
// than the one it spread from. Also the list of rolling weapons in motion.
class CWarStatusTimers {
public:
    static constexpr int kRolling = 25;
    static constexpr int kEntries = 20;
    struct Entry {
        // Battle unit index 0-19; -1 free.
        std::int32_t unit = -1;
        // Frames until the effect and sound start; -1 when cleared.
        std::int32_t delay = -1;
        std::int32_t troopCounter = -1;
        std::int32_t thirdCounter = -1;
        // The strike is still to be applied.
        std::uint8_t pending = 0;
        // The looping sound; 0 none.
        std::uint32_t sound = 0;
    };

    CWarStatusTimers() { Reset(); }
    // Both tables emptied (the battle begin runs the first, the battle mode's reset the second).
    void Reset();
    void Clear();
    // Entries for the units whose struck countdown a resumed battle's records still hold.
    void RestoreFromRecords();
    void Step(std::uint32_t elapsed);
    // Each entry's sound kept at its unit (started again when it stopped).
    void UpdateSounds();
    // The hit of rolling weapon b (0-24) on unit u at the first contact: the weapon stops, and u,
    // the units of its formation and those touching are struck; from behind the third-count drop
    // is 4000, else 3000.
    void ApplyRollingHit(CWarUnit* u, int b, const float unitAt[3], const float weaponAt[3]);
    // Unit c (0-19) struck: its entry, its effect and the spread; false for another index.
    bool StrikeUnit(int c);
    // Unit c (0-19) pending with delay d: its entry made pending again, or a free entry taken;
    // false for another index or a full table.
    bool AddStruckUnit(int c, int d);
    // Every pending entry's strike applied: 900 frames more of the status and s off the unit's
    // third count. An entry whose unit is gone is passed over.
    void StrikePending(int s);
    [[nodiscard]] bool IsNotPending(int c) const;
    void SpreadToTouching(int c);
    void SpreadAlongGroup(int c);
    void SpreadFromPending();

    std::array<std::int32_t, kRolling> rolling{};
    std::array<Entry, kEntries> entries{};
};

// A rolling weapon at weaponAt touches a unit of the radius at unitAt: closer in the ground plane
// than radius + 300 and at most 2 height levels apart.
[[nodiscard]] bool IsInRollingReach(float radius, const float unitAt[3], const float weaponAt[3]);

// 32 blocked rectangular cell areas, each round its centre cell.
class CWarBlockAreas {
public:
    static constexpr int kAreas = 32;
    struct Area {
        std::int32_t kind = -1;
        std::int32_t cx = 0;
        std::int32_t cz = 0;
    };
    void Empty();
    void Setup();
    // An area of kind 2 (17 cells either way in x, 7 in z) or of kind 3 (8 and 4) covers the
    // cell; the other kinds cover none.
    [[nodiscard]] bool ContainsCell(int cx, int cz) const;
    std::array<Area, kAreas> areas{};
};

// The gate parts 0..3 of the field.
class CWarGateManager {
public:
    static constexpr int kParts = 4;
    void PrepareGates();
    void Update();
    void Damage(int part, int amount);
    // The part's durability; 0 for a part that is not there.
    [[nodiscard]] int GetDurability(int part) const;
    // The front point (x, y, z, 1) of part 0-3 and its unit normal (along x or z); false for a
    // part that is not there.
    bool GetPartBounds(int part, std::array<float, 4>* front, std::array<float, 4>* normal) const;
    // The cell (cx, cz) lies in the cell rectangle of part 0-3, which is there.
    [[nodiscard]] bool IsPartCell(int part, int cx, int cz) const;
    std::array<std::int32_t, kParts> durability{};
    std::array<std::uint8_t, kParts> exists{};
    // Each part's cells: x0, x1, z0, z1, both ends included.
    std::array<std::array<std::int32_t, 4>, kParts> cells{};
    std::array<std::array<float, 4>, kParts> fronts{};
    std::array<std::array<float, 4>, kParts> normals{};
};

// The battle advice queue of the guided battles.
class CWarAdvice {
public:
    void Reset();
    void Step();
    // The two end flags of each guided scenario.
    std::array<std::uint8_t, 2> endFlags{};
};

// The 128-slot register of kept visual effects; lives from a battle's start to its reset.
class CWarEffectSlots {
public:
    void Step(std::uint32_t elapsed);
    void ReleaseAll();
    std::uint32_t kept = 0;
};

[[nodiscard]] CWarFigureExpiry* GetWarFigureExpiry();
[[nodiscard]] CWarEffectChains* GetWarEffectChains();
[[nodiscard]] CWarUnitTimers* GetWarUnitTimers();
[[nodiscard]] CWarOperate* GetWarOperate();
[[nodiscard]] CWarViewSettings* GetWarViewSettings();
[[nodiscard]] CWarProjectileManager* GetWarProjectileManager();
[[nodiscard]] CWarHeikiManager* GetWarHeikiManager();
[[nodiscard]] CWarStatusTimers* GetWarStatusTimers();
[[nodiscard]] CWarBlockAreas* GetWarBlockAreas();
[[nodiscard]] CWarGateManager* GetWarGateManager();
[[nodiscard]] CWarCampFlags* GetWarCampFlags();
[[nodiscard]] CWarAdvice* GetWarAdvice();
[[nodiscard]] CWarEffectSlots* GetWarEffectSlots();

// The objects of the table after the battle root, in their order, and their freeing in the
// reverse order (the mission state initialised and the advice reset right after creation).
void CreateWarObjects();
void DestroyWarObjects();
void CreateWarEffectSlots();
void DestroyWarEffectSlots();

// The construction tests under the cursor and a gate part's place (least: every site fits, no
// gate part has a known place).
[[nodiscard]] bool IsWallRampSiteAt(float x, float z, int side);
[[nodiscard]] bool HasGateRamFacingAt(float x, float z, int side);
[[nodiscard]] bool CanPlaceSiegeWeaponAt(float x, float z, int side);
// The gate part's bounds (its first corner); false when the gate manager gives none.
[[nodiscard]] bool GetGatePartCorner(int part, float out[4]);
// The segment from one point to the other (x and z) crosses the line of gate part 0-3 (through
// its corner along its face, across its normal); false without a gate manager or such a part.
[[nodiscard]] bool DidCrossGatePart(const float from[3], const float to[3], int part);
