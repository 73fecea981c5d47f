/*
 * Lays out the relationship graph on prims owned by the caller, computing everything anew from the
 * arguments and the game data. Most sprites go through Over, which shows the prim and sets its
 * rectangle; blend mode, colour and hiding follow as separate steps and have to come after it.
 * Animation is a pure function of the counters passed in, with cosine curves for growth and
 * pulsing and linear fades for alpha. The draw functions first check for the station table and
 * hide their prims without it.
 */
#include "ui/sprites/social_painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/bushou.h"
#include "data/game.h"
#include "data/kizuna.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// Side of the square in which a node's layout is designed; real node sizes are expressed as a
// ratio to it.
constexpr float kNode = 152.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// Unhides the prim, so a caller that wants it placed but invisible must hide it afterwards.
// Callers check for the station table beforehand.
void Over(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size) {
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, id, position, size);
}

// The UV rectangle inset by half a texel at the top-left.
void InsetUv(CPrimSprt* prim, RSC_SPRITE_ID id) {
    const SRscSpriteRect* row = FindSpriteRow(id);
    // Avoids dividing by an empty atlas size; the prim then keeps the texture rectangle it had.
    if (row == nullptr || row->atlasWidth == 0 || row->atlasHeight == 0) return;
    const auto aw = static_cast<float>(row->atlasWidth);
    const auto ah = static_cast<float>(row->atlasHeight);
    prim->uvLeft = (static_cast<float>(row->x) + 0.5f) / aw;
    prim->uvTop = (static_cast<float>(row->y) + 0.5f) / ah;
    // The half texel taken off the width cancels the one added on the left: a sprite at x 100 with
    // width 32 spans 100.5 to 132, so its right edge stays on the sprite's border.
    prim->uvRight = prim->uvLeft + (static_cast<float>(row->width) - 0.5f) / aw;
    prim->uvBottom = prim->uvTop + (static_cast<float>(row->height) - 0.5f) / ah;
}

// half is half the side of a square, whatever the sprite's own proportions are.
void CentredScaled(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& centre, float half) {
    Over(prim, id, {centre.x - half, centre.y - half}, {half * 2.0f, half * 2.0f});
    prim->SetBlendIndex(kBlendAdditive);
    prim->SetScaleMode(0);
}

}  // namespace

void HideSocialNode(SSocialNodePrims* p) {
    HidePrims(&p->frame, &p->mask, &p->portrait, &p->selection, &p->markBase, &p->side, &p->timerMark, &p->skillPlate,
              &p->namePlate, &p->label);
    for (CPrimSprt& r : p->rings) r.SetHidden(true);
    for (CPrimSprt& m : p->marks) m.SetHidden(true);
}

void DrawSocialNode(SSocialNodePrims* p, const SSocialNodeArgs& n) {
    // The id range is checked before the lookup; a missing officer hides the whole node, timer
    // mark included.
    const CBushou* officer = n.officerId >= 0 && n.officerId <= 1299 ? FindBushou(n.officerId) : nullptr;
    if (NoStationTable() || officer == nullptr) return HideSocialNode(p);
    // Layout coordinates are scaled per axis from the node's top-left corner: at size 76 the
    // factor is 0.5, so at(12, 12) lies 6 units in and a box of 128 becomes 64.
    const float sx = n.size.x / kNode;
    const float sy = n.size.y / kNode;
    const float ox = n.centre.x - n.size.x / 2.0f;
    const float oy = n.centre.y - n.size.y / 2.0f;
    const auto at = [&](float x, float y) { return SPrimPoint{ox + x * sx, oy + y * sy}; };
    const auto box = [&](float w, float h) { return SPrimPoint{w * sx, h * sy}; };

    // Mask and portrait use the same rectangle and work as a pair, one writing the mask and the
    // other drawn through it; a change to one rectangle has to be made to both.
    Over(&p->mask, 1952, at(12.0f, 12.0f), box(128.0f, 128.0f));
    InsetUv(&p->mask, 1952);
    p->mask.SetScaleMode(0);
    p->mask.SetBlendIndex(kBlendMaskWrite);
    const bool face = DrawBushouFace(&p->portrait, GetBushouKaoIdById(static_cast<std::uint32_t>(n.officerId), 1),
                                     at(12.0f, 12.0f), box(128.0f, 128.0f));
    p->portrait.SetHidden(!face);
    p->portrait.SetBlendIndex(kBlendMasked);
    p->portrait.colour = n.colour;
    p->portrait.SetScaleMode(0);

    // Ring 0 is the visible one. The four additive rings are placed and coloured but left hidden,
    // and the hiding has to follow Over, which shows the prim.
    for (int i = 0; i < 5; ++i) {
        Over(&p->rings[i], i == 0 ? 1948 : 1981, at(8.0f, 8.0f), box(136.0f, 136.0f));
        p->rings[i].colour = n.colour;
        if (i > 0) {
            p->rings[i].SetBlendIndex(kBlendAdditive);
            p->rings[i].SetHidden(true);
        }
    }
    if (n.own) {
        Over(&p->frame, 1950, at(0.0f, 0.0f), box(kNode, kNode));
        p->frame.SetBlendIndex(kBlendAdditive);
    } else {
        p->frame.SetHidden(true);
    }
    if (n.selected) {
        Over(&p->selection, n.own ? 1945 : 1944, at(0.0f, 0.0f), box(kNode, kNode));
        p->selection.SetBlendIndex(kBlendAdditive);
    } else {
        p->selection.SetHidden(true);
    }
    const SPrimPoint markAt = at(n.own ? 15.0f : 16.0f, 12.0f);
    Over(&p->markBase, 1931, markAt, box(32.0f, 32.0f));
    p->markBase.colour = n.colour;
    p->markBase.SetScaleMode(0);
    static constexpr RSC_SPRITE_ID kMarks[3] = {1927, 1929, 1930};
    for (int i = 0; i < 3; ++i) {
        const int v = officer->reputeCode[static_cast<std::size_t>(i)];
        // An icon appears for codes 3 and 4 alone. All three icons lie on the same spot as the
        // base, so several can be stacked.
        if (v != 3 && v != 4) {
            p->marks[i].SetHidden(true);
            continue;
        }
        Over(&p->marks[i], kMarks[i], markAt, box(32.0f, 32.0f));
        p->marks[i].colour = n.colour;
    }
    if (n.sideMark == 0 || n.sideMark == 1) {
        Over(&p->side, 1919 + n.sideMark, at(n.own ? 103.0f : 104.0f, 12.0f), box(32.0f, 32.0f));
        p->side.colour = n.colour;
    } else {
        p->side.SetHidden(true);
    }

    // Hidden up front so that the early returns below leave no plate or label from a previous
    // call. A name plate takes precedence over a skill plate when both are asked for.
    HidePrims(&p->skillPlate, &p->namePlate, &p->label);
    if (n.noLabel) return;
    const float column = ox + 76.0f;  // the node's centre only at the full size
    // A scale, not a coordinate: plates and text are sized by labelScale, while their height on
    // the node follows the node's own size.
    const float x = n.labelScale;
    CTextLayout* layout = GetTextLayout();
    if (n.namePlate) {
        const SPrimPoint plate{column - 64.0f * x, oy + 112.0f * sy};
        Over(&p->namePlate, 1943, plate, {128.0f * x, 28.0f * x});
        p->namePlate.colour = n.colour;
        if (layout == nullptr) return;
        // Centres 20-unit text in the 28-unit plate, which puts it 4 units down at scale 1.
        layout->Init(column, plate.y + (28.0f * x - 20.0f * x) / 2.0f, 20.0f * x, 20.0f * x, 7, 0);
        layout->modeBits = 2;
        layout->anchor = kAnchorTopCentre;
        p->label.SetHidden(false);
        (void)layout->Draw(&p->label, officer->GetFullName(), 0.0f);
        return;
    }
    if (!n.skillPlate) return;
    const int skill = officer->profileCodeD;
    // Codes of 30 or more mean no skill: the plate is drawn empty, with the same sprite and text
    // slot that GetSkillPlateLook gives for level 0.
    const bool has = skill < 30;
    const SPrimPoint plate{column - 39.0f * x, oy + 110.0f * sy};
    const SPrimPoint size{78.0f * x, 32.0f * x};
    (void)PaintStretch3(&p->skillPlate, has ? 261 : 266, plate, size, 16.0f, 16.0f, 16.0f, true);
    if (layout == nullptr) return;
    layout->Init(plate.x + size.x / 2.0f, plate.y + size.y / 2.0f, 20.0f * x, 20.0f * x, has ? 7 : 12, 18);
    layout->anchor = kAnchorCentre;
    p->label.SetHidden(false);
    (void)layout->Draw(&p->label, has ? GetSkillName(skill) : "", 0.0f);
}

// Starts slowly and ends fast, from 0 at start to 1.5 at start + span; halfway it has reached
// about 0.44. span must not be zero.
float GetSocialRippleScale(int counter, int start, int span) {
    const float t = static_cast<float>(counter - start) / static_cast<float>(span);
    return (1.0f - std::cos(t * kPi / 2.0f)) * 1.5f;
}

// DrawSocialNode leaves the timer mark alone when it draws, so the mark needs its own call. It
// takes 48/152 of the node's size, which is 24 units on a node of 76.
void PaintSocialNodeMark(SSocialNodePrims* p, const SPrimPoint& centre, const SPrimPoint& size, int markIndex) {
    // The legend's timer icons: one, four, three and two.
    static constexpr RSC_SPRITE_ID kTimerMarks[4] = {1985, 1988, 1987, 1986};
    if (NoStationTable() || markIndex < 0 || markIndex > 3) return HidePrims(&p->timerMark);
    const SPrimPoint box{48.0f * size.x / kNode, 48.0f * size.y / kNode};
    Over(&p->timerMark, kTimerMarks[markIndex], {centre.x - box.x / 2.0f, centre.y - box.y / 2.0f}, box);
    p->timerMark.SetScaleMode(0);
}

void DrawSocialNodeRipple(SSocialRipplePrims* p, const SPrimPoint& centre, int kind, int a) {
    if (NoStationTable() || kind < 0) return HidePrims(&p->first, &p->second);
    // Kind 0 and kinds above 3 share sprite 1939.
    const RSC_SPRITE_ID id = kind == 1 ? 1940 : kind == 2 ? 1941 : kind == 3 ? 1942 : 1939;
    // Full alpha before from, then down to 0 over 24 counts: 12 counts in, 128 is left. Each from
    // below is 24 before the end of its window, so a ripple is fully faded when it gets hidden.
    // The early test keeps the difference from going negative.
    const auto fade = [](int c, int from) {
        return c < from ? 255u : 255u - static_cast<std::uint32_t>(std::min(255 * (c - from) / 24, 255));
    };
    // The first ripple grows during counts 10-70. Below 10 neither branch runs and the prim keeps
    // its earlier state.
    if (a >= 10 && a <= 70) {
        CentredScaled(&p->first, id, centre, 48.0f * GetSocialRippleScale(a, 10, 60));
        p->first.colour = WithAlpha(p->first.colour, fade(a, 46));
    } else if (a > 70) {
        p->first.SetHidden(true);
    }
    // The second ripple runs twice per cycle, at 0-60 and again at 122-180, and is hidden in
    // between. At full scale it is a square of 144 units (48 * 1.5 * 2).
    if (a <= 60) {
        CentredScaled(&p->second, id, centre, 48.0f * GetSocialRippleScale(a, 0, 60));
        p->second.colour = WithAlpha(p->second.colour, fade(a, 36));
    } else if (a >= 122 && a <= 180) {
        CentredScaled(&p->second, id, centre, 48.0f * GetSocialRippleScale(a, 122, 58));
        p->second.colour = WithAlpha(p->second.colour, fade(a, 156));
    } else {
        p->second.SetHidden(true);
    }
}

void SetSocialMinimapMark(CPrimSprt* prim, const SPrimPoint& centre, bool own) {
    if (NoStationTable()) return HidePrims(prim);
    const RSC_SPRITE_ID id = own ? 1917 : 1916;
    const SPrimPoint size = GetSpriteSize(id);
    Over(prim, id, {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f}, size);
    prim->SetBlendIndex(kBlendAdditive);
}

void DrawSocialMinimapPulse(CPrimSprt* prim, const SPrimPoint& centre, int t) {
    if (NoStationTable() || t < 0 || t >= 30) return HidePrims(prim);
    // Grows from the sprite's own size towards 2.5 times while the alpha falls: at t 15 the scale
    // is about 1.44 and the alpha 128.
    const float s = 1.0f + 1.5f * (1.0f - std::cos(static_cast<float>(t) / 30.0f * kPi / 2.0f));
    const SPrimPoint size = GetSpriteSize(1983);
    Over(prim, 1983, {centre.x - size.x * s / 2.0f, centre.y - size.y * s / 2.0f}, {size.x * s, size.y * s});
    prim->SetBlendIndex(kBlendAdditive);
    prim->colour = WithAlpha(prim->colour, 255u - static_cast<std::uint32_t>(t * 255 / 30));
}

// The flags matter only for types without a fixed style, such as 7-19, and flag3 outranks flag2:
// type 12 with both set gives 6.
int GetSocialLinkStyle(int type, bool flag2, bool flag3) {
    if ((type >= 0 && type <= 2) || (type >= 20 && type <= 36)) return 0;
    if (type == 3 || type == 6) return 3;
    if (type == 4) return 2;
    if (type == 5) return 1;
    return flag3 ? 6 : flag2 ? 5 : 4;
}

int GetSocialLinkPulseAlpha(int counter) {
    // Negative counters count as 0, so the pulse begins at full alpha. The fold at 30 makes the
    // way back mirror the way down, with 159 at both 15 and 45.
    const int m = std::max(counter, 0) % 60;
    const int t = m < 30 ? m : 60 - m;
    return static_cast<int>((1.0f - (1.0f - std::cos(static_cast<float>(t) / 30.0f * kPi)) * 0.375f) * 255.0f);
}

void DrawSocialLink(CPrimQuad quads[5], const SSocialLinkArgs& k) {
    if (NoStationTable()) {
        for (int i = 0; i < 5; ++i) quads[i].SetHidden(true);
        return;
    }
    const float dx = k.a.x - k.b.x;
    const float dy = k.a.y - k.b.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A vector of length 16 at right angles to the link; added and subtracted at both ends it
    // makes a ribbon 32 wide. For a at (100, 0) and b at (0, 0) it is (0, -16). Coinciding ends
    // give zero instead of a division by zero.
    const SPrimPoint o = length == 0.0f ? SPrimPoint{} : SPrimPoint{16.0f * (k.a.y - k.b.y) / length, -16.0f * dx / length};
    // Two runs of seven sprites, 1954-1960 for lines and 1961-1967 for arrows, are indexed by the
    // style 0-6.
    const RSC_SPRITE_ID id = (k.arrow ? 1961 : 1954) + GetSocialLinkStyle(k.relationType, k.flag2, k.flag3);
    SPrimPoint end = k.b;
    // An arrow covers a fixed 86 units from a towards b, however long the link is: from (300, 0)
    // towards (0, 0) it ends at (214, 0).
    if (k.arrow && length > 0.0f) end = {k.a.x - dx / length * 86.0f, k.a.y - dy / length * 86.0f};
    const SRscSpriteRect* row = FindSpriteRow(id);
    const SPrimUvRect uv = row != nullptr ? UvRectOf(*row) : SPrimUvRect{};
    // For a line the right texture edge moves out by one texel per unit of length, so a long link
    // does not stretch the pattern. An arrow has a fixed length and keeps its sprite's own edge.
    const float right = k.arrow || row == nullptr || row->atlasWidth == 0
                            ? uv.right
                            : uv.right + length / static_cast<float>(row->atlasWidth);
    const std::uint32_t pulse = static_cast<std::uint32_t>(GetSocialLinkPulseAlpha(k.pulseCounter));
    for (int i = 0; i < 5; ++i) {
        CPrimQuad& q = quads[i];
        SetQuadSprite(g_RscStationTable, &q, id);
        q.uvs[0] = {uv.left, uv.top};
        q.uvs[1] = {uv.left, uv.bottom};
        q.uvs[2] = {right, uv.top};
        q.uvs[3] = {right, uv.bottom};
        // Corners 0 and 1 lie at a, 2 and 3 at the far end. This order has to match the texture
        // coordinates above, where 0 and 1 are the left edge.
        q.corners[0] = {k.a.x + o.x, k.a.y + o.y};
        q.corners[1] = {k.a.x - o.x, k.a.y - o.y};
        q.corners[2] = {end.x + o.x, end.y + o.y};
        q.corners[3] = {end.x - o.x, end.y - o.y};
        // The pulse replaces the alpha of the first quad alone, and only with flag3; the other
        // quads keep the plain colour and are hidden below.
        for (std::uint32_t& c : q.colours) c = i == 0 && k.flag3 ? WithAlpha(k.colour, pulse) : k.colour;
        q.SetBlendIndex(kBlendAdditive);
        q.SetScaleMode(0);
        q.SetHidden(i != 0);
    }
}

void DrawSocialLinkBond(CPrimSprt prims[5], std::uint32_t colour, float distance, int bondId, const SPrimPoint& a,
                        const SPrimPoint& b, bool showBonds) {
    const auto hideAll = [prims]() {
        for (int i = 0; i < 5; ++i) prims[i].SetHidden(true);
    };
    // The id is checked against 0-99 before it indexes the bond records.
    if (NoStationTable() || !showBonds || bondId < 0 || bondId > 99) return hideAll();
    const CKizuna& bond = GetGameData().kizunas[static_cast<std::size_t>(bondId)];
    // Grades of 5 and above fall back to the icon of grade 0, which keeps the sprite within the
    // five from 1921.
    const int kind = bond.bondGrade < 5 ? bond.bondGrade : 0;
    const RSC_SPRITE_ID id = 1921 + kind;
    const SPrimPoint size = GetSpriteSize(id);
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Fraction of the way from a to b for the icon's centre, half an icon height past the
    // distance: distance 84 and height 32 on a link of 200 give 0.5. It is not clamped, so a large
    // distance goes beyond b; a link without length puts the icon on a.
    const float share = length == 0.0f ? 0.0f : (distance + size.y / 2.0f) / length;
    const SPrimPoint at{a.x + dx * share - size.x / 2.0f, a.y + dy * share - size.y / 2.0f};
    for (int i = 0; i < 5; ++i) {
        Over(&prims[i], id, at, size);
        InsetUv(&prims[i], id);
        // All five icons are placed alike, but just the first, alpha-blended one is shown; the
        // additive four stay hidden.
        prims[i].SetBlendIndex(i == 0 ? kBlendAlpha : kBlendAdditive);
        prims[i].colour = colour;
        prims[i].SetHidden(i != 0);
    }
}

void DrawSocialDragIcon(SSocialDragPrims* p, int officerId, const SPrimPoint& centre) {
    if (NoStationTable() || officerId < 0 || officerId >= 1300) return HidePrims(&p->mask, &p->portrait);
    // Half of the 32-unit icon, so that it is centred on the given point; mask and portrait share
    // this corner.
    const SPrimPoint at{centre.x - 16.0f, centre.y - 16.0f};
    Over(&p->mask, 1972, at, {32.0f, 32.0f});
    p->mask.SetBlendIndex(kBlendMaskWrite);
    p->mask.colour = WithAlpha(p->mask.colour, 127u);
    const bool face = DrawBushouFace(&p->portrait, GetBushouKaoIdById(static_cast<std::uint32_t>(officerId), 1), at,
                                     {32.0f, 32.0f});
    // The portrait shows only if a face could be drawn; the mask stays set up either way.
    p->portrait.SetHidden(!face);
    p->portrait.SetBlendIndex(kBlendMasked);
}
