// The controls of the current frame's window layers as a scripted player looks for them: a shown
// control of a class, the start menu's buttons, and whether the menu has settled to take clicks.
#pragma once

#include "data/environment.h"
#include "setup/start_menu.h"
#include "ui/system/game_end_confirm.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

// A visible control of the current frame's layers of the class, or null.
template <class T>
T* FindShown() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* control : layers.Layer(layer)) {
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
        }
    }
    return nullptr;
}

// The start menu's button for the choice, shown or not, or null.
inline CStartMenuButton* MenuButton(int choice) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* control : layers.Layer(layer)) {
            auto* button = dynamic_cast<CStartMenuButton*>(control);
            if (button != nullptr && button->id == kStartMenuFirstId + choice) return button;
        }
    }
    return nullptr;
}

// The menu takes clicks: its last button has slid in, the first start's notice (the last of its
// opening) has been shown and answered, and no box stands over it.
inline bool MenuSettled() {
    const CStartMenuButton* last = MenuButton(kStartMenuButtons - 1);
    return last != nullptr && last->alpha == 255 && last->x == 128 && GetEnvironment().playConfig[kFirstStartByte] != 0 &&
           FindShown<CCmnConfirmWinBase>() == nullptr && FindShown<CGameEndConfirm>() == nullptr;
}

}  // namespace zorel::test
