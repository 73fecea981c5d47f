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

class CWarUnit;

// Unit figures waiting to expire: 400 figure indexes with their frame ages.
class CWarFigureExpiry {
public:
    static constexpr int kEntries = 400;
    void Reset();
    void Step();
    // Destroys every figure still held.
    void DestroyAll();
    std::array<std::int32_t, kEntries> figures{};
    std::array<std::int32_t, kEntries> ages{};
};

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

// The timed unit statuses.
class CWarStatusTimers {
public:
    void Reset();
    void Step(std::uint32_t elapsed);
    void Clear();
    std::uint32_t steps = 0;
};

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
    std::array<std::int32_t, kParts> durability{};
    std::array<std::uint8_t, kParts> exists{};
    std::array<std::array<float, 4>, kParts> fronts{};
    std::array<std::array<float, 4>, kParts> normals{};
};

// The flag figures of up to 8 camps.
class CWarCampFlags {
public:
    void Setup();
    void Step();
    void Clear();
    std::uint8_t set = 0;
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
