/*
 * Moves gold and food between cities through two shared pools, working directly on the map
 * screen's plan. The selection window's callbacks are static, so they reach the dialog through one
 * global pointer that Open sets and Close clears. A button command changes the plan, after which
 * Update derives the step, the decide button and the caption from it. RunLoop reports the plan's
 * changed flag, read only after the selection has ended, while a cancel refreshes the plan before
 * that.
 */
#include "dialogs/saibunpai_dlg.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "data/city.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/saibunpai_orderings.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "screens/commands/select_move_order_win.h"
#include "screens/strategy_screen.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSaibunpaiGuideText = 5;
constexpr int kSaibunpaiMsgAdjust = 11551;
constexpr int kSaibunpaiMsgPropose = 11552;
constexpr int kSaibunpaiMsgDecide = 11553;
constexpr int kSaibunpaiMsgNothingChanged = 11554;
constexpr int kSaibunpaiMsgPoolLeft = 11555;
constexpr int kSaibunpaiMsgGiveUp = 11556;
constexpr int kSaibunpaiCityCount = 60;

// Does not own the dialog. The static callbacks test it for null before using it.
CCmdSaibunpaiDlgBase* g_SaibunpaiDlg = nullptr;

// An empty function here means that the real dialog runs.
SaibunpaiDialogDouble& SaibunpaiDouble() {
    static SaibunpaiDialogDouble stand;
    return stand;
}

CSaibunpaiCityList& SaibunpaiPlan() { return GetStrategyWinMgr().m_SaibunpaiList; }

const char* SaibunpaiMessage(int id) {
    const char* text = GetMessage(static_cast<std::uint32_t>(id));
    return text != nullptr ? text : "";
}

// The entry of the city in the plan, or null.
SSaibunpaiCityEntry* SaibunpaiEntryOf(const CCity* city) {
    // Callers must expect null for a planned-looking city too: a listed city without an entry is
    // skipped, not added.
    if (city == nullptr) return nullptr;
    for (SSaibunpaiCityEntry& e : SaibunpaiPlan().cities)
        if (e.city == city->id) return &e;
    return nullptr;
}

// Both pools empty and some city planned otherwise than it holds.
bool SaibunpaiReadyToDecide() {
    const CSaibunpaiCityList& plan = SaibunpaiPlan();
    if (plan.poolGold != 0 || plan.poolFood != 0) return false;
    std::vector<SSaibunpaiCityEntry> changed;
    // The changed flag alone is not enough: pooling a city's 300 gold and spreading the same 300
    // back sets the flag although no city differs.
    plan.ListChangedCities(changed);
    return !changed.empty();
}

std::vector<CCity*> SaibunpaiCandidateCities(const CCmdSaibunpaiParam& p) {
    std::vector<CCity*> out;
    for (CCity* c : p.cityList) out.push_back(c);
    return out;
}

}  // namespace

CCmdSaibunpaiDlgBase* GetOpenSaibunpaiDlg() { return g_SaibunpaiDlg; }

CCmdSaibunpaiDlgBase::CCmdSaibunpaiDlgBase() {
    hideMainLayers = 1;
    layer = kCmdDlgLayer;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kSaibunpaiGuideText;
}

CCmdSaibunpaiDlgBase::~CCmdSaibunpaiDlgBase() {
    // Covers a dialog destroyed without Close. The comparison keeps the registration of another
    // dialog that opened in the meantime.
    if (g_SaibunpaiDlg == this) g_SaibunpaiDlg = nullptr;
}

void CCmdSaibunpaiDlgBase::Open() {
    // Registered before the base class opens, so whatever runs during the opening already finds
    // this dialog.
    g_SaibunpaiDlg = this;
    SetIdAndRect(kSaibunpaiDlgId, SViewRect{0, 0, 0, 0});
    SetActive(true);
    CCmdDlgBase::Open();
    UpdateCaption();
}

void CCmdSaibunpaiDlgBase::Close() {
    CCmdDlgBase::Close();
    if (g_SaibunpaiDlg == this) g_SaibunpaiDlg = nullptr;
}

void CCmdSaibunpaiDlgBase::UpdateCaption() {
    if (candidate_ == nullptr) return;
    const char* text = "";
    if (candidate_->step == 0) {
        text = SaibunpaiMessage(kSaibunpaiMsgAdjust);
    } else if (candidate_->step == 1) {
        // Reads the button, not the plan, so the button's state must be set before the caption is
        // refreshed. Without a window the adjust text stays.
        const bool decidable = stage_ != nullptr && stage_->buttonSet.buttons[0].IsEnabled();
        text = SaibunpaiMessage(!decidable               ? kSaibunpaiMsgAdjust
                                : candidate_->mode == 1 ? kSaibunpaiMsgPropose
                                                        : kSaibunpaiMsgDecide);
    }
    (void)CopyBig5Text(caption_, sizeof caption_, text, kCaptionLength);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, caption_, kFilterCaptionLength);
    }
}

void CCmdSaibunpaiDlgBase::Update() {
    CCmdDlgBase::Update();
    if (candidate_ == nullptr) return;
    // The step only moves forward here; undoing an edit by hand does not bring it back to 0.
    if (candidate_->step == 0 && SaibunpaiPlan().changed != 0) {
        candidate_->step = 1;
        UpdateCaption();
    }
    if (stage_ == nullptr) return;
    // Follows the step change above, so the first change can enable the button in the same frame.
    // The caption is refreshed again afterwards because it depends on this state.
    stage_->buttonSet.buttons[0].SetEnabled(candidate_->step == 1 && SaibunpaiReadyToDecide());
    UpdateCaption();
}

bool CCmdSaibunpaiDlgBase::Cancel() {
    // The step decides whether to ask. A no returns before the refresh, so the planned amounts
    // stay.
    if (candidate_ != nullptr && candidate_->step != 0 &&
        !RunYesNoBox(SaibunpaiMessage(kSaibunpaiMsgGiveUp), true)) {
        return false;
    }
    SaibunpaiPlan().Refresh();
    return true;
}

// Moves every listed city's amounts into the pools, keeping the totals: cities with 300 and 200
// gold and an empty pool end at 0, 0 and 500. The candidate must be set, which OnCommand checks.
void CCmdSaibunpaiDlgBase::PoolAll() {
    CSaibunpaiCityList& plan = SaibunpaiPlan();
    for (CCity* city : candidate_->cityList) {
        SSaibunpaiCityEntry* e = SaibunpaiEntryOf(city);
        if (e == nullptr) continue;
        plan.poolGold += e->gold;
        e->gold = 0;
        plan.poolFood += e->food;
        e->food = 0;
        plan.changed = 1;
    }
    // Releases the locks of all planned cities, not only the listed ones, so a following unlocked
    // spread can reach them.
    for (SSaibunpaiCityEntry& e : plan.cities) e.goldEdited = e.foodEdited = 0;
}

// Gives the pools out to cities. With unlockedOnly the cities come from the plan, chosen
// separately for gold and food, since a city may have one locked and the other free; otherwise the
// candidate's list is used and locks are ignored.
void CCmdSaibunpaiDlgBase::Spread(bool unlockedOnly) {
    CSaibunpaiCityList& plan = SaibunpaiPlan();
    std::vector<CCity*> goldCities;
    std::vector<CCity*> foodCities;
    if (unlockedOnly) {
        for (const SSaibunpaiCityEntry& e : plan.cities) {
            CCity* city = FindCity(e.city);
            if (city == nullptr) continue;
            if (e.goldEdited == 0) goldCities.push_back(city);
            if (e.foodEdited == 0) foodCities.push_back(city);
        }
    } else {
        goldCities = SaibunpaiCandidateCities(*candidate_);
        foodCities = goldCities;
    }
    std::vector<int> amounts;
    SpreadSaibunpaiGold(amounts, goldCities, plan.poolGold);
    for (std::size_t i = 0; i < goldCities.size() && i < amounts.size(); ++i) {
        SSaibunpaiCityEntry* e = SaibunpaiEntryOf(goldCities[i]);
        if (e == nullptr) continue;
        // The amounts are new totals, not additions, so the pool changes by old minus new: a pool
        // of 100 and a city going from 300 to 350 leave 100 + 300 - 350 = 50.
        plan.poolGold += e->gold - amounts[i];
        e->gold = amounts[i];
        plan.changed = 1;
    }
    SpreadSaibunpaiFood(amounts, foodCities, plan.poolFood);
    for (std::size_t i = 0; i < foodCities.size() && i < amounts.size(); ++i) {
        SSaibunpaiCityEntry* e = SaibunpaiEntryOf(foodCities[i]);
        if (e == nullptr) continue;
        plan.poolFood += e->food - amounts[i];
        e->food = amounts[i];
        plan.changed = 1;
    }
    // A spread over all cities overrides the locks and so drops them; an unlocked spread keeps
    // them for the next one.
    if (!unlockedOnly)
        for (SSaibunpaiCityEntry& e : plan.cities) e.goldEdited = e.foodEdited = 0;
}

bool CCmdSaibunpaiDlgBase::IsPick(const std::vector<STargetRef>& picks) {
    const CCmdSaibunpaiDlgBase* dlg = g_SaibunpaiDlg;
    if (dlg == nullptr || dlg->candidate_ == nullptr) return false;
    // An empty pick is valid because OnPickEnd takes it as a wish to leave.
    if (picks.empty()) return true;
    for (const STargetRef& ref : picks) {
        const CCity* city = ref.GetCity();
        if (city == nullptr || city->id >= kSaibunpaiCityCount) continue;
        const auto& list = dlg->candidate_->cityList;
        // The first reference to a city with an id below 60 settles the answer; later ones are not
        // looked at.
        return std::find(list.begin(), list.end(), city) != list.end();
    }
    return false;
}

bool CCmdSaibunpaiDlgBase::OnPickEnd(const std::vector<STargetRef>& picks) {
    CCmdSaibunpaiDlgBase* dlg = g_SaibunpaiDlg;
    if (dlg == nullptr || dlg->candidate_ == nullptr) return false;
    // Picking a city never finishes the selection; only an empty pick goes on to Cancel.
    if (!picks.empty()) return false;
    return dlg->Cancel();
}

bool CCmdSaibunpaiDlgBase::OnCommand(int controlId) {
    CCmdSaibunpaiDlgBase* dlg = g_SaibunpaiDlg;
    if (dlg == nullptr || dlg->candidate_ == nullptr) return false;
    switch (controlId) {
        // The plan is not tested again here: Update keeps the button disabled until the plan is
        // ready.
        case kSaibunpaiDecideId: return true;
        case kSaibunpaiCancelId: return dlg->Cancel();
        case kSaibunpaiPoolAllId: dlg->PoolAll(); break;
        case kSaibunpaiSpreadAllId: dlg->Spread(false); break;
        case kSaibunpaiSpreadUnlockedId: dlg->Spread(true); break;
        default: return false;
    }
    // The decide button and the caption follow the change at once.
    dlg->Update();
    return false;
}

void CCmdSaibunpaiDlgBase::OnGuide(int controlId) {
    const CCmdSaibunpaiDlgBase* dlg = g_SaibunpaiDlg;
    if (dlg == nullptr || dlg->candidate_ == nullptr || controlId != kSaibunpaiDecideId) return;
    if (dlg->candidate_->step == 0) {
        SetFrameHintText(SaibunpaiMessage(kSaibunpaiMsgNothingChanged));
        return;
    }
    if (SaibunpaiReadyToDecide()) return;
    const CSaibunpaiCityList& plan = SaibunpaiPlan();
    // A remaining pool is named first, even when no city differs either.
    SetFrameHintText(SaibunpaiMessage(plan.poolGold != 0 || plan.poolFood != 0 ? kSaibunpaiMsgPoolLeft
                                                                               : kSaibunpaiMsgNothingChanged));
}

void CCmdSaibunpaiDlgBase::LockPlatesButTheListed() const {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The general lock comes first, then the listed plates are opened one by one; the other order
    // would lock them again.
    screen.SetSelectionLock(1);
    if (candidate_ == nullptr) return;
    for (const CCity* city : candidate_->cityList)
        if (city != nullptr) screen.UnlockCityInfoWin(city->id);
}

bool CCmdSaibunpaiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    // Declared before the window, which keeps a pointer to it, and therefore destroyed after it.
    std::vector<STargetRef> picks;
    CCmnAnimeWindowSelectStage<CCmnSelectStageSaibunpaiWinBase> window;
    stage_ = &window;
    UpdateCaption();
    window.Open();
    window.pickList = &picks;
    window.pick.isValid = &CCmdSaibunpaiDlgBase::IsPick;
    window.pick.onChosen = &CCmdSaibunpaiDlgBase::OnPickEnd;
    window.pick.onCommand = [](int id, const std::vector<STargetRef>&) { return CCmdSaibunpaiDlgBase::OnCommand(id); };
    window.pick.onHover = &CCmdSaibunpaiDlgBase::OnGuide;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    LockPlatesButTheListed();
    // Sets the decide button and the caption before the modal run starts.
    Update();
    (void)window.RunModal(false);
    screen.SetSelectionLock(0);
    window.Close();
    // The modal run's own result is dropped; this flag alone tells the caller whether there are
    // amounts to apply.
    const bool changed = SaibunpaiPlan().changed != 0;
    // The window is a local, so the pointer must be cleared before it goes out of scope.
    stage_ = nullptr;
    return changed;
}

bool RunSaibunpaiDialog(CCmdSaibunpaiParam& candidate) {
    // Recorded before the branch, so a run answered by a double is logged as well.
    RecordCall("Dialog CCmdSaibunpaiDlgBase");
    if (SaibunpaiDouble()) return SaibunpaiDouble()(candidate);
    return RunCandidateDialog<CCmdSaibunpaiDlgBase>(candidate);
}

void InstallSaibunpaiDialogDouble(SaibunpaiDialogDouble stand) { SaibunpaiDouble() = std::move(stand); }
