// The step-cell painters of the interface atlas: the cells of the dialogs' step indicators. A cell
// is four prims, 16 pixels wide: the track, the mask (writes the destination alpha only), the
// overflow strip below the cell (the same) and the lit bar (blended by the destination alpha).
#pragma once

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/rsc_station.h"

struct SStepAllowCell {
    SStepAllowCell() = default;
    SStepAllowCell(const SStepAllowCell&) = delete;
    SStepAllowCell& operator=(const SStepAllowCell&) = delete;
    ~SStepAllowCell();

    CPrimStretch3 track;
    CPrimStretch3 mask;
    CPrimSprt overflow;
    CPrimStretch3 highlight;
};

// The cell at (x, y), h high, lit over a pixels from b below its top (none when a <= 0).
void SetStepAllowFirstCell(SStepAllowCell* cell, float x, float y, float h, float a, float b);
void SetStepAllowNextCell(SStepAllowCell* cell, float x, float y, float h, float a, float b);
// The strip below the cell where the lit bar reaches past its bottom (a + b - h high).
void SetStepAllowOverflow(CPrimSprt* prim, float x, float y, float h, float a, float b, RSC_SPRITE_ID highlight);
