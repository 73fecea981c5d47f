/*
 * Puts a sprite from the station table on a prim. The public setters share one path: FindRow turns
 * the id into the sprite's row and its texture pack, and a helper for the prim's class copies them
 * over, with a box where the setter takes one. When the lookup fails, FindRow has already hidden
 * the prim, so the setter simply returns.
 */
#include "ui/sprites/sprite_setters.h"

#include "ui/prims/prim_stretch.h"

namespace {

// The station's row and pack of the sprite, or null (the prim hidden) when there is no station.
const SRscSpriteRect* FindRow(RscStationTable* table, CPrim* prim, RSC_SPRITE_ID id,
                              const vhgl::CDX9TexContext** pack) {
    // The pack is written only on success; callers must test the returned row before using either.
    RscStationStuff::CRscStationBase* station = FindRscStation(table, id);
    if (station == nullptr) {
        prim->SetHidden(true);
        return nullptr;
    }
    *pack = station->Pack();
    return &station->GetSpriteRect(id);
}

// One body for the 3-slice and 9-slice prims; SetStretchFromRect is resolved for the class given.
template <class P>
void SetStretch(RscStationTable* table, P* prim, RSC_SPRITE_ID id, const SPrimPoint& position,
                const SPrimPoint& size) {
    const vhgl::CDX9TexContext* pack = nullptr;
    const SRscSpriteRect* row = FindRow(table, prim, id, &pack);
    if (row == nullptr) return;
    SetStretchFromRect(prim, *row, pack);
    prim->SetBox(position, size);
}

}  // namespace

// Sets no box, so the caller has to place the prim itself.
void SetPrimSpriteUV(RscStationTable* table, CPrimSprt* prim, RSC_SPRITE_ID id) {
    const vhgl::CDX9TexContext* pack = nullptr;
    if (const SRscSpriteRect* row = FindRow(table, prim, id, &pack)) SetSprtFromRect(prim, *row, pack);
}

void SetPrimSprite(RscStationTable* table, CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position) {
    const vhgl::CDX9TexContext* pack = nullptr;
    const SRscSpriteRect* row = FindRow(table, prim, id, &pack);
    if (row == nullptr) return;
    SetSprtFromRectAt(prim, *row, pack, position);
    prim->SetScaleMode(1);
}

void SetPrimSpriteRect(RscStationTable* table, CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position,
                       const SPrimPoint& size) {
    const vhgl::CDX9TexContext* pack = nullptr;
    const SRscSpriteRect* row = FindRow(table, prim, id, &pack);
    if (row == nullptr) return;
    SetSprtFromRectSized(prim, *row, pack, position, size);
    // Mode 2 goes with a size given by the caller, while SetPrimSprite uses mode 1 with the
    // sprite's own size.
    prim->SetScaleMode(2);
}

void SetQuadSprite(RscStationTable* table, CPrimQuad* prim, RSC_SPRITE_ID id) {
    const vhgl::CDX9TexContext* pack = nullptr;
    if (const SRscSpriteRect* row = FindRow(table, prim, id, &pack)) SetQuadFromRect(prim, *row, pack);
}

void SetStretchSprite(RscStationTable* table, CPrimStretch3* prim, RSC_SPRITE_ID id, const SPrimPoint& position,
                      const SPrimPoint& size) {
    SetStretch(table, prim, id, position, size);
}

void SetStretchSprite(RscStationTable* table, CPrimStretch9* prim, RSC_SPRITE_ID id, const SPrimPoint& position,
                      const SPrimPoint& size) {
    SetStretch(table, prim, id, position, size);
}
