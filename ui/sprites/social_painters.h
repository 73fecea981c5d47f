// The relationship screen's graph painters: the officers' round nodes with their ripples, the
// links between them with their bond icons, the minimap dots and pulse, and the icon of an officer
// being dragged. Counters are the screen's (ripple wraps at 180, pulses at 60).
#pragma once

#include <cstdint>

#include "ui/sprites/painter_common.h"

struct SSocialNodePrims {
    CPrimSprt frame;
    CPrimSprt mask;
    CPrimSprt portrait;
    CPrimSprt rings[5];
    CPrimSprt selection;
    CPrimSprt markBase;
    CPrimSprt marks[3];
    CPrimSprt side;
    CPrimSprt timerMark;
    CPrimStretch3 skillPlate;
    CPrimSprt namePlate;
    CPrimFont label;
};

struct SSocialNodeArgs {
    int officerId = -1;
    SPrimPoint centre;
    SPrimPoint size{152.0f, 152.0f};
    bool selected = false;
    std::uint32_t colour = 0xFFFFFFFFu;
    bool own = false;
    bool namePlate = false;
    bool skillPlate = false;
    int sideMark = -1;  // -1 none, 0 or 1
    bool noLabel = false;
    float labelScale = 1.0f;
};

void DrawSocialNode(SSocialNodePrims* prims, const SSocialNodeArgs& args);
// The node's timer mark (index 0-3, the legend's timers one to four) at the plate's centre,
// sized with the plate; -1 hides it.
void PaintSocialNodeMark(SSocialNodePrims* prims, const SPrimPoint& centre, const SPrimPoint& size, int markIndex);
void HideSocialNode(SSocialNodePrims* prims);

struct SSocialRipplePrims {
    CPrimSprt first;
    CPrimSprt second;
};
// Kind -1 hides both; the ripple counter drives them.
void DrawSocialNodeRipple(SSocialRipplePrims* prims, const SPrimPoint& centre, int kind, int counter);
// The ripple's scale for a counter within its span of the quarter cosine.
[[nodiscard]] float GetSocialRippleScale(int counter, int start, int span);

void SetSocialMinimapMark(CPrimSprt* prim, const SPrimPoint& centre, bool own);
void DrawSocialMinimapPulse(CPrimSprt* prim, const SPrimPoint& centre, int counter);

// The line style of a relation type and the link flags.
[[nodiscard]] int GetSocialLinkStyle(int relationType, bool flag2, bool flag3);
// The link pulse's alpha (255 down to 63 and back over 60 counts).
[[nodiscard]] int GetSocialLinkPulseAlpha(int counter);
struct SSocialLinkArgs {
    std::uint32_t colour = 0xFFFFFFFFu;
    int relationType = 0;
    bool arrow = false;
    bool flag2 = false;
    bool flag3 = false;
    SPrimPoint a;
    SPrimPoint b;
    int pulseCounter = 0;
};
void DrawSocialLink(CPrimQuad quads[5], const SSocialLinkArgs& args);
// The bond icon along the link at the distance from its start; hidden without the show-bonds
// setting or for a bond id above 99.
void DrawSocialLinkBond(CPrimSprt prims[5], std::uint32_t colour, float distance, int bondId, const SPrimPoint& a,
                        const SPrimPoint& b, bool showBonds);

struct SSocialDragPrims {
    CPrimSprt mask;
    CPrimSprt portrait;
};
void DrawSocialDragIcon(SSocialDragPrims* prims, int officerId, const SPrimPoint& centre);
