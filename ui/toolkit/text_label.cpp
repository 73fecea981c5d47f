/*
 * Draws text labels and the string controls built from them. A control's Draw finds its absolute
 * position, splits its width into boxes and hands each box to a label; the label turns the box
 * into an anchor point, picks a colour slot, sets up the text layout and queues its own font prim.
 * The layout is also set up by other callers, so each drawing or measuring starts with Init.
 * Hidden controls and labels without a text queue nothing.
 */
#include "ui/toolkit/text_label.h"

#include <cstring>

#include "text/big5_text.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/sprite_setters.h"

// Entry 0 is never reached through GetLabelColourSlot, which keeps the label's own slot below 1.
// The clock button reads row B directly, as 6 plus its visual state.
const std::int32_t g_TextStyleColorMap[kTextStyleRows * 6] = {
    14, 15, 15, 16, 15, 17,  // A
    14, 15, 15, 24, 14, 24,  // B
    13, 15, 15, 25, 15, 9,   // C
    9,  15, 15, 25, 15, 9,   // D
    9,  15, 15, 16, 15, 17,  // E
    26, 27, 28, 29, 27, 30,  // F
    14, 15, 15, 34, 15, 36,  // G
};

const SViewRect g_SpStringLayout[4] = {{0, 0, 96, 28}, {0, 0, 94, 28}, {8, 4, 40, 20}, {58, 4, 30, 20}};

// Anchors run down the columns: 0-2 left, 3-5 centre, 6-8 right, each top, middle, bottom. A box
// at 10, 20 of 94 by 28 gives 57, 34 for anchor 4 and 104, 20 for anchor 6.
SViewPoint GetLabelAnchorPoint(int anchor, int x, int y, int width, int height) {
    const int hw = width / 2;
    const int hh = height / 2;
    switch (anchor) {
        case 1: return {x, y + hh};
        case 2: return {x, y + height};
        case 3: return {x + hw, y};
        case 4: return {x + hw, y + hh};
        case 5: return {x + hw, y + height};
        case 6: return {x + width, y};
        case 7: return {x + width, y + hh};
        case 8: return {x + width, y + height};
        default: return {x, y};
    }
}

int GetLabelColourSlot(int ownSlot, int colourIndex) {
    if (colourIndex < 1 || colourIndex >= kTextStyleRows * 6) return ownSlot;
    return g_TextStyleColorMap[colourIndex];
}

void CTextLabel::SetText(const char* source) {
    // Cleared first, so a null source leaves the label without a text and Draw skips it.
    text = nullptr;
    if (source == nullptr) return;
    // The source must not be this label's own buffer, which is wiped before the copy. The buffer
    // is one byte longer than the cut length, so a zero remains behind the longest text.
    std::memset(buffer, 0, sizeof(buffer));
    // Cut where a whole character ends, never inside a double-byte one.
    (void)CopyBig5Text(buffer, sizeof(buffer), source, kTextLabelBytes);
    text = buffer;
}

void CTextLabel::Draw(int colourIndex, int key, int x, int y, int width, int height) {
    if (text == nullptr) return;
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr) return;
    const SViewPoint point = GetLabelAnchorPoint(anchor, x, y, width, height);
    layout->Init(static_cast<float>(point.x), static_cast<float>(point.y), glyphSize, glyphSize,
                 GetLabelColourSlot(colourSlot, colourIndex), effectColourSlot);
    layout->lineSpacing = lineSpacing;
    // Only the low two bits of the effect get through: 5 becomes 1.
    layout->modeBits = static_cast<std::uint32_t>(effect) & 3u;
    // Must agree with GetLabelAnchorPoint, which gives anchors outside 0-8 the top-left corner;
    // otherwise the text would hang from the wrong side of its point.
    layout->anchor = anchor >= 0 && anchor <= 8 ? anchor : 0;
    if (wrap != 0) {
        layout->wrap = 1;
        // The wrap width is the label's own setting, separate from the box width passed to the
        // layout's Draw.
        layout->boxWidth = wrapWidth;
    }
    (void)layout->Draw(&prim, text, static_cast<float>(width));
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prim, sizeof(prim), key);
}

void CTextLabel::Measure(STextSize* size) const {
    *size = STextSize{};
    // The size is already zeroed, so a missing layout or text measures as nothing.
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr) return;
    layout->Init(0.0f, 0.0f, glyphSize, glyphSize, 9, 18);
    (void)layout->Measure(text, size);
}

// ---------------------------------------------------------------------------------------------
// String controls

namespace {

void SetLabel(CTextLabel* label, float size, int slot, int anchor) {
    label->glyphSize = size;
    label->colourSlot = slot;
    label->anchor = anchor;
}

// The byte count has to come from the caller: sizeof through the base pointer would cover only the
// CPrim part.
void QueuePrim(CPrim* prim, std::size_t bytes) {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(prim, bytes, kDrawKeyDefault);
}

}  // namespace

// For the strings with a fixed text size: it leaves alone the glyph size of 20 their constructors
// set.
void CCmnString::SetIdAndRectOnly(int id, int px, int py, int w, int h) {
    SetId(id);
    x = px;
    y = py;
    width = w;
    height = h;
}

void CCmnString::SetIdAndRect(int id, int px, int py, int w, int h) {
    SetIdAndRectOnly(id, px, py, w, h);
    label.glyphSize = static_cast<float>(h);
}

void CCmnString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    label.Draw(0, kDrawKeyDefault, p.x, p.y, width, height);
}

CKoumokuString::CKoumokuString() { SetLabel(&label, 20.0f, 13, kAnchorTopCentre); }

void CKoumokuString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    SetItemLabelFrame(&plate, {static_cast<float>(p.x), static_cast<float>(p.y)},
                      {static_cast<float>(width), static_cast<float>(height)});
    QueuePrim(&plate, sizeof(plate));
    // The caption box is inset by 4 on both sides, so a width of 96 leaves 88, the same figure
    // GetTextWidth gives.
    label.Draw(0, kDrawKeyDefault, p.x + 4, p.y + 4, width - 8, 20);
}

CParamString::CParamString() { SetLabel(&value, 20.0f, 9, kAnchorTopRight); }

void CParamString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    value.Draw(0, kDrawKeyDefault, p.x, p.y, width, 20);
}

CKoumokuParamString::CKoumokuParamString() {
    SetLabel(&caption, 20.0f, 13, kAnchorTopCentre);
    SetLabel(&value, 20.0f, 9, kAnchorTopRight);
}

const char* CKoumokuParamString::GetItemText(int i) const {
    if (i == 0) return caption.text;
    if (i == 1) return value.text;
    return nullptr;
}

void CKoumokuParamString::SetItemText(int i, const char* source) {
    if (i == 0) caption.SetText(source);
    if (i == 1) value.SetText(source);
}

// Half a glyph per character: at size 20, 6 characters give 60, and a count of 0 falls back to 4
// and gives 40.
int CKoumokuParamString::CaptionWidth() const {
    return static_cast<int>(caption.glyphSize * 0.5f * static_cast<float>(captionChars < 1 ? 4 : captionChars));
}

void CKoumokuParamString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    const int c = CaptionWidth();
    caption.Draw(0, kDrawKeyDefault, p.x, p.y, c, 20);
    // The gap of 10 comes off the width too, so the value still ends at the control's right edge:
    // width 200 and caption 40 give a box from 50 to 200.
    value.Draw(0, kDrawKeyDefault, p.x + c + 10, p.y, width - c - 10, 20);
}

void CImageListKoumokuParamString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    const int c = CaptionWidth();
    caption.Draw(0, kDrawKeyDefault, p.x, p.y, c, 20);
    value.Draw(0, kDrawKeyDefault, p.x + c, p.y, width - c, 20);
}

// Reads the layout rows as distances, so a control can be wider than the rows. Row 2 ends at 48
// and row 3 starts at 58, so (2, 0, 3) is 10; (1, 2, 3) is 88 - 94 = -6.
int GetLayoutRowOffset(int i, int kind, int j) {
    if (i < 0 || i > 3 || j < 0 || j > 3) return 0;
    const SViewRect& a = g_SpStringLayout[i];
    const SViewRect& b = g_SpStringLayout[j];
    const int right = a.x + a.width;
    switch (kind) {
        case 0: return b.x - right;
        case 1: return b.x + b.width / 2 - right;
        case 2: return b.x + b.width - right;
        default: return 0;
    }
}

void CSpKoumokuParamString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    const int c = CaptionWidth();
    SetPlateSpriteAlt(&plate, {static_cast<float>(p.x), static_cast<float>(p.y)},
                      {static_cast<float>(width), static_cast<float>(height)});
    QueuePrim(&plate, sizeof(plate));
    const int captionX = p.x + 8;
    // With a width of 94 and a caption of 40 this gives row 3 exactly: the value runs from 58 to
    // 88. A wider control stretches only the value, and a longer caption moves its left edge.
    const int valueX = captionX + c + GetLayoutRowOffset(2, 0, 3);
    const int valueRight = p.x + width + GetLayoutRowOffset(1, 2, 3);
    caption.Draw(0, kDrawKeyDefault, captionX, p.y + 4, c, 20);
    value.Draw(0, kDrawKeyDefault, valueX, p.y + 4, valueRight - valueX, 20);
}

CSuiiString::CSuiiString() { SetLabel(&newValue, 20.0f, 9, kAnchorTopRight); }

const char* CSuiiString::GetItemText(int i) const {
    return i == 2 ? newValue.text : CKoumokuParamString::GetItemText(i);
}

void CSuiiString::SetItemText(int i, const char* source) {
    if (i == 2) return newValue.SetText(source);
    CKoumokuParamString::SetItemText(i, source);
}

// Update adds 2 and wraps at 30, so each sprite stays for five updates.
std::int32_t CSuiiString::ArrowSprite() const { return arrowCounter < 10 ? 293 : arrowCounter < 20 ? 294 : 295; }

// The parts are chained from the left and the control's width plays no part. With glyph size 20, 4
// caption and 3 old-value characters: caption 0-40, old value 50-80, arrow at 81, new value
// 110-140.
void CSuiiString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    const int c0 = CaptionWidth();
    const int oldX = p.x + c0 + 10;
    const int c1 = static_cast<int>(value.glyphSize * 0.5f * static_cast<float>(oldValueChars < 1 ? 4 : oldValueChars));
    const int oldRight = oldX + c1;
    if (g_RscStationTable == nullptr) {
        // The arrow is queued either way, so it is hidden without a sprite table and must be shown
        // again once there is one.
        arrow.SetHidden(true);
    } else {
        arrow.SetHidden(false);
        SetPrimSprite(g_RscStationTable, &arrow, ArrowSprite(),
                      {static_cast<float>(oldRight + 1), static_cast<float>(p.y)});
    }
    QueuePrim(&arrow, sizeof(arrow));
    caption.Draw(0, kDrawKeyDefault, p.x, p.y, c0, 20);
    value.Draw(0, kDrawKeyDefault, oldX, p.y, c1, 20);
    newValue.Draw(0, kDrawKeyDefault, oldRight + 30, p.y, 30, 20);
}
