// The dialogs of the force's development orders (commerce, farming, culture) and of popular
// support: one design over the order's candidate. The player walks the candidate's dialog step:
// 0 the target city (a city selection on the map), 1 the work target (five amounts), 2 the
// officer who carries the order out, 3 officer chosen, OK possible. The dialog writes only into
// the candidate and refreshes it after every change; the order's driver applies it on OK.
// Built on the driver's stack inside the animated window over the dimming filter, opened, run
// modally, closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "command/development_commands.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/force_selectors.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/text_label.h"

class CCity;

// What the four orders' dialogs differ in.
struct SDevOrderDlgTraits {
    EDevelopmentOrder order;
    const char* name;
    int dialogId;          // D; the controls are D+1 .. D+7
    int guideText;
    int barLabel;          // the facility bar's (the popular-support information bar's) label
    EForceWorkKind workKind;
    int skillKind;
    int citySortColumn;
    int selectKind;
    int selectValue;
    int selectTitle;
    std::array<int, 5> captions;  // step 1, step 2, step 3 (own order, the player asked, other)
    int hintGoldShort;
    int hintNoneOwn;
    int hintNone;
    int listMode;
    int previewColumn;     // the officer column of preview row 0
    int listStyle;         // the list buttons' style after the preview
};

[[nodiscard]] const SDevOrderDlgTraits& DevOrderDlgTraits(EDevelopmentOrder order);

// An officer's figures for the order at the candidate's city and an amount: the candidate's own
// rule (a gain of 0 takes one step).
struct SDevOrderFigures {
    int gain = 0;
    int steps = 0;
    int total = 0;
    int days = 0;
    int cost = 0;
    int merit = 0;
};
// The merit (the costliest figure, one preview per unit) only when asked for.
[[nodiscard]] SDevOrderFigures ComputeDevOrderFigures(EDevelopmentOrder order, int officer, int city, int amount,
                                                      bool withMerit = true);
[[nodiscard]] SDevOrderFigures ComputeDevOrderFiguresForGain(EDevelopmentOrder order, int gain, int city, int amount,
                                                             bool withMerit = true);

class CCmdDevOrderDlg : public CCmdForceOrderDlg {
public:
    explicit CCmdDevOrderDlg(EDevelopmentOrder order);
    ~CCmdDevOrderDlg() override;

    void SetCandidate(CCmdDevelopmentParam* candidate) { candidate_ = candidate; }

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;

    // The modal body: true for OK; the candidate is refreshed on leaving.
    bool RunLoop();
    void DetachControls();

    void OnWorkTargetChanged();
    void OnCityButton();
    void ChooseOfficerFromList();
    // The city choice on the map, from the step the dialog stood at.
    void ChooseCity(int previousStep);
    void SetCity(int city);

    [[nodiscard]] int DialogStep() const { return candidate_ != nullptr ? candidate_->dialogStep : 0; }
    [[nodiscard]] const CCmdDevelopmentParam* Candidate() const { return candidate_; }

    const SDevOrderDlgTraits& traits;

    CPrimStretch3 skillPlate;
    CPrimFont skillText;
    CCmdForceSagyouMokuhyou workTarget;
    std::array<CKoumokuString, 3> labels{};
    std::array<CKoumokuParamString, 3> values{};  // next stage, gold, level bonus
    CShisetsuBarWin facilityBar;
    CInfoBarWin infoBar;

private:
    [[nodiscard]] bool IsMinshin() const { return traits.order == EDevelopmentOrder::kPopularSupport; }
    [[nodiscard]] int Id(int offset) const { return traits.dialogId + offset; }
    [[nodiscard]] int Gold() const;
    [[nodiscard]] int CapturedId() const;
    void SetUpControls();
    void InitButtons();
    void PreselectOwnOfficer();
    void UpdateView();
    void UpdateCaption();
    void UpdateCityPanel(bool shown);
    void UpdateWorkTarget(bool shown);
    void UpdatePreview(bool shown, int officer, int amount);
    void ShowTargetBonus(int level);
    void UpdateOkHint();
    [[nodiscard]] CDevOrderOfficerList::EntryList BuildEntries() const;
    void SetEntries();

    CCmdDevelopmentParam* candidate_ = nullptr;
    bool open_ = false;
    int previewed_ = -1;
    int endResult_ = -1;
    std::array<std::array<char, 40>, 3> valueTexts_{};
};

class CCmdShougyouDlgBase : public CCmdDevOrderDlg {
public:
    CCmdShougyouDlgBase() : CCmdDevOrderDlg(EDevelopmentOrder::kCommerce) {}
};
class CCmdNougyouDlgBase : public CCmdDevOrderDlg {
public:
    CCmdNougyouDlgBase() : CCmdDevOrderDlg(EDevelopmentOrder::kFarming) {}
};
class CCmdBunkaDlgBase : public CCmdDevOrderDlg {
public:
    CCmdBunkaDlgBase() : CCmdDevOrderDlg(EDevelopmentOrder::kCulture) {}
};
class CCmdForceMinshinDlgBase : public CCmdDevOrderDlg {
public:
    CCmdForceMinshinDlgBase() : CCmdDevOrderDlg(EDevelopmentOrder::kPopularSupport) {}
};

// Runs the order's dialog over the candidate as the driver does; true for OK. Records
// "Dialog <name>"; a test may stand a double in its place (null puts the real dialog back).
[[nodiscard]] bool RunDevelopmentOrderDialog(CCmdDevelopmentParam& candidate);
using DevOrderDialogDouble = std::function<bool(std::string_view name, CCmdDevelopmentParam& candidate)>;
void InstallDevelopmentDialogDouble(DevOrderDialogDouble stand);
