/*
 * Walks one list of parts, in the order they were added, for updating, drawing and the draw pass,
 * so a later part draws after the earlier ones. A pane's Setup starts with BeginSetup, which
 * empties the list, then lays out labels with SetupPaneLabel and hands them over through AddPart
 * or AddButton. The list holds plain pointers, so the parts must live as long as the pane. The
 * Place functions move a label and return its right edge, from which the next one can be placed.
 */
#include "screens/mapinfo/city_pane_base.h"

#include <cstdio>

#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"

namespace {

constexpr float kPaneTextSize = 20.0f;
constexpr int kPaneEdgeMode = 2;
constexpr int kPaneLabelHeight = 20;

}  // namespace

void CCityPaneBase::Update() {
    if (!IsVisible()) return;
    Refresh();
    // Refresh may hide a pane that has nothing to show for its city.
    if (!IsVisible()) return;
    for (CCmnControl* part : Parts()) part->Update();
}

void CCityPaneBase::Draw() {
    if (!IsVisible()) return;
    DrawBehind();
    for (CCmnControl* part : Parts()) part->Draw();
    DrawOwn();
}

void CCityPaneBase::DrawPass() {
    if (!IsVisible()) return;
    for (CCmnControl* part : Parts()) part->DrawPass();
}

void CCityPaneBase::BeginSetup() {
    partCount_ = 0;
    buttonCount_ = 0;
    layer = kCityPaneLayer;
    width = 0;
    height = 0;
}

// The layer is copied at this moment, so BeginSetup has to run first: it sets the pane's layer,
// and it would also drop a part added before it.
void CCityPaneBase::AddPart(CCmnControl* part) {
    if (part == nullptr || partCount_ >= kMaxParts) return;
    part->parent = this;
    part->layer = layer;
    parts_[partCount_++] = part;
}

void CCityPaneBase::AddButton(CCmnControl* button) {
    AddPart(button);
    if (button != nullptr && buttonCount_ < kMaxButtons) buttons_[buttonCount_++] = button;
}

void SetupPaneLabel(CCmnString* label, const SPaneRect& rect, int caption, int colour, int edgeColour) {
    label->Setup(-1, static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                 static_cast<int>(rect.height));
    label->label.glyphSize = kPaneTextSize;
    label->label.effect = kPaneEdgeMode;
    label->label.colourSlot = colour;
    label->label.effectColourSlot = edgeColour;
    label->SetEnabled(true);
    label->SetText(caption == kPaneNoCaption ? "" : GetSystemText(caption));
}

int MeasurePaneLabel(const CCmnString& label) {
    STextSize size;
    label.MeasureText(&size);
    return static_cast<int>(size.width);
}

int PlacePaneText(CCmnString* label, const char* text, int x, int y) {
    // A label placed again keeps its own text (setting a text from itself would empty it).
    if (text != label->GetText()) label->SetText(text != nullptr ? text : "");
    label->x = x;
    label->y = y;
    label->width = MeasurePaneLabel(*label);
    label->height = kPaneLabelHeight;
    return label->x + label->width;
}

int PlacePaneValue(CCmnString* label, int value, int x, int y) {
    // Sixteen bytes hold every 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return PlacePaneText(label, text, x, y);
}

bool QueuePanePrims(CPrim* first, std::size_t bytes) {
    if (g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() >= kDrawListMaxRanges) return false;
    g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
    return true;
}
