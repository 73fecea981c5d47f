// The frame of every menu that pops up beside a button with a column of picture buttons: the
// place menus of the main command bar and the force-command menus of the government office. The
// frame keeps the column on the screen (up in steps of a button above the bottom-left windows, to
// the left of the right-hand information windows), slides it in, runs its small modal loop (an
// entry runs, or a right click or a click beside the menu cancels), shows the hovered entry's
// reason in the frame's hint line and tells its caller how the menu ended. Concrete menus build
// their buttons and run the chosen entry. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kSubMenuLayer = 7;
inline constexpr int kSubMenuButtonX = 21;
inline constexpr int kSubMenuButtonY = 2;
inline constexpr int kSubMenuButtonStep = 32;
inline constexpr int kSubMenuBackWidth = 110;
// The menu opens to the left when the right-hand windows start within this of its x, and then
// stands this far to the left of it.
inline constexpr int kSubMenuRightRoom = 152;
inline constexpr int kSubMenuLeftShift = 186;
// The menu's lower limit rises by this while the guidance window is shown.
inline constexpr int kSubMenuGuidanceRise = 40;
inline constexpr std::size_t kSubMenuReasonBytes = 64;

// A menu entry: an image button with a mission mark (sprite 888 or 889) drawn beside it.
class CSubCmdButton : public CImageButton {
public:
    void Draw() override;

    CPrimSprt markPrim;
    std::int32_t mark = -1;      // -1 none, 0 or 1 the sprite
    std::uint8_t markLeft = 0;   // the mark stands left of the button
};

class CBtnSubCmdBaseBase : public CCmnWindow {
public:
    CBtnSubCmdBaseBase() { layer = kSubMenuLayer; }

    // Remembers the hovered control, joins layer 7, builds the buttons and places the menu.
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click cancels; so does a left click on no control or on one of 3222 and above.
    void Input() override;

    // The operations of the concrete menus.
    // Builds the buttons; the number shown.
    virtual int BuildMenu() { return 0; }
    virtual void RemoveButtons() {}
    virtual void MoveFocus() {}
    [[nodiscard]] virtual CCmnControl* GetFocusedButton() { return nullptr; }
    virtual void SetSlideAnimation() {}
    // After placing: the place menus hand the mark side to their entries.
    virtual void AfterPlace() {}
    virtual void ShowHoverText() {}
    // Runs the entry the frame decided on; false ends the menu.
    virtual bool RunCommand() { return true; }

    // True: an entry ran and ended the menu, or the government office is being left. False: the
    // player cancelled, the menu was hidden, or another window took over. The caller reads the
    // control that ended it from the frame's activated control.
    bool RunLoop();

    std::int32_t shownCount = 0;
    SGlassBackdrop9 back;
    CPrimSprt sprite;
    SGlassBackdrop9 back2;
    std::uint8_t opensLeft = 0;
    CCmnControl* hoveredAtOpen = nullptr;

protected:
    // The shared tail of a command step: the key guide shown again; false (end the menu) when the
    // activated control is a family button of the office (167-177) or of its mission form
    // (215-221), else keep.
    [[nodiscard]] static bool FinishCommandStep(bool keep);
};

// The animated form with the shared slide: 15 steps each way, from 50 units to the left, or to
// the right when the menu opens to the left.
class CBtnSubCmdBase : public CCmnAnimeWindow<CBtnSubCmdBaseBase> {
public:
    void SetSlideAnimation() override;
};

// Drives a built menu as its callers do: id -1 at (x, y) of the parent, open, run (with the close
// animation when asked), transform reset, controls off, close. The loop's result; endedBy (when
// given) gets the id of the control that ended the loop (-1 none), read before the close clears it.
bool RunSubCommandMenu(CBtnSubCmdBase& menu, CCmnWindow* parent, int px, int py, bool closeAnimation,
                       int* endedBy = nullptr);
