// The information windows of the one-on-one scenes (see match_info_windows.h).
#include "events/match/match_info_windows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/screen_settings.h"
#include "data/force.h"
#include "data/force_color.h"
#include "events/match/match_entry.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/record_ids.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/instances/animators.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/match_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace event_match {

namespace {

// Builds the picture of who meets whom and animates it from tick counters that advance by 2 per
// update. CInfoWindow::Setup hands both officers and the match kind to the child windows; it must
// run before Open, where they choose their side, box width and emblem. The versus picture stores
// only its ticks and the winner, and GetVersusLook computes the whole pose from them at each draw.
// An officer number outside 0 to 1299 gives an empty name, ability 0 and no portrait.
constexpr int kInfoOfficerLimit = 1300;
constexpr int kInfoForceLimit = 59;
constexpr int kInfoColourLimit = 69;

bool InfoKnown(int officer) { return officer >= 0 && officer < kInfoOfficerLimit; }

// Half of what lies outside the middle 95 percent, in integers: 1280 gives 1216 and so a margin of
// 32.
int InfoMarginX(int w) { return (w - w * 95 / 100) / 2; }
int InfoMarginY(int h) { return (h - h * 95 / 100) / 2; }

// The force the window names, or null.
const CForce* InfoForceOf(int officer) {
    // An unknown officer, a force id outside 0 to 59, a missing record or a colour id above 69
    // ends as null; the callers then hide the flag and show the officer's own name.
    if (!InfoKnown(officer)) return nullptr;
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officer));
    if (force < 0 || force > kInfoForceLimit) return nullptr;
    const CForce* record = FindForce(force);
    return record != nullptr && record->colorId <= kInfoColourLimit ? record : nullptr;
}

// Null or empty text hides the primitive, so the string of an earlier frame does not stay on
// screen. The anchor is set after Init and the alpha after the text is drawn.
void InfoText(CPrimFont& prim, const char* text, float x, float y, int anchor, int colour, int alpha) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr || text[0] == '\0') return prim.SetHidden(true);
    layout->Init(x, y, 32.0f, 32.0f, colour, 18);
    layout->anchor = anchor;
    prim.SetHidden(false);
    (void)layout->Draw(&prim, text, 0.0f);
    prim.alpha = static_cast<std::uint8_t>(alpha);
}

}  // namespace

// Takes the larger of the two scale factors, so the offsets are zero or negative. 1024 x 768 gives
// k = 768 / 720 = 1.067 and dx of about -170.7, cutting both sides; 2560 x 1080 gives k = 2 and dy
// = -180.
SMatchFit FitMatchDesign(int screenW, int screenH) {
    const float w = static_cast<float>(screenW);
    const float h = static_cast<float>(screenH);
    SMatchFit fit;
    if (h / w >= 0.5625f) {
        fit.k = h / 720.0f;
        fit.dx = (w - 1280.0f * fit.k) / 2.0f;
    } else {
        fit.k = w / 1280.0f;
        fit.dy = (h - 720.0f * fit.k) / 2.0f;
    }
    return fit;
}

// At 1280 x 720 the top is 720 - 128 - 40 - 18 - 52 = 482, and x is 132 on the left or 858 on the
// right. The right x leaves room for the wide box even when the box is 224 wide.
SViewRect InfoParamRect(bool left, bool skill, int screenW, int screenH) {
    const int m = InfoMarginX(screenW);
    const int y0 = static_cast<int>(static_cast<float>(screenH) - 128.0f - 40.0f - static_cast<float>(screenH) * 0.05f * 0.5f) - 52;
    return {left ? m + 100 : screenW - m - 390, y0, skill ? 290 : 224, 48};
}

// Without a skill the right side's texts shift by the same 66 as the plate: 48 + 66 = 114 here and
// 192 + 66 = 258 for the value. The three functions must change together.
int InfoParamLabelX(bool left, bool skill) { return left ? 32 : skill ? 48 : 114; }

int InfoParamValueX(bool left, bool skill) { return left ? 176 : skill ? 192 : 258; }

int InfoParamPlateX(bool left, bool skill) { return left || skill ? 0 : 290 - 224; }

namespace ui {

void CInfoBushouWinBase::Open() {
    const int w = GetScreenWidth();
    const int m = InfoMarginX(w);
    // The rectangle is set first because the plate and flag are laid out from x and y.
    SetIdAndRect(id, SViewRect{left ? m : w - m - 272, InfoMarginY(GetScreenHeight()) + 24, 272, 48});
    CCmnWindow::Open();
    SetActive(false);
    SetMatchInfoPlate(&prims.plate, {static_cast<float>(x), static_cast<float>(y)}, 272.0f);
    const CForce* force = showForce ? InfoForceOf(officer) : nullptr;
    if (force != nullptr &&
        PaintSprite(&prims.flag, 1849, {static_cast<float>(x + (left ? 32 : 200)), static_cast<float>(y + 5)})) {
        prims.flag.colour = PrimColourOf(GetForceColor(force->colorId, 255));
    } else {
        prims.flag.SetHidden(true);
    }
    tick = 0;
}

void CInfoBushouWinBase::Draw() {
    if (!IsVisible()) return;
    const CForce* force = showForce ? InfoForceOf(officer) : nullptr;
    // The name is rebuilt on each draw: the force's when wanted and found, else the officer's,
    // else empty, which hides the text. Anything beyond 63 bytes is cut.
    name[0] = '\0';
    if (force != nullptr) {
        (void)std::snprintf(name, sizeof(name), "%s", force->GetName());
    } else if (InfoKnown(officer)) {
        (void)std::snprintf(name, sizeof(name), "%s%s", GetBushouFamilyName(officer), GetBushouGivenName(officer));
    }
    const int alpha = Alpha();
    InfoText(prims.text, name, static_cast<float>(x + (left ? 80 : 192)), static_cast<float>(y + 8),
             left ? kAnchorTopLeft : kAnchorTopRight, 7, alpha);
    prims.plate.colour = WithAlpha(prims.plate.colour, static_cast<std::uint32_t>(alpha));
    prims.flag.colour = WithAlpha(prims.flag.colour, static_cast<std::uint32_t>(alpha));
    QueueControlPrims(&prims);
}

void CInfoParamWinBase::Open() {
    const CBushou* record = InfoKnown(officer) ? FindBushou(officer) : nullptr;
    // Looked up once per opening because it decides the box width; Draw takes its text offsets
    // from the stored level, so they keep matching the box.
    skillLevel = record != nullptr ? GetBushouSkillValue(record, duel ? 17 : 7) : 0;
    const SViewRect box = InfoParamRect(left, skillLevel > 0, GetScreenWidth(), GetScreenHeight());
    SetIdAndRect(id, box);
    CCmnWindow::Open();
    SetActive(false);
    SetMatchInfoPlate(&prims.plate, {static_cast<float>(x + InfoParamPlateX(left, skillLevel > 0)), static_cast<float>(y)},
                      static_cast<float>(width));
    if (skillLevel > 0) skill.SetRectAndLevel(x + (left ? 186 : 202), y + 12, 56, 24, skillLevel);
    tick = 0;
}

void CInfoParamWinBase::Draw() {
    if (!IsVisible()) return;
    const bool shown = skillLevel > 0;
    InfoText(prims.label, GetSystemText(duel ? 552 : 537), static_cast<float>(x + InfoParamLabelX(left, shown)),
             static_cast<float>(y + 8), kAnchorTopLeft, 7, 255);
    const CBushou* record = InfoKnown(officer) ? FindBushou(officer) : nullptr;
    char value[16];
    (void)std::snprintf(value, sizeof(value), "%d", record != nullptr ? GetBushouEffectiveAbility(record, duel ? 1 : 2, true) : 0);
    InfoText(prims.value, value, static_cast<float>(x + InfoParamValueX(left, shown)), static_cast<float>(y + 8),
             kAnchorTopRight, highlight ? 1 : 7, 255);
    QueueControlPrims(&prims);
    if (shown && record != nullptr) {
        skill.SetBushouSkill(record, duel ? 17 : 7);
        skill.SetVisible(true);
        skill.Draw();
    } else {
        skill.SetVisible(false);
    }
}

}  // namespace ui

namespace {

// An animator's value at the tick: before its start (and the step that starts it) the value it
// leaves alone, then from its start value to its end over its duration.
float VersusRamp(int tick, int start, int duration, float from, float to, float before) {
    // Ticks move by 2, so the first ramp value is already one step in: with start 20, duration 20
    // and 0 to 1, tick 20 gives before, tick 22 gives 0.1 and tick 40 onward gives 1. A duration
    // of 1 is complete at that first step; 0 would divide by zero.
    if (tick < start + 2) return before;
    const int k = std::min(tick - start, duration);
    return from + (to - from) * static_cast<float>(k) / static_cast<float>(duration);
}

// The emblem's base size for its scale tracks.
constexpr float kVersusEmblemW = 224.0f;
constexpr float kVersusEmblemH = 152.0f;

void SetSpriteAlpha(CPrimSprt& prim, float alpha) {
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    SetPrimAlpha(prim, static_cast<std::uint8_t>(a * 255.0f));
    prim.SetHidden(a <= 0.0f);
}

}  // namespace

ui::SVersusLook ui::GetVersusLook(int tick, int winnerTicks, int winner) {
    SVersusLook look;
    for (std::size_t s = 0; s < 2; ++s) {
        look.portraitAlpha[s] = VersusRamp(tick, 20, 1, 0.0f, 1.0f, 0.0f);
        look.portraitScale[s] = VersusRamp(tick, 20, 20, 0.0f, 1.0f, 1.0f);
        look.flashAlpha[s] = VersusRamp(tick, 40, 30, 1.0f, 0.0f, 0.0f);
        look.flashScale[s] = VersusRamp(tick, 40, 30, 1.0f, 2.0f, 1.0f);
    }
    look.emblemAlpha = VersusRamp(tick, 20, 20, 0.0f, 1.0f, 0.0f);
    // Two tracks joined at tick 38: 4.475 at 22, 0.8 at 36, 0.9 at 38 and 1 at 40. The value 1 up
    // to tick 20 is not seen, as the alpha is still 0.
    look.emblemScale = tick < 38 ? VersusRamp(tick, 20, 16, 5.0f, 0.8f, 1.0f) : VersusRamp(tick, 36, 4, 0.8f, 1.0f, 0.8f);
    look.emblemFlashAlpha = VersusRamp(tick, 40, 40, 1.0f, 0.0f, 0.0f);
    look.emblemGlowAlpha = VersusRamp(tick, 40, 40, 1.0f, 0.0f, 0.0f);
    look.emblemGlowScale = VersusRamp(tick, 40, 40, 1.0f, 1.7f, 1.0f);
    // Comes after the opening tracks because it overrides them. At winnerTicks 0 the ramps return
    // the values just computed; at 2 the loser's alpha is 0.9 and it is gone at 20, while the
    // winner's flash lasts until 60.
    if (winner == 0 || winner == 1) {
        const auto w = static_cast<std::size_t>(winner);
        // The two sequences start again from their tick 0.
        look.portraitAlpha[1 - w] = VersusRamp(winnerTicks, 0, 20, 1.0f, 0.0f, look.portraitAlpha[1 - w]);
        look.flashAlpha[w] = VersusRamp(winnerTicks, 0, 60, 1.0f, 0.0f, look.flashAlpha[w]);
        look.flashScale[w] = VersusRamp(winnerTicks, 0, 60, 1.0f, 1.5f, look.flashScale[w]);
    }
    return look;
}

namespace ui {

void CInfoVSWinBase::Open() {
    CCmnWindow::Open();
    SetActive(false);
    for (CPrimSprt* emblem : {&prims.emblem, &prims.emblemFlash, &prims.emblemGlow}) {
        SetMatchVsSprite(emblem, duelEmblem);
        SetPrimAlpha(*emblem, 0);
    }
    prims.emblemFlash.SetBlendIndex(1);
    prims.emblemGlow.SetBlendIndex(1);
    for (std::size_t g = 1; g < prims.portraits.size(); g += 2)
        for (CPrimSprt& p : prims.portraits[g]) p.SetBlendIndex(1);
    tick = 0;
    winnerTicks = -1;
    winner = -1;
}

void CInfoVSWinBase::Update() {
    tick += 2;
    if (winner >= 0) winnerTicks += 2;
}

// Update advances winnerTicks only while a winner is set, so a repeated call starts the sequence
// again from 0.
void CInfoVSWinBase::PlayWinner(bool leftWins) {
    winner = leftWins ? 0 : 1;
    winnerTicks = 0;
}

void CInfoVSWinBase::Draw() {
    if (!IsVisible()) return;
    const SMatchFit fit = FitMatchDesign(GetScreenWidth(), GetScreenHeight());
    const SVersusLook look = GetVersusLook(tick, winnerTicks, winner);
    static constexpr std::array<float, 2> kPortraitX{169.0f, 689.0f};
    for (std::size_t s = 0; s < 2; ++s) {
        const float x = kPortraitX[s] * fit.k + fit.dx;
        const float y = 63.0f * fit.k + fit.dy;
        const float w = 422.0f * fit.k;
        const float h = 600.0f * fit.k;
        const std::array<float, 2> scale{look.portraitScale[s], look.flashScale[s]};
        const std::array<float, 2> alpha{look.portraitAlpha[s], look.flashAlpha[s]};
        for (std::size_t copy = 0; copy < 2; ++copy) {
            std::array<CPrimSprt, 3>& layers = prims.portraits[2 * s + copy];
            const float sw = w * scale[copy];
            const float sh = h * scale[copy];
            // Copy 0 is the portrait and copy 1 its flash, each scaled about the centre of the
            // box. Without a face, at alpha 0 or when painting fails, all three layers of the copy
            // are hidden.
            const bool ready = faces[s] >= 0 && alpha[copy] > 0.0f &&
                               DrawBushouFaceEx(layers.data(), faces[s], static_cast<int>(s), false, false, true,
                                                x + (w - sw) * 0.5f, y + (h - sh) * 0.5f, sw, sh);
            for (CPrimSprt& p : layers) {
                if (ready) SetSpriteAlpha(p, alpha[copy]);
                p.SetHidden(!ready);
            }
        }
    }
    // The emblem and its flashes about the screen's centre.
    const float cx = static_cast<float>(GetScreenWidth()) * 0.5f;
    const float cy = static_cast<float>(GetScreenHeight()) * 0.5f;
    // The emblem does not use fit.k, so its base size stays 224 x 152 pixels on any screen.
    const auto place = [cx, cy](CPrimSprt& emblem, float scale, float alpha) {
        const float ew = kVersusEmblemW * scale;
        const float eh = kVersusEmblemH * scale;
        emblem.SetBox({cx - ew * 0.5f, cy - eh * 0.5f}, {ew, eh});
        SetSpriteAlpha(emblem, alpha);
    };
    place(prims.emblem, look.emblemScale, look.emblemAlpha);
    place(prims.emblemFlash, 1.0f, look.emblemFlashAlpha);
    place(prims.emblemGlow, look.emblemGlowScale, look.emblemGlowAlpha);
    QueueControlPrims(&prims);
}

}  // namespace ui

// Abilities and faces are taken at the time of the call, so g_MatchFaceVariant must be set before
// it. Only a strictly greater ability is highlighted: 80 against 75 marks the first side, 80
// against 80 neither.
void CInfoWindow::Setup(int a, int b, bool duel, bool showForce) {
    const int ability = duel ? 1 : 2;
    const int va = InfoKnown(a) ? GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(a), ability) : 0;
    const int vb = InfoKnown(b) ? GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(b), ability) : 0;
    const std::array<int, 2> who{a, b};
    for (std::size_t s = 0; s < 2; ++s) {
        officers[s].officer = who[s];
        officers[s].left = s == 0;
        officers[s].showForce = showForce;
        params[s].officer = who[s];
        params[s].left = s == 0;
        params[s].duel = duel;
        params[s].highlight = s == 0 ? va > vb : vb > va;
        versus.faces[s] = InfoKnown(who[s]) ? GetBushouKaoIdById(static_cast<std::uint32_t>(who[s]), g_MatchFaceVariant) : -1;
    }
    versus.duelEmblem = duel;
}

void CInfoWindow::Open() {
    CCmnWindow::Open();
    SetActive(false);
    SetVisible(true);
    versus.Open();
    for (auto& w : officers) w.Open();
    // The two transform views are added before and after the parameter windows open, on the same
    // layer, so that the pair encloses those windows and not the officer windows opened earlier.
    setTransform.layer = kInfoLayer;
    GetWindowLayers().AddView(&setTransform);
    for (auto& w : params) {
        w.Open();
        w.SetVisible(false);
    }
    resetTransform.layer = kInfoLayer;
    GetWindowLayers().AddView(&resetTransform);
    tick = 0;
}

void CInfoWindow::Update() {
    if (tick >= kInfoRevealTick) {
        for (auto& w : params) w.SetVisible(true);
    }
    // The counter grows by 2, so it meets just one of these two neighbouring ticks and the
    // transform starts once per opening: counting from 0, at tick 60 on the 31st update.
    if (tick == kInfoRevealTick || tick == kInfoRevealTick + 1) {
        setTransform.Start(CCmnSetVSTrans2D::kOpen, 20, 1.0f, 0.0f, SPrimPoint{0.0f, 0.0f}, 0);
    }
    tick += 2;
}

void CInfoWindow::Close() {
    for (auto& w : officers) w.Close();
    for (auto& w : params) w.Close();
    versus.Close();
    SetVisible(false);
    GetWindowLayers().RemoveView(this);
    GetWindowLayers().ClearFocus();
}

}  // namespace event_match
