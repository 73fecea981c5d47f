/*
 * Places the close button, reads the cancel, draws the counter and raises the dimming filter for
 * the extras' screens.
 */
#include "library/library_controls.h"

#include <cstdio>

#include "app/screen_settings.h"
#include "library/extras_menu.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

void PlaceLibraryCloseButton(CImageButton* button, int id, int layer) {
    const int y = GetDialogAnchor(938, 584).y + 540;
    button->Setup(id, 17, ExtrasCloseButtonX(GetScreenWidth()), y, 1.0f);
    button->SetPressSound(2);
    // With no parent, the x and y worked out above are screen positions, not offsets inside a
    // dialog.
    button->parent = nullptr;
    button->layer = layer;
    GetWindowLayers().AddView(button);
    button->SetVisible(true);
}

bool IsLibraryCancelPressed() {
    const CMouseState* mouse = FindMouseState();
    return (mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape);
}

void DrawLibraryCounter(CTextLabel* label, CTextLabel* value, int seen, int listed, int labelX, int labelY, int valueX,
                        int valueY) {
    label->SetText(GetSystemText(1440));
    label->glyphSize = 20.0f;
    label->effectColourSlot = 18;
    // The points are where the texts stand (the label's top left, the value's bottom right), at
    // their full glyph size: no box narrows them.
    label->anchor = 0;
    label->Draw(6, kDrawKeyDefault, labelX, labelY, 0, 0);
    // Two 32-bit numbers take at most 11 characters each, so with the slash and the terminator 24
    // bytes are enough.
    char counter[32];
    (void)std::snprintf(counter, sizeof counter, "%d/%d", seen, listed);
    value->SetText(counter);
    value->glyphSize = 20.0f;
    value->effectColourSlot = 18;
    value->anchor = 8;
    value->Draw(7, kDrawKeyDefault, valueX, valueY, 0, 0);
}

void ShowLibraryFilter() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    // A filter already up is left alone, so a screen that follows another does not open it a
    // second time. The visible flag set below is what the next call tests.
    if (manager == nullptr || manager->IsVisible()) return;
    manager->SetVisible(true);
    manager->filterWindow.OwnOpen(manager->filterWindow);
    manager->captionWindow.OwnOpen(manager->captionWindow);
}
