// The small controls the settings screens are built from: the tab strip over a settings dialog,
// a row of mutually exclusive choice buttons, the ten-step volume row and the button of one
// display mode in the screen-mode list. The pages that own them lay them out; a change reaches
// the owner through the row's click handler (the tab strip's own handler for the tabs). Ids
// repeat between rows, so every row tells its own buttons apart by pointer. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/window.h"

inline constexpr int kConfigTabCount = 4;
inline constexpr int kConfigTabFirstId = 22;
inline constexpr int kConfigTabSwitchId = 38;
inline constexpr int kConfigTabNone = 4;
inline constexpr int kConfigChoiceMax = 5;
inline constexpr int kConfigVolumeSteps = 9;

// ---------------------------------------------------------------------------------------------
// The tab strip

class CConfigTab : public CCmnWindow {
public:
    // No id, an empty rectangle; the four tabs join the switch group (id 38) on the frame.
    void Open() override;
    void Close() override;
    // Tab i below the count takes text i, as wide as its text (size 18) plus 20, from x 120 on;
    // the others are hidden. A null table gives empty labels.
    void SetTabs(int count, const char* const* texts);
    // Selects that tab and tells the owner; an index above 3 (or below 0) is ignored.
    void SelectTab(int index);
    // The switch group's handler: the index of the selected tab (4 when none), then the owner's.
    void OnSelect();
    // The separator under the tabs, relative to the strip's parent.
    void Draw() override;

    [[nodiscard]] int GetSelectedTab() const { return selectedTab; }
    template <class Owner>
    void SetTabHandler(Owner* handlerOwner, void (Owner::*member)()) {
        tabHandler.Set(handlerOwner, member);
    }

    CSwitchControl tabSwitch;
    CListTabButton tabs[kConfigTabCount];
    // Two text lines of the strip; the settings dialogs leave them empty.
    CCmnString texts[2];
    CPrimStretch3 separator;
    CControlHandler tabHandler;
    std::int32_t selectedTab = kConfigTabNone;
};

// ---------------------------------------------------------------------------------------------
// A row of choices

class CConfigSwitchControl : public CSwitchControl {
public:
    // 2-5 buttons; the first uses the left end piece, the last the right end piece and the ones
    // between the middle pieces in order.
    void SetCount(int count);
    [[nodiscard]] int GetCount() const { return count_; }
    // An index above 4 (or outside the count) is ignored.
    void SetButton(int buttonId, int index, int px, int py, int w, int h, const char* text, bool select,
                   bool enabled);
    // The index of the selected button; 0 when none matches or the row is empty.
    [[nodiscard]] int GetSelected() const;
    // The frame's hovered control is one of the row's buttons.
    [[nodiscard]] bool IsRowHovered() const;
    // The button of that index, or none beyond the count.
    [[nodiscard]] CStringButtonBase* GetButton(int index);
    // Selects the button of that index and fires the row's handler; other indexes do nothing.
    void SelectIndex(int index);

    CStringButtonSwitch0 first;
    CStringButtonSwitch1 middle[3];
    CStringButtonSwitch2 last;

private:
    int count_ = 2;
};

// ---------------------------------------------------------------------------------------------
// A volume row

class CConfigSoundOffButton : public CCmnButton {
public:
    void Update() override;
    void Draw() override;

    CPrimSprt face;
    CTextLabel label;
    std::int32_t pulse = 0;
};

class CConfigVolumeButton : public CCmnButton {
public:
    void Update() override;
    void Draw() override;
    // The step's look: lit steps in state 0 look pressed.
    [[nodiscard]] int StepVisualState() const;

    CPrimSprt face;
    CPrimSprt glow;
    std::uint8_t lit = 0;
    std::int32_t pulse = 0;
};

class CConfigVolumeControl : public CSwitchControl {
public:
    // The off button takes the id at (x, y), step i the id + i at x + 80 + 44 (i - 1); no button
    // sounds; steps up to the value (at most 9) are lit, and that step (the off button at 0) is
    // selected.
    void Setup(int baseId, int value, int px, int py);
    // At most 9; lights the steps up to it.
    void SetValue(int value);
    // The selected button's index: 0 the off button (and when none matches), 1-9 the steps.
    [[nodiscard]] int GetValue() const;
    // The off button (0) or a step (1-9), then the row's handler; other indexes do nothing.
    void SelectIndex(int index);
    [[nodiscard]] bool IsRowHovered() const;

    CConfigSoundOffButton offButton;
    CConfigVolumeButton steps[kConfigVolumeSteps];
    std::int32_t value = 0;
    std::uint8_t soundOn = 0;
};

// ---------------------------------------------------------------------------------------------
// A display mode of the screen-mode list

// The label's colour slot for a visual state: 14 normal (and past 5), 16 disabled, 17 disabled
// and hovered, 15 otherwise.
[[nodiscard]] int ScreenModeLabelColour(int visualState);
// "1250" as a format of the size and "1251" (full screen) or "1252" (window).
void FormatScreenMode(char* out, std::size_t bytes, int width, int height, int mode);

class CScreenModeButton : public CCmnButton {
public:
    void Draw() override;

    std::int32_t modeWidth = 1280;
    std::int32_t modeHeight = 720;
    std::int32_t mode = 0;
    SFace3Prims face;
    CPrimSprt check;
    CTextLabel label;
};
