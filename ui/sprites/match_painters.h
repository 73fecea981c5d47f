// Painters of the one-on-one events (the duel and the debate share a header with two gauges,
// enemy command buttons, command lines, information plates and a versus picture) and the large
// textured caption of the bond cut-ins and the battle's tactic names.
#pragma once

#include "ui/sprites/painter_common.h"

struct SMatchHeaderPrims {
    CPrimStretch3 left;
    CPrimStretch3 right;
    CPrimStretch3 leftMask;
    CPrimStretch3 rightMask;
};
void SetMatchHeaderBack(SMatchHeaderPrims* prims, const SPrimPoint& position);

struct SMatchGaugePrims {
    CPrimStretch3 frame;
    CPrimSprt first;
    CPrimSprt second;
};
// Two fills of the frame's width; toward the right they keep to the right end.
void DrawMatchGauge(SMatchGaugePrims* prims, const SPrimPoint& position, float width, float ratio1, float ratio2,
                    bool towardRight);
void SetMatchEnemyButton(CPrimSprt* prim, const SPrimPoint& position, int kind);
void SetMatchCommandLine(CPrimStretch3* prim, const SPrimPoint& position, float width);
void SetMatchInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width);
void SetMatchVsSprite(CPrimSprt* prim, bool alternative);

struct SCaptionTitlePrims {
    CPrimStretch3 plate;
    CPrimFont text;
    CPrimSprt texture;
};
// The text in large glyphs (font 0-1) as a mask, the caption texture inside it and a backing
// plate, at the alpha. A text of no glyphs hides the texture and the plate.
void DrawCaptionTitle(SCaptionTitlePrims* prims, const char* text, int font, float alpha);
// The box of the texture and plate for n glyphs on the present screen: its top-left and size.
void GetCaptionTitleBox(int glyphs, SPrimPoint* position, SPrimPoint* size);
