// Stand-in until the battle's figures move to the unit-figure manager: how far above its mount a
// seated rider of the battle's own figure table stands. The map's army figures are drawn by the
// unit-figure system (battle/figures/).
#pragma once

// How far above its mount a seated rider stands.
inline constexpr float kUnitFigureSeatHeight = 90.0f;
