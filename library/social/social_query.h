// The relationship screen's two panels of settings: the search window, which narrows the graph
// to the officers that match a knowledge choice and up to eight criteria (three of them lists of
// forces, cities or skills picked from a list), and the display options, which change the
// portraits, the speech lines, the labels and the legend at once; and the three joined buttons
// both use for their three-way choice. The screen opens both with itself, shows and hides them
// from its view buttons and hears their OK and cancel. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/window.h"

class CCity;
class CForce;
class CSkill;

inline constexpr int kThreeButtonGroupId = 412;
inline constexpr int kThreeButtonFirstId = 2871;
inline constexpr int kSocialQueryId = 2861;
inline constexpr int kSocialDispId = 2862;
inline constexpr int kSocialPanelResetId = 2863;
inline constexpr int kSocialPanelOkId = 2864;
inline constexpr int kSocialPanelCancelId = 2865;
inline constexpr int kSocialQueryCheckCount = 8;
inline constexpr int kSocialDispCheckCount = 4;

// Three joined buttons of which one is selected; the owner hears of every change.
class CThreeButton : public CCmnWindow {
public:
    // The id and rectangle; the owner's layer when it is a shared one.
    void Create(int windowId, int px, int py, int w, int h, CCmnWindow* ownerWindow);
    void SetVisible(bool on) override;
    void SetEnabled(bool on) override;
    // The group and the three buttons (ids 2871-2873, 96 x 32 side by side), none selected, on
    // the frame's layers.
    void BuildThreeWayButtons();
    // Mode 0: system texts 710, 77, 873; mode 1: 33, 1572, 1573. The buttons shown and enabled.
    void SetThreeWayTexts(int textMode);
    // Button 0-2 selected; any other index selects none. The owner is not told.
    void SelectIndex(int index);
    // The group's change: the selected button's index (3 for none), then the owner's handler.
    void OnSwitchChange();
    void RemoveFromFrame();
    template <class Owner>
    void SetChangeHandler(Owner* handlerOwner, void (Owner::*member)()) {
        changeHandler.Set(handlerOwner, member);
    }

    CSwitchControl group;
    CStringButtonSwitch0 left;
    CStringButtonSwitch1 middle;
    CStringButtonSwitch2 right;
    std::array<CStringButtonBase*, 3> buttons{&left, &middle, &right};
    int selected = 0;
    CCmnWindow* owner = nullptr;
    CControlHandler changeHandler;
};

// The index (0-2) of the three-way button under focus, -1 for any other control or none.
[[nodiscard]] int GetFocusedThreeWayIndex();

// The search window. Its OK is the third handler of the window, its cancel the first extra one.
class CSocialQueryBase : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // The screen's search into the window: the checks, the picks and the knowledge choice.
    void LoadSearchToQuery();
    void OnQueryButton();
    void OnQueryCheck();
    // The check box of a criterion bit (3-10), or null.
    [[nodiscard]] CCheckButton* CheckOfBit(int bit);

    SWinBack9 back;
    CPrimStretch3 footer;
    CThreeButton selector;
    std::array<CCheckButton, kSocialQueryCheckCount> checks;
    std::array<CStringButton, 3> buttons;
    std::vector<const CForce*> pickedForces;
    std::vector<const CCity*> pickedCities;
    std::vector<const CSkill*> pickedSkills;

private:
    bool opened_ = false;
};

// The display options window. OK and cancel are its third and first extra handlers.
class CSocialDisp : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    // The speech switch's box cannot be changed in list and debate mode.
    void Update() override;
    void Draw() override;
    // The six display values into the backup and the controls.
    void LoadDisplayToOptions();
    void OnDisplayButton();
    void OnDisplayCheck();

    SWinBack9 back;
    CPrimStretch3 footer;
    std::uint8_t backupKind1 = 0;
    std::uint8_t backupKind2 = 0;
    std::array<std::uint8_t, 4> backupSwitch{};
    CThreeButton selector;
    std::array<CCheckButton, kSocialDispCheckCount> checks;
    std::array<CStringButton, 3> buttons;

private:
    bool opened_ = false;
};

[[nodiscard]] CSocialQueryBase& GetSocialQuery();
[[nodiscard]] CSocialDisp& GetSocialDisp();

// The pickers of the search's list criteria: the candidates in a list with several choices, the
// current picks marked; the picks after the run. Tests may put their own answer in place (null
// puts the lists back).
struct SSocialQueryPickers {
    std::vector<const CForce*> (*forces)(const std::vector<const CForce*>& picked) = nullptr;
    std::vector<const CCity*> (*cities)(const std::vector<const CCity*>& picked) = nullptr;
    std::vector<const CSkill*> (*skills)(const std::vector<const CSkill*>& picked) = nullptr;
};
void InstallSocialQueryPickers(const SSocialQueryPickers* pickers);
// The candidates: the forces with a ruler, every city, the skills in use.
[[nodiscard]] std::vector<CForce*> ListSocialQueryForces();
[[nodiscard]] std::vector<CCity*> ListSocialQueryCities();
[[nodiscard]] std::vector<CSkill*> ListSocialQuerySkills();
