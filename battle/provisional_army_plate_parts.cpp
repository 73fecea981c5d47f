// Stand-in until the battle screen's windows are built.
#include "battle/provisional_army_plate_parts.h"

#include <algorithm>
#include <cstdio>

#include "ui/toolkit/icon_controls.h"

namespace {

// The face plate's frame reaches this far beyond the portrait on every side.
constexpr float kPlateFaceFrameMargin = 2.0f;
// The warning's pulse: 0-58 in steps of 2.
constexpr int kPlateWarningStep = 2;
constexpr int kPlateWarningPeriod = 60;
// The number's text: 16-unit glyphs from the box's top-left corner, colour slot 9 (greyed 13),
// outline slot 18.
constexpr float kPlateNumberGlyph = 16.0f;
constexpr int kPlateNumberAnchor = 0;
constexpr int kPlateNumberColour = 9;
constexpr int kPlateNumberGreyColour = 13;
constexpr int kPlateNumberOutline = 18;
constexpr int kPlateNumberGreyStyle = 3;

}  // namespace

void CBattleDouinButaiPlateKaoWin::SetRatio(float value) { ratio = std::clamp(value, 0.0f, 1.0f); }

void CBattleDouinButaiPlateKaoWin::SetWarning(bool on) {
    warning = on ? 1 : 0;
    warningValue = on ? 0 : -1;
}

void CBattleDouinButaiPlateKaoWin::Update() {
    if (warning != 0) warningValue = (warningValue + kPlateWarningStep) % kPlateWarningPeriod;
}

void CBattleDouinButaiPlateKaoWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    const SPrimPoint size{static_cast<float>(width), static_cast<float>(height)};
    SetInfoFrame(&frame, {at.x - kPlateFaceFrameMargin, at.y - kPlateFaceFrameMargin},
                 {size.x + 2 * kPlateFaceFrameMargin, size.y + 2 * kPlateFaceFrameMargin});
    SFacePlateArgs args;
    args.size = size;
    args.faceId = faceId;
    args.fill = ratio;
    args.counter = warning != 0 ? std::max(warningValue, 0) : -1;
    DrawBushouFacePlate(&prims, args, at);
    prims.portrait.colour = colour;
    QueueControlPrims(&frame);
    QueueControlPrims(&prims);
}

void CGunzeiHeiryokuNumWin::SetNumber(int value) {
    const int clamped = std::clamp(value, 0, kMaxNumber);
    // The digits are written again only for a new number.
    if (digits_[0] != '\0' && clamped == number) return;
    number = clamped;
    std::snprintf(digits_, sizeof digits_, "%d", static_cast<int>(number));
}

void CGunzeiHeiryokuNumWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    label.text = digits_;
    label.glyphSize = kPlateNumberGlyph;
    label.anchor = kPlateNumberAnchor;
    label.colourSlot = style == kPlateNumberGreyStyle ? kPlateNumberGreyColour : kPlateNumberColour;
    label.effectColourSlot = kPlateNumberOutline;
    label.effect = 2;
    label.Draw(0, -1, at.x, at.y, width, height);
}

void CBattlePrtButaiNumBase::Draw() {
    if (!IsVisible()) return;
    SetInfoFrame(&box, ControlOrigin(*this), {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&box);
}
