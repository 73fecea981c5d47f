// A force's flag: a flag sprite in the force's flag colour with the first character of the
// force's name on it in the force's label colour; the flags of the strategic map's icons; and an
// army's marker on the map. Force colour ids 0-69 name a colour record; any other id is no force
// (a white flag with a black label).
#pragma once

#include "ui/sprites/painter_common.h"

struct SForceFlagPrims {
    CPrimSprt flag;
    CPrimFont label;
};

struct SArmyMarkerPrims {
    CPrimSprt base;
    CPrimSprt overlay;
};

// The flag colour of a colour id (white for no force) and its label colour (black for no
// force), as prim colour words.
[[nodiscard]] std::uint32_t GetFlagColour(int colorId, std::uint8_t alpha);
[[nodiscard]] std::uint32_t GetFlagLabelColour(int colorId, std::uint8_t alpha);
// Bytes of the label's first character: 2 after a double-byte lead byte, 1 otherwise, 0 for an
// empty text.
[[nodiscard]] int FirstCharacterBytes(const char* text);

void DrawForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, const int& colorId, const char* label,
                   std::uint8_t labelAlpha);
// The army's force is its leader's.
void DrawGunzeiForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, int armyId);
void DrawCityForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, int cityId);
void DrawBushouForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, int officerId);
void DrawForceFlagById(int forceId, SForceFlagPrims* prims, const SPrimPoint& position);
void DrawMapCityFlag(SForceFlagPrims* prims, const SPrimPoint& position, const int& colorId, const char* label,
                     std::uint8_t labelAlpha);
void DrawMapTownFlag(CPrimSprt* prim, const SPrimPoint& position, const int& colorId);
// Counter 0-60: the warning tint pulses to full red at 30.
void DrawArmyMapMarker(SArmyMarkerPrims* prims, const SPrimPoint& centre, bool large, bool warning, int colorId,
                       int counter);
