/*
 * Draws the small battle gauges, numbers, icons and plates from values their owners write into
 * public fields or pass through a few setters. Each Draw leaves at once when its control is
 * hidden; otherwise it sets up its prims at the control's origin through a painter or sprite
 * setter and queues them. Prims are members that outlive the frame, so a branch with nothing to
 * show has to hide its prim, or the last picture would be queued again. Some counters step in
 * Update, with -1 for off, while the cost blink and the burst step inside Draw and so stand still
 * while the control is hidden.
 */
#include "battle/screen/battle_gauges.h"

#include <algorithm>

#include "app/ui_colors.h"
#include "battle/war_field.h"
#include "rules/butai_values.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr RSC_SPRITE_ID kGaugeMenuBackSprite = 329;
constexpr RSC_SPRITE_ID kGaugeNumberPlateSprite = 1695;
constexpr RSC_SPRITE_ID kGaugeBondSprite = 255;
constexpr int kGaugeBondNone = 6;
constexpr int kGaugeBondShownKinds = 5;
constexpr int kGaugeBackKinds = 4;
constexpr int kGaugeHighlightPeriod = 40;
constexpr int kGaugeHighlightStart = 60;
constexpr int kGaugeBlinkWrap = 41;

SPrimPoint GaugeSize(const CCmnView& view) { return {static_cast<float>(view.width), static_cast<float>(view.height)}; }

std::uint32_t GaugeLinear(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    UiColor c;
    MakeLinearColor(c, r, g, b, 255);
    return PrimColourOf(c);
}

struct GaugeDigitColours {
    std::uint32_t colours[4];
};

// The palette is built on the first call and then shared, so the colour conversion does not run
// during static initialisation.
const GaugeDigitColours& GaugeDigitTable() {
    static const GaugeDigitColours table{
        {GaugeLinear(255, 255, 255), GaugeLinear(248, 240, 0), GaugeLinear(125, 251, 128), GaugeLinear(115, 115, 115)}};
    return table;
}

}  // namespace

// ---- the fighting-spirit gauge ----

void CBattleToushiGaugeWin::Update() {
    // A counter of -1 fails the test and stays off; a running one goes 38, 39, 0.
    if (counter >= 0) counter = (counter + 1) % kBlinkPeriod;
}

void CBattleToushiGaugeWin::Draw() {
    if (!IsVisible() || enabled == 0) return;
    // The cost is capped at 200 by the tactic value; a tactic id of 300 or more has none.
    const int cost = GetTacticValue(tactic);
    // The blink steps once per drawn frame while the tactic has a cost and returns to 0 after 40,
    // a cycle of 41 draws. Without a cost it is reset, so the next marked tactic does not begin in
    // mid-blink.
    if (cost > 0) {
        if (++blink >= kGaugeBlinkWrap) blink = 0;
    } else {
        blink = 0;
    }
    if (value == kHidden) {
        HideBattleToushiGauge(&prims);
    } else {
        DrawBattleToushiGauge(&prims, ControlOrigin(*this), step, {segmentWidth, segmentHeight}, value, cost, blink);
    }
    QueueControlPrims(&prims);
}

// ---- the morale gauge ----

void CBattleShikiGaugeWin::SetValues(float f, float s, float l) {
    fill = std::clamp(f, 0.0f, 1.0f);
    second = std::clamp(s, 0.0f, 1.0f);
    length = std::clamp(l, 0.0f, 1.0f);
}

void CBattleShikiGaugeWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    DrawBattleShikiGauge(&prims, at, static_cast<float>(width) * length, fill);
    // The burst painter gets frame numbers 0 to 29: the count is passed on first and raised
    // afterwards, and reaching 30 brings it back to 0. While overflow is 0 the count is kept, so a
    // later burst goes on from there.
    if (overflow != 0) {
        DrawBattleShikiBurst(&burstPrim, {at.x + burstOffset.x, at.y + burstOffset.y}, burstSize, true,
                             static_cast<int>(burst));
        burst += 1.0f;
        if (burst >= static_cast<float>(kBurstDraws)) burst = 0.0f;
    } else {
        burstPrim.SetHidden(true);
    }
    QueueControlPrims(&prims);
    QueueControlPrims(&burstPrim);
}

// ---- troop numbers ----

std::uint32_t GetTroopDigitColour(int colour, bool sixDigits) {
    const int count = sixDigits ? CGunzeiHeiryokuNumWin::kColours : CBattleHeiryokuNumWin::kColours;
    // Colour id 3 is grey for six digits but white for five, whose count is 3. Negative ids also
    // fall back to entry 0, so the index stays inside the array.
    return GaugeDigitTable().colours[colour >= 0 && colour < count ? colour : 0];
}

void CBattleHeiryokuNumWin::Draw() {
    if (!IsVisible()) return;
    SetBattleTroopNumber(digits, ControlOrigin(*this), number, GetTroopDigitColour(colour, false));
    QueueControlPrims(&digits);
}

void CGunzeiHeiryokuNumWin::Draw() {
    if (!IsVisible()) return;
    SetGunzeiTroopNumber(digits, ControlOrigin(*this), number, GetTroopDigitColour(colour, true));
    QueueControlPrims(&digits);
}

// ---- icons ----

void CBattleJinIconWin::Draw() {
    if (!IsVisible()) return;
    SetBattleJinIcon(&prim, ControlOrigin(*this), kind, flag != 0);
    QueueControlPrims(&prim);
}

void CBattleHeikaIconWin::Draw() {
    if (!IsVisible() || troopKind == -1) return;
    SetBattleHeikaIcon(&prim, ControlOrigin(*this), troopKind, 0xFFFFFFFFu);
    QueueControlPrims(&prim);
}

void CBattleKizunaIcon::Draw() {
    if (!IsVisible() || kind == kGaugeBondNone) return;
    // Kind 5, for example, hides the prim but still queues it, while kind 6 has already returned
    // with nothing queued.
    if (kind >= 0 && kind < kGaugeBondShownKinds) {
        SetBattleSprite(&prim, ControlOrigin(*this), kGaugeBondSprite);
    } else {
        prim.SetHidden(true);
    }
    QueueControlPrims(&prim);
}

// ---- the face plate ----

void CBattleDouinButaiPlateKaoWin::SetRatio(float value) { progress = std::clamp(value, 0.0f, 1.0f); }

void CBattleDouinButaiPlateKaoWin::SetWarning(bool on) {
    // Both fields change together because Update needs both to step. Passing true again restarts
    // the phase at 0, so repeated calls would hold the pulse at its start.
    blink = on ? 1 : 0;
    phase = on ? 0 : -1;
}

void CBattleDouinButaiPlateKaoWin::Update() {
    // Steps of 2 over a period of 60 visit 0, 2 and so on to 58, so one pulse lasts 30 updates.
    if (blink != 0 && phase >= 0) phase = (phase + 2) % kBlinkPeriod;
}

void CBattleDouinButaiPlateKaoWin::Draw() {
    if (!IsVisible() || faceId > kMaxFace) return;
    const SPrimPoint at = ControlOrigin(*this);
    const SPrimPoint size = GaugeSize(*this);
    if (style == 0) {
        // The plain plate shares the strategic map's face-plate painter.
        SFacePlatePrims& plain = plainPrims;
        SFacePlateArgs args;
        args.size = size;
        args.faceId = faceId;
        args.fill = std::clamp(progress, 0.0f, 1.0f);
        // The painter gets -1 when nothing blinks. The max covers a blink byte set directly while
        // the phase is still -1.
        args.counter = blink != 0 ? std::max(phase, 0) : -1;
        DrawBushouFacePlate(&plain, args, at);
        // An empty gauge is hidden only without a blink, because the blinking overlay covers the
        // plate even at progress 0.
        if (blink == 0 && args.fill == 0.0f) plain.gauge.SetHidden(true);
        QueueControlPrims(&plainPrims);
        return;
    }
    DrawBattleDouinFacePlate(&prims, at, size, faceId, progress, tint, tintOverlay != 0);
    QueueControlPrims(&prims);
}

// ---- backs and plates ----

void CBattleMenuBackGroundCtrl::Draw() {
    if (!IsVisible()) return;
    if (FindSpriteRow(kGaugeMenuBackSprite) == nullptr) {
        prim.SetHidden(true);
    } else {
        prim.SetHidden(false);
        SetPrimSpriteRect(g_RscStationTable, &prim, kGaugeMenuBackSprite, ControlOrigin(*this), GaugeSize(*this));
    }
    QueueControlPrims(&prim);
}

void PaintTroopNumberBase(CPrimSprt* prim, const SPrimPoint& at, const SPrimPoint& size) {
    if (FindSpriteRow(kGaugeNumberPlateSprite) == nullptr) {
        prim->SetHidden(true);
    } else {
        prim->SetHidden(false);
        SetPrimSpriteRect(g_RscStationTable, prim, kGaugeNumberPlateSprite, at, size);
    }
}

void CBattlePrtButaiNumBase::Draw() {
    if (!IsVisible()) return;
    PaintTroopNumberBase(&prim, ControlOrigin(*this), GaugeSize(*this));
    QueueControlPrims(&prim);
}

void CBattleButaiInfoBackGroundCtrl::SetHighlight(bool on) {
    if (!on) {
        phase = -1;
        return;
    }
    // A running highlight keeps its phase, so an owner can pass true on every frame without
    // restarting it.
    if (phase >= 0) return;
    const CWarField* root = GetWarField();
    phase = root != nullptr ? root->frameCount % kGaugeHighlightStart : 0;
}

void CBattleButaiInfoBackGroundCtrl::Update() {
    if (phase >= 0) phase = (phase + 1) % kGaugeHighlightPeriod;
}

void CBattleButaiInfoBackGroundCtrl::Draw() {
    if (!IsVisible() || kind >= kGaugeBackKinds) return;
    SetBattleUnitInfoBack(&prims, ControlOrigin(*this), kind, phase);
    QueueControlPrims(&prims);
}
