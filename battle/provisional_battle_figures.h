// Stand-in until the battle screen and its unit figures are built.
// The battle's figures in the unit-figure table (battle/provisional_unit_models.h): soldiers,
// officers on their mounts, banners, ships and their crews, each recorded with what it was made
// with, and the calls the soldiers of a battle unit make on them (pose, animation state, status
// flags, the reduced-detail switch, the banner's colour, the action component, the crew's
// attachment). The soldiers, the officers, their mounts and the banners are also made in the same
// slots of the unit-figure manager (battle/figures/), which draws them; the records are what the
// rest of the battle reads. Without a
// manager nothing is made (the creations give -1) and nothing changes; an index that holds no
// figure changes nothing. Main thread only.
#pragma once

#include "engine/system/math_types.h"

// Figure kinds of the battle's figures beside those of battle/provisional_unit_figures.h.
inline constexpr int kBattleFigureKindBanner = 9;
inline constexpr int kBattleFigureKindShip = 11;
inline constexpr int kBattleFigureKindCrew = 12;
// The models of the battle's own figures: the officer's mount and a banner.
inline constexpr int kBattleFigureModelMount = 40;
inline constexpr int kBattleFigureModelBanner = 54;
// The dying action of a figure's action component.
inline constexpr int kBattleFigureActionDying = 3;
// The status flags of a figure.
inline constexpr int kBattleFigureSelected = 1;
inline constexpr int kBattleFigureHighlighted = 2;
inline constexpr int kBattleFigureMarked = 4;
inline constexpr int kBattleFigureOwnSide = 8;

// A soldier of the model (and its second model value) in the animation set, coloured with the
// force (-1 none).
[[nodiscard]] int CreateBattleSoldierFigure(const vhgl::S_VECTOR4& at, float heading, int model, int model2, int animSet, int force);
// An officer (his force's colours) and the mount he rides (linked: the officer sits on it).
[[nodiscard]] int CreateBattleOfficerFigure(const vhgl::S_VECTOR4& at, float heading, int officer);
[[nodiscard]] int CreateBattleMountFigure(const vhgl::S_VECTOR4& at, float heading);
// A banner of the officer's force; officer -1 gives the plain banner of the force.
[[nodiscard]] int CreateBattleBannerFigure(const vhgl::S_VECTOR4& at, float heading, int officer, int force);
// A ship of the model.
[[nodiscard]] int CreateBattleShipFigure(const vhgl::S_VECTOR4& at, float heading, int model, int force);
// A crew figure of the model attached to the ship's attachment point.
[[nodiscard]] int CreateBattleCrewFigure(int ship, int point, int model, int force);
// The crew figure off its ship.
void DetachBattleCrewFigure(int crew);

void SetBattleFigureAnimState(int figure, int state);
void SetBattleFigureStatusFlags(int figure, int flags);
void SetBattleFigureReduced(int figure, bool reduced);
void SetBattleFigureAction(int figure, int action);
// The banner takes the colours of the officer's force (the plain banner without one).
void RecolourBattleBanner(int figure, int officer);
// A camp's flag: a figure of type 1 and kind 38 (kept as its second model value), model 166 for
// the player's side (side 0) and 167 for the other (side 1), the pose (kept as its parameter) with
// the motion 11 + pose, the side kept as its variant.
[[nodiscard]] int CreateBattleFlagFigure(const vhgl::S_VECTOR4& at, float facing, int side, int pose);

// The figure's components back to their start (its animation, status and action).
void ResetBattleFigureComponents(int figure);
// A figure released to the manager: marked while the manager defers deletion, otherwise its
// components reset and the figure freed.
void ReleaseBattleFigure(int figure);

// What the battle camera asks of the figures' detail: 1 leaves the switches as they are, 2 and 3
// ask for the reduced detail, anything else for the full detail. The stand-in answers 0 (full)
// until the camera modes are built; tests set it.
[[nodiscard]] int GetBattleCameraDetailCondition();
void SetBattleCameraDetailCondition(int condition);
