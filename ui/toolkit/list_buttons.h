// The buttons of the list screens: tabs over a list that switch its page of columns, a header
// button over each column to sort by it, and the small check box of a column header. Each face
// is a 3-slice chosen by the visual state.
#pragma once

#include "ui/toolkit/buttons.h"

// A label box relative to the button's absolute top-left.
struct SLabelBox {
    int x;
    int y;
    int width;
    int height;
};

class CListTabButton : public CStringButtonBase {
public:
    CListTabButton() { pressSound = 1; }
    [[nodiscard]] SLabelBox LabelBox() const { return {10, 3, width - 18, 20}; }
    void Draw() override;

    CPrimStretch3 face;
};

class CListCulumnButton : public CStringButtonBase {
public:
    [[nodiscard]] SLabelBox LabelBox() const { return {6, 4, width - 12, 20}; }
    void Draw() override;

    CPrimStretch3 face;
};

class CListCulumnCheckButton : public CCmnButton {
public:
    void Draw() override;

    // Face and check are queued as one range.
    struct SPrims {
        CPrimStretch3 face;
        CPrimSprt check;
    } prims;
};
