// Stand-in until the soldiers of a battle unit are built.
// The least of a battle unit's sub-unit that the small battle routines ask for: its six figure
// slots, each with its soldier's figure and the figure riding along (a mount or a banner; -1
// none), where the slot is drawn and where it is headed, and whether it shows; whether the
// sub-unit stands for a single figure; what its figures aim at, with the state of each slot
// toward it. The sub-unit's own steps (its layout, walking, turning and release) come with the
// soldiers; until then nothing builds one but its users. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"

inline constexpr int kWarSubUnitSlots = 6;

struct SSubUnitFigure {
    std::int32_t mainFigure = -1;
    std::int32_t secondFigure = -1;
    vhgl::S_VECTOR4 drawn{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 target{0.0f, 0.0f, 0.0f, 1.0f};
    bool visible = true;
};

struct SWarSubUnit {
    std::array<SSubUnitFigure, kWarSubUnitSlots> figures{};
    bool singleFigure = false;
    // 0 plain, 1 skirmish, 2 jostle, 3 forced animation, 4 speed up, 5 slow down.
    std::int32_t motionMode = 0;
    std::array<std::int32_t, kWarSubUnitSlots> slotStates{};
};

class CWarUnit;

// The sub-units of a unit as it first appears on the field (its ships on a battle of ships), told
// whether it fights on the player's side. Until the soldiers are built, the least: one sub-unit,
// so that the unit counts as on the field, and no figure.
void BuildWarUnitSubUnits(CWarUnit* unit, bool playerSide, bool ships);

// Shows or hides a figure of the unit-figure table; nothing for an id that holds no figure.
void SetUnitFigureVisible(int figureId, bool visible);
// Whether the figure shows (false for an id that holds no figure).
[[nodiscard]] bool IsUnitFigureVisible(int figureId);
