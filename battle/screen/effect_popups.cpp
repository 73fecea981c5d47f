/*
 * Runs the life of one floating battle popup, from a show call to idle. Each show goes through
 * Live, which stores the world point and hides all sprites, and then fills in just the sprites its
 * form needs. Update advances the timer and returns the popup to idle at the end of its life,
 * while Draw lays the visible sprites out around the projected point and queues them. The mode
 * decides which sprites Draw uses, and moving decides both the rise and the length of the life.
 */
#include "battle/screen/effect_popups.h"

#include <algorithm>

#include "render/view.h"
#include "render/view_set.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kPopupRiseUnits = 60;
constexpr int kPopupStayUnits = 120;
constexpr float kPopupRise = -60.0f;
// Vertical shift in pixels by offsetKind: 0 lifts the popup 50, 1 lowers it 10, 2 lifts it 90.
constexpr float kPopupOffsets[3] = {-50.0f, 10.0f, -90.0f};
constexpr int kPopupTactics = 300;
constexpr float kPopupNameGlyph = 40.0f;
constexpr int kPopupNameColour = 7;
constexpr int kPopupNameEdge = 0;

void PopupHideDigits(std::array<CPrimSprt, 5>& digits) {
    for (CPrimSprt& d : digits) d.SetHidden(true);
}

// The digits of a value with or without the sign, plain or coloured by sign; nothing for 0.
void PopupDigits(std::array<CPrimSprt, 5>& digits, int value, bool sign, bool coloured) {
    if (value == 0) return PopupHideDigits(digits);
    SetEffectSignedNumber(digits.data(), value, sign, coloured);
}

// Painted at the origin because LayoutFrom later moves the sprite and keeps just its size. A
// failed paint hides the icon, so it takes no width in the row.
void PopupIcon(CPrimSprt* icon, int sprite) {
    if (!PaintSprite(icon, sprite, {0.0f, 0.0f})) icon->SetHidden(true);
}

}  // namespace

C2DEffectAnimeUI::C2DEffectAnimeUI() {
    id = -1;
    PopupHideDigits(digits);
    icon.SetHidden(true);
    font.SetHidden(true);
}

// This is where the timer goes back to 0; Live leaves it running. A show therefore gets its full
// life on an idle popup, while one on a live popup goes on from the time already spent.
void C2DEffectAnimeUI::Reset() {
    moving = -1;
    mode = kIdle;
    offsetKind = 0;
    timer = 0;
    tactic = -1;
    PopupHideDigits(digits);
    icon.SetHidden(true);
    font.SetHidden(true);
}

std::array<float, 2> C2DEffectAnimeUI::ScreenPosition() const {
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{world[0], world[1], world[2], 1.0f});
    const int k = offsetKind >= 0 && offsetKind <= 2 ? offsetKind : 0;
    return {s.x, s.y + kPopupOffsets[k]};
}

// Linear and held at the end: timer 30 gives -30, timer 60 or more gives -60. Negative is up on
// the screen.
float C2DEffectAnimeUI::Rise() const {
    if (moving != 1) return 0.0f;
    const int e = timer < kPopupRiseUnits ? timer : kPopupRiseUnits;
    return kPopupRise * static_cast<float>(e) / static_cast<float>(kPopupRiseUnits);
}

int C2DEffectAnimeUI::VisibleDigits() const {
    int n = 0;
    for (const CPrimSprt& d : digits) n += d.IsHidden() ? 0 : 1;
    return n;
}

// With a tallest sprite of 24 px this turns true at timer 24, the twelfth update. The font is not
// measured, so a tactic name, like a popup with nothing visible, counts as clear at once.
bool C2DEffectAnimeUI::HasRisenClear() const {
    float tallest = 0.0f;
    if (!icon.IsHidden()) tallest = icon.bottom - icon.top;
    for (const CPrimSprt& d : digits)
        if (!d.IsHidden()) tallest = std::max(tallest, d.bottom - d.top);
    return -Rise() >= tallest;
}

void C2DEffectAnimeUI::Live(int liveMoving, int liveMode, int liveOffset, const std::array<float, 4>& at) {
    moving = liveMoving;
    mode = liveMode;
    offsetKind = liveOffset;
    world = at;
    // Needs world and offsetKind already set, since ScreenPosition reads both.
    base = ScreenPosition();
    PopupHideDigits(digits);
    icon.SetHidden(true);
    font.SetHidden(true);
}

void C2DEffectAnimeUI::ShowNumberA(int value, const std::array<float, 4>& at) {
    Live(1, kDigits, 0, at);
    // No check for 0 here: the value goes straight to SetEffectNumber, while the forms that use
    // PopupDigits show no digits for 0.
    SetEffectNumber(digits.data(), value);
}

void C2DEffectAnimeUI::ShowNumberB(int value, const std::array<float, 4>& at) {
    Live(1, kDigits, 0, at);
    PopupDigits(digits, value, false, false);
}

void C2DEffectAnimeUI::ShowNumberC(int value, const std::array<float, 4>& at) {
    Live(1, kDigits, 0, at);
    PopupDigits(digits, value, true, false);
}

void C2DEffectAnimeUI::ShowIconNumber(int value, const std::array<float, 4>& at) {
    Live(1, kIconDigits, 0, at);
    PopupIcon(&icon, 964);
    PopupDigits(digits, value, true, false);
}

void C2DEffectAnimeUI::ShowFixedIconNumber(int value, const std::array<float, 4>& at) {
    Live(0, kIconDigits, 1, at);
    SetEffectMark(&icon, {0.0f, 0.0f}, value >= 0);
    PopupDigits(digits, value, true, true);
}

void C2DEffectAnimeUI::ShowIcon(const std::array<float, 4>& at) {
    Live(1, kIcon, 0, at);
    PopupIcon(&icon, 1756);
}

void C2DEffectAnimeUI::ShowTacticName(int tacticId, const std::array<float, 4>& at) {
    font.SetHidden(true);
    tactic = -1;
    if (tacticId < 0 || tacticId >= kPopupTactics) return;
    Live(1, kTacticName, 2, at);
    tactic = tacticId;
    // Must follow Live, which hides the font along with the other sprites.
    font.SetHidden(false);
}

void C2DEffectAnimeUI::Update() {
    if (mode == kIdle) return;
    if (mode == kDigits || mode == kIcon || mode == kIconDigits) base = ScreenPosition();
    timer += 2;
    // At 2 units an update, a rising popup is still live at timer 60 and resets on its 31st
    // update, at 62. A still one resets on its 61st, at 122.
    const int life = moving == 1 ? kPopupRiseUnits : kPopupStayUnits;
    if (timer > life) Reset();
}

// Centres the visible sprites as one row on startX, icon first. With startX 100, a 20 px icon and
// two 10 px digits, the row is 40 wide: the icon spans 80 to 100, the digits 100 to 110 and 110 to
// 120. Sizes are kept, so laying out again each frame does not drift.
void C2DEffectAnimeUI::LayoutFrom(float startX, float startY, bool withIcon) {
    float w = 0.0f;
    if (withIcon && !icon.IsHidden()) w += icon.right - icon.left;
    for (const CPrimSprt& d : digits)
        if (!d.IsHidden()) w += d.right - d.left;
    float at = startX - w / 2.0f;
    auto place = [&at, startY](CPrimSprt& p) {
        const float pw = p.right - p.left;
        const float ph = p.bottom - p.top;
        p.left = at;
        p.top = startY;
        p.right = at + pw;
        p.bottom = startY + ph;
        at += pw;
    };
    if (withIcon && !icon.IsHidden()) place(icon);
    for (CPrimSprt& d : digits)
        if (!d.IsHidden()) place(d);
}

void C2DEffectAnimeUI::Draw() {
    if (mode == kIdle) return;
    const float top = base[1] + Rise();
    switch (mode) {
        case kDigits:
            LayoutFrom(base[0], top, false);
            QueueControlPrims(reinterpret_cast<CPrim*>(digits.data()), sizeof(digits));
            break;
        case kIcon:
            if (icon.IsHidden()) break;
            LayoutFrom(base[0], top, true);
            QueueControlPrims(&icon);
            break;
        case kIconDigits:
            LayoutFrom(base[0], moving == 1 ? top : base[1], true);
            QueueControlPrims(&icon);
            QueueControlPrims(reinterpret_cast<CPrim*>(digits.data()), sizeof(digits));
            break;
        case kTacticName: {
            // The name rises 60 px over its 60 units from where its point is now.
            const std::array<float, 2> at = ScreenPosition();
            // Needs no clamp, because Update resets a moving popup once its timer passes 60: timer
            // 15 gives -15, timer 60 gives -60.
            const float rise = static_cast<float>(timer) / static_cast<float>(kPopupRiseUnits) * kPopupRise;
            CTextLayout* layout = GetTextLayout();
            const char* name = GetTacticsName(tactic);
            if (layout == nullptr || name == nullptr || name[0] == '\0') break;
            layout->Init(at[0], at[1] + rise, kPopupNameGlyph, kPopupNameGlyph, kPopupNameColour, kPopupNameEdge);
            layout->anchor = kAnchorTopCentre;
            STextSize size{};
            (void)layout->Measure(name, &size);
            textSize = {static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)};
            if (layout->Draw(&font, name, 0.0f) == 0) break;
            font.alpha = 255;
            QueueControlPrims(&font);
            break;
        }
        default: break;
    }
}
