// The squads of an army's formation and their soldiers. A formation is laid out as four, six or
// eight squads; each squad walks to its place under one of four small movement scripts and its
// fifteen soldiers stand in a fixed pattern around two anchor points that trail behind it, so the
// block of figures flows and stretches while the formation turns and marches.
//
// Squads and soldiers live in fixed pools taken once from the figure manager's allocator: 3840
// soldiers in 512 soldier lists and 256 squads in 60 formation slots. Nothing is allocated while
// the armies march. Positions are map units (x, z); headings are vectors of length 32768.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "march/map_math.h"
#include "stage/core/stage_base.h"

namespace vhgl {
class CCamera;
class IMemoryAllocator;
}  // namespace vhgl

class CFormationBase;
class CGunzeiFormation;
class CGunzeiSquad;

// Pool sizes.
inline constexpr std::uint32_t kSoldierPoolSize = 3840;
inline constexpr std::uint32_t kSoldierListCount = 512;
inline constexpr std::uint32_t kSquadPoolSize = 256;
inline constexpr std::uint32_t kFormationSlotCount = 60;
inline constexpr std::uint32_t kSoldierOffsetCount = 15;
inline constexpr std::uint32_t kSoldiersPerSquad = 15;
inline constexpr std::uint16_t kNoSoldierList = 0xFFFF;

// Soldier flag bits.
namespace soldier_flag {
inline constexpr std::uint8_t kHeld = 0x02;    // kept in place, not interpolated
inline constexpr std::uint8_t kMoving = 0x08;  // its last tick changed its position
inline constexpr std::uint8_t kAtRest = 0x10;  // its anchor is the squad's own position
inline constexpr std::uint8_t kMarked = 0x20;  // the first soldier of the squad at position 5
inline constexpr std::uint8_t kAfloat = 0x40;
inline constexpr std::uint8_t kBoat = 0x80;  // drawn as a boat
}  // namespace soldier_flag

// The squad scripts by number.
inline constexpr std::int32_t kSquadScriptNull = 0;
inline constexpr std::int32_t kSquadScriptMove = 1;
inline constexpr std::int32_t kSquadScriptMoveFixedPosition = 2;
inline constexpr std::int32_t kSquadScriptFollow = 3;
inline constexpr std::int32_t kSquadScriptCount = 4;

// Squad distances and speeds in map units.
inline constexpr std::int32_t kSquadFollowDistance = 132;
inline constexpr std::int32_t kSquadSpeed = 200;
inline constexpr std::int32_t kPartySquadSpeed = 280;
inline constexpr std::int32_t kSquadStillSpeed = 133;       // two thirds of 200
inline constexpr std::int32_t kPartySquadStillSpeed = 186;  // two thirds of 280

// The figure clock as the squads read it: the time since the last march tick (never above the
// period), the estimated time between two ticks (at least 1) and the most recent step.
struct SFigureTime {
    std::uint32_t phase = 0;
    std::uint32_t period = 100;
    std::uint32_t lastStep = 0;
};
// The figure manager's clock now.
[[nodiscard]] SFigureTime GetFigureTime();
// previous + (position - previous) x min(phase, period) / period, per coordinate.
[[nodiscard]] SIntVector InterpolateFigurePoint(SIntVector previous, SIntVector position, const SFigureTime& time);

// One soldier point of a squad.
class CGunzeiSoldier : public CStageBase {
public:
    CGunzeiSoldier() = default;

    // The position moves on to the point; moving, sector and afloat follow the movement.
    void Retarget(SIntVector point);
    // All three points at once at the point, facing the heading.
    void Place(SIntVector point, SIntVector heading);
    // The frame update: the display point between the two positions (a held soldier stays and
    // only advances its phase).
    void Update(bool ticked);
    void Update(bool ticked, const SFigureTime& time);
    // The yaw in radians of its last movement (0 for none), negative towards -x.
    [[nodiscard]] float GetYaw() const;

    SIntVector position;
    SIntVector previousPosition;
    SIntVector displayPosition;
    std::uint8_t headingSector = 0;
    std::uint8_t flags = 0;
    std::uint16_t phase = 0;
    CGunzeiSoldier* next = nullptr;
    CGunzeiSoldier* previous = nullptr;
    // The world point of the display point as last worked out, with the ground stamp it was
    // worked out on (0: none yet): most soldiers stand still from one frame to the next.
    SIntVector keptPoint;
    vhgl::S_VECTOR4 keptWorld{};
    std::uint32_t keptGround = 0;

private:
    // Afloat when the coarse water cell stands above the ground at the point.
    void UpdateAfloat(SIntVector point);
};

// A squad movement script: run once a march tick; false ends it.
class CGunzeiSquadScript {
public:
    CGunzeiSquadScript() = default;
    CGunzeiSquadScript(const CGunzeiSquadScript&) = delete;
    CGunzeiSquadScript& operator=(const CGunzeiSquadScript&) = delete;
    [[nodiscard]] virtual bool Run(CGunzeiSquad& squad) = 0;
    virtual ~CGunzeiSquadScript();
};

// Stands where it is.
class CUnitSquadScriptNull : public CGunzeiSquadScript {
public:
    [[nodiscard]] bool Run(CGunzeiSquad& squad) override;
};

// Walks to a stored point; ends there.
class CUnitSquadScriptMove : public CGunzeiSquadScript {
public:
    [[nodiscard]] bool Run(CGunzeiSquad& squad) override;
    SIntVector target;
};

// Walks to the squad's place in its formation and turns to the formation's heading there.
class CUnitSquadScriptMoveFixedPosition : public CGunzeiSquadScript {
public:
    [[nodiscard]] bool Run(CGunzeiSquad& squad) override;
};

// Keeps behind a leading squad: on the march a trailing distance of 132, else its place in the
// block beside the leader.
class CUnitSquadScriptFollow : public CUnitSquadScriptMoveFixedPosition {
public:
    [[nodiscard]] bool Run(CGunzeiSquad& squad) override;
    CGunzeiSquad* leader = nullptr;
};

class CGunzeiSquad : public CStageBase {
public:
    // The four scripts set (the Move target (0, 0)), no soldier list.
    CGunzeiSquad();
    virtual ~CGunzeiSquad();
    [[nodiscard]] virtual SIntVector GetPosition() const { return position; }

    // Takes its soldiers into the list (as many as are free, none for a list id of 512 or more)
    // around the point; the Null script.
    void Init(CGunzeiFormation* owner, SIntVector point, SIntVector facing, std::uint16_t listId);
    // The frame update of the squad and its soldiers.
    void Update(bool ticked);
    void Update(bool ticked, const SFigureTime& time);
    // Moves the anchors on (when ticked) and gives each soldier its point; open order doubles the
    // soldiers' spacing.
    void Step(bool ticked, bool openOrder);
    // Squad and soldiers at the point at once.
    void Place(SIntVector point, SIntVector facing, bool openOrder);
    // The squad's place in its formation relative to the formation's point, turned by the heading.
    [[nodiscard]] SIntVector GetSlotOffset(SIntVector facing) const;
    // Whether a soldier lies under the screen point.
    [[nodiscard]] bool HitTest(const vhgl::CCamera& camera, std::int32_t x, std::int32_t y) const;

    // The formation's script selection: script number, the current one remembered.
    void SelectScript(std::int32_t number);
    // Runs the current script once; one that ends makes the script Null.
    void RunScript();
    // The leader of the Follow script.
    void SetFollowLeader(CGunzeiSquad* leader) { followScript.leader = leader; }
    // The first soldier of its list (null for none).
    [[nodiscard]] CGunzeiSoldier* FirstSoldier() const;

    std::uint16_t soldierList = kNoSoldierList;
    std::uint8_t firstOffset = 0;
    std::uint8_t squadPosition = 0;
    SIntVector position;
    SIntVector previousPosition;
    SIntVector displayPosition;
    SIntVector heading;
    SIntVector displayHeading;
    SIntVector anchorA;
    SIntVector anchorB;
    CGunzeiFormation* formation = nullptr;
    std::int32_t script = kSquadScriptNull;
    std::int32_t previousScript = kSquadScriptNull;
    CUnitSquadScriptNull nullScript;
    CUnitSquadScriptMove moveScript;
    CUnitSquadScriptMoveFixedPosition fixedScript;
    CUnitSquadScriptFollow followScript;
    std::array<CGunzeiSquadScript*, kSquadScriptCount> scripts{};
    CGunzeiSquad* next = nullptr;
    CGunzeiSquad* previous = nullptr;
};

// One step of the squad toward the target at its speed; on arrival it stands there and takes the
// arrival heading when one is given.
void MoveGunzeiSquadToward(CGunzeiSquad* squad, SIntVector target, const SIntVector* arrivalHeading);
// A squad position's offset (x across, z along the heading, not yet turned) in a block of shape 0,
// 1 or 2, or on the water.
[[nodiscard]] SIntVector GetSquadOffset(std::int32_t squadPosition, std::int32_t shape, bool afloat);

// ---- the soldier offset table

// The soldiers' pattern around their anchors, in table order: three rows of five.
inline constexpr std::array<SIntVector, kSoldierOffsetCount> kSoldierOffsets{{
    {-39, 22}, {-13, 22}, {0, 22}, {13, 22}, {39, 22},
    {-39, 0}, {-13, 0}, {0, 0}, {13, 0}, {26, 0},
    {-39, -22}, {-13, -22}, {0, -22}, {13, -22}, {39, -22},
}};
// Frees an old table and takes 15 entries, all (0, 0), none in use; false when the allocation
// fails.
[[nodiscard]] bool CreateSoldierOffsetTable(vhgl::IMemoryAllocator* allocator);
// Appends an offset while the table has room.
void AddSoldierOffset(SIntVector offset);
void ReleaseSoldierOffsetTable();
// Entry i of the table; (0, 0) past the entries in use.
[[nodiscard]] SIntVector GetSoldierOffset(std::uint32_t index);
[[nodiscard]] std::uint32_t GetSoldierOffsetCount();

// ---- the pools

// A chain of squads or soldiers: a soldier list or a formation slot.
template <class T>
struct SFigureChain {
    T* head = nullptr;
    T* tail = nullptr;
    std::uint32_t count = 0;
};
using SSoldierList = SFigureChain<CGunzeiSoldier>;
using SFormationSlot = SFigureChain<CGunzeiSquad>;

// The free ids of soldier lists or formation slots, taken from the front in order.
struct SFigureIdEntry {
    std::uint16_t id = 0;
    SFigureIdEntry* next = nullptr;
    SFigureIdEntry* previous = nullptr;
};
struct SFigureIdPool {
    SFigureIdEntry* entries = nullptr;
    SFigureIdEntry* freeHead = nullptr;
    SFigureIdEntry* freeTail = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t freeCount = 0;
};

// Frees old pools and takes 3840 soldiers, 512 soldier lists and the 512 list ids; false when an
// allocation fails.
[[nodiscard]] bool CreateSoldierPool(vhgl::IMemoryAllocator* allocator);
void ReleaseSoldierPool();
// Frees old pools and takes 256 squads, 60 formation slots and the 60 slot ids.
[[nodiscard]] bool CreateSquadPool(vhgl::IMemoryAllocator* allocator);
void ReleaseSquadPool();

// A free soldier appended to the list; null when none is free or the list id is out of range.
[[nodiscard]] CGunzeiSoldier* AcquireSoldier(std::uint32_t list);
// The list's soldiers back to the free chain; the list empty.
void ReleaseSoldierList(std::uint32_t list);
// A free soldier list id; -1 when none is left.
[[nodiscard]] std::int32_t TakeSoldierListId();
// The id free again (its soldiers are the caller's to release first).
void ReturnSoldierListId(std::uint32_t id);
// The list of an id; null out of range or without a pool.
[[nodiscard]] SSoldierList* GetSoldierList(std::uint32_t list);
// Soldiers taken from the pool in all.
[[nodiscard]] std::uint32_t GetSoldiersInUse();

// A free squad appended to the formation slot's chain; null when none is free or the slot is out
// of range.
[[nodiscard]] CGunzeiSquad* AcquireSquad(std::uint32_t slot);
// A free formation slot id; -1 when none is left.
[[nodiscard]] std::int32_t TakeFormationSlotId();
void ReturnFormationSlotId(std::uint32_t id);
// The slot of an index; null out of range or without a pool.
[[nodiscard]] SFormationSlot* GetFormationSlotByIndex(std::uint32_t slot);
// The formation's slot; null when it has none.
[[nodiscard]] SFormationSlot* GetFormationSlot(const CFormationBase* formation);
// Every squad of the slot gives back its soldiers and soldier list id, the squads go back to the
// free chain and the slot id is free again.
void ReleaseFormationSlot(std::uint32_t slot);
// Squads taken from the pool in all.
[[nodiscard]] std::uint32_t GetSquadsInUse();
