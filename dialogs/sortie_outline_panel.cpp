/*
 * Draws a small panel of five label and value lines over two text buttons, with the values read
 * from the candidate at each draw. Setup comes before the panel joins the frame, since it gives
 * the buttons their ids, parent and layer. Draw asks LineValue for each line, and LineValue writes
 * into a buffer kept for that line alone, so one line's text doesn't overwrite another's. Without
 * a candidate every line shows the same placeholder.
 */
#include "dialogs/sortie_outline_panel.h"

#include <cstdio>

#include "command/sortie_plan.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kGairyakuWidth = 232;
constexpr int kGairyakuHeight = 192;
constexpr int kGairyakuNoneText = 648;
constexpr int kGairyakuLabels[kGairyakuLines] = {566, 1378, 1489, 1379, 1380};
constexpr int kGairyakuButtonTexts[2] = {759, 561};
constexpr float kGairyakuGlyph = 18.0f;
constexpr int kGairyakuLabelStyle = 3;
constexpr int kGairyakuValueStyle = 6;
constexpr int kGairyakuLineHeight = 26;
constexpr int kGairyakuOutline = 18;

void DrawGairyakuText(CPrimFont* prim, const char* text, int x, int y, int colour, int anchor, float fit) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr) return;
    layout->Init(static_cast<float>(x), static_cast<float>(y), kGairyakuGlyph, kGairyakuGlyph, colour, kGairyakuOutline);
    // Init takes no anchor, so it's set here before Draw: labels hang from their left edge, values
    // from their right.
    layout->anchor = anchor;
    (void)layout->Draw(prim, text, fit);
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(prim, sizeof(*prim), kDrawKeyDefault);
}

}  // namespace

void CInfoGunzeiGairyakuButtonSet::Setup(int px, int py) {
    x = px;
    y = py;
    width = kGairyakuWidth;
    height = kGairyakuHeight;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CStringButtonListSys& b = buttons[i];
        b.SetText(GetSystemText(kGairyakuButtonTexts[i]));
        b.SetId(i == 0 ? kGairyakuAutoPlanId : kGairyakuWaypointId);
        // The buttons cover 8-112 and 120-224, which leaves 8 units between them and at both sides
        // of the 232 wide panel.
        b.x = 8 + 112 * static_cast<int>(i);
        b.y = kGairyakuHeight - 36;
        b.width = 104;
        b.height = 28;
        b.parent = this;
        b.layer = layer;
        b.SetVisible(true);
    }
}

void CInfoGunzeiGairyakuButtonSet::AddToFrame() {
    CCmnControl* const list[2] = {&buttons[0], &buttons[1]};
    AddButtonSetToFrame(this, list, 2);
}

void CInfoGunzeiGairyakuButtonSet::RemoveFromFrame() {
    CCmnControl* const list[2] = {&buttons[0], &buttons[1]};
    RemoveButtonSetFromFrame(this, list, 2);
}

const char* CInfoGunzeiGairyakuButtonSet::LineValue(int k) {
    if (k < 0 || k >= kGairyakuLines) return "";
    auto& out = values_[static_cast<std::size_t>(k)];
    // The placeholder goes in first, so a case below that finds nothing to show simply leaves it
    // standing.
    const char* none = GetSystemText(kGairyakuNoneText);
    if (none == nullptr) none = "";
    (void)CopyBig5Text(out.data(), out.size(), none, out.size() - 1);
    if (candidate_ == nullptr) return out.data();
    CCmdShutsujinParam& c = *candidate_;
    // An army counts once it has a base city. With none, the army and soldier lines keep the
    // placeholder instead of showing 0.
    int armies = 0;
    for (int i = 0; i < kSortiePlanArmies; ++i)
        if (c.GetArmyBaseCity(i) != nullptr) ++armies;
    switch (k) {
        case 0:
            if (!c.target.IsNone()) std::snprintf(out.data(), out.size(), "%s%s", c.GetTargetName(), c.GetSortieKindText());
            break;
        case 1: (void)CopyBig5Text(out.data(), out.size(), c.GetTargetSoldiersText(), out.size() - 1); break;
        case 2:
            if (armies > 0) std::snprintf(out.data(), out.size(), "%d", armies);
            break;
        case 3:
            if (armies > 0) std::snprintf(out.data(), out.size(), "%d", c.GetTotalSoldiers());
            break;
        default:
            if (c.supremeCommander >= 0) (void)CopyBig5Text(out.data(), out.size(), c.GetSupremeCommanderName(), out.size() - 1);
            break;
    }
    return out.data();
}

void CInfoGunzeiGairyakuButtonSet::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                     {static_cast<float>(kGairyakuWidth), static_cast<float>(kGairyakuHeight)}, false);
    QueueControlPrims(&back);
    for (int k = 0; k < kGairyakuLines; ++k) {
        const int lineY = at.y + 10 + kGairyakuLineHeight * k;
        DrawGairyakuText(&texts[static_cast<std::size_t>(2 * k)], GetSystemText(kGairyakuLabels[k]), at.x + 10, lineY,
                         kGairyakuLabelStyle, kAnchorTopLeft, 80.0f);
        DrawGairyakuText(&texts[static_cast<std::size_t>(2 * k + 1)], LineValue(k), at.x + kGairyakuWidth - 10, lineY,
                         kGairyakuValueStyle, kAnchorTopRight, 130.0f);
    }
}

// Only the buttons count: with the pointer over the text lines this is false, though it's inside
// the panel's rectangle.
bool CInfoGunzeiGairyakuButtonSet::IsHovered() const {
    for (const CStringButtonListSys& b : buttons)
        if (b.IsHovered()) return true;
    return false;
}
