#include "ui/toolkit/buttons.h"

#include <algorithm>

#include "app/ui_colors.h"
#include "ui/prims/draw_context.h"
#include "ui/pictures/portrait_cache.h"

int GetButtonVisualState(std::uint16_t state) {
    const bool enabled = (state & kControlEnabled) != 0;
    const bool hovered = (state & kControlHovered) != 0;
    if ((state & kControlPressed) != 0) return (state & kControlToggle) != 0 && hovered ? 4 : 2;
    if (hovered) return enabled ? 1 : 5;
    return enabled ? 0 : 3;
}

void CCmnButton::QueueRange(CPrim* first, std::size_t bytes) {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

namespace {

SPrimPoint PointOf(const SViewPoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Image and dialog buttons

void CImageButton::TakeSizeFromKind() {
    const SPrimPoint size = GetSpriteSize(GetImageButtonSprite(imageKind, 0));
    width = static_cast<std::int32_t>(size.x);
    height = static_cast<std::int32_t>(size.y);
}

void CImageButton::Setup(int buttonId, int kind, int px, int py, float buttonScale) {
    SetId(buttonId);
    x = px;
    y = py;
    imageKind = kind;
    TakeSizeFromKind();
    if (kind == 11 || kind == 17 || kind == 22 || kind == 62 || kind == 185) SetPressSound(2);
    scale = buttonScale;
}

void CImageButton::SetPosition(int px, int py) {
    x = px;
    y = py;
    TakeSizeFromKind();
}

void CImageButton::DrawImage() {
    const int visual = forcedHover != 0 ? kButtonHovered : GetVisualState();
    DrawImageButtonSprite(&prims, PointOf(GetAbsolutePosition(*this)), imageKind, visual, scale);
    QueueRange(&prims.image, sizeof(prims));
}

void CImageButton::Draw() {
    if (!IsVisible()) return;
    DrawImage();
}

void CDlgButton::Draw() {
    if (!IsVisible()) return;
    SetDlgButtonDisabledLayer(&underLayer, PointOf(GetAbsolutePosition(*this)), GetVisualState());
    QueueRange(&underLayer.mask, sizeof(underLayer));
    DrawImage();
}

void CKaoButton::Draw() {
    if (!IsVisible()) return;
    const bool ready = DrawBushouFaceSmall(&sprite, faceId, PointOf(GetAbsolutePosition(*this)),
                                           {static_cast<float>(width), static_cast<float>(height)}, 14, false);
    sprite.SetHidden(!ready);
    QueueRange(&sprite, sizeof(sprite));
}

// ---------------------------------------------------------------------------------------------
// Flat coloured buttons

const STmpButtonColour g_TmpButtonColors[kTmpButtonColourCount] = {{192, 64, 64}, {64, 192, 64}, {64, 64, 192}};

STmpButtonColour CTmpButton::FaceColour(int visualState) const {
    // The table has three entries: an index outside them takes the nearest.
    const STmpButtonColour base = g_TmpButtonColors[std::clamp(colourIndex, 0, kTmpButtonColourCount - 1)];
    const auto shift = [visualState](std::uint8_t c) -> std::uint8_t {
        switch (visualState) {
            case 1: return c >= 224 ? 255 : static_cast<std::uint8_t>(c + 32);
            case 2: return c >= 240 ? 255 : static_cast<std::uint8_t>(c + 16);
            case 3: return c <= 31 ? 0 : static_cast<std::uint8_t>(c - 32);
            case 5: return c <= 15 ? 0 : static_cast<std::uint8_t>(c - 16);
            default: return c;
        }
    };
    return {shift(base.r), shift(base.g), shift(base.b)};
}

int CTmpButton::GlyphSize() const { return std::clamp(height - 16, 16, 32); }

void CTmpButton::DrawFace() {
    const int visual = GetVisualState();
    const SViewPoint p = GetAbsolutePosition(*this);
    const STmpButtonColour c = FaceColour(visual);
    UiColor linear;
    MakeLinearColor(linear, c.r, c.g, c.b, 255);
    const auto fx = static_cast<float>(p.x);
    const auto fy = static_cast<float>(p.y);
    const auto fw = static_cast<float>(width);
    const auto fh = static_cast<float>(height);
    boxes[0].SetBox({fx, fy}, {fw, fh});
    boxes[0].colour = static_cast<std::uint32_t>(linear.r) | static_cast<std::uint32_t>(linear.g) << 8 |
                      static_cast<std::uint32_t>(linear.b) << 16 | static_cast<std::uint32_t>(linear.a) << 24;
    boxes[0].SetHidden(false);
    boxes[1].SetHidden(true);
    const bool pressedLook = visual == kButtonPressed;
    boxes[2].SetBox({pressedLook ? fx : fx + fw - 2.0f, fy}, {2.0f, fh});
    boxes[3].SetBox({fx, pressedLook ? fy : fy + fh - 2.0f}, {fw, 2.0f});
    for (int i = 2; i < 4; ++i) {
        boxes[i].colour = 0xFF000000u;
        boxes[i].SetHidden(false);
    }
    QueueRange(&boxes[0], sizeof(boxes));
}

void CTmpButton::DrawText() {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr) return;
    const int visual = GetVisualState();
    const SViewPoint p = GetAbsolutePosition(*this);
    const int shift = visual == kButtonPressed ? 2 : 0;
    const auto g = static_cast<float>(GlyphSize());
    const bool dim = visual == kButtonDisabled || visual == kButtonDisabledHovered;
    layout->Init(static_cast<float>(p.x + width / 2 - 1 + shift), static_cast<float>(p.y + height / 2 - 1 + shift), g,
                 g, dim ? 8 : 7, 18);
    layout->anchor = kAnchorCentre;
    (void)layout->Draw(&textPrim, text, 0.0f);
    QueueRange(&textPrim, sizeof(textPrim));
}

void CTmpButton::Draw() {
    if (!IsVisible()) return;
    DrawFace();
    DrawText();
}

// ---------------------------------------------------------------------------------------------
// Text buttons

CStringButtonBase::CStringButtonBase() {
    label.glyphSize = 20.0f;
    label.colourSlot = 14;
    label.anchor = kAnchorTopCentre;
}

namespace {

using FacePainter3 = void (*)(SFace3Prims*, const SPrimPoint&, const SPrimPoint&, int);

// The face over the rectangle, then the label in the box inset by (dx, dy).
template <class Face, class Paint>
void DrawTextButton(CStringButtonBase& button, Face* face, std::size_t faceBytes, Paint paint, int dx, int dy) {
    const int visual = button.GetVisualState();
    const SViewPoint p = GetAbsolutePosition(button);
    paint(PointOf(p), SPrimPoint{static_cast<float>(button.width), static_cast<float>(button.height)}, visual);
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(face, faceBytes, kDrawKeyDefault);
    button.label.Draw(visual, kDrawKeyDefault, p.x + dx, p.y + dy, button.width - 2 * dx, 20);
}

}  // namespace

void CStringButton::Draw() {
    if (!IsVisible()) return;
    DrawTextButton(*this, &face.face, sizeof(face),
                   [this](const SPrimPoint& at, const SPrimPoint& size, int s) { SetStringButtonFace(&face, at, size, s); },
                   10, 4);
}

template <int Look>
void TStringButtonSwitch<Look>::Draw() {
    static constexpr FacePainter3 kPainters[3] = {&SetSwitchButtonFace0, &SetSwitchButtonFace1, &SetSwitchButtonFace2};
    if (!this->IsVisible()) return;
    DrawTextButton(*this, &face.face, sizeof(face),
                   [this](const SPrimPoint& at, const SPrimPoint& size, int s) { kPainters[Look](&face, at, size, s); },
                   16, 8);
}

template class TStringButtonSwitch<0>;
template class TStringButtonSwitch<1>;
template class TStringButtonSwitch<2>;

void CCheckButton::Draw() {
    if (!IsVisible()) return;
    DrawTextButton(*this, &face, sizeof(face),
                   [this](const SPrimPoint& at, const SPrimPoint& size, int s) { SetCheckButtonFace(&face, at, size, s); },
                   10, 8);
}
