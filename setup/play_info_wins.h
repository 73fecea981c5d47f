// The two windows of the new game's confirmation that show the officer about to be played: his
// large portrait, and a summary of his name, nine values of the officer list and the seven play
// options chosen for the game. Both read the officer and the option bytes every frame and take no
// input.
#pragma once

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

class CBushou;

inline constexpr int kConfigInfoOfficerLines = 9;
inline constexpr int kConfigInfoOptionLines = 7;
// Portraits from this face id on have no large picture.
inline constexpr int kPlayBushouFaceLimit = 1400;

// The system text of play option n's label, and of its value (-1 for a value the option does not
// list, which shows as an empty text).
[[nodiscard]] int ConfigOptionLabelText(int option);
[[nodiscard]] int ConfigOptionValueText(int option, int value);

class CPlayBushouInfoWin : public CCmnControl {
public:
    // The whole portrait, 460 x 460 from x + 17, when the officer has one; hidden otherwise.
    void Draw() override;

    const CBushou* officer = nullptr;
    CPrimSprt sprite;
};

class CConfigInfoWin : public CCmnControl {
public:
    CConfigInfoWin();
    void Draw() override;

    const CBushou* officer = nullptr;
    SWinBack9 back;
    CPrimStretch3 divider;
    CTextLabel name;
    CTextLabel reading;
    CKoumokuParamString officerLines[kConfigInfoOfficerLines];
    CKoumokuParamString optionLines[kConfigInfoOptionLines];
};
