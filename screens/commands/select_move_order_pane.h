// The remaining-supplies pane of the redistribution's map selection: the gold and the food still
// to be given out (the pools of the screen's redistribution list), drawn every frame as they
// stand, over three text buttons of the redistribution dialog. Main thread only.
#pragma once

#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/button_sets.h"

// The pane's buttons, left to right.
inline constexpr int kNokoriButtonFirstId = 832;
inline constexpr int kNokoriButtonCount = 3;

class CInfoNokoriBusshiButtonSet : public CCmnControl {
public:
    // At the position, 356 x 72: the three buttons (system texts 950-952, ids 832-834) at (0, 44),
    // (122, 44) and (244, 44), each 112 x 28, shown and on the pane's layer.
    void Setup(int px, int py);
    // The pane and its buttons on their layers, or off them again.
    void Register();
    void Unregister();

    // Nothing happens per frame: the dialog reads the buttons' clicks.
    void Update() override {}
    void Input() override {}
    // While visible: the back over the top 356 x 36, the gold label and pool, the food label and
    // pool.
    void Draw() override;
    // Hovered while one of its buttons is.
    [[nodiscard]] bool IsHovered() const override;

    CStringButtonListSys buttons[kNokoriButtonCount];
    SWinBack9 back;
    CPrimFont texts[4];
    // The two totals as the last draw printed them.
    char goldText[16] = {};
    char foodText[16] = {};
};
