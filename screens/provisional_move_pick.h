// Stand-in until the map screen is built.
// The strategic map as a picker of a move destination. Until the map-target
// selection windows and the screen's pick loop exist, the selection window keeps only its key
// guide, a pick of a plate the map screen's selection lock holds is refused, and a pick is
// answered from a script; every step is written to the call log ("KeyGuide 124", "Pick refused
// place 360", ...). Main thread only.
#pragma once

#include <vector>

#include "march/target_ref.h"

// The move's selection window: a cancel button (control 391) and a key guide.
class CCmnSelectIdouWinBase {
public:
    // Opens with the key guide of system text 124.
    void Open();
    void Close();
    // Per frame: system text 125 while the screen's panel control has the focus, else 126 at
    // zoom level 5 and 124 at any other.
    void Update();
    // The system text the key guide shows (-1 while closed).
    int keyGuideText = -1;
};

// The move-pick byte and the screen mode of the pick (34), set while the pick runs.
void SetMovePickMode(bool on);
// The filter window's caption guide and system buttons around the pick (shown for the pick).
void ShowMovePickFrame(bool on);

// The pick loop: each scripted pick is offered to the filter with the picked target in the list,
// a pick of a locked window or one the filter refuses is dropped and the next is taken; the
// loop ends on an accepted pick (true, the list holds it) or on a button the cancel test takes
// (false). A script run out cancels.
using MovePickFilter = bool (*)(const std::vector<STargetRef>& picked);
using MovePickButton = bool (*)(int control);
bool RunStrategyMapPick(MovePickFilter filter, MovePickButton isCancel, std::vector<STargetRef>* picked);

// For tests and the headless driver: the picks (a target, or control >= 0 for a button), and
// whether the map screen's plate of a place (a city, town or gate) or an army is free of the
// selection lock.
struct SMovePickStep {
    STargetRef target;
    int control = -1;
};
void SetMovePickScript(std::vector<SMovePickStep> steps);
[[nodiscard]] bool IsPlaceWindowUnlocked(int place);
[[nodiscard]] bool IsArmyWindowUnlocked(int army);
