// The army composition dialog of the sortie: one planned army at a time, its units in five unit
// panels over a scroll bar, its days of provisions on a four-step slider, the base city's
// soldiers, gold and food left beside the army's own figures, and the army-wide operations
// (composing the army by itself, choosing the unit leaders, one troop type, soldiers, siege
// weapon or ship for every unit, an even share of the soldiers). The player steps through the
// planned armies; OK is open only while every planned army passes its check, and the first that
// does not names its reason on OK's tip. The dialog works on a whole copy of the sortie plan,
// which its caller takes over on OK. When the plan is fixed or the player's officer does not
// command it, the dialog only shows. Built on the caller's stack inside the animated window over
// the dimming filter. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "command/sortie_plan.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hensei_unit_panel.h"
#include "lists/hensei_choosers.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kHenseiOkId = 546;
inline constexpr int kHenseiBackId = 547;
inline constexpr int kHenseiArmyButtons = 7;
// The warning of an army with soldiers and no days of provisions.
inline constexpr int kHenseiMsgNoDays = 10663;

// The base city's soldiers left to the unit: the city's soldiers plus the unit's own, less the
// army's; 0 without a base city.
[[nodiscard]] int GetHenseiUnitSpare(CCmdShutsujinParam& plan, int army, const CButai& unit);
// The message as the frame's tip line.
void ShowHenseiReason(int message);

class CCmdHenseiDlgBase : public CCmdDlgBase {
public:
    enum EArmyButton {
        kAutoCompose = 0, kLeaders, kTroopTypeAll, kSoldiersAll, kDistribute, kSiegeAll, kShipAll
    };

    CCmdHenseiDlgBase();
    ~CCmdHenseiDlgBase() override;

    void SetCandidate(CCmdShutsujinParam* copy) { candidate_ = copy; }
    void SetArmyIndex(int index) { army_ = index; }
    [[nodiscard]] CCmdShutsujinParam* Candidate() const { return candidate_; }
    [[nodiscard]] int ArmyIndex() const { return army_; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // The modal body: true for OK (546), false for back (547) or a frame that ends the loop.
    bool RunLoop();
    void DetachControls();
    // Everything shown again; 0-4 restarts that panel's faces, 5 all, -1 none.
    void Refresh(int panel);

    // The plan may be changed: not fixed, and the player's officer commands it.
    [[nodiscard]] bool IsEditable() const;
    [[nodiscard]] int PlannedArmies() const;
    [[nodiscard]] const char* Warning() const { return warning_.data(); }

    void OnPrevArmy();
    void OnNextArmy();
    void OnAutoCompose();
    void OnChooseLeaders();
    void OnSetTroopTypeAll();
    void OnSetSoldiersAll();
    void OnDistributeSoldiers();
    void OnSetSiegeAll();
    void OnSetShipAll();
    // The unit choosers; each finds its panel from the pressed control. The At forms take it.
    void OnChooseUnitOfficers();
    void OnChooseUnitTroopType();
    void OnSetUnitSoldiers();
    void OnChooseUnitSiege();
    void OnChooseUnitShip();
    void OnDismissUnit();
    void ChooseUnitOfficersAt(int panel);
    void ChooseUnitTroopTypeAt(int panel);
    void SetUnitSoldiersAt(int panel);
    void ChooseUnitSiegeAt(int panel);
    void ChooseUnitShipAt(int panel);
    void DismissUnitAt(int panel);
    // The soldiers a unit's number input may go up to; below 1000 the input does not open.
    [[nodiscard]] int UnitSoldierLimit(int panel);

    SWinBack9 back;
    CImageButton prevButton;
    CImageButton nextButton;
    CImageButton okButton;
    CImageButton backButton;
    std::array<CStringButton, kHenseiArmyButtons> armyButtons{};
    std::array<int, kHenseiArmyButtons> reasons{};
    CParamString armyName;
    CParamString armyDays;
    std::array<CKoumokuParamString, 5> values{};
    std::array<CKoumokuString, 7> headers{};
    std::array<CHenseiUnitPanel, kHenseiPanelCount> panels{};
    CCmnSwitchSlider daysSlider;
    CVScrollBar scroll;

private:
    [[nodiscard]] CCmdShutsujinArmy* Army();
    [[nodiscard]] CCity* BaseCity();
    [[nodiscard]] CButai* PanelUnit(int panel) const;
    [[nodiscard]] bool ArmyWideAllowed();
    void SetWarning(int code, const CCmdShutsujinArmy& army, int armyIndex);
    void SetSliderFromArmy();
    void RunNavigation(int index);
    void ChooseUnitTypeAt(int panel, EHenseiChooser kind);
    void SetTypeForAll(EHenseiChooser kind);

    CCmdShutsujinParam* candidate_ = nullptr;
    int army_ = 0;
    bool open_ = false;
    std::array<int, kSortiePlanArmies> scrollPositions_{};
    std::array<char, 68> warning_{};
    std::array<std::array<char, 24>, 7> valueTexts_{};
};

// Runs the composition dialog over the copy at the army; true for OK. Records "Dialog
// CCmdHenseiDlgBase"; a test may stand a double in its place (null puts the real dialog back).
[[nodiscard]] bool RunHenseiDialog(CCmdShutsujinParam& copy, int army);
using HenseiDialogDouble = std::function<bool(CCmdShutsujinParam& copy, int army)>;
void InstallHenseiDialogDouble(HenseiDialogDouble stand);
