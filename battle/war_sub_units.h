// A battle unit's sub-units: groups of up to six soldier figures (or one officer on his mount with
// a banner, or one ship with its crew) that follow the unit's formation slots. The six figure
// slots of a sub-unit stand round its centre with a random jitter; every frame each slot follows
// the path of the centre one frame behind the slot before it, walks toward its place (or sallies
// out and back while skirmishing or jostling), turns at most 5 degrees a frame and stays on
// ground it can stand on. The figures are entries of the unit-figure table (figure indexes
// 0-15659; -1 none, and every operation passes over an index outside the table). Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"

inline constexpr int kWarSubUnitSlots = 6;
inline constexpr int kSubUnitCrew = 52;
// Officer ids stop below it: a sub-unit of soldiers has an officer of 1300 or more.
inline constexpr int kSubUnitNoOfficer = 1300;

struct SSubUnitFigure {
    std::int32_t mainFigure = -1;
    // The mount an officer rides (-1 none).
    std::int32_t secondFigure = -1;
    std::int32_t bannerFigure = -1;
    std::array<std::int32_t, kSubUnitCrew> crew = MakeNoCrew();
    std::int32_t animState = 0;
    vhgl::S_VECTOR4 drawn{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 target{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 lastValid{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 bannerOffset{0.0f, 60.0f, 0.0f, 1.0f};
    float heading = 0.0f;
    float targetHeading = 0.0f;
    float bannerHeading = 0.0f;
    // The speed of the last frame (the accelerating and slowing modes build on it).
    float speed = 0.0f;
    bool variant = false;
    bool visible = true;
    bool arrived = false;
    std::uint8_t slowPhase = 0;
    std::uint8_t slowSeed = 0;

    static constexpr std::array<std::int32_t, kSubUnitCrew> MakeNoCrew() {
        std::array<std::int32_t, kSubUnitCrew> c{};
        for (std::int32_t& v : c) v = -1;
        return c;
    }
};

class CWarUnit;

struct SWarSubUnit {
    CWarUnit* owner = nullptr;
    std::array<SSubUnitFigure, kWarSubUnitSlots> figures{};
    // The slots' random offsets (x 0-99, z -50-49) and the polar form of each slot's offset.
    std::array<vhgl::S_VECTOR4, kWarSubUnitSlots> jitter{};
    std::array<float, kWarSubUnitSlots> slotAngle{};
    std::array<float, kWarSubUnitSlots> slotRadius{};
    float speed = 0.0f;
    std::int32_t soldiers = 0;
    // The centre and heading the sub-unit moves to, and a copy of its unit's heading.
    vhgl::S_VECTOR4 head{0.0f, 0.0f, 0.0f, 1.0f};
    float headHeading = 0.0f;
    float unitHeading = 0.0f;
    // The centre and heading each slot follows.
    std::array<vhgl::S_VECTOR4, kWarSubUnitSlots> trail{};
    std::array<float, kWarSubUnitSlots> trailHeading{};
    // The formation slot (row-major); its parity picks the figures the reduced detail keeps.
    std::int32_t layoutIndex = 0;
    std::int32_t officer = kSubUnitNoOfficer;
    std::int32_t troopKind = -1;
    bool extra = false;
    bool sideFlag = false;
    bool cavalryLayout = false;
    // Shows one figure (an officer, an extra figure, a ship).
    bool singleFigure = false;
    // 0 plain, 1 skirmish, 2 jostle, 3 forced animation, 4 speed up, 5 slow down.
    std::int32_t motionMode = 0;
    std::array<std::int32_t, kWarSubUnitSlots> slotStates{};
    // The reduced-detail switch last applied.
    bool reduced = false;
};

// An angle wrapped into (-pi, pi].
[[nodiscard]] float WrapSubUnitAngle(float a);

// ---- set-up and release ----
void InitWarSubUnit(SWarSubUnit& s);
void InitSubUnitFigure(SSubUnitFigure& f);
// The sub-unit of soldiers (officer 1300 or more), of an officer or an extra figure (one figure
// each) at the position; no figure when the soldiers give none. Draws the jitter of a sub-unit
// of soldiers from the battle's generator, six pairs in slot order.
void SetUpSubUnit(SWarSubUnit& s, int troopKind, int soldiers, const vhgl::S_VECTOR4& at, float heading, CWarUnit* owner,
                  bool sideFlag, int layoutIndex, bool modelVariant, int officer, bool extra);
// The same on a battle of ships: only the first figure slot is made.
void SetUpSubUnitStage27(SWarSubUnit& s, int troopKind, int soldiers, const vhgl::S_VECTOR4& at, float heading,
                         CWarUnit* owner, bool sideFlag, int layoutIndex, bool modelVariant, int officer, bool extra);
void ReleaseSubUnit(SWarSubUnit& s);
void ReleaseSubUnitFigure(SSubUnitFigure& f);
// The figure slots that hold a main figure.
[[nodiscard]] int CountSubUnitFigures(const SWarSubUnit& s);
[[nodiscard]] bool IsSubUnitLive(const SWarSubUnit& s);

// ---- every frame ----
// elapsedSteps: the battle steps of the frame.
void StepSubUnit(SWarSubUnit& s, const vhgl::S_VECTOR4& fallback, bool snap, bool keepHeading, unsigned elapsedSteps);
void MoveSubUnitFigure(SSubUnitFigure& f, float speed, bool snap);
void SetSubUnitAnimState(SWarSubUnit& s, int state, bool selected, bool highlighted, bool marked, bool ownSide);
[[nodiscard]] bool AreSubUnitFiguresArrived(const SWarSubUnit& s);
// The place of slot i: its trail centre plus its polar offset.
[[nodiscard]] vhgl::S_VECTOR4 GetFigureSlotTarget(const SWarSubUnit& s, int i);
// A figure can stand there: its cell is not blocked and its height level is within 1 of that of
// the last valid position.
[[nodiscard]] bool IsFigurePositionValid(const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& lastValid);

// ---- the figures ----
void SetSubUnitFigureVisible(SSubUnitFigure& f, bool visible);
void RecolourBanner(SSubUnitFigure& f, int officer);
void SetFigureReduced(SSubUnitFigure& f, bool reduced);

// ---- spacing by troop kind ----
[[nodiscard]] float GetSubUnitSpacing(int troopKind, float scale);
[[nodiscard]] float GetSubUnitDepth(int troopKind);
// The troops one full sub-unit stands for: the battle's troop scale by 20 for kind 22, 15 for
// kinds 23-25, 48 for the others (the most sub-units of a unit of that kind); 1 when below 2.
[[nodiscard]] int GetTroopsPerSubUnit(int troopKind);
[[nodiscard]] int GetMaxSubUnits(int troopKind);
// The troop scale of the running battle (0 without a battle root).
[[nodiscard]] int GetBattleTroopScale();

// Shows or hides a figure of the unit-figure table; nothing for an id that holds no figure.
void SetUnitFigureVisible(int figureId, bool visible);
// Whether the figure shows (false for an id that holds no figure).
[[nodiscard]] bool IsUnitFigureVisible(int figureId);
