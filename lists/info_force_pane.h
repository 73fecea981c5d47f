// The detail pane of the force information list: the force's flag, name, ruler and ruler's rank
// in the top line, the ruler's face, the counts of its corps, cities, officers and items, its three
// key retainers (faces, names and skill marks), a mark when the scenario's marked officer has his
// home in one of its cities, and a block of twenty statistics rows. Painted from the records every frame.
#pragma once

#include <array>

#include "lists/info_pane.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CForce;
class CCmnView;

// The corps with a leader that belong to the force (a scan of the 120 corps).
[[nodiscard]] int CountInfoForceGundan(int forceId);

struct SInfoForcePane {
    void HideAll();
    // The force's pane beside the list, its statistics on page 0; nothing without a force.
    void Paint(CCmnView& list, const CForce* force, int page);

    struct SPrims {
        std::array<CPrimStretch9, 4> plates;  // the ruler's, then the three retainers'
        SForceFlagPrims flag;
        std::array<CPrimSprt, 4> faces;
    } prims;
    std::array<CPrimStretch3, 3> separators;
    SInfoPanePool<CCmnString, 8> labels;
    SInfoPanePool<CKoumokuParamString, 28> rows;
    CCmnMarkerString forceMark;
    std::array<CCmnMarkerString, 3> retainerMarks;
    // What the last paint showed, for the tests.
    int shownCorps = 0;
};
