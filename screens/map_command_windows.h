// The windows over the strategic map that a click opens: the body every on-map command window
// shares, the command windows of an army (its command window and other-commands window) and of a
// group of armies; and the main information windows of a city, a town and an army
// with the army list beside them.
//
// Each command window is a plain framed column of buttons. A button's click runs the window's
// handler (an owner and one of its member functions) after the click itself, so the owner reads
// the clicked button as the frame's captured control. The commands behind the buttons belong to
// the command menus; here a button with a command id only ends the window through its handler.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/mapinfo/main_army_panel.h"
#include "screens/mapinfo/main_city_panel.h"
#include "screens/mapinfo/map_balloon_windows.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/command_buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

// The layer of the command windows and of the main information windows.
inline constexpr int kMapCommandLayer = 7;

// Control ids of the command windows that the screen's handlers read.
inline constexpr int kGunzeiCmdOtherId = 1523;
inline constexpr int kGunzeiSonotaBackId = 1527;
// Ids up to this one are command ids; a larger id (or -1) chooses no command.
inline constexpr int kMapLastCommandId = 3221;

// What an army window is given is the army reference of the balloons: the army index, -1, -1,
// 0 and a 16-bit 0 (GunzeiInfoRef).

// The shared body of the command windows: a frame, a title and up to six buttons in a column.
class COnMapCommandWinBase : public CCmnWindow {
public:
    static constexpr int kMaxButtons = 9;
    static constexpr int kWidth = 126;
    static constexpr int kTitleHeight = 36;
    static constexpr int kButtonWidth = 110;
    static constexpr int kButtonHeight = 44;
    static constexpr int kButtonGap = 2;
    static constexpr int kMargin = 8;

    COnMapCommandWinBase();
    // The handler the window calls after a button's click; a null owner installs none.
    template <class Owner>
    void SetHandler(Owner* owner, void (Owner::*member)()) {
        handler.Set(owner, member);
    }
    // Set-up from the screen's start of play, and its tear-down: the window closed, its handler
    // and its record gone.
    virtual bool Init();
    virtual void Term();
    // On its layer with its buttons; the window does not hold the mouse from the windows below
    // it (its active bit stays clear).
    void Open() override;
    void Close() override;
    void Draw() override;
    // The top-left corner (relative to the screen).
    void SetPosition(int px, int py) {
        x = px;
        y = py;
    }
    // The button of the id, or null.
    [[nodiscard]] COnMapCommandButton* FindButton(int buttonId);
    [[nodiscard]] int ButtonCount() const { return buttonCount; }

    CControlHandler handler;
    std::array<COnMapCommandButton, kMaxButtons> buttons{};
    int buttonCount = 0;
    CTextLabel title;
    SGlassBackdrop9 back;

protected:
    // The buttons laid out again: ids and texts in order; the window's height follows.
    void SetButtons(const int* ids, const char* const* texts, int count);
    void SetTitle(const char* text) { title.SetText(text); }
    // Every button's click ends here.
    void OnButtonClick() { handler(); }
};

// ---------------------------------------------------------------------------------------------
// The main information windows at the right of the screen

// The main-screen town panel: it holds a place among the main information panels (the screen
// asks whether one of them is shown) but has nothing of its own to draw. Opening shows it and
// closing hides it; it stays on its layer.
class CMainTownInfoWin : public CCmnWindow {
public:
    // Id -1, at the main-information anchor, no size.
    void Place();
    void Open() override { SetVisible(true); }
    void Close() override { SetVisible(false); }
    void Input() override {}
};

