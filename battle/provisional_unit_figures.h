// Stand-in until the unit figures proper are built: the figures of the unit-figure table as the
// army figures of the strategic map ask for them (soldiers, officers, mounts, boats and flags),
// their pose, motion, force colour, scale and mount link, and a pick test. Every operation goes
// through the manager of battle/provisional_unit_models.h; without one nothing is made (the
// creations give -1) and nothing changes. Main thread only.
#pragma once

#include <cstdint>

#include "battle/provisional_unit_models.h"
#include "engine/system/math_types.h"
#include "stage/core/stage_position.h"

// Figure kinds of the table.
inline constexpr int kFigureKindSoldier = 1;
inline constexpr int kFigureKindOfficer = 2;
inline constexpr int kFigureKindCommanderFlag = 7;
inline constexpr int kFigureKindForceFlag = 8;
// Mounts and boats.
inline constexpr int kFigureKindMount = 10;

// Model numbers of the figures.
inline constexpr int kFigureModelFootSoldier = 38;
inline constexpr int kFigureModelHorseSoldier = 39;
inline constexpr int kFigureModelMount = 40;
inline constexpr int kFigureModelCommanderFlag = 53;
inline constexpr int kFigureModelForceFlag = 54;
inline constexpr int kFigureModelBoat = 63;
// Boats of unit kinds 23, 24 and 25.
inline constexpr int kFigureModelBoat23 = 64;
inline constexpr int kFigureModelBoat24 = 65;
inline constexpr int kFigureModelBoat25 = 66;
// The officer's own model: every officer shares one until the officers get models of their own.
inline constexpr int kFigureModelOfficer = 41;

// Motions of a figure.
inline constexpr int kFigureMotionStand = 0;
inline constexpr int kFigureMotionWalk = 1;
inline constexpr int kFigureMotionBattle = 2;
inline constexpr int kFigureMotionLast = 49;

// The boat type that gives the plain boat.
inline constexpr int kFigureBoatType = 22;
// The rider's seat on a mount.
inline constexpr int kFigureSeatMount = 13;

// The pick box of a figure at scale 1, in world units: its width across and its height.
inline constexpr float kFigurePickWidth = 450.0f;
inline constexpr float kFigurePickHeight = 720.0f;

// The ray of the mouse in world space.
struct SFigurePickRay {
    vhgl::S_VECTOR4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 direction{0.0f, 0.0f, 1.0f, 0.0f};
};

// Destroys the figure unless the id is -1 (see CMapFigureTable::DestroyFigure).
void DestroyFigureIfAny(int figureId);

// A soldier of the unit's troop kind at the point, turned to the yaw (radians): model 39 for a
// horse troop kind, 38 otherwise, coloured with the unit's force. Its id, or -1 when the table is
// full or there is no manager.
[[nodiscard]] int CreateSoldierFigure(const vhgl::S_VECTOR4& point, int unitId, float yaw);
// The officer's own figure.
[[nodiscard]] int CreateArmyOfficerFigure(const vhgl::S_VECTOR4& point, int officerId, float yaw);
// A mount (kind 10, model 40) with its parameter (10 a travelling party, 11 in a squad).
[[nodiscard]] int CreateMountFigure(const vhgl::S_VECTOR4& point, int parameter, float yaw);
// A boat of the type (kind 10): model 63 for type 22 and for any other type.
[[nodiscard]] int CreateBoatFigure(const vhgl::S_VECTOR4& point, int type, float yaw);
// A boat by the unit's third kind byte: 23, 24 and 25 give models 64, 65 and 66, others 63.
[[nodiscard]] int CreateUnitBoatFigure(const vhgl::S_VECTOR4& point, int unitId, float yaw);
// Flags on a pole: the commander's (kind 7, model 53) and the force's (kind 8, model 54). They
// take their colour from SetFigureForce.
[[nodiscard]] int CreateCommanderFlagFigure(const vhgl::S_VECTOR4& point, float yaw);
[[nodiscard]] int CreateForceFlagFigure(const vhgl::S_VECTOR4& point, float yaw);

// Moves and turns a figure; nothing for an id that holds no figure.
void SetArmyFigurePose(int figureId, const vhgl::S_VECTOR4& point, float yaw);
// The figure's motion (0 stand, 1 walk, 2 battle stance, up to 49); nothing for an id that holds
// no figure or a motion outside 0-49.
void SetFigureMotion(int figureId, int motion);
// Colours the figure with the force (-1 none: the model's own colours) and turns it to the yaw;
// the last argument is the flag's variant (0).
void SetFigureForce(int figureId, int forceId, float yaw, int variant);
// Seats the rider on the mount at the seat (13): the rider follows the mount's pose until either
// is destroyed. Nothing unless both ids hold figures and differ.
void MountFigure(int mountId, int riderId, int seat);
// The figure's scale, kept within 0-1 (0 draws nothing).
void SetFigureScale(int figureId, float scale);
// Whether the figure lies under the screen point: the pick ray meets the figure's box (450
// across and 720 high at scale 1, standing on the figure's point). False for an id that holds
// no figure or a figure of scale 0.
[[nodiscard]] bool HitTestArmyFigure(int figureId, const SScreenPoint& point, const SFigurePickRay& ray);
