// The battle's figures in the unit-figure manager (battle/figures/unit_model_manager.h): the
// soldiers, the officers on their mounts, the banners, the ships and their crews of the
// sub-units, a unit's own piece, the siege weapons and the camps' flags. Each lives in a slot of
// the manager's table; the battle keeps the slot index and reaches the figure through it. What
// the battle keeps on a figure beside its components (its status flags, the reduced-detail
// switch, a soldier's second model value and animation set) lies in the status component's
// integers kept for callers.
//
// The creations take the first free slot and give it back, or -1 when there is no manager or the
// table is full; like the manager's own, a creation whose figure cannot be made (no pool, an
// officer the figures do not know) still gives the slot it chose. An index that holds no figure
// changes nothing. Main thread only.
#pragma once

#include "engine/system/math_types.h"

// The status flags of a sub-unit's figures.
inline constexpr int kWarFigureSelected = 1;
inline constexpr int kWarFigureHighlighted = 2;
inline constexpr int kWarFigureMarked = 4;
inline constexpr int kWarFigureOwnSide = 8;
// The action kinds the battle plays on its figures.
inline constexpr int kWarFigureWaiting = 0;
inline constexpr int kWarFigureDying = 3;

// The slots of the manager's table (figures::kFigureSlots).
inline constexpr int kWarFigureSlots = 15660;
// Whether the index names a slot of the table (0-15659). Inline: the sub-units ask it of every
// crew place of every figure each frame.
[[nodiscard]] inline bool IsWarFigureSlot(int slot) { return slot >= 0 && slot < kWarFigureSlots; }
// Whether a figure stands in the slot.
[[nodiscard]] bool WarFigureExists(int slot);

// A soldier of the troop kind: the model, its second value and the animation set, drawn far in
// the battle side's colours (0 the first side, 1 the other), of the force (-1 none): a crowd
// figure (kind 5).
[[nodiscard]] int CreateWarSoldierFigure(const vhgl::S_VECTOR4& at, float heading, int troopKind, int model, int model2,
                                         int animSet, int side, int force);
// The officer in his own model (kind 2) and the horse of his colour (kind 3).
[[nodiscard]] int CreateWarOfficerFigure(const vhgl::S_VECTOR4& at, float heading, int officer);
[[nodiscard]] int CreateWarMountFigure(const vhgl::S_VECTOR4& at, float heading, int officer);
// Seats the rider on the mount's body (node 0); the rider then follows the mount.
void MountWarFigure(int mount, int rider);
// A banner (a small flag) of the officer's force; officer -1 gives the plain banner of the force.
[[nodiscard]] int CreateWarBannerFigure(const vhgl::S_VECTOR4& at, float heading, int officer, int force);
// The banner takes the colours of the officer's force.
void RecolourWarBanner(int slot, int officer);
// The force a figure belongs to (-1 none, and for an empty slot); a flag shows its colours.
void SetWarFigureForce(int slot, int force);
[[nodiscard]] int GetWarFigureForce(int slot);
// A ship of the troop kind and model for the side (kind 4).
[[nodiscard]] int CreateWarShipFigure(const vhgl::S_VECTOR4& at, float heading, int troopKind, int model, int side);
// A crew figure of the model (kind 13) on the ship's attachment point; -1 without the ship.
[[nodiscard]] int CreateWarCrewFigure(int ship, int point, int model, int side);
// A unit's own piece (kind 9), showing the leader's face by the marker kind.
[[nodiscard]] int CreateWarUnitPiece(const vhgl::S_VECTOR4& at, float heading, int leader, int markerKind);
// The piece's face marker of another kind, or of another leader.
void SetWarUnitPieceMarker(int slot, int leader, int markerKind);
// A siege weapon of the kind and model: placed (kind 6) or rolling (kind 4).
[[nodiscard]] int CreateWarHeikiFigure(const vhgl::S_VECTOR4& at, float facing, int heikiKind, int model, bool rolling);
// A camp's flag for the side (0 the player's), in the pose (0, or 2 for the middle point).
[[nodiscard]] int CreateWarCampFlagFigure(const vhgl::S_VECTOR4& at, float facing, int side, int pose);

void SetWarFigureStatusFlags(int slot, int flags);
[[nodiscard]] int GetWarFigureStatusFlags(int slot);
// The reduced detail hides the figure (and showing it again leaves it hidden while reduced).
void SetWarFigureReduced(int slot, bool reduced);
[[nodiscard]] bool IsWarFigureReduced(int slot);
void SetWarFigureVisible(int slot, bool visible);
// Not hidden by its sub-unit (whatever the reduced detail hides). False for an empty slot.
[[nodiscard]] bool IsWarFigureVisible(int slot);
// A soldier's second model value and animation set (-1 and 0 for an empty slot).
[[nodiscard]] int GetWarFigureModel2(int slot);
[[nodiscard]] int GetWarFigureAnimSet(int slot);

// The figure back to the manager: marked while the manager defers deletion, otherwise reset and
// freed.
void ReleaseWarFigure(int slot);
