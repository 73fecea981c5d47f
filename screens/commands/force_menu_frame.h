// The menu frame the family menus stand on: a window on layer 7 with the hooks a menu fills in
// and the modal loop that drives them.
#pragma once

#include "ui/toolkit/window.h"

class CForceMenuFrame : public CCmnWindow {
public:
    CForceMenuFrame() { layer = 7; }
    virtual int BuildMenu() { return 0; }
    virtual void RemoveButtons() {}
    virtual void ShowHoverText() {}
    virtual bool RunCommand() { return true; }

    void Open() override;
    void Close() override;
    void Input() override;
    // True when an entry ran and ended the menu; false when it was cancelled or a frame state
    // ended it.
    bool RunLoop();

    int shownCount = 0;
};
