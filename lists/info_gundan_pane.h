// The detail pane of the corps information list: the force's flag, the corps' name line, its
// leader's face and four summary rows, its three key retainers (faces, names and their skills'
// marks; none of the faces and plates for a corps its force's ruler leads) and a block of eleven
// statistics rows. Painted from the records every frame.
#pragma once

#include <array>

#include "lists/info_pane.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CGundan;
class CCmnView;

// Whether the corps is led by its force's ruler (a leader with post 0).
[[nodiscard]] bool IsGundanRulerLed(const CGundan* corps);

struct SInfoGundanPane {
    void HideAll();
    // The corps' pane beside the list, its statistics on page 0; nothing without a corps.
    void Paint(CCmnView& list, const CGundan* corps, int page);

    struct SPrims {
        std::array<CPrimStretch9, 4> plates;  // the leader's, then the three retainers'
        SForceFlagPrims flag;
        std::array<CPrimSprt, 4> faces;
    } prims;
    std::array<CPrimStretch3, 3> separators;
    SInfoPanePool<CCmnString, 8> labels;
    SInfoPanePool<CKoumokuParamString, 15> rows;
    std::array<CCmnMarkerString, 3> retainerMarks;
    // What the last paint showed, for the tests.
    std::array<bool, 3> shownRetainerPlates{};
};
