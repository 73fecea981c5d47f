// The dialogs of the player officer's own city work: scholar, farmland and market (a facility, a
// plan, then the summary with a helper), and through the same body the barracks (the training of
// one troop kind) and the patrol (a plan, then the summary). The dialog reads the command's
// record, previews the work through the work rules, and on OK writes the choices back into the
// record; the command schedules the work. Built on the command's stack inside the animated
// window over the dimming filter, opened, run modally, closed, destroyed. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/facility_work_dlg_model.h"
#include "dialogs/hscroll_list.h"
#include "dialogs/naisei_info_panes.h"
#include "dialogs/naisei_info_plans.h"
#include "dialogs/step_allow.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kWorkDlgWidth = 850;
inline constexpr int kWorkDlgHeight = 530;
inline constexpr int kWorkDlgOkId = 863;
inline constexpr int kWorkDlgBackId = 864;

// A helper's card in the summary's scroll list: the officer, his mark and what he adds.
class CListedNaiseiHelpButton : public CBushouNaiseiHelpButton {
public:
    struct Entry {
        std::int32_t key = -1;  // the officer
        std::uint8_t enabled = 1;
        std::int32_t mark = -1;
        std::int32_t difference = 0;
        std::int32_t actor = -1;
    };
    Entry entry;

    void Draw() override;
};

using CWorkHelperList =
    CHScrollList<CListedNaiseiHelpButton, CListBushouShinkinkanBalloon, BUSHOU_ID, CBushouListLayout, CHScrollBar>;

// The controls that differ between the forms.
struct SFacilityWorkForms {
    using CommonInfo = CNaiseiCommonInfo;
    using HelpInfo = CNaiseiHelpBushouInfo;
    using PlanRow = CNaiseiBehaviorPlanSimpleInfo;
    using PlanLine = CNaiseiBehaviorPlanInfo;
    using StepIndicator = CCmnDlgStepAllow<BUSHOU_25_10_01_00_LAYER_ID, 36, 3>;
};
struct SHeishaWorkForms {
    using CommonInfo = CNaiseiCommonInfoForHeisha;
    using HelpInfo = CNaiseiHelpBushouInfoForHeisha;
    using PlanRow = CNaiseiBehaviorPlanSimpleInfo;
    using PlanLine = CNaiseiBehaviorPlanInfo;
    using StepIndicator = CCmnDlgStepAllow<BUSHOU_25_10_01_00_LAYER_ID, 36, 3>;
};
struct SJunsatsuWorkForms {
    using CommonInfo = CNaiseiCommonInfoForJunsatsu;
    using HelpInfo = CNaiseiHelpBushouInfoForJunsatsu;
    using PlanRow = CNaiseiBehaviorPlanSimpleInfoForJunsatsu;
    using PlanLine = CNaiseiBehaviorPlanInfoForJunsatsu;
    using StepIndicator = CCmnDlgStepAllow<BUSHOU_25_10_04_00_LAYER_ID, 32, 2>;
};

template <class Forms>
class TCityWorkDlg : public CCmdNaiseiDlgBase {
public:
    explicit TCityWorkDlg(ECityWork work);
    ~TCityWorkDlg() override;

    // The command's record the dialog reads and, on OK, writes.
    void SetCommand(SCityWorkParams* params) { command_ = params; }
    // Reads the record and the rules into the work; the command calls it before Open (the
    // barracks' Open calls it itself when the command has not).
    void PrepareWork();

    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    [[nodiscard]] const char* GetParamText(int column, const CBushou* officer, int* key) override;
    void OnSelectPlan() override;
    void OnSelectHouse() override;
    void OnInfoClicked();
    void OpenHelperList();

    // The modal body: true for OK (the record written), false for cancel or a frame that ended.
    bool RunLoop();
    // The back button and the right click.
    void Back();
    // A helper chosen (an invalid one clears him): the panes follow.
    void ChooseHelper(int officer);

    [[nodiscard]] const SCityWorkDlgModel& Model() const { return model_; }
    [[nodiscard]] int WorkStep() const { return model_.steps.step; }
    // The hint message raised in the last pass, -1 none.
    [[nodiscard]] int HintMessage() const { return hint_; }

    const SCityWorkDlgTraits& traits;

    SWinBack9 back;
    std::array<CPrtLineWWin, 4> lines{};
    CImageButton listButton;
    CCmnButtonSet okSet;
    CCmnButtonSet backSet;
    CKoumokuString title;
    std::array<CKoumokuParamString, 5> rows{};
    CSenyouMojiInfo baseString;
    CParamString kindString;
    CParamString nameString;
    CPrimSprt face;
    typename Forms::StepIndicator stepIndicator;
    typename Forms::CommonInfo common;
    typename Forms::HelpInfo help;
    CNaiseiBehaviorHouseInfo houseLine;
    std::array<CNaiseiHouseSimpleInfo, kWorkDlgPlaces> houseRows{};
    typename Forms::PlanLine planLine;
    std::array<typename Forms::PlanRow, kWorkDlgPlaces> planRows{};
    CWorkHelperList helperList;

private:
    [[nodiscard]] bool HasHouseStep() const;
    [[nodiscard]] int Rate() const;
    void ShowStep(int step, bool on);
    void ShowHouseStep(bool on);
    void ShowPlanStep(bool on);
    // The back button of the first step cancels the work (while it may), of a later one goes back.
    void SetBackButtonCancels(bool cancels);
    void ShowSummaryStep(bool on);
    void UpdateCaption();
    void UpdateHoverHint();
    void RaiseHint(int message);
    void Refill(const SWorkGains& gains, int helper);
    void FillPlanRow(int index);
    void FillRows();
    void SetStepIndicator();
    // The officer of the helper list's checked row, -1 none.
    [[nodiscard]] int CheckedHelper() const;
    // Checks the officer's row (none for -1 or an officer without a row).
    void CheckHelperRow(int officer);
    void Apply(EWorkStepEvent event);
    [[nodiscard]] int CapturedId() const;

    SCityWorkDlgModel model_;
    SCityWorkParams* command_ = nullptr;
    bool prepared_ = false;
    bool open_ = false;
    bool helperListSet_ = false;
    int hint_ = -1;
    int lastHint_ = -1;
    int lastCaption_ = -1;
    char paramText_[32] = {};
    std::array<std::array<char, 32>, 5> rowValues_{};
};

extern template class TCityWorkDlg<SFacilityWorkForms>;
extern template class TCityWorkDlg<SHeishaWorkForms>;
extern template class TCityWorkDlg<SJunsatsuWorkForms>;

class CCmdGakushaDlgBase : public TCityWorkDlg<SFacilityWorkForms> {
public:
    CCmdGakushaDlgBase() : TCityWorkDlg(ECityWork::kScholar) {}
};
class CCmdNouchiDlgBase : public TCityWorkDlg<SFacilityWorkForms> {
public:
    CCmdNouchiDlgBase() : TCityWorkDlg(ECityWork::kFarmland) {}
};
class CCmdShijouDlgBase : public TCityWorkDlg<SFacilityWorkForms> {
public:
    CCmdShijouDlgBase() : TCityWorkDlg(ECityWork::kMarket) {}
};

// Runs the work's dialog over the command's record, as the command does: built on the stack,
// prepared, opened, run modally, closed; true for OK. A test may stand a double in its place.
[[nodiscard]] bool RunCityWorkDialog(ECityWork work, SCityWorkParams& params);
// The double answers in the dialog's place (it may edit the record); null puts the real dialog back.
void InstallCityWorkDialogDouble(std::function<bool(ECityWork work, SCityWorkParams& params)> stand);
