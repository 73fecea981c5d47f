// Painters of the information windows over the map. The town's follow-rate bar shows how a town's
// loyalty is split between up to four forces: a frame, one coloured bar per share cut off beyond
// the share's running end by a depth-only box, an end marker at each end, and a sweeping
// position marker clipped to the bar.
#pragma once

#include "ui/prims/prim_modifiers.h"
#include "ui/sprites/painter_common.h"

struct SJuuzokuShareGroup {
    CPrimBoxFill cut;
    CPrimStretch3 bar;
    CPrimSprt end;
};

struct SJuuzokuBarPrims {
    CPrimStretch3 frame;
    SJuuzokuShareGroup shares[4];  // the fourth share first, so the first draws last
    CPrimSprt marker;
};

// Shares 0-1 from the first; a share of 0 or below, or a colour id outside 0-69, is skipped. A
// marker position of 0 or more (0-60 across the bar) shows the position marker; negative hides it.
void DrawJuuzokuBar(SJuuzokuBarPrims* prims, const SPrimPoint& position, float width, const float shares[4],
                    const int colours[4], int marker);
void HideJuuzokuBar(SJuuzokuBarPrims* prims);
