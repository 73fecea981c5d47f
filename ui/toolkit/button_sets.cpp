/*
 * Arranges small groups of buttons under a parent control and runs the page switch. Setup places
 * the buttons relative to their set, makes the set their parent and passes on its layer;
 * AddToFrame and RemoveFromFrame then register or drop the set and its buttons together in the
 * window layers. The page switch reads the activated control from those layers in Update and moves
 * its page index. Its Draw paints only the plate and the count text, as the buttons are views of
 * their own.
 */
#include "ui/toolkit/button_sets.h"

#include "text/big5_text.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/window_layers.h"

namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < kImageButtonKinds; }

void Adopt(CCmnControl* set, CCmnControl* button) {
    button->parent = set;
    // A set without a valid layer leaves the button's layer as it was, so the set's layer has to
    // be chosen before Setup.
    if (set->layer >= 0 && set->layer < kWindowLayerCount) button->layer = set->layer;
}

// The valid kinds' buttons in order with ids base + 1, + 2 at the places for one or two.
template <class Button>
void SetupPair(CCmnControl* set, Button (&buttons)[2], int baseId, int kindA, int kindB, const SViewPoint (&two)[2],
               const SViewPoint& one) {
    const int kinds[2] = {kindA, kindB};
    const bool both = ValidKind(kindA) && ValidKind(kindB);
    // Ids go only to valid kinds: with base 10 and just the second kind valid, the second button
    // gets id 11 and the single place, and the first is hidden.
    int nextId = baseId + 1;
    for (int i = 0; i < 2; ++i) {
        Button& b = buttons[i];
        Adopt(set, &b);
        if (!ValidKind(kinds[i])) {
            b.SetVisible(false);
            continue;
        }
        const SViewPoint at = both ? two[i] : one;
        b.Setup(nextId++, kinds[i], at.x, at.y, 1.0f);
        b.SetVisible(true);
    }
}

void QueueRange(CPrim* first, std::size_t bytes) {
    // Without a drawing context the prims are simply not queued.
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

}  // namespace

void AddButtonSetToFrame(CCmnControl* set, CCmnControl* const* buttons, int count) {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(set);
    for (int i = 0; i < count; ++i) layers.AddView(buttons[i]);
}

void RemoveButtonSetFromFrame(CCmnControl* set, CCmnControl* const* buttons, int count) {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(set);
    for (int i = 0; i < count; ++i) layers.RemoveView(buttons[i]);
}

void CStringButtonListSys::Draw() {
    if (!IsVisible()) return;
    const int visual = GetVisualState();
    const SViewPoint p = GetAbsolutePosition(*this);
    SetSystemListButtonFace(&face, {static_cast<float>(p.x), static_cast<float>(p.y)}, static_cast<float>(width),
                            visual);
    // The byte count covers the whole face, so mask must be its first member.
    QueueRange(&face.mask, sizeof(face));
    // Sixteen pixels are kept free at both sides: a width of 112 leaves 80 for the label.
    label.Draw(visual, kDrawKeyDefault, p.x + 16, p.y + 4, width - 32, 20);
}

void CCmnButtonSet::Setup(int baseId, int kindA, int kindB, int px, int py) {
    x = px;
    y = py;
    // An invalid kind drops the set to the one-button width, matching the place SetupPair then
    // uses.
    width = ValidKind(kindA) && ValidKind(kindB) ? 272 : 140;
    height = 52;
    SetupPair(this, buttons, baseId, kindA, kindB, {{8, 8}, {140, 8}}, {8, 8});
}

void CCmnButtonSet::AddToFrame() {
    CCmnControl* const list[2] = {&buttons[0], &buttons[1]};
    AddButtonSetToFrame(this, list, 2);
}

void CCmnButtonSet::RemoveFromFrame() {
    CCmnControl* const list[2] = {&buttons[0], &buttons[1]};
    RemoveButtonSetFromFrame(this, list, 2);
}

void RegisterDialogButtons(CCmnButtonSet& set) { set.AddToFrame(); }

void UnregisterDialogButtons(CCmnButtonSet& set) { set.RemoveFromFrame(); }

void CCmnTripleButtonSet::AddToFrame() {
    CCmnControl* const list[3] = {&buttons[0], &buttons[1], &buttons[2]};
    AddButtonSetToFrame(this, list, 3);
}

void CCmnTripleButtonSet::RemoveFromFrame() {
    CCmnControl* const list[3] = {&buttons[0], &buttons[1], &buttons[2]};
    RemoveButtonSetFromFrame(this, list, 3);
}

void CCmnIchiranKirikaeButtonSet::Setup(int baseId, int kindA, int kindB, int px, int py) {
    x = px;
    y = py;
    // Only the first kind selects the wide form. It puts the second button at 138 instead of 72,
    // and the width stays 206 even if the second kind is invalid.
    const bool wide = kindA == 160 || kindA == 161;
    width = wide ? 206 : ValidKind(kindA) && ValidKind(kindB) ? 144 : 84;
    height = 52;
    const SViewPoint two[2] = {{0, 12}, {wide ? 138 : 72, 12}};
    SetupPair(this, buttons, baseId, kindA, kindB, two, {0, 12});
}

void CCmnIchiranKirikaeButtonSet::AddToFrame() {
    CCmnControl* const list[2] = {&buttons[0], &buttons[1]};
    AddButtonSetToFrame(this, list, 2);
}

void CCmnIchiranKirikaeButtonSet::RemoveFromFrame() {
    CCmnControl* const list[2] = {&buttons[0], &buttons[1]};
    RemoveButtonSetFromFrame(this, list, 2);
}

void CCmnIchiranKirikaeInitializeButtonSet::Setup(const char* text, int px, int py) {
    button.SetText(text);
    x = px;
    y = py;
    width = 112;
    height = 52;
    Adopt(this, &button);
    button.SetId(kInitializeButtonId);
    button.x = 0;
    button.y = 12;
    button.width = 112;
    button.height = 28;
    button.SetVisible(true);
}

void CCmnIchiranKirikaeInitializeButtonSet::AddToFrame() {
    CCmnControl* const list[1] = {&button};
    AddButtonSetToFrame(this, list, 1);
}

void CCmnIchiranKirikaeInitializeButtonSet::RemoveFromFrame() {
    CCmnControl* const list[1] = {&button};
    RemoveButtonSetFromFrame(this, list, 1);
}

// ---------------------------------------------------------------------------------------------
// Page switches

void CPageKirikaeButtonSet::Setup(int pageCount, int px, int py) {
    // Without a text layout nothing is set up, and the page fields keep their old values.
    if (GetTextLayout() == nullptr) return;
    // With one page lastPage is 0, and both buttons end up disabled below.
    lastPage = pageCount - 1;
    currentPage = 0;
    setupX = px;
    setupY = py;
    x = px;
    y = py;
    width = look_.width;
    height = 28;
    pageTextBuffer[0] = '\0';
    if (look_.countText) (void)FormatDataText(pageTextBuffer, sizeof(pageTextBuffer), "1/%d", {pageCount});
    // Draw reads the text through this pointer, so a string put here instead must stay alive as
    // long as it is drawn. SetPage and Update change only the index and the buttons, not the text.
    pageText = pageTextBuffer;
    const struct {
        CImageButton* button;
        int id, kind, px;
    } parts[2] = {{&previous, look_.previousId, 126, 1}, {&next, look_.nextId, 127, look_.nextX}};
    for (const auto& part : parts) {
        Adopt(this, part.button);
        part.button->Setup(part.id, part.kind, part.px, 2, 1.0f);
        part.button->SetVisible(true);
        part.button->SetPressSound(1);
    }
    // Setup only ever disables a button.
    if (currentPage == 0) previous.SetEnabled(false);
    if (lastPage == 0) next.SetEnabled(false);
}

void CPageKirikaeButtonSet::SetPage(int page) {
    // With lastPage 4, page 9 becomes 4 and page -3 becomes 0.
    currentPage = page < 0 ? 0 : page > lastPage ? lastPage : page;
    previous.SetEnabled(currentPage > 0);
    next.SetEnabled(currentPage < lastPage);
}

void CPageKirikaeButtonSet::Update() {
    const CCmnControl* activated = GetWindowLayers().activated;
    if (activated == &previous) {
        // There is no clamp here: the index relies on the button at either end being disabled to
        // stay within 0 to lastPage, so the enabled states must be kept in step with currentPage.
        --currentPage;
        if (currentPage == 0) previous.SetEnabled(false);
        if (currentPage != lastPage) next.SetEnabled(true);
    } else if (activated == &next) {
        ++currentPage;
        if (currentPage == lastPage) next.SetEnabled(false);
        if (currentPage != 0) previous.SetEnabled(true);
    }
}

void CPageKirikaeButtonSet::Draw() {
    CTextLayout* layout = GetTextLayout();
    if (!IsVisible() || layout == nullptr) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    SetPlateSprite(&plate, {static_cast<float>(p.x), static_cast<float>(p.y)}, {static_cast<float>(width), 28.0f});
    const char* text = pageText != nullptr ? pageText : "";
    // Each unit of text length moves the start 6 pixels left, so a length of 3 starts 18 pixels
    // before textLeft. This keeps a text of 12-pixel characters centred on that point.
    const int textX = p.x + look_.textLeft - 6 * GetTextLength(text);
    layout->Init(static_cast<float>(textX), static_cast<float>(p.y + 2), 24.0f, 24.0f, 7, 18);
    layout->anchor = kAnchorTopLeft;
    (void)layout->Draw(&textPrim, text, 0.0f);
    QueueRange(&plate, sizeof(plate));
    QueueRange(&textPrim, sizeof(textPrim));
}

void CPageKirikaeButtonSet::AddToFrame() {
    CCmnControl* const list[2] = {&previous, &next};
    AddButtonSetToFrame(this, list, 2);
}

void CPageKirikaeButtonSet::RemoveFromFrame() {
    CCmnControl* const list[2] = {&previous, &next};
    RemoveButtonSetFromFrame(this, list, 2);
}
