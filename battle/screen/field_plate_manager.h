// The field plate manager of the battle root: it owns every plate over the battle field (48 unit
// plates, 25 siege-weapon plates, 8 camp plates, 4 gate plates), attaches them at battle start and
// detaches them at the end, places the camp, gate and siege-weapon plates over their objects each
// frame, and decides the hover target: the one unit, camp, gate part or siege weapon the mouse
// points at, under the filter the battle root sets from the order the player is giving. It also
// answers the face tint of a unit's leader. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/field_plates.h"

class CWarUnit;

inline constexpr int kFieldUnitPlates = 48;
inline constexpr int kFieldHeikiPlates = 25;
inline constexpr int kFieldCampPlates = 8;
inline constexpr int kFieldGatePlates = 4;

// The hover target's kinds.
enum FieldHoverKind : std::int32_t { kHoverNone = -1, kHoverUnit = 0, kHoverCamp = 1, kHoverHeiki = 2, kHoverGate = 3 };

// The eight filter flags, in their order.
enum FieldFilterFlag : std::size_t {
    kFilterOwnUnits,
    kFilterOwnCamps,
    kFilterOwnGates,
    kFilterOwnHeiki,
    kFilterOtherUnits,
    kFilterOtherCamps,
    kFilterOtherGates,
    kFilterOtherHeiki,
};
using FieldFilterFlags = std::array<std::uint8_t, 8>;

// The filter modes 0-13, each the flags it sets.
inline constexpr std::array<FieldFilterFlags, 14> kFieldFilterModes = {{
    {1, 1, 1, 1, 1, 1, 1, 1},  // 0 everything
    {0, 1, 0, 0, 1, 1, 1, 1},  // 1 own camps and the other side
    {0, 1, 0, 0, 0, 0, 0, 0},  // 2 own camps
    {0, 0, 0, 0, 1, 1, 1, 1},  // 3 the other side
    {0, 0, 0, 0, 0, 0, 0, 0},  // 4 nothing
    {1, 0, 0, 0, 0, 0, 0, 0},  // 5 own units
    {0, 0, 0, 0, 0, 0, 0, 0},  // 6 nothing
    {1, 0, 0, 0, 0, 0, 0, 0},  // 7 own units
    {1, 0, 0, 0, 0, 0, 0, 0},  // 8 own units
    {0, 0, 0, 0, 1, 0, 0, 0},  // 9 other units
    {1, 0, 0, 0, 1, 0, 0, 0},  // 10 own and other units
    {0, 1, 0, 0, 0, 0, 0, 0},  // 11 own camps
    {0, 0, 0, 0, 0, 0, 0, 0},  // 12 nothing
    {0, 0, 0, 0, 1, 0, 0, 0},  // 13 other units
}};

// A leader face's tint (red, green, blue, alpha) and whether a tactic is ready.
struct SFaceTint {
    std::array<std::uint8_t, 4> rgba{255, 255, 255, 255};
    std::uint32_t colour = 0xFFFFFFFFu;
    bool tacticReady = false;
};
// The tint by the morale m and the manager's frame counter c: below 1500 pulsing red (steady
// (255, 64, 64) at 0), below 3000 pulsing grey, from 3000 pulsing gold when a tactic is ready,
// else white. A shown list of highlighted units greys every unit outside it.
[[nodiscard]] SFaceTint ComputeFaceTint(int morale, int counter, bool listShown, bool inList, bool tacticReady);
// The same for the unit with the manager's counter (white without a unit).
[[nodiscard]] SFaceTint GetUnitFaceTint(const CWarUnit* unit, int morale);

// A thing found in the 3-D view and its distance from the camera's eye.
struct SFieldHoverCandidate {
    std::int32_t kind = kHoverNone;
    std::int32_t index = -1;
    CWarUnit* unit = nullptr;
    float distance = 0.0f;
};
// The nearest of the candidates (kind none for none); a later one wins only when strictly nearer.
[[nodiscard]] SFieldHoverCandidate ChooseNearestCandidate(const SFieldHoverCandidate* candidates, int count);

class CBattleFieldPlateManager {
public:
    CBattleFieldPlateManager();

    // At battle start: every plate attached, the unit plates copying the plate style.
    void SetUp(bool fullStyle);
    void TearDown();
    // Each frame from the battle root's interface step.
    void Update();
    void SetFilterMode(int mode);
    void ClearHover();
    void ClearAllMarks();
    [[nodiscard]] std::array<float, 4> GetHoveredCampPosition() const;
    // The hover target at the mouse.
    void ResolveHover();
    // Step 2 of the hover: the plates under the point, each group from its last plate; true with
    // the target set.
    bool FindPlateAt(int mx, int my);
    // The placements of the frame.
    void PlaceHeikiPlates();
    void PlaceCampPlates();
    void PlaceGatePlates();
    // The filter's own-or-other tests.
    [[nodiscard]] bool UnitPasses(const CWarUnit* unit) const;
    [[nodiscard]] bool CampPasses(int camp) const;
    [[nodiscard]] bool GatePasses() const;
    [[nodiscard]] bool HeikiPasses(int weapon) const;
    [[nodiscard]] bool AnyUnitFilter() const { return filterFlags[kFilterOwnUnits] != 0 || filterFlags[kFilterOtherUnits] != 0; }

    std::array<CBattleButaiInfoPlateWin, kFieldUnitPlates> unitPlates{};
    std::array<CBattleHeikiInfoPlateWin, kFieldHeikiPlates> heikiPlates{};
    std::array<CBattleJinInfoPlateWin, kFieldCampPlates> campPlates{};
    std::array<CBattleGateInfoPlateWin, kFieldGatePlates> gatePlates{};
    std::int32_t filterMode = 0;
    FieldFilterFlags filterFlags{1, 1, 1, 1, 1, 1, 1, 1};
    std::uint8_t busy = 0;
    std::int32_t hoveredKind = kHoverNone;
    std::int32_t hoveredIndex = -1;
    CWarUnit* hoveredUnit = nullptr;
    std::array<float, 4> pointerOffset{};
    std::int32_t frameCounter = 0;

private:
    void Hover(int kind, int index, CWarUnit* unit);
    void MarkCamp(int camp);
};

// The battle root's plate manager; null without a battle root.
[[nodiscard]] CBattleFieldPlateManager* GetFieldPlateManager();
// The own-camp rule: a camp held by the player's side (side 1 without a player unit).
[[nodiscard]] bool IsOwnFieldCamp(int camp);
