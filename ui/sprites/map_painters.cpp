/*
 * Turns position, state, kind and counter into prims for the map's panels, buttons and icons. The
 * painters first hide their prims if there is no station table, then pick a sprite id and pass it
 * to the shared paint helpers. Panel backs give frame, mask and glass the same box so that their
 * edges meet. Animated parts take a running counter from the caller, because no animation state is
 * kept here. States 3 and 5 are the disabled ones, where several buttons gain their glass.
 */
#include "ui/sprites/map_painters.h"

#include <algorithm>
#include <cmath>

#include "ui/sprites/rsc_station.h"
#include "ui/system/fade_filter.h"
#include "ui/prims/draw_context.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/sprite_setters.h"

// Each entry is the state 0 sprite of an icon. The different values lie six apart, so adding a
// state of 0-5 stays within one icon's run.
const std::int32_t g_CityTechIconTable[kCityTechCount] = {
    628, 634, 646, 628, 628, 628, 628, 634, 640, 652, 628, 628, 646, 646, 658, 628, 628,
    628, 664, 652, 628, 628, 628, 628, 664, 664, 664, 670, 664, 628, 628, 628, 628, 628,
    628, 628, 628, 628, 628, 628, 628, 628, 628, 628, 628, 628, 628, 628, 628, 628};

namespace {

constexpr float kAlwaysDepth = 0.1f;
constexpr std::uint32_t kMapDepthAlways = 0;

template <class... P>
void HideAll(P*... prims) {
    (prims->SetHidden(true), ...);
}

// The sprite's height, or 0.
float SpriteHeight(RSC_SPRITE_ID id) { return GetSpriteSize(id).y; }

// A button glass whose mask shows only in the disabled states.
void DisabledGlass(SGlassPrims* prims, const SPrimPoint& position, int state, RSC_SPRITE_ID mask) {
    if (NoStationTable()) return HideAll(&prims->mask, &prims->glass);
    PaintButtonGlass(prims, state == 3 || state == 5 ? mask : -1, position);
}

}  // namespace

// Frame and mask use the same 16-unit slices over the same box, so their corners coincide and the
// glass keeps to the frame's outline.
void SetCommandMenuBack(SGlassBackdrop9* prims, const SPrimPoint& position, const SPrimPoint& size, bool glassWanted) {
    if (NoStationTable()) return HideAll(&prims->mask, &prims->glass, &prims->frame);
    (void)PaintStretch9(&prims->frame, 1009, position, size, 16, 16, 16, 16, 16, 16);
    (void)PaintStretch9(&prims->mask, 1010, position, size, 16, 16, 16, 16, 16, 16);
    (void)PaintBackdropGlass(prims, glassWanted, position, size);
}

void DrawHeaderInfoBack(SGlassBackdrop3* prims, const SPrimPoint& position, float width) {
    if (NoStationTable()) return HideAll(&prims->mask, &prims->glass, &prims->frame);
    // The height comes from the frame's sprite and is used for mask and glass as well; the width
    // is the caller's.
    const SPrimPoint size{width, SpriteHeight(1011)};
    (void)PaintStretch3(&prims->frame, 1011, position, size, 12, 4, 48, true);
    (void)PaintStretch3(&prims->mask, 1012, position, size, 12, 4, 48, true);
    (void)PaintBackdropGlass(prims, true, position, size);
}

void SetHeaderInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (NoStationTable()) return HideAll(prim);
    (void)PaintStretch3(prim, 1013, position, {width, SpriteHeight(1013)}, 60, 8, 60, true);
}

void DrawMainCmdButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int state) {
    if (NoStationTable()) return HideAll(&prims->mask, &prims->glass);
    // Unlike the buttons that go through DisabledGlass, each disabled state has a mask of its own
    // here.
    PaintButtonGlass(prims, state == 3 ? 1215 : state == 5 ? 1216 : -1, position);
}

// The state is not looked at: mask 1805 is used for each of them.
void DrawCityCmdButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int /*state*/) {
    if (NoStationTable()) return HideAll(&prims->mask, &prims->glass);
    PaintButtonGlass(prims, 1805, position);
}

void DrawTimeButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int state) {
    DisabledGlass(prims, position, state, 817);
}

void DrawTimeSpeedButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int state) {
    DisabledGlass(prims, position, state, 830);
}

void DrawCityCmdButtonFace(SCityCmdFacePrims* prims, const SPrimPoint& position, int family, int state, int counter) {
    // The first sprite of each family, to which the state is added: family 4 in state 2 gives
    // 1765. The runs do not follow the family order, so the start cannot be computed from the
    // family number.
    static constexpr RSC_SPRITE_ID kFamilies[7] = {1769, 1775, 1781, 1787, 1763, 1793, 1799};
    if (NoStationTable() || family < 0 || family > 6 || state < 0 || state > 5) {
        return HideAll(&prims->face, &prims->highlight, &prims->ring);
    }
    (void)PaintSprite(&prims->face, kFamilies[family] + state, position);
    prims->highlight.SetHidden(true);
    // The turning ring belongs to state 1 alone; in other states it is hidden, so it does not
    // linger after a change of state.
    if (state != 1) return HideAll(&prims->ring);
    const SPrimPoint ring = GetSpriteSize(1762);
    SetQuadSprite(g_RscStationTable, &prims->ring, 1762);
    const float hw = ring.x * 0.5f;
    const float hh = ring.y * 0.5f;
    const float cx = position.x + hw;
    const float cy = position.y + hh;
    // Two degrees per count, so a full turn takes 180 counts. At count 45 the cosine is about 0
    // and the sine about 1, and the first corner moves from (-hw, -hh) to (hh, -hw) around the
    // centre.
    const float angle = static_cast<float>(counter) * 2.0f * 3.14159265f / 180.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Lower y first, and left before right. A different order would pair the turned positions with
    // the wrong corners of the texture.
    static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The ring fades in by 4 per count: 30 gives 120, 59 gives 236, and from 60 on it is 255. The
    // max stops a negative counter from becoming a huge unsigned value.
    const std::uint32_t alpha = counter < 60 ? static_cast<std::uint32_t>(std::max(0, counter * 4)) : 255u;
    for (int i = 0; i < 4; ++i) {
        const float dx = kSigns[i][0] * hw;
        const float dy = kSigns[i][1] * hh;
        prims->ring.corners[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c};
        prims->ring.colours[i] = WithAlpha(prims->ring.colours[i], alpha);
    }
    prims->ring.SetBlendIndex(kBlendAdditive);
    prims->ring.SetHidden(false);
}

void DrawNinmujouButtonBack(SNinmujouBackPrims* prims, const SPrimPoint& position, float width, int state,
                            int /*counter*/) {
    SGlassBackdrop3& back = prims->back;
    // The state check also keeps the frame off 1543, the mask sprite that directly follows the six
    // frame sprites 1537-1542.
    if (NoStationTable() || state < 0 || state > 5) return HideAll(&back.mask, &back.glass, &back.frame, &prims->pulse);
    const RSC_SPRITE_ID sprite = 1537 + state;
    const SPrimPoint size{width, SpriteHeight(sprite)};
    (void)PaintStretch3(&back.frame, sprite, position, size, 80, 8, 32, true);
    prims->pulse.SetHidden(true);
    (void)PaintStretch3(&back.mask, 1543, position, size, 80, 8, 32, true);
    (void)PaintBackdropGlass(&back, state == 3 || state == 5, position, size);
}

float GetNinmujouGlowPulse(int counter) {
    if (counter < 0) return 0.0f;
    const int m = counter % 40;
    // A triangle wave repeating every 40 counts: 0, 10, 20 and 30 give 0, 0.5, 1 and 0.5.
    const int t = m < 20 ? m : 40 - m;
    return static_cast<float>(t) / 20.0f;
}

// The alpha-mask prim clears and restores the sRGB flag of the mask texture it samples by itself;
// nothing here touches any other texture's flags.
void DrawNinmujouGlow(SNinmujouGlowPrims* prims, const SPrimPoint& position, float a, float b, int counter) {
    // Two prims start at the same position: sprite 1534 as a plain glow, and a quad placed by
    // sprite 1535 that carries three textures and four parameters for the alpha-mask pixel index.
    if (NoStationTable()) return HideAll(&prims->glow, &prims->mask);
    (void)PaintSprite(&prims->glow, 1534, position);
    prims->glow.SetDepthFuncIndex(kMapDepthAlways);
    prims->glow.depth = kAlwaysDepth;

    CPrimSprtAlphaMask& mask = prims->mask;
    RSC_SPRITE_ID id = 1535;
    RscStationStuff::CRscStationBase* station = FindRscStation(g_RscStationTable, id);
    // A missing station for 1535 costs just the masked layer; the plain glow set above stays.
    if (station == nullptr) return HideAll(&mask);
    SetSprtFromRect(&mask, station->GetSpriteRect(id), station->Pack());
    mask.SetBox(position, GetSpriteSize(1535));
    mask.SetScaleMode(1);
    const RSC_SPRITE_ID stages[3] = {1533, 1531, 1535};
    for (int i = 0; i < 3; ++i) {
        RSC_SPRITE_ID s = stages[i];
        RscStationStuff::CRscStationBase* st = FindRscStation(g_RscStationTable, s);
        // A stage without a station gets null, so a texture from an earlier call is not kept.
        mask.textures[i] = st != nullptr ? st->GetSpriteTexture(s) : nullptr;
    }
    mask.params[0] = a;
    mask.params[1] = b;
    // The one parameter that follows the counter; a and b are passed on as given.
    mask.params[2] = GetNinmujouGlowPulse(counter);
    mask.params[3] = 0.0f;
    mask.SetPixelIndex(kPixelIndexAlphaMask);
    mask.SetDepthFuncIndex(kMapDepthAlways);
    mask.depth = kAlwaysDepth;
    mask.SetHidden(false);
}

void SetNinmujouIcon(CPrimSprt* prim, const SPrimPoint& position, int kind, int variant) {
    static constexpr RSC_SPRITE_ID kIcons[10][3] = {
        {1561, 1561, 1561}, {1562, 1571, 1576}, {1563, 1572, 1577}, {1564, 1573, 1578}, {1565, 1574, 1579},
        {1566, 1566, 1566}, {1567, 1567, 1567}, {1568, 1568, 1568}, {1569, 1569, 1569}, {1570, 1570, 1570}};
    if (NoStationTable() || kind < 0 || kind > 9) return HideAll(prim);
    // In C++ the remainder keeps the sign, so -1 % 3 would index column -1; negative variants
    // therefore take column 0. Variant 4 wraps to column 1, which for kind 2 is sprite 1572. Kinds
    // 0 and 5-9 repeat one sprite, so the variant makes no difference there.
    const int column = variant < 0 ? 0 : variant % 3;
    (void)PaintSprite(prim, kIcons[kind][column], position);
}

void DrawMaskedFace(SMaskedFacePrims* prims, const SPrimPoint& position, const SPrimPoint& size, int faceId,
                    std::uint32_t colour) {
    if (NoStationTable()) return HideAll(&prims->mask, &prims->face);
    RSC_SPRITE_ID id = 955;
    // The face is blended against the mask, so without the mask's sprite row both are hidden.
    if (FindSpriteRow(id) == nullptr) return HideAll(&prims->mask, &prims->face);
    SetPrimSpriteRect(g_RscStationTable, &prims->mask, id, position, size);
    prims->mask.SetBlendIndex(kBlendMaskWrite);
    prims->mask.SetHidden(false);
    (void)DrawBushouFace(&prims->face, faceId, position, size);
    // Box, blend and colour are set after the portrait painter has run, so the caller's size and
    // tint have the last word.
    prims->face.SetBox(position, size);
    prims->face.SetBlendIndex(kBlendMasked);
    prims->face.colour = colour;
    prims->face.SetHidden(false);
}

// The glass below uses this size too, so it covers the same area as the frame sprite.
SPrimPoint GetMinimapCtrlSize() { return GetSpriteSize(993); }

void DrawMinimapCtrlGlass(SMinimapGlassPrims* prims, const SPrimPoint& position) {
    if (NoStationTable()) return HideAll(&prims->glass, &prims->frame);
    (void)PaintSprite(&prims->frame, 993, position);
    const PrimTexture captured = GetCapturedScreenTexture();
    // Without a captured screen just the glass is hidden; the frame stays visible.
    if (captured == nullptr) return HideAll(&prims->glass);
    SetGlassPrim(&prims->glass, captured, position, GetMinimapCtrlSize());
}

void SetCityTechIcon(CPrimSprt* icon, CPrimSprt* highlight, const SPrimPoint& position, int technology, int state,
                     int /*counter*/) {
    if (NoStationTable() || state < 0 || state > 5) return HideAll(icon, highlight);
    // Technology 2 in state 3 gives 646 + 3 = 649. A technology outside the table falls back to
    // the run at 628 and still shows an icon, while a bad state hides both prims.
    const RSC_SPRITE_ID first = technology >= 0 && technology < kCityTechCount ? g_CityTechIconTable[technology] : 628;
    icon->SetHidden(false);
    // The icon is drawn at 80 x 80 whatever the sprite's own size.
    SetPrimSpriteRect(g_RscStationTable, icon, first + state, position, {80, 80});
    highlight->SetHidden(true);
}
