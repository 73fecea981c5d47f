// The setters that put one sprite, named by its RSC_SPRITE_ID, on one prim: the texture, the
// texture coordinates and, for most, the box on screen. They neither show nor hide a prim that
// gets its sprite; one whose id finds no station (no station table, or an id outside 0-2050) is
// hidden instead and nothing else changes.
#pragma once

#include "ui/prims/prim.h"
#include "ui/sprites/rsc_station.h"

class CPrimStretch3;
class CPrimStretch9;

// Texture and UVs only.
void SetPrimSpriteUV(RscStationTable* table, CPrimSprt* prim, RSC_SPRITE_ID id);
// The box at the position with the sprite's own size; scale mode 1.
void SetPrimSprite(RscStationTable* table, CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position);
// The box at the position with the given size; scale mode 2.
void SetPrimSpriteRect(RscStationTable* table, CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position,
                       const SPrimPoint& size);
// Texture and the four corner UVs.
void SetQuadSprite(RscStationTable* table, CPrimQuad* prim, RSC_SPRITE_ID id);
// Texture, UV rectangle and the box at the position with the given size.
void SetStretchSprite(RscStationTable* table, CPrimStretch3* prim, RSC_SPRITE_ID id, const SPrimPoint& position,
                      const SPrimPoint& size);
void SetStretchSprite(RscStationTable* table, CPrimStretch9* prim, RSC_SPRITE_ID id, const SPrimPoint& position,
                      const SPrimPoint& size);
