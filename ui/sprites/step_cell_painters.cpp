/*
 * Lays out the prims of a step cell and its lit bar. Both public cell setters pass their own
 * sprite ids to PaintCell, which places the track and mask and then, for a lit cell, the overflow
 * strip and the highlight.
 */
#include "ui/sprites/step_cell_painters.h"

#include "ui/sprites/painter_common.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// Vertical 3-slices keeping a 16-pixel head and a 36-pixel tail.
bool PaintCellSlices(CPrimStretch3* prim, RSC_SPRITE_ID id, float x, float y, float h) {
    return PaintStretch3(prim, id, {x, y}, {GetSpriteSize(id).x, h}, 16.0f, 4.0f, 36.0f, false);
}

// The ids come in the order highlight, track, mask.
void PaintCell(SStepAllowCell* cell, const RSC_SPRITE_ID ids[3], float x, float y, float h, float a, float b) {
    if (g_RscStationTable == nullptr) return HidePrims(&cell->track, &cell->mask, &cell->overflow, &cell->highlight);
    (void)PaintCellSlices(&cell->track, ids[1], x, y, h);
    if (PaintCellSlices(&cell->mask, ids[2], x, y, h)) cell->mask.SetBlendIndex(kBlendMaskWrite);
    // The track and mask stay visible on an unlit cell.
    if (a <= 0.0f) return HidePrims(&cell->overflow, &cell->highlight);
    SetStepAllowOverflow(&cell->overflow, x, y, h, a, b, ids[0]);
    if (PaintCellSlices(&cell->highlight, ids[0], x, y + b, a)) cell->highlight.SetBlendIndex(kBlendMasked);
}

}  // namespace

SStepAllowCell::~SStepAllowCell() { HidePrims(&track, &mask, &overflow, &highlight); }

void SetStepAllowFirstCell(SStepAllowCell* cell, float x, float y, float h, float a, float b) {
    static constexpr RSC_SPRITE_ID kIds[3] = {333, 334, 335};
    PaintCell(cell, kIds, x, y, h, a, b);
}

void SetStepAllowNextCell(SStepAllowCell* cell, float x, float y, float h, float a, float b) {
    static constexpr RSC_SPRITE_ID kIds[3] = {336, 337, 338};
    PaintCell(cell, kIds, x, y, h, a, b);
}

void SetStepAllowOverflow(CPrimSprt* prim, float x, float y, float h, float a, float b, RSC_SPRITE_ID highlight) {
    // The part of the bar below the cell: with h 100, b 80 and a 30 it is 10 pixels high. At 0 or
    // less the bar ends inside the cell and needs no extra mask.
    const float strip = a + b - h;
    if (g_RscStationTable == nullptr || strip <= 0.0f) return HidePrims(prim);
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, 464, {x, y + h}, {GetSpriteSize(highlight).x, strip});
    prim->SetBlendIndex(kBlendMaskWrite);
}
