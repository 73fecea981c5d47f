// Stand-in until the battle's figures move to the unit-figure manager: the figures of the map's
// own figure table as the battle still asks for them, their pose and the mount link. Every
// operation goes through the table of battle/provisional_unit_models.h; without one nothing
// changes. The map's army figures live in the unit-figure manager (battle/figures/). Main thread
// only.
#pragma once

#include "battle/provisional_unit_models.h"
#include "engine/system/math_types.h"

// Figure kinds of the table.
inline constexpr int kFigureKindSoldier = 1;
inline constexpr int kFigureKindOfficer = 2;
// Mounts and boats.
inline constexpr int kFigureKindMount = 10;

// The officer's own model: every officer shares one until the officers get models of their own.
inline constexpr int kFigureModelOfficer = 41;

// The rider's seat on a mount.
inline constexpr int kFigureSeatMount = 13;

// Moves and turns a figure; nothing for an id that holds no figure.
void SetArmyFigurePose(int figureId, const vhgl::S_VECTOR4& point, float yaw);
// Seats the rider on the mount at the seat (13): the rider follows the mount's pose until either
// is destroyed. Nothing unless both ids hold figures and differ.
void MountFigure(int mountId, int riderId, int seat);
