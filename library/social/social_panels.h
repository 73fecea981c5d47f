// Two read-only panels of the relationship screen: the header plate of the officer the screen
// is centred on, and the legend of its line kinds, marks and markers. Main thread only.
#pragma once

#include "ui/sprites/social_panel_painters.h"
#include "ui/toolkit/window.h"

class CBushou;

class CSocialHeaderBase : public CCmnWindow {
public:
    // Opened at the header anchor with no officer.
    void Open() override;
    // The officer's plate at the window's place; nothing without an officer.
    void Draw() override;

    const CBushou* officer = nullptr;
    SSocialHeaderPrims prims;
};

class CSocialHanreiBase : public CCmnWindow {
public:
    // Opened without becoming its layer's active window.
    void Open() override;
    void Draw() override;

    SSocialLegendPrims prims;
};

[[nodiscard]] CSocialHeaderBase& GetSocialHeader();
[[nodiscard]] CSocialHanreiBase& GetSocialLegend();
