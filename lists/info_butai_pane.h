// The detail pane of the unit information list: the unit's name, leader and troop types with the
// force's flag, the faces of the leader and the two deputies with their names and their bond marks
// towards the player's officer, the unit's values and abilities, its ten unit skills and its
// leader's tactics. Painted from the records every frame.
#pragma once

#include <array>
#include <string>

#include "lists/info_pane.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CButai;
class CCmnView;

// The unit skills in the order of the pane's two rows of five.
inline constexpr std::array<int, 10> kButaiPaneSkillOrder{10, 11, 12, 15, 13, 14, 16, 17, 18, 19};

// For the leader and the two deputies: whether the pane marks a bond with the player's officer
// (an officer other than the player's own with a bond to him); none without a player's officer.
[[nodiscard]] std::array<bool, 3> GetButaiPaneBondMarks(const CButai* unit);

struct SInfoButaiPane {
    void HideAll();
    // The unit's pane beside the list; nothing without a unit.
    void Paint(CCmnView& list, const CButai* unit);

    struct SPrims {
        std::array<CPrimStretch3, 2> separators;
        std::array<CPrimStretch9, 3> facePlates;
        std::array<CPrimStretch9, 2> headingPlates;
        std::array<CPrimSprt, 3> bondMarks;
        SForceFlagPrims flag;
        std::array<CPrimSprt, 3> faces;
    } prims;
    SInfoPanePool<CCmnString, 17> labels;
    SInfoPanePool<CKoumokuParamString, 16> rows;
    std::array<CCmnMarkerString, 4> tacticNames;
    std::array<CCmnSkillMarkerString, 10> skillMarks;
    std::array<CInfoHeikaIconWin, 3> icons;
    std::string description;
    // What the last paint showed, for the tests.
    std::array<bool, 3> shownBonds{};
    std::array<bool, 3> shownFaces{};
    int shownTactics = 0;
};
