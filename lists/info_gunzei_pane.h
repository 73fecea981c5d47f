// The detail pane of the army information list: in the head the army's name, its leader's reading,
// state and target with the force's flag (and a marker when the army does not take the player's
// orders), the leader's portrait and the army's totals; below, its siege weapons and ships by kind
// and the faces and names of up to ten unit leaders. Painted from the records every frame.
#pragma once

#include <array>
#include <vector>

#include "lists/info_pane.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CGunzei;
class CCmnView;

// The army's totals over its units: the averages of the units' attack and troop-type ratings
// (whole-number division; one unit's own values; 0 without units), the leaders and deputies, and
// the further officers.
struct SGunzeiPaneTotals {
    int units = 0;
    int averageAttack = 0;
    int averageHeika = 0;
    int commanders = 0;
    int officers = 0;
};
[[nodiscard]] SGunzeiPaneTotals GetGunzeiPaneTotals(const CGunzei* army);
// The unit leaders shown, in slot order, the slots without one closed up (at most ten).
[[nodiscard]] std::vector<int> GetGunzeiPaneCommanders(const CGunzei* army);

struct SInfoGunzeiPane {
    void HideAll();
    // The army's pane beside the list; nothing without an army.
    void Paint(CCmnView& list, const CGunzei* army);

    struct SHeadPrims {
        CPrimStretch9 plate;
        SForceFlagPrims flag;
        CPrimSprt face;
    } head;
    struct SBodyPrims {
        std::array<CPrimStretch3, 2> separators;
        std::array<CPrimStretch9, 3> panels;
        std::array<CPrimStretch9, 10> commanderPlates;
        CPrimSprt unused;
        std::array<CPrimSprt, 10> faces;
    } body;
    SInfoPanePool<CCmnString, 15> labels;
    SInfoPanePool<CKoumokuParamString, 19> rows;
    CCmnMarkerString orderMarker;
    std::array<CInfoHeikaGunzeiIconWin, 8> icons;
    // What the last paint showed, for the tests.
    std::vector<int> shownCommanders;
    bool shownOrderMarker = false;
};
