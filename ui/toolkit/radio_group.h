// A set of buttons that behave as radio buttons: at most one member looks pressed and latched,
// and a click on any member selects it and is passed on as the group's own click, so the window
// handles one control instead of many. The group draws nothing; it parents its members and puts
// them on the window layers. It holds the members by pointer and owns none of them.
#pragma once

#include <vector>

#include "ui/toolkit/view.h"

class CSwitchControl : public CCmnControl {
public:
    // The button joins the owner (the group without one) and its layer; the first one added, or
    // one with select set, becomes the selected member.
    void AddButton(CCmnControl* button, bool select);
    // The member (pressed and latched) or none (every member released, the record kept); the
    // frame's activated and pressed controls are cleared.
    void Select(CCmnControl* member);
    void AddToFrame();
    void RemoveFromFrame();
    // Every member's click handler.
    void OnMemberClick();

    CCmnView* owner = nullptr;
    std::vector<CCmnControl*> members;
    CCmnControl* selected = nullptr;
};
