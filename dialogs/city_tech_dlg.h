// The city-technology dialog that the month step opens for the player when a city of his may
// start a new technology: the city's key values and facts, its twelve technologies in three
// tiers coloured by their state, a balloon describing the technology under the mouse, and one
// button per technology. The player clicks a selectable technology and confirms it; a player who
// is not the city's governor may leave the choice to the governor with a right click. The month
// step reads the chosen technology back from the record. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "dialogs/city_tech_choice.h"
#include "dialogs/cmd_dlg_base.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kCityTechDlgWidth = 1008;
inline constexpr int kCityTechDlgHeight = 530;
inline constexpr int kCityTechDlgId = 431;
inline constexpr int kCityTechFirstButtonId = 10000;
inline constexpr int kCityTechFacts = 14;
inline constexpr int kCityTechGauges = 5;
// The balloon's size and its margins from the screen's edges.
inline constexpr int kCityTechBalloonWidth = 416;
inline constexpr int kCityTechBalloonLeftMargin = 40;
inline constexpr int kCityTechBalloonRightMargin = 456;

// One technology slot's button: its icon in the pressed look once completed, clickable only while
// selectable.
class CCityTechButton : public CCmnButton {
public:
    // Slot capped at 11, id 10000 + slot, the slot's place, enabled only when selectable.
    void SetSlot(int slotIndex, const CCityTechChoice* record);
    // The glow counter advances by 2 modulo 60 while it is not negative.
    void Update() override;
    void Draw() override;

    int slot = 0;
    int counter = 0;
    const CCityTechChoice* choice = nullptr;
    CPrimSprt icon;
    CPrimSprt highlight;
};

// The balloon over the hovered technology: its name and its description. It stands on the
// dialog's layer after the buttons, so that it draws over them.
class CCityTechBalloon : public CCmnControl {
public:
    CCityTechBalloon();
    // An invalid id (not below 100) empties both lines and hides the balloon.
    void Set(int techId, int px, int py);
    void Draw() override;

    int left = 0;
    int top = 0;
    int tech = -1;
    CPrimStretch9 frame;
    CTextLabel name;
    CTextLabel description;
};

// Where a slot's button stands inside the dialog (80 x 80), and its label under it.
[[nodiscard]] SViewRect CityTechSlotRect(int slot);

class CCityTechDlgBase : public CCmdDlgBase {
public:
    CCityTechDlgBase();
    ~CCityTechDlgBase() override;

    void Open() override;
    void Close() override;
    // The balloon and the hint of the hovered technology.
    void Update() override;
    void Draw() override;
    // The right click: leaves the choice to the governor, or, for the governor, is refused.
    void Input() override;
    void OnTechButton();
    // Asks to confirm the choice (or to leave it to the governor): no resets it and goes on.
    [[nodiscard]] bool ConfirmChoice();
    // 1 once a choice (or leaving it) was confirmed, 0 when the frame ended the dialog.
    bool RunLoop();

    // The balloon's left edge for a button at x of the width, kept on a screen of the width.
    [[nodiscard]] static int BalloonLeft(int buttonX, int buttonWidth, int screenWidth);

    bool ended = false;
    // Copied in by the caller before Open; chosen is read back after the run.
    CCityTechChoice choice;
    SForceFlagPrims flag;
    std::array<CCmnBarWin, kCityTechGauges> gauges{};
    std::array<CTextLabel, kCityTechGauges> gaugeNames{};
    std::array<CTextLabel, 3> tierCaptions{};
    std::array<CTextLabel, CCityTechChoice::kSlots> techLabels{};
    CTextLabel cityName;
    std::array<CTextLabel, kCityTechFacts> factCaptions{};
    std::array<CTextLabel, kCityTechFacts> factValues{};
    std::array<CCityTechButton, CCityTechChoice::kSlots> buttons{};
    CCityTechBalloon balloon;
    SWinBack9 back;
    CPrimSprt face;
    // The hint raised in the last pass, -1 none.
    int hint = -1;

private:
    bool open_ = false;
    std::array<std::array<char, 32>, kCityTechFacts> factTexts_{};
};

// The dialog as the month step runs it over the record: built on the stack, given the record,
// opened, run modally and closed; true when a choice (or leaving it) was confirmed, with the
// technology in choice.chosen (-1 none). "Dialog CCityTechDlgBase" goes to the call log; a test
// or the headless driver may stand a double in the dialog's place.
[[nodiscard]] bool RunCityTechDialog(CCityTechChoice& choice);
// The double answers in the dialog's place (it sets chosen); null puts the real dialog back.
void InstallCityTechDialogDouble(std::function<bool(CCityTechChoice& choice)> stand);
