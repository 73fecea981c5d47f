/*
 * Lets the player plan officer moves between cities: a selection stage picks a city, an officer
 * list assigns officers to it, and this repeats until the order is decided or cancelled. The moves
 * collect in a plan owned by the strategy screen, while the candidate's changed flag steers
 * caption, buttons and questions. The stage calls free functions, which reach the open dialog
 * through a file-wide pointer set in Open and cleared in Close. RunLoop reports whether the plan
 * holds moves, not which button ended the stage.
 */
#include "dialogs/idou_meirei_dlg.h"

#include <cstdint>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "command/personnel_scenes.h"
#include "data/bushou.h"
#include "data/city.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/bushou_list.h"
#include "rules/ninmujou_posts.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "screens/commands/select_move_order_win.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"

namespace {

// The officer list window's tab set.
constexpr int kIdouMeireiListTab = 39;
constexpr int kIdouGuideText = 23;
constexpr int kIdouCaptionNoPlan = 11392;
constexpr int kIdouCaptionPlan = 11393;
constexpr int kIdouResetHint = 11394;
constexpr int kIdouDecideHint = 11395;
constexpr int kIdouLosersAsk = 11397;
constexpr int kIdouCancelAsk = 11398;
constexpr int kIdouResetAsk = 11399;
constexpr int kIdouCaptionButton = 2;

// Neither pointer owns its object. The dialog is set between its Open and Close, the stage only
// while RunLoop has it on its stack, so each user checks for null.
CCmdIdouMeireiDlgBase* g_IdouMeireiDlg = nullptr;
CCmnSelectStageIdouMeireiWinBase* g_IdouMeireiStage = nullptr;

IdouMeireiDialogDouble& IdouDouble() {
    static IdouMeireiDialogDouble stand;
    return stand;
}

// The plan lives in the strategy window manager and outlasts the dialog, which is why cancelling
// has to reset it explicitly.
CIdouMeireiPlan& IdouPlan() { return GetStrategyWinMgr().m_IdouPlan; }


bool IdouPlanMoves() {
    std::vector<CBushou*> moved;
    IdouPlan().CollectMoved(moved);
    return !moved.empty();
}


// Clears the stage's controls away while the officer list is up. The key guide is only ever hidden
// here; switching the controls back on does not show it again.
void IdouShowStageControls(bool on) {
    if (g_IdouMeireiStage == nullptr) return;
    g_IdouMeireiStage->buttonSet.SetVisible(on);
    for (CDlgButton& b : g_IdouMeireiStage->buttonSet.buttons) b.SetVisible(on);
    g_IdouMeireiStage->sideSet.SetVisible(on);
    g_IdouMeireiStage->sideSet.button.SetVisible(on);
    if (!on) g_IdouMeireiStage->keyGuide.SetVisible(false);
}

void IdouSetCaptionButton(bool on) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->SystemButtons().buttons[kIdouCaptionButton].SetEnabled(on);
}

}  // namespace

CCmdIdouMeireiDlgBase::CCmdIdouMeireiDlgBase() {
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kIdouGuideText;
}

CCmdIdouMeireiDlgBase::~CCmdIdouMeireiDlgBase() {
    if (open_) Close();
}

void CCmdIdouMeireiDlgBase::Open() {
    g_IdouMeireiDlg = this;
    // The dialog has an empty rectangle of its own; what the player works with is the stage opened
    // in RunLoop.
    SetIdAndRect(kIdouMeireiDlgId, SViewRect{0, 0, 0, 0});
    CCmdDlgBase::Open();
    open_ = true;
    UpdateCaption();
}

void CCmdIdouMeireiDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    CCmdDlgBase::Close();
    // Cleared only if it still names this dialog, so closing an older one cannot unhook a newer
    // one.
    if (g_IdouMeireiDlg == this) g_IdouMeireiDlg = nullptr;
}

// Brings caption and buttons in line with the changed flag, so it has to run after every change to
// that flag. Before the stage exists, as in Open, only the caption is set.
void CCmdIdouMeireiDlgBase::UpdateCaption() {
    const int changed = candidate_ != nullptr ? candidate_->changed : 0;
    const int message = changed != 0 ? kIdouCaptionPlan : kIdouCaptionNoPlan;
    SetPersonnelCaption(message);
    if (message != caption_) RecordCall("IdouDlg caption " + std::to_string(message));
    caption_ = message;
    if (g_IdouMeireiStage != nullptr) {
        g_IdouMeireiStage->buttonSet.buttons[0].SetEnabled(changed != 0);
        g_IdouMeireiStage->sideSet.button.SetEnabled(changed != 0);
    }
}

// Asks only if the order would cost somebody a post; with no such officer it agrees at once. The
// question names the first officer and gives the count, so three losers show one name and the
// number 3.
bool CCmdIdouMeireiDlgBase::ConfirmOrder() {
    if (candidate_ == nullptr) return false;
    std::vector<CBushou*> losers;
    candidate_->ListIdouPostLosers(losers);
    if (losers.empty()) return true;
    const int first = ReadBushouId(losers.front()->id);
    const CBushou* superior = FindBushou(GetBushouSuperiorId(first, false));
    CMessageManager& m = GetMessageManager();
    // Arguments left from an earlier message are dropped first, and the new ones must be in place
    // before GetMessage is called.
    m.ClearArgs();
    m.SetBushouArg(first, 0);
    m.SetStringArg(superior != nullptr ? GetMibunName(superior->GetPost()) : "", 0);
    m.SetNumberArg(static_cast<int>(losers.size()), 0);
    return RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kIdouLosersAsk)), true);
}

// An unchanged plan is cancelled without a question. Refusing the question returns false and
// leaves the plan alone; otherwise the reset keeps RunLoop from reporting the dropped moves.
bool CCmdIdouMeireiDlgBase::ConfirmCancel() {
    if (candidate_ != nullptr && candidate_->changed != 0 &&
        !RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kIdouCancelAsk)), true))
        return false;
    IdouPlan().ResetPlan();
    if (candidate_ != nullptr) candidate_->changed = 0;
    UpdateCaption();
    return true;
}

void CCmdIdouMeireiDlgBase::ResetPlan() {
    if (!RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kIdouResetAsk)), true)) return;
    IdouPlan().ResetPlan();
    if (candidate_ != nullptr) candidate_->changed = 0;
    UpdateCaption();
}

// Opens the officer list for one city, with officers already planned to arrive ticked and those
// staying there locked. Leaving the list without confirming keeps the plan as it was.
void CCmdIdouMeireiDlgBase::ChooseOfficersFor(int cityId) {
    if (candidate_ == nullptr) return;
    PlaySystemSe0();
    SortBushouByColumns(candidate_->bushouList, {{128, true}, {112, true}, {124, true}});
    CIdouMeireiPlan& plan = IdouPlan();
    std::vector<CBushou*> arriving;
    std::vector<CBushou*> staying;
    plan.CollectArriving(arriving, cityId);
    plan.CollectStaying(staying, cityId);
    // The caption button and stage controls are switched off here and on again at the end, so a
    // return added in between would leave them off.
    IdouSetCaptionButton(false);
    IdouShowStageControls(false);
    std::vector<CBushou*> ticked;
    if (RunBushouList({.officers = candidate_->bushouList.ToVector(),
                       .mode = kIchiranModeCheck,
                       .firstTab = kIdouMeireiListTab,
                       .cellText = &GetTopDlgParamText,
                       .ticked = arriving,
                       .locked = staying},
                      &ticked)) {
        plan.AssignToCity(ticked, cityId);
        plan.Recount();
    }
    // Worked out from the whole plan, not from this list: unticking the last moved officer brings
    // the flag back to 0 and disables the buttons again.
    candidate_->changed = IdouPlanMoves() ? 1 : 0;
    UpdateCaption();
    IdouSetCaptionButton(true);
    IdouShowStageControls(true);
}

bool CCmdIdouMeireiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    {
        CCmnAnimeWindowSelectStage<CCmnSelectStageIdouMeireiWinBase> stage;
        std::vector<STargetRef> picks;
        // Set before Open so that UpdateCaption and the callbacks can already find the stage.
        g_IdouMeireiStage = &stage;
        UpdateCaption();
        stage.pickList = &picks;
        stage.pick.isValid = &IdouMeireiCanSelect;
        stage.pick.onChosen = &IdouMeireiOnPick;
        stage.pick.onCommand = [](int controlId, const std::vector<STargetRef>&) { return IdouMeireiOnButton(controlId); };
        stage.pick.onHover = &IdouMeireiOnHover;
        stage.Open();
        // Repeated once the stage is open, so that caption and button states follow the candidate
        // whatever opening has set.
        UpdateCaption();
        // The general lock goes on first, then the candidate's cities are released from it one by
        // one.
        screen.SetSelectionLock(1);
        for (const CCity* city : candidate_->cityList) screen.UnlockCityInfoWin(city->GetId());
        (void)stage.RunModal(true);
        screen.SetSelectionLock(0);
        stage.Close();
        // Cleared before the block ends, because the stage is destroyed there and the pointer
        // would dangle.
        g_IdouMeireiStage = nullptr;
    }
    return IdouPlanMoves();
}

CCmdIdouMeireiDlgBase* GetOpenIdouMeireiDlg() { return g_IdouMeireiDlg; }
CCmnSelectStageIdouMeireiWinBase* GetOpenIdouMeireiStage() { return g_IdouMeireiStage; }

bool IdouMeireiCanSelect(const std::vector<STargetRef>& picks) {
    if (g_IdouMeireiDlg == nullptr || g_IdouMeireiDlg->Candidate() == nullptr) return false;
    // An empty pick means backing out; it has to pass as valid to reach IdouMeireiOnPick, which
    // turns it into a cancel.
    if (picks.empty()) return true;
    const int city = FirstPickedCity(picks);
    if (city < 0) return false;
    for (const CCity* c : g_IdouMeireiDlg->Candidate()->cityList)
        if (c->GetId() == city) return true;
    return false;
}

// A picked city returns false even after officers were assigned, so the stage stays up for the
// next city. True comes only from a confirmed cancel.
bool IdouMeireiOnPick(const std::vector<STargetRef>& picks) {
    if (g_IdouMeireiDlg == nullptr || g_IdouMeireiDlg->Candidate() == nullptr) return false;
    if (picks.empty()) return g_IdouMeireiDlg->ConfirmCancel();
    const int city = FirstPickedCity(picks);
    if (city >= 0) g_IdouMeireiDlg->ChooseOfficersFor(city);
    return false;
}

// Decide and back hand on the answer to their question. Resetting returns false, since planning
// goes on afterwards.
bool IdouMeireiOnButton(int controlId) {
    if (g_IdouMeireiDlg == nullptr) return false;
    if (controlId == kIdouMeireiDecideId) return g_IdouMeireiDlg->ConfirmOrder();
    if (controlId == kIdouMeireiBackId) return g_IdouMeireiDlg->ConfirmCancel();
    if (controlId == kInitializeButtonId) g_IdouMeireiDlg->ResetPlan();
    return false;
}

void IdouMeireiOnHover(int controlId) {
    if (g_IdouMeireiDlg == nullptr || g_IdouMeireiDlg->Candidate() == nullptr) return;
    // The hints explain why the two buttons are disabled, so they stop once the plan has changes.
    if (g_IdouMeireiDlg->Candidate()->changed != 0) return;
    if (controlId == kIdouMeireiDecideId) SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kIdouDecideHint)));
    if (controlId == kInitializeButtonId) SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kIdouResetHint)));
}

bool RunIdouMeireiDialog(CCmdIdouMeireiParam& candidate) {
    RecordCall("Dialog CCmdIdouMeireiDlgBase");
    // An installed double replaces the whole dialog and its answer is returned as it is;
    // installing an empty function restores the real one.
    if (IdouDouble()) return IdouDouble()(candidate);
    return RunCandidateDialog<CCmdIdouMeireiDlgBase>(candidate);
}

void InstallIdouMeireiDialogDouble(IdouMeireiDialogDouble stand) { IdouDouble() = std::move(stand); }
