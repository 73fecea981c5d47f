// Stand-in until the battle's tactic points are built.
// The tactic-point gauge of a side (0-100, 255 none) as the computer side reads it. Until tactic
// use lands no side gathers points: the gauge reads 0.
#pragma once

[[nodiscard]] int GetSideTacticGauge(int side);
