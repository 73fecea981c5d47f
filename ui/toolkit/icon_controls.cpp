/*
 * Rebuilds each control's prims on every Draw call and hands them to the 2D draw context. Force
 * flags take their colour and label beforehand through SetFlag, given directly or looked up from a
 * city's or an officer's force, while the troop icons turn a kind into an index that Draw adds to
 * a base sprite id. Dimming replaces colours the painter has set, so it has to come after the
 * painter and before the queueing.
 */
#include "ui/toolkit/icon_controls.h"

#include <cstring>

#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/force_names.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/color_lightness.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// The colour word at 60 % lightness, its alpha kept.
std::uint32_t Dimmed(std::uint32_t colour) {
    // The word is unpacked from its low byte upwards, which puts the alpha, its top byte, last.
    UiColor c{static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
              static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 24)};
    ScaleColorLightness(c, 60.0f);
    return PrimColourOf(c);
}

void PaintOwnSprite(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& at) {
    // Without a station table, or with a negative id, the prim is hidden and its colour stays as
    // it was.
    if (g_RscStationTable == nullptr || id < 0) return HidePrims(prim);
    (void)PaintSprite(prim, id, at);
    prim->colour = 0xFFFFFFFFu;
}

}  // namespace

void QueueControlPrims(CPrim* first, std::size_t bytes) {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

SPrimPoint ControlOrigin(const CCmnView& view) {
    const SViewPoint p = GetAbsolutePosition(view);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void CIconFlagSeiryokuWin::SetFlag(int colour, const char* text) {
    colourId = colour;
    // Clearing the whole array first ends a shorter label with zeros and leaves it empty for a
    // null text. The text must not point into label itself, since it would be wiped before the
    // copy.
    std::memset(label, 0, sizeof label);
    if (text != nullptr) std::memcpy(label, text, static_cast<std::size_t>(FirstCharacterBytes(text)));
}

void CIconFlagSeiryokuWin::SetFlagFromCity(int cityId) {
    // The name only has to live until SetFlag has copied its first character, so a small local
    // buffer is enough.
    char name[4] = {};
    GetForceNameById(name, sizeof name, GetCityForceIdById(cityId));
    SetFlag(GetCityForceColorById(cityId), name);
}

void CIconFlagSeiryokuWin::SetFlagFromOfficer(int officerId) {
    const auto id = static_cast<std::uint32_t>(officerId);
    char name[4] = {};
    GetForceNameById(name, sizeof name, GetBushouForceIdById(id));
    SetFlag(GetBushouForceColorById(id), name);
}

void CIconFlagSeiryokuWin::Draw() {
    if (!IsVisible()) return;
    DrawForceFlag(&prims, ControlOrigin(*this), colourId, label, labelAlpha);
    if (dimmed != 0) {
        UiColor grey;
        // The grey borrows the alpha that DrawForceFlag has just left in the flag prim, so a
        // fading flag keeps its fade when dimmed.
        MakeLinearColor(grey, 102, 102, 102, static_cast<std::uint8_t>(prims.flag.colour >> 24));
        prims.flag.colour = PrimColourOf(grey);
    }
    QueueControlPrims(&prims);
}

void CIconFlagMapCityWin::Draw() {
    if (!IsVisible()) return;
    DrawMapCityFlag(&prims, ControlOrigin(*this), colourId, label, labelAlpha);
    if (dimmed != 0) {
        prims.flag.colour = Dimmed(prims.flag.colour);
        // The label's undimmed colour is worked out again from the colour id, whereas the flag's
        // is read back from its prim.
        SetFontColour(&prims.label, Dimmed(GetFlagLabelColour(colourId, labelAlpha)));
    }
    QueueControlPrims(&prims);
}

void CIconFlagMapShuurakuWin::Draw() {
    if (!IsVisible()) return;
    DrawMapTownFlag(&flag, ControlOrigin(*this), colourId);
    if (dimmed != 0) flag.colour = Dimmed(GetFlagColour(colourId, alpha));
    QueueControlPrims(&flag);
}

int CInfoHeikaIconWin::IconForKind(int kind) {
    // Several kinds share a picture: kinds 2 and 17 both give icon 3, drawn as sprite 1996. A kind
    // outside 0-25 gives kNoIcon, which Draw skips.
    static constexpr int kIcons[26] = {0,  6,  3,  1,  7,  4,  2,  8,  5,  13, 11, 17, 10,
                                       17, 11, 0,  6,  3,  18, 21, 24, 27, 30, 31, 32, 33};
    return kind >= 0 && kind < 26 ? kIcons[kind] : kNoIcon;
}

void CInfoHeikaIconWin::Draw() {
    if (!IsVisible() || icon == kNoIcon) return;
    PaintOwnSprite(&prim, 1993 + icon, ControlOrigin(*this));
    QueueControlPrims(&prim);
}

// Kind 20 gives index 2 and so sprite 2029; the valid indices end at 7, which leaves 8 free to
// mean none.
int CInfoHeikaGunzeiIconWin::IconForKind(int kind) { return kind >= 18 && kind <= 25 ? kind - 18 : kNoIcon; }

void CInfoHeikaGunzeiIconWin::Draw() {
    if (!IsVisible() || icon == kNoIcon) return;
    PaintOwnSprite(&prim, 2027 + icon, ControlOrigin(*this));
    QueueControlPrims(&prim);
}

void CMrkTargetNinmuWin::Draw() {
    if (!IsVisible()) return;
    PaintOwnSprite(&prim, 700, ControlOrigin(*this));
    QueueControlPrims(&prim);
}

void CWinCommonWin::Draw() {
    if (!IsVisible()) return;
    // The size is read on each draw, so a resized window gets a fitting back the next time it
    // draws.
    SetCommonWinBack(&back, ControlOrigin(*this), {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
}

void CWinDlgWin::Draw() {
    if (!IsVisible()) return;
    SetDlgWinBack(&back, ControlOrigin(*this), {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
}

void CPrtLineWWin::Draw() {
    if (!IsVisible()) return;
    SetPanelFrame(&line, ControlOrigin(*this), static_cast<float>(width));
    QueueControlPrims(&line);
}

void CBattlePrtLineW::Draw() {
    if (!IsVisible()) return;
    SetPanelFrame(&line, ControlOrigin(*this), static_cast<float>(width));
    QueueControlPrims(&line);
}
