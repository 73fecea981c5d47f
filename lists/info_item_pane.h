// The detail pane of the item information list: the item's name line with its force's flag, its
// picture, values and skill, its owner's portrait and its description. Painted from the records
// every frame.
#pragma once

#include "lists/info_pane.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CItem;
class CCmnView;

// The force the pane flags: the item's own force byte when it names a force (below 60), else its
// owner's force; -1 without either.
[[nodiscard]] int GetInfoItemForce(const CItem* item);

struct SInfoItemPane {
    void HideAll();
    // The item's pane beside the list; nothing without an item.
    void Paint(CCmnView& list, const CItem* item);

    struct SPrims {
        CPrimStretch3 nameFrame;
        CPrimStretch3 descriptionFrame;
        CPrimStretch9 picturePlate;
        CPrimStretch9 ownerPlate;
        SForceFlagPrims flag;
        CPrimSprt portrait;
        CPrimSprt picture;
    } prims;
    SInfoPanePool<CCmnString, 9> labels;
    SInfoPanePool<CKoumokuParamString, 4> rows;
    CCmnMarkerString skillMarker;
    // What the last paint showed, for the tests.
    int shownForce = -1;
};
