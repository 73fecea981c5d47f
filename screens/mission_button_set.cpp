/*
 * Lays out a row of up to three text buttons and registers them with the window layers; apart from
 * that, it turns a letter id into a pointer to its record. SetButtons fixes how many buttons are
 * in use, and click handlers and enabling go through GetButton, which checks that count, so
 * SetButtons has to run before them. Attach gives the set and its buttons a common parent.
 */
#include "screens/mission_button_set.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kButtonSetButtonWidth = 80;
constexpr float kButtonSetTextSize = 20.0f;
constexpr int kButtonSetTextAnchor = 3;  // top centre
// The buttons' left edges in the 260-wide row, by the count in use.
constexpr int kButtonSetOffsets[kNinmujouButtonSetMax][kNinmujouButtonSetMax] = {
    {90, 0, 0},
    {40, 140, 0},
    {0, 90, 180},
};

// The layer a window hands its children: its own when it is a window layer.
[[nodiscard]] bool ButtonSetTakesLayer(int layer) { return layer >= 0 && layer < kWindowLayerCount; }

}  // namespace

void SNinmujouRef::Resolve() {
    if (id >= 0 && id < CNinmujou::kCount) {
        record = &GetGameData().ninmujous[static_cast<std::size_t>(id)];
        return;
    }
    id = -1;
    record = nullptr;
}

void CCmnNinmujouButtonSet::SetButtons(int idBase, int buttonCount, int px, int py) {
    count = std::clamp(buttonCount, 0, kNinmujouButtonSetMax);
    x = px;
    y = py;
    width = kNinmujouButtonSetWidth;
    height = kNinmujouButtonSetHeight;
    for (int i = 0; i < kNinmujouButtonSetMax; ++i) {
        CStringButton& button = buttons[static_cast<std::size_t>(i)];
        // With a count of 0 this skips all three, so the offset table below is never read at row
        // -1.
        if (i >= count) {
            button.SetVisible(false);
            continue;
        }
        button.SetId(idBase + 1 + i);
        // The table row is the count less one, measured from the set's left edge: two buttons with
        // px 100 stand at 140 and 240.
        button.x = px + kButtonSetOffsets[count - 1][i];
        button.y = py;
        button.width = kButtonSetButtonWidth;
        button.height = kNinmujouButtonSetHeight;
        button.label.glyphSize = kButtonSetTextSize;
        button.label.anchor = kButtonSetTextAnchor;
        if (ButtonSetTakesLayer(layer)) button.layer = layer;
        button.SetVisible(true);
    }
}

void CCmnNinmujouButtonSet::Attach(CCmnWindow* window) {
    if (window == nullptr) return;
    CWindowLayerSet& layers = GetWindowLayers();
    parent = window;
    if (ButtonSetTakesLayer(window->layer)) layer = window->layer;
    layers.AddView(this);
    // All three are registered, hidden ones too, so a later SetButtons can show more without a new
    // Attach.
    for (CStringButton& button : buttons) {
        button.parent = window;
        if (ButtonSetTakesLayer(window->layer)) button.layer = window->layer;
        layers.AddView(&button);
    }
}

void CCmnNinmujouButtonSet::Detach(CCmnWindow* window) {
    if (window == nullptr) return;
    window->RemoveChild(this);
    CWindowLayerSet& layers = GetWindowLayers();
    for (CStringButton& button : buttons) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
}

// Does not look at the count, so it can run before or after SetButtons.
void CCmnNinmujouButtonSet::SetTexts(const char* text0, const char* text1, const char* text2) {
    const char* texts[kNinmujouButtonSetMax] = {text0, text1, text2};
    for (int i = 0; i < kNinmujouButtonSetMax; ++i) buttons[static_cast<std::size_t>(i)].SetText(texts[i]);
}

void CCmnNinmujouButtonSet::SetButtonEnabled(int index, bool enabled) {
    if (CStringButton* button = GetButton(index)) button->SetEnabled(enabled);
}

CStringButton* CCmnNinmujouButtonSet::GetButton(int index) {
    // Until SetButtons has run the count is 0 and every index gives null, so callers must check
    // the result.
    if (index < 0 || index >= count) return nullptr;
    return &buttons[static_cast<std::size_t>(index)];
}
