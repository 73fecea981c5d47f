/*
 * Places three text buttons under a strip with two totals and draws that strip. Setup hands the
 * pane's layer to the buttons, so the layer has to be set before it runs, and Register then puts
 * pane and buttons up together. Draw reads both pools afresh while the pane is visible, so a
 * changed pool shows without the pane being told.
 */
#include "screens/commands/select_move_order_pane.h"

#include <cstdio>

#include "screens/strategy_screen.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kNokoriWidth = 356;
constexpr int kNokoriHeight = 72;
constexpr int kNokoriBackHeight = 36;
constexpr int kNokoriButtonTexts[kNokoriButtonCount] = {950, 951, 952};
constexpr int kNokoriButtonX[kNokoriButtonCount] = {0, 122, 244};
// The row starts 8 below the back (36 + 8) and ends with the pane (44 + 28 = 72); across, 244 +
// 112 gives the full width of 356. A new button size therefore changes the pane's size too.
constexpr int kNokoriButtonY = 44;
constexpr int kNokoriButtonWidth = 112;
constexpr int kNokoriButtonHeight = 28;
constexpr int kNokoriGoldLabel = 758;
constexpr int kNokoriFoodLabel = 766;
constexpr float kNokoriGlyph = 20.0f;
constexpr float kNokoriFit = 80.0f;
constexpr int kNokoriTextY = 8;
constexpr int kNokoriLabelColour = 13;
constexpr int kNokoriValueColour = 9;
constexpr int kNokoriOutline = 18;

// One text with its anchor point at (x, y), fitted to 80 units.
void DrawNokoriText(CPrimFont* prim, const char* text, int x, int y, int colour, int anchor) {
    CTextLayout* layout = GetTextLayout();
    // A missing layout or text skips this one text; the rest of the pane still draws.
    if (layout == nullptr || text == nullptr) return;
    layout->Init(static_cast<float>(x), static_cast<float>(y), kNokoriGlyph, kNokoriGlyph, colour, kNokoriOutline);
    layout->anchor = anchor;
    (void)layout->Draw(prim, text, kNokoriFit);
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(prim, sizeof(*prim), kDrawKeyDefault);
}

}  // namespace

void CInfoNokoriBusshiButtonSet::Setup(int px, int py) {
    x = px;
    y = py;
    width = kNokoriWidth;
    height = kNokoriHeight;
    for (int i = 0; i < kNokoriButtonCount; ++i) {
        CStringButtonListSys& b = buttons[i];
        b.SetText(GetSystemText(kNokoriButtonTexts[i]));
        b.SetId(kNokoriButtonFirstId + i);
        b.x = kNokoriButtonX[i];
        b.y = kNokoriButtonY;
        b.width = kNokoriButtonWidth;
        b.height = kNokoriButtonHeight;
        b.parent = this;
        b.layer = layer;
        b.SetVisible(true);
    }
}

void CInfoNokoriBusshiButtonSet::Register() {
    CCmnControl* const list[kNokoriButtonCount] = {&buttons[0], &buttons[1], &buttons[2]};
    AddButtonSetToFrame(this, list, kNokoriButtonCount);
}

void CInfoNokoriBusshiButtonSet::Unregister() {
    CCmnControl* const list[kNokoriButtonCount] = {&buttons[0], &buttons[1], &buttons[2]};
    RemoveButtonSetFromFrame(this, list, kNokoriButtonCount);
}

void CInfoNokoriBusshiButtonSet::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const CSaibunpaiCityList& list = GetStrategyWinMgr().m_SaibunpaiList;
    std::snprintf(goldText, sizeof(goldText), "%d", list.poolGold);
    std::snprintf(foodText, sizeof(foodText), "%d", list.poolFood);
    SetCommonWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                     {static_cast<float>(kNokoriWidth), static_cast<float>(kNokoriBackHeight)}, false);
    QueueControlPrims(&back);
    const int textY = at.y + kNokoriTextY;
    // With each text fitted to 80 units the anchors keep the four apart: the gold label takes at
    // most 8 to 88, its value 88 to 168, the food label 188 to 268, its value 268 to 348. A wider
    // fit would make them overlap.
    DrawNokoriText(&texts[0], GetSystemText(kNokoriGoldLabel), at.x + 48, textY, kNokoriLabelColour, kAnchorTopCentre);
    DrawNokoriText(&texts[1], goldText, at.x + 168, textY, kNokoriValueColour, kAnchorTopRight);
    DrawNokoriText(&texts[2], GetSystemText(kNokoriFoodLabel), at.x + 228, textY, kNokoriLabelColour, kAnchorTopCentre);
    DrawNokoriText(&texts[3], foodText, at.x + 348, textY, kNokoriValueColour, kAnchorTopRight);
}

bool CInfoNokoriBusshiButtonSet::IsHovered() const {
    // The pane's own rectangle does not count: the pointer over the totals or in a gap between
    // buttons gives false.
    for (const CStringButtonListSys& b : buttons) {
        if (b.IsHovered()) return true;
    }
    return false;
}
