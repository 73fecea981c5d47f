// What the player sees and hears of a battle unit's behaviour: its sparks, fighting and march
// sounds, status effects, speech balloon, the leader's marker on its figure and its colours, and
// the small screen and sound operations on a unit (the members are in war_unit.h).
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

class CWarUnit;

// The kind of the leader's marker: 2 without the unit or the player's unit or when the player
// fights on the other side, 3 for a selected unit, 1 without a record or unit record, 0 when the
// player's officer is in the unit or it is under the player's control, else 1.
[[nodiscard]] int GetLeaderMarkerKind(const CWarUnit* unit);
// The balloon kind of battle speech message 12591 + offset (0-188); 0 outside.
[[nodiscard]] int GetBattleSpeechKind(int offset);
// The unit's point 200 above its record position on the screen (normalised device x and y);
// false, out zeroed, behind the camera's far side.
[[nodiscard]] bool ProjectWarUnitToScreen(const CWarUnit* unit, float out[2]);
// A sound effect at the unit's position at its fade's volume; the handle to *handle.
bool PlayWarUnitSe(const CWarUnit* unit, int soundId, std::uint32_t* handle);
// Every sub-unit and extra figure at the unit's position at once.
void SnapSubUnitsToUnit(CWarUnit* unit);
// The unit's own figure in the first free slot of the figure table when it has none, with the
// leader's marker kind; none when the table is full.
void CreateUnitFigureIfNone(CWarUnit* unit, const vhgl::S_VECTOR4& at);

// The speech time of a balloon text of the byte length, in frames.
[[nodiscard]] constexpr int GetSpeechDuration(int length) { return (length * 150 + 4500) / 100; }
