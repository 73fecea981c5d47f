#include "ui/toolkit/command_buttons.h"

#include "rules/city_values.h"
#include "rules/force_names.h"
#include "rules/gunzei_rules.h"
#include "rules/town.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kTextRowF = 30;  // the first entry of row F of the text style map
constexpr int kMenuEdgeSlot = 31;
constexpr int kOutline = 2;
constexpr RSC_SPRITE_ID kMenuFaceSprite = 240;

SPrimPoint ButtonPointOf(const SViewPoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

void PaintBadge(CPrimSprt* sprite, int badge, const SPrimPoint& position) {
    if ((badge != 0 && badge != 1) || g_RscStationTable == nullptr) return HidePrims(sprite);
    sprite->SetHidden(false);
    SetPrimSprite(g_RscStationTable, sprite, kCommandBadgeFirstSprite + badge, position);
}

// One look's layout of a text command button.
struct STextLook {
    float faceDx;
    float faceWidth;
    float glyph;
    int labelDx;
    int labelDy;
    int margin;
    int boxHeight;
};

// The label in the look: its size, the row F colour, the outline while hovered.
void DrawCommandLabel(CTextLabel* label, int state, const STextLook& look, const SViewPoint& p, int width) {
    label->glyphSize = look.glyph;
    label->colourSlot = g_TextStyleColorMap[kTextRowF + state];
    label->effect = state == kButtonHovered || state == kButtonPressedHovered ? kOutline : 0;
    label->Draw(0, kDrawKeyDefault, p.x + look.labelDx, p.y + look.labelDy, width - look.labelDx - look.margin,
                look.boxHeight);
}

}  // namespace

bool IsCompactCommandLook(int visualState) { return visualState == kButtonNormal || visualState == kButtonDisabled; }

void CMainCmdButton::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    DrawMainCmdButtonGlass(&glass, ButtonPointOf(p), GetVisualState());
    QueueRange(&glass.mask, sizeof(glass));
    CImageButton::Draw();
    PaintBadge(&badgeSprite, badge, {static_cast<float>(p.x - 16), static_cast<float>(p.y + 8)});
    QueueRange(&badgeSprite, sizeof(badgeSprite));
}

void CCityCmdButton::Draw() {
    if (!IsVisible()) return;
    const int state = forcedHover != 0 ? kButtonHovered : GetVisualState();
    hoverTime = state == kButtonHovered ? hoverTime + 2 : 0;
    const SViewPoint p = GetAbsolutePosition(*this);
    DrawCityCmdButtonGlass(&glass, ButtonPointOf(p), state);
    QueueRange(&glass.mask, sizeof(glass));
    PaintBadge(&prims.badge, badge, {static_cast<float>(p.x + 7), static_cast<float>(p.y + 7)});
    DrawCityCmdButtonFace(&prims.face, ButtonPointOf(p), family, state, hoverTime);
    QueueRange(&prims.face.face, sizeof(prims));
}

COnMapCommandButton::COnMapCommandButton() {
    label.effectColourSlot = kMenuEdgeSlot;
    label.anchor = kAnchorTopCentre;
}

void COnMapCommandButton::Draw() {
    if (!IsVisible()) return;
    static constexpr STextLook kLooks[2] = {{3.0f, 104.0f, 24.0f, 7, 3, 4, 24}, {3.0f, 104.0f, 20.0f, 15, 5, 12, 20}};
    const int state = GetVisualState();
    const STextLook& look = kLooks[IsCompactCommandLook(state) ? 1 : 0];
    const SViewPoint p = GetAbsolutePosition(*this);
    SetMapCommandButtonFace(&face, {static_cast<float>(p.x) + look.faceDx, static_cast<float>(p.y + 24)},
                            {look.faceWidth, GetSpriteSize(kMenuFaceSprite).y}, state);
    QueueRange(&face.face, sizeof(face));
    DrawCommandLabel(&label, state, look, p, width);
}

CKyotenButaiSelectButton::CKyotenButaiSelectButton() {
    label.effectColourSlot = kMenuEdgeSlot;
    label.anchor = kAnchorTopLeft;
    SetPressSound(-1);
    SetClickSound(-1);
}

void CKyotenButaiSelectButton::SetGunzeiForce(int armyId) {
    flagColour = GetGunzeiForceColorById(armyId);
    GetForceNameById(flagLabel, sizeof flagLabel, GetGunzeiForceIdById(armyId));
}

void CKyotenButaiSelectButton::SetCityForce(int cityId) {
    flagColour = GetCityForceColorById(cityId);
    GetForceNameById(flagLabel, sizeof flagLabel, GetCityForceIdById(cityId));
}

void CKyotenButaiSelectButton::SetTownForce(int townId) {
    flagColour = GetTownForceColorById(townId);
    GetForceNameById(flagLabel, sizeof flagLabel, GetTownForceIdById(townId));
}

void CKyotenButaiSelectButton::Draw() {
    if (!IsVisible()) return;
    static constexpr STextLook kLooks[2] = {{3.0f, 144.0f, 24.0f, 25, 3, 2, 24}, {5.0f, 140.0f, 20.0f, 35, 5, 10, 20}};
    const int state = GetVisualState();
    const bool compact = IsCompactCommandLook(state);
    const STextLook& look = kLooks[compact ? 1 : 0];
    const SViewPoint p = GetAbsolutePosition(*this);
    const auto px = static_cast<float>(p.x);
    const auto py = static_cast<float>(p.y);
    DrawForceFlag(&prims.flag, {px + (compact ? 15.0f : 5.0f), py + 3.0f}, flagColour, flagLabel, 255);
    SetMapCommandButtonFace(&prims.face, {px + look.faceDx, py + 24.0f},
                            {look.faceWidth, GetSpriteSize(kMenuFaceSprite).y}, state);
    QueueRange(&prims.flag.flag, sizeof(prims));
    DrawCommandLabel(&label, state, look, p, width);
}
