// What a formation shows and plays beyond its own header: the effect kinds and sound numbers of
// the army figures, and the small rules of formation_figures.cpp, formation_sounds.cpp and
// formation_popup.cpp that the screens and the tests read on their own. Main thread only.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "march/map_math.h"

class CGunzeiFormation;
struct SFormationPopup;

// Effects under and at a formation.
inline constexpr int kWakeEffect = 147;     // on water
inline constexpr int kDustEffect = 195;     // on land
inline constexpr int kDisbandEffect = 242;  // played at a quarter of the usual size

// The march sounds and the battle sounds' range.
inline constexpr int kMarchSeFoot = 906;
inline constexpr int kMarchSeHorse = 907;
inline constexpr int kMarchSeWater = 908;
inline constexpr int kMarchSeParty = 910;
inline constexpr int kFormationSeLimit = 1280;

// Ground effects and march sounds are looked at again only when the camera is nearer than this.
inline constexpr float kFormationSoundReach = 40000.0f;
// Sounds and ground effects run only at this zoom level and nearer.
inline constexpr int kFormationSoundZoom = 3;
// Within this many map units of a city the figures shrink (a travelling party, or an army the
// player is in) or go.
inline constexpr float kCityApproach = 2048.0f;
// The party's flag stands this much above a rider on land.
inline constexpr float kPartyFlagRaise = 80.0f;
// The figure scale of a formation with a valid army, as a share of its scale.
inline constexpr float kArmyFigureScale = 0.9016666f;

// The yaw (radians) of a heading vector measured from the z axis, negative towards -x; 0 for a
// zero heading.
[[nodiscard]] float GetHeadingYaw(SIntVector heading);
// Whether the point stands on water: the coarse water cell lies above the ground there.
[[nodiscard]] bool IsFigurePointAfloat(const vhgl::S_VECTOR4& point);
// The soldier of squad S carrying the leader on a mount: shape 0 squad 0 soldier 14, shape 1
// squad 4 soldier 2, shape 2 squad 1 soldier 14.
[[nodiscard]] bool IsPairedSoldier(int shape, int squadNumber, int soldierNumber);
// Whether the soldier is one of the few that show a boat on water (at most eleven a formation):
// squad 0 soldier 7 (the leader's boat), squad 1 soldiers 0-4 and squad 2 soldiers 10-14.
[[nodiscard]] bool IsBoatSoldier(int squadNumber, int soldierNumber);
// Whether a figure of the table is a boat.
[[nodiscard]] bool IsBoatFigure(int figureId);

// The world point the pop-up text stands on (the army's position raised by 320 and by 3 for
// each frame gone) while frames remain and its id is valid; false otherwise.
[[nodiscard]] bool GetPopupTextPoint(const SFormationPopup& popup, vhgl::S_VECTOR4* out);
// The glyph size factor of the pop-up text at the camera's zoom level; 0 where it is not drawn.
[[nodiscard]] float GetPopupTextSize(int zoomLevel, bool focusHoldsTarget);
// The system text or the tactic's name the pop-up shows; null for none.
[[nodiscard]] const char* GetPopupTextString(const SFormationPopup& popup);
