// Stand-in until the move's selection window has its own furniture (its button set and key-guide
// string on the window's layer). The move's selection window: a selection of kind 34 on the
// selections' base, whose pick is the move destination pick. Of its own furniture it keeps only
// its key guide, and the open, the close and every change of the guide are written to the call
// log ("KeyGuide 124", ...). Main thread only.
#pragma once

#include <vector>

#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"

// The move's selection window: a cancel button (control 391) and a key guide.
class CCmnSelectIdouWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectIdouWinBase() { selectionKind = kSelectKindMove; }
    // The selection opened, with the key guide of system text 124.
    void Open() override;
    void Close() override;
    // The move destination pick into the pick list; false without one.
    bool RunPick() override;
    // Per frame: system text 125 while the screen's panel control has the focus, else 126 at
    // zoom level 5 and 124 at any other.
    void Update() override;
    // The system text the key guide shows (-1 while closed).
    int keyGuideText = -1;
};

// Whether the map screen's plate of a place (a city, town or gate) or an army is free of the
// selection lock.
[[nodiscard]] bool IsPlaceWindowUnlocked(int place);
[[nodiscard]] bool IsArmyWindowUnlocked(int army);
