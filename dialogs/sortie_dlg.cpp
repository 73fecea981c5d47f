/*
 * Plans a sortie through picks on the strategic map and reports whether the plan is to be applied.
 * RunShutsujinDialog opens the dialog; RunLoop readies the map, runs RunSteps and restores the
 * map. RunSteps takes the target step, then the army step, which can open the waypoint step or
 * send the player back to the target. The steps share the candidate plan and the flag end_, which
 * cancels in the target step but means going back in the army step. Open fills the link the city
 * plates use and Close empties it.
 */
#include "dialogs/sortie_dlg.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "dialogs/hensei_dlg.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/ninmujou_posts.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/map_target_selection.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/overlay/balloon_manager.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"
#include "render/view_set.h"

namespace {

constexpr int kSortieCities = 60;
constexpr int kSortiePlaces = 2500;
constexpr int kSortieFirstGate = 360;
constexpr int kSortieGatesEnd = 380;
constexpr int kSortieDayLimit = 0xFFFF;
constexpr int kSortiePause = 90;
constexpr int kSortieLetterLimit = 3160;
constexpr int kSortieButtonBase = 492;
// A button kind above 209 hides that button of a set.
constexpr int kSortieHiddenButton = 255;
constexpr int kSortieBackKind = 17;
constexpr int kSortieCaptionGuide = 6;
constexpr int kSortieCompositionGuide = 46;
constexpr int kSortieMsgChooseTarget = 10625;
constexpr int kSortieMsgProposalFrom = 10627;
constexpr int kSortieMsgInvitation = 10628;
constexpr int kSortieMsgTargetChosen = 10626;
constexpr int kSortieMsgNoArmy = 10629;
constexpr int kSortieMsgArmies = 10630;
constexpr int kSortieMsgFixed = 10631;
constexpr int kSortieMsgWaypoint = 10632;
constexpr int kSortieMsgBaseHint = 10624;
constexpr int kSortieMsgLetters = 10662;
constexpr int kSortieMsgReplan = 13633;
constexpr int kSortieMsgTargetHint = 13634;

// The window layers the sortie's map hides while its steps run.
constexpr int kSortieHiddenLayers[] = {1, 7, 9};

CCmdShutsujinDlgBase* g_SortieDlg = nullptr;

ShutsujinDialogDouble& SortieDouble() {
    static ShutsujinDialogDouble stand;
    return stand;
}

const char* SortieMessage(int id) {
    const char* text = GetMessage(static_cast<std::uint32_t>(id));
    return text != nullptr ? text : "";
}

// Rejects -1 as well as ids past the last officer, and so comes before lookups and before
// comparisons in which two absent officers would count as equal.
bool SortieOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

// The city of the first picked reference that is a city, or -1.
int SortiePickedCity(const std::vector<STargetRef>& picks) {
    for (const STargetRef& ref : picks) {
        const CCity* city = ref.GetCity();
        if (city != nullptr && city->id < kSortieCities) return city->id;
    }
    return -1;
}

// The place index (below 2500) of the first picked place or road node, or -1.
int SortiePickedPlace(const std::vector<STargetRef>& picks) {
    for (const STargetRef& ref : picks) {
        if (ref.Kind() != TargetKind::Place && ref.Kind() != TargetKind::GraphNode) continue;
        const int index = ref.Index();
        if (index < kSortiePlaces) return index;
    }
    return -1;
}

// Every plate of the map locked but those of the places and armies offered (cities 0-59, towns
// 60-359, gates 360-379), so that a click on an offered one picks it and the others stay dimmed.
void LockPlatesButOffered(const std::vector<STargetRef>& offered) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Locking comes first, since the loop only opens exceptions. Town and gate plates are numbered
    // from 0, so the start of their range is taken off: index 75 opens town plate 15 and index 365
    // gate plate 5. A road node with index 380 or higher passes through without opening a plate.
    screen.SetSelectionLock(1);
    for (const STargetRef& ref : offered) {
        const int i = ref.Index();
        if (ref.Kind() == TargetKind::Army) {
            screen.SetGunzeiInfoWinLock(i, 0);
        } else if (ref.Kind() == TargetKind::Place || ref.Kind() == TargetKind::GraphNode) {
            if (i < kSortieCities) screen.UnlockCityInfoWin(i);
            else if (i < kSortieFirstGate) screen.UnlockTownInfoWin(i - kSortieCities);
            else if (i < kSortieGatesEnd) screen.UnlockGateInfoWin(i - kSortieFirstGate);
        }
    }
}

}  // namespace

CCmdShutsujinDlgBase* GetOpenSortieDlg() { return g_SortieDlg; }

void StampRefusedSortieProposal(int post) {
    int seat = -1;
    if (post == 1 || post == 5 || post == 9) seat = 0;
    else if (post == 2 || post == 6 || post == 10) seat = 1;
    else if (post == 3 || post == 7 || post == 11) seat = 2;
    else if (post == 12) seat = 3;
    // Posts 4 and 8 belong to no group and leave here. For the others, day 1000 gives 1090, while
    // day 65500 would give 65590 and is held at 65535.
    if (seat < 0) return;
    // Near the end of the counter the pause holds at its last day instead of being dropped.
    SetPlayerNextLetterDay(seat, std::min(static_cast<int>(GetGameData().GetDayCount()) + kSortiePause, kSortieDayLimit));
}

CCmdShutsujinDlgBase::CCmdShutsujinDlgBase() {
    hideMainLayers = 1;
    layer = kCmdDlgLayer;
    g_SortieDlg = this;
}

CCmdShutsujinDlgBase::~CCmdShutsujinDlgBase() {
    if (open_) Close();
    // Another dialog built in the meantime has put itself here, and its pointer must survive.
    if (g_SortieDlg == this) g_SortieDlg = nullptr;
    ResetSortieDialogLink();
}

// With the player as officer 7, acting 7 and decider 7 give kOwnOrder, acting 7 with superior and
// decider 3 give kProposalUp, and acting 3 with decider 7 gives kProposalFrom. The invitation is
// asked about only once the player holds none of these roles. RunTargetStep uses the value as a
// row index, so the enum's order matters.
ESortieSituation CCmdShutsujinDlgBase::Situation() const {
    const int player = GetPlayerBushouId();
    if (candidate_ == nullptr || !SortieOfficer(player)) return ESortieSituation::kView;
    const bool acts = candidate_->actingOfficer == player;
    const bool orders = candidate_->superior == player || candidate_->decider == player;
    if (acts && orders) return ESortieSituation::kOwnOrder;
    if (acts) return ESortieSituation::kProposalUp;
    if (orders) return ESortieSituation::kProposalFrom;
    if (candidate_->ShouldInvitePlayer()) return ESortieSituation::kInvitation;
    return ESortieSituation::kView;
}

// The range test on the decider keeps a plan with decider -1 from matching a player id of -1. A
// player who only proposes gets false here and so can't add armies to the plan.
bool CCmdShutsujinDlgBase::IsEditable() const {
    return candidate_ != nullptr && !candidate_->fixedPlan && SortieOfficer(candidate_->decider) &&
           candidate_->decider == GetPlayerBushouId();
}

int CCmdShutsujinDlgBase::PlannedArmies() const {
    if (candidate_ == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < kSortiePlanArmies; ++i)
        if (candidate_->GetArmyBaseCity(i) != nullptr) ++n;
    return n;
}

void CCmdShutsujinDlgBase::Open() {
    SetIdAndRect(-1, SViewRect{0, 0, 0, 0});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kSortieCaptionGuide;
        manager->SystemButtons().SetEnabled(true);
    }
    SSortieDialogLink& link = GetSortieDialogLink();
    // Each function holds this dialog's address, so the link has to be emptied before the dialog
    // goes. cityInfo also serves as the open flag, since IsOpen tests only that one.
    link.acceptMusterPoint = [this](const std::vector<STargetRef>& picks) { return IsWaypointPick(picks); };
    link.cityInfo = [this](int city, SSortieCityInfo* info, bool* editable) { return GetCityInfo(city, info, editable); };
    link.removeArmy = [this](int city) { RemoveArmy(city); };
    link.openComposition = [this](int city) { return OpenCompositionForCity(city); };
    link.citySoldiers = [this](int city) { return CitySoldiers(city); };
}

void CCmdShutsujinDlgBase::Close() {
    // A second call does nothing: the destructor finds open_ already false after
    // RunShutsujinDialog has closed the dialog.
    if (!open_) return;
    open_ = false;
    ResetSortieDialogLink();
    // The markers of the target and the waypoint are the dialog's too.
    HideSortieTarget(GetStrategyWinMgr());
    HideMusterTarget(GetStrategyWinMgr());
    // The plan's routes are the dialog's: the map keeps none of them once it has gone.
    GetStage().arrows.ClearRouteArrows();
    CCmdDlgBase::Close();
}

void CCmdShutsujinDlgBase::Update() {
    CCmdDlgBase::Update();
    // Explains a greyed button: the hint appears only while the pointer is over the disabled
    // control with id 493, the base id 492 plus 1. The target and army steps write their text into
    // hint beforehand.
    const CCmnControl* hovered = GetWindowLayers().hovered;
    if (hovered != nullptr && hovered->GetId() == kSortieButtonBase + 1 && !hovered->IsEnabled() && hint[0] != '\0')
        SetFrameHintText(hint.data());
}

void CCmdShutsujinDlgBase::SetSortieScreen(bool on) {
    if (on == sortieScreen_) return;
    sortieScreen_ = on;
    SLayerSwitch entries[std::size(kSortieHiddenLayers)];
    for (std::size_t i = 0; i < std::size(kSortieHiddenLayers); ++i) entries[i] = SLayerSwitch{kSortieHiddenLayers[i], on ? false : true, false};
    GetWindowLayers().SetLayersActive(entries, static_cast<int>(std::size(entries)), false, false);
}

void CCmdShutsujinDlgBase::SetSelectionKind(int kind) { GetStrategyWinMgr().m_ScreenMode = kind; }

void CCmdShutsujinDlgBase::ShowPanelUnlessOverview() {
    GetStrategyWinMgr().ShowPanelControls(GetStage().cameraCtrl.ZoomLevel() != kOverviewZoomLevel);
}

int CCmdShutsujinDlgBase::ActingForce() const {
    return candidate_ != nullptr && SortieOfficer(candidate_->actingOfficer)
               ? GetBushouForceIdById(static_cast<std::uint32_t>(candidate_->actingOfficer))
               : -1;
}

// guide_ keeps -1 for no guide, but the link gets 500, its starting value, so a reader of the link
// sees the same index as with no dialog open.
void CCmdShutsujinDlgBase::SetGuide(int id) {
    guide_ = id;
    GetSortieDialogLink().guideIndex = id < 0 ? 500 : id;
}

// In the army step the plan decides: a fixed plan gives 10631 whatever its armies, an open one
// 10630 with armies and 10629 without. In the target step a chosen target changes the caption just
// for the player's own proposal. Otherwise caption_ stays as the step set it, which is how the
// waypoint text survives. The choice is written back to caption_, and a negative value shows an
// empty caption.
void CCmdShutsujinDlgBase::RefreshCaption() {
    if (candidate_ == nullptr) return;
    int message = caption_;
    if (step_ == 1) {
        message = candidate_->fixedPlan ? kSortieMsgFixed : PlannedArmies() > 0 ? kSortieMsgArmies : kSortieMsgNoArmy;
    } else if (step_ == 0 && Situation() == ESortieSituation::kProposalUp && !candidate_->target.IsNone()) {
        message = kSortieMsgTargetChosen;
    }
    caption_ = message;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kSortieCaptionGuide;
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, message >= 0 ? SortieMessage(message) : "",
                           kFilterCaptionLength);
    }
}

void CCmdShutsujinDlgBase::DrawSortieRoutes() {
    CStageArrows& arrows = GetStage().arrows;
    arrows.ClearRouteArrows();
    if (candidate_ == nullptr || candidate_->target.IsNone()) return;
    const int via = candidate_->meetingNode;
    CPlaceFunc* waypoint = via >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(via)) : nullptr;
    for (const CCmdShutsujinArmy& army : candidate_->armies) {
        if (army.baseCity < 0 || army.baseCity >= kSortieCities) continue;
        std::vector<STargetRef> along;
        // An army based at the waypoint gets no leg to itself. With waypoint 12, the army of city
        // 5 runs from 5 to 12 to the target, the army of city 12 straight to the target.
        if (waypoint != nullptr && via != army.baseCity) along.push_back(STargetRef::Place(waypoint));
        along.push_back(candidate_->target);
        arrows.AddRouteArrow(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(army.baseCity))), along);
    }
}

void CCmdShutsujinDlgBase::UpdateConfirm() {
    // A player who is the superior or gives his own order needs CanAllArmiesSortie to hold; in the
    // other situations one planned army is enough. The || binds tighter than the ?:, so both
    // conditions together choose the test.
    buttonSets[1].buttons[0].SetEnabled(candidate_->superior == GetPlayerBushouId() ||
                                                Situation() == ESortieSituation::kOwnOrder
                                            ? candidate_->CanAllArmiesSortie()
                                            : PlannedArmies() > 0);
}

// ---------------------------------------------------------------------------------------------
// The target step

void CCmdShutsujinDlgBase::OnTargetPicked(const std::vector<STargetRef>& picks) {
    if (candidate_ == nullptr) return;
    if (picks.empty()) {
        PlaySystemSe2();
        return;
    }
    const std::vector<STargetRef>& targets = GetSortieTargetList();
    // Only the first pick counts, and it must be one of the listed targets. A pick outside the
    // list doesn't replace the earlier target, so the confirm button can stay enabled after a
    // wrong pick.
    const bool valid = std::find(targets.begin(), targets.end(), picks.front()) != targets.end();
    if (valid) {
        candidate_->target = picks.front();
        FocusSortieTarget(GetStrategyWinMgr(), candidate_->target, ActingForce());
    }
    candidate_->Refresh();
    buttonSets[0].buttons[0].SetEnabled(!candidate_->target.IsNone());
    if (valid) {
        RefreshCaption();
        PlaySystemSe0();
    } else {
        PlaySystemSe3();
    }
}

// Handlers that go on to a Show call pass true, so the buttons and the outline are gone by then.
// OnCancel passes false and leaves the hiding to the end of RunTargetStep.
void CCmdShutsujinDlgBase::EndTargetButtons(bool hideAll) {
    SetGuide(-1);
    if (!hideAll) return;
    buttonSets[0].SetVisible(false);
    outline.SetVisible(false);
}

void CCmdShutsujinDlgBase::ShowOutline(bool withButtons) {
    outline.SetCandidate(candidate_);
    outline.layer = layer;
    outline.Setup(16, GetScreenHeight() - 204);
    outline.SetVisible(true);
    for (CStringButtonListSys& b : outline.buttons) {
        b.SetVisible(withButtons);
        b.SetEnabled(withButtons && IsEditable());
    }
    outline.AddToFrame();
}

bool CCmdShutsujinDlgBase::OnTargetConfirm() {
    EndTargetButtons(true);
    return true;
}

bool CCmdShutsujinDlgBase::OnCancel() {
    EndTargetButtons(false);
    // end_ is what tells RunSteps that this was a cancel; the return value only ends the
    // selection, as it does for a confirm.
    end_ = true;
    return true;
}

bool CCmdShutsujinDlgBase::OnProposalSubmit() {
    EndTargetButtons(true);
    candidate_->ShowProposal();
    // The outcome travels in the target: an approved proposal keeps it and RunSteps goes on, a
    // refused one loses it and RunSteps returns false. end_ stays false either way. The approve,
    // reject, accept and decline handlers below use the same signal.
    if (candidate_->CanOrderDirectly()) {
        candidate_->ShowApproval();
    } else {
        candidate_->ShowRefusal();
        candidate_->target.Clear();
        candidate_->Refresh();
    }
    return true;
}

bool CCmdShutsujinDlgBase::OnProposalApproved() {
    EndTargetButtons(true);
    candidate_->ShowApproval();
    return true;
}

bool CCmdShutsujinDlgBase::OnProposalRejected() {
    EndTargetButtons(true);
    candidate_->ShowRefusal();
    candidate_->target.Clear();
    candidate_->Refresh();
    const CBushou* acting = FindBushou(candidate_->actingOfficer);
    if (acting != nullptr) StampRefusedSortieProposal(acting->post);
    return true;
}

bool CCmdShutsujinDlgBase::OnInvitationAccepted() {
    EndTargetButtons(true);
    candidate_->ShowJoinRequest();
    return true;
}

bool CCmdShutsujinDlgBase::OnInvitationDeclined() {
    EndTargetButtons(true);
    candidate_->ShowJoinDeclined();
    candidate_->target.Clear();
    candidate_->Refresh();
    return true;
}

bool CCmdShutsujinDlgBase::RunTargetStep() {
    (void)candidate_->BuildTargetList();
    const ESortieSituation s = Situation();
    caption_ = s == ESortieSituation::kOwnOrder || s == ESortieSituation::kProposalUp ? kSortieMsgChooseTarget
               : s == ESortieSituation::kProposalFrom                             ? kSortieMsgProposalFrom
               : s == ESortieSituation::kInvitation                               ? kSortieMsgInvitation
                                                                                  : caption_;
    RefreshCaption();
    struct SRow {
        int kindA, kindB, guide;
        bool (CCmdShutsujinDlgBase::*first)();
        bool (CCmdShutsujinDlgBase::*second)();
    };
    // Rows stand in the order of ESortieSituation, own order first, and hold the two button kinds,
    // the guide and the two handlers. Reordering the enum means reordering them. The clamp to 3
    // gives the last row for kView, which RunSteps doesn't send here.
    const SRow rows[] = {
        {15, 17, 22, &CCmdShutsujinDlgBase::OnTargetConfirm, &CCmdShutsujinDlgBase::OnCancel},
        {21, 17, 105, &CCmdShutsujinDlgBase::OnProposalSubmit, &CCmdShutsujinDlgBase::OnCancel},
        {19, 16, 107, &CCmdShutsujinDlgBase::OnProposalApproved, &CCmdShutsujinDlgBase::OnProposalRejected},
        {18, 12, 109, &CCmdShutsujinDlgBase::OnInvitationAccepted, &CCmdShutsujinDlgBase::OnInvitationDeclined},
    };
    const SRow& row = rows[std::min(static_cast<int>(s), 3)];
    const SAnchor at = GetSelectWinAnchor(true);
    CCmnButtonSet& set = buttonSets[0];
    set.layer = layer;
    set.Setup(kSortieButtonBase, row.kindA, row.kindB, at.x, at.y);
    set.buttons[0].SetEnabled(!candidate_->target.IsNone());
    RegisterDialogButtons(set);
    set.SetVisible(true);
    ShowOutline(false);
    SetGuide(row.guide);
    (void)CopyBig5Text(hint.data(), hint.size(), SortieMessage(kSortieMsgTargetHint), 64);
    LockPlatesButOffered(GetSortieTargetList());
    SetSelectionKind(kSortieKindTarget);
    ShowPanelUnlessOverview();

    SSortieSelectionCallbacks callbacks;
    callbacks.onAdded = [this](const std::vector<STargetRef>& picks) { OnTargetPicked(picks); };
    // row is captured by reference; that holds because rows lives until the selection has returned
    // and callbacks goes with it.
    callbacks.onConfirm = [this, &row] { return (this->*row.first)(); };
    callbacks.onEmpty = [this, &row] { return (this->*row.second)(); };
    std::vector<STargetRef> result;
    (void)RunSortieTargetSelection(GetStrategyWinMgr(), &result, callbacks);

    candidate_->Refresh();
    SetSelectionKind(0);
    GetStrategyWinMgr().SetSelectionLock(0);
    outline.RemoveFromFrame();
    UnregisterDialogButtons(set);
    set.SetVisible(false);
    return !end_;
}

// ---------------------------------------------------------------------------------------------
// The army step

bool CCmdShutsujinDlgBase::PickBase(int city, bool fromCandidates) {
    if (city < 0 || city >= kSortieCities) {
        PlaySystemSe3();
        return false;
    }
    if (fromCandidates) {
        const std::vector<STargetRef>& bases = GetSortieBaseCityList();
        const bool listed = std::any_of(bases.begin(), bases.end(), [city](const STargetRef& r) {
            const CCity* c = r.GetCity();
            return c != nullptr && c->id == city;
        });
        if (!listed) {
            PlaySystemSe3();
            return false;
        }
    }
    // The composition works on a whole copy of the plan, on the heap: sixty armies of ten units.
    auto copy = std::make_unique<CCmdShutsujinExec>();
    // The copy takes only the CCmdShutsujinParam part, and an OK writes back the same part. Until
    // then the candidate is unchanged, so a cancelled dialog also drops the army added below.
    static_cast<CCmdShutsujinParam&>(*copy) = *candidate_;
    int index = -1;
    for (int i = 0; i < kSortiePlanArmies && index < 0; ++i)
        if (copy->armies[static_cast<std::size_t>(i)].baseCity == city) index = i;
    if (index < 0) {
        if (!IsEditable()) {
            PlaySystemSe3();
            return false;
        }
        // Takes the first slot without a valid base city. With slots 0 and 1 in use the new army
        // gets index 2; with all kSortiePlanArmies slots in use index stays -1 and the pick is
        // refused.
        for (int i = 0; i < kSortiePlanArmies && index < 0; ++i) {
            CCmdShutsujinArmy& army = copy->armies[static_cast<std::size_t>(i)];
            if (army.baseCity >= 0 && army.baseCity < kSortieCities) continue;
            army.baseCity = city;
            army.Recalc();
            index = i;
        }
        if (index < 0) {
            PlaySystemSe3();
            return false;
        }
        copy->Refresh();
    }
    PlaySystemSe0();
    CFilterWinMgr* manager = GetFilterWinMgr();
    const SCaptionManagerState saved = manager != nullptr ? SaveCaptionManagerState(*manager) : SCaptionManagerState{};
    if (manager != nullptr) manager->Caption().captionImage = kSortieCompositionGuide;
    buttonSets[1].SetVisible(false);
    outline.SetVisible(false);
    const bool ok = RunHenseiDialog(*copy, index);
    buttonSets[1].SetVisible(true);
    outline.SetVisible(true);
    if (ok) *static_cast<CCmdShutsujinParam*>(candidate_) = *copy;
    UpdateConfirm();
    // Guide 103 stands for a fixed plan, set by RunArmyStep, and must stay. Otherwise the guide
    // follows the plan: 101 with at least one army, 23 with none.
    if (guide_ != 103) SetGuide(PlannedArmies() > 0 ? 101 : 23);
    RefreshCaption();
    DrawSortieRoutes();
    if (manager != nullptr) RestoreCaptionManagerState(manager, saved);
    return ok;
}

bool CCmdShutsujinDlgBase::OnBasePicked(const std::vector<STargetRef>& picks) {
    return PickBase(SortiePickedCity(picks), true);
}

bool CCmdShutsujinDlgBase::OpenCompositionForCity(int city) { return PickBase(city, false); }

// Takes every army and the waypoint out of the plan, but doesn't clear the target. end_ makes
// RunSteps start another round, which resets it, and makes AskAboutLetters skip its question. With
// the back button disabled it returns false and changes nothing.
bool CCmdShutsujinDlgBase::OnBackToTarget() {
    if (!buttonSets[1].buttons[1].IsEnabled()) return false;
    end_ = true;
    for (CCmdShutsujinArmy& army : candidate_->armies) {
        army.baseCity = -1;
        army.Recalc();
    }
    candidate_->meetingNode = -1;
    candidate_->Refresh();
    return true;
}

// Returns false on both paths because the army selection goes on after planning. The question
// comes only when armies are already planned; an empty plan is filled at once.
bool CCmdShutsujinDlgBase::OnAutoPlan() {
    if (PlannedArmies() > 0 && !RunYesNoBox(SortieMessage(kSortieMsgReplan), true)) {
        UpdateConfirm();
        RefreshCaption();
        return false;
    }
    candidate_->PlanSortie(true);
    UpdateConfirm();
    if (guide_ != 103) SetGuide(PlannedArmies() > 0 ? 101 : 23);
    RefreshCaption();
    DrawSortieRoutes();
    return false;
}

bool CCmdShutsujinDlgBase::OnWaypointButton() {
    buttonSets[1].SetVisible(false);
    outline.SetVisible(false);
    // The waypoint step runs inside the army step's selection and leaves step_ at 2, the selection
    // lock at 0 and the selection kind at 0. All three are set back below, step_ before
    // RefreshCaption, which would otherwise keep the waypoint caption.
    RunWaypointStep();
    buttonSets[1].SetVisible(true);
    outline.SetVisible(true);
    step_ = 1;
    RefreshCaption();
    LockPlatesButOffered(GetSortieBaseCityList());
    SetSelectionKind(kSortieKindArmies);
    DrawSortieRoutes();
    return false;
}

// Asks once at most: the first officer found with a letter id from 0 to 3159 brings up the
// question, and its answer is returned. No question means true. A false answer makes RunArmyStep
// run the selection again, unless a quit is requested. Going back to the target, or a decider
// other than the player, skips the search.
bool CCmdShutsujinDlgBase::AskAboutLetters() {
    if (end_ || candidate_->decider != GetPlayerBushouId()) return true;
    for (const CCmdShutsujinArmy& army : candidate_->armies) {
        if (army.baseCity < 0 || army.baseCity >= kSortieCities) continue;
        for (const CButai& unit : army.units)
            for (const std::int16_t id : unit.bushouId) {
                const CBushou* officer = SortieOfficer(id) ? FindBushou(id) : nullptr;
                // An officer without a letter holds -1, which is no letter id.
                if (officer != nullptr && officer->ninmujouId >= 0 && officer->ninmujouId < kSortieLetterLimit)
                    return RunYesNoBox(SortieMessage(kSortieMsgLetters), true);
            }
    }
    return true;
}

void CCmdShutsujinDlgBase::RunArmyStep() {
    (void)candidate_->BuildBaseCityList();
    RefreshCaption();
    // Being the decider isn't enough for own: a player deciding on another officer's proposal may
    // edit the armies but gets kind 255, a hidden back button, and no onEmpty handler.
    const bool own = Situation() == ESortieSituation::kOwnOrder && !candidate_->fixedPlan;
    const SAnchor at = GetSelectWinAnchor(own);
    CCmnButtonSet& set = buttonSets[1];
    set.layer = layer;
    set.Setup(kSortieButtonBase, 20, own ? 11 : 255, at.x, at.y);
    if (own) UpdateConfirm();
    else set.buttons[0].SetEnabled(PlannedArmies() > 0);
    RegisterDialogButtons(set);
    set.SetVisible(true);
    ShowOutline(true);
    SetGuide(candidate_->fixedPlan ? 103 : 23);
    (void)CopyBig5Text(hint.data(), hint.size(), SortieMessage(kSortieMsgBaseHint), 64);
    LockPlatesButOffered(GetSortieBaseCityList());
    SetSelectionKind(kSortieKindArmies);
    ShowPanelUnlessOverview();
    bool answer = true;
    do {
        answer = true;
        DrawSortieRoutes();
        SSortieSelectionCallbacks callbacks;
        callbacks.onAdded = [this](const std::vector<STargetRef>& picks) { (void)OnBasePicked(picks); };
        callbacks.onConfirm = [] { return true; };
        if (own) callbacks.onEmpty = [this] { return OnBackToTarget(); };
        if (IsEditable()) {
            callbacks.onButton496 = [this] { return OnAutoPlan(); };
            callbacks.onButton497 = [this] { return OnWaypointButton(); };
        }
        std::vector<STargetRef> result;
        (void)RunSortieTargetSelection(GetStrategyWinMgr(), &result, callbacks);
        candidate_->Refresh();
        answer = AskAboutLetters();
    } while (!frame_services::IsQuitRequested() && !answer);
    SetSelectionKind(0);
    GetStrategyWinMgr().SetSelectionLock(0);
    outline.RemoveFromFrame();
    UnregisterDialogButtons(set);
    set.SetVisible(false);
}

// An empty pick is accepted and means no waypoint. The rest compares indices, not whole
// references, so a road node matches a place entry with the same index.
bool CCmdShutsujinDlgBase::IsWaypointPick(const std::vector<STargetRef>& picks) {
    if (picks.empty()) {
        PlaySystemSe2();
        return true;
    }
    const int place = SortiePickedPlace(picks);
    if (place < 0) {
        PlaySystemSe3();
        return false;
    }
    const std::vector<STargetRef>& places = GetSortiePlaceList();
    const bool listed = std::any_of(places.begin(), places.end(), [place](const STargetRef& r) {
        return (r.Kind() == TargetKind::Place || r.Kind() == TargetKind::GraphNode) && r.Index() == place;
    });
    if (listed) PlaySystemSe0();
    else PlaySystemSe3();
    return listed;
}

void CCmdShutsujinDlgBase::RunWaypointStep() {
    (void)BuildSortiePlaceList();
    caption_ = kSortieMsgWaypoint;
    step_ = 2;
    RefreshCaption();
    // Only the back button: a pick on the map is the waypoint.
    CCmnButtonSet& set = buttonSets[2];
    set.layer = layer;
    const SAnchor at = GetSelectWinAnchor(false);
    set.Setup(kSortieButtonBase, kSortieHiddenButton, kSortieBackKind, at.x, at.y);
    RegisterDialogButtons(set);
    set.SetVisible(true);
    SetGuide(24);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    LockPlatesButOffered(GetSortiePlaceList());
    SetSelectionKind(kSortieKindWaypoint);
    std::vector<STargetRef> result;
    (void)RunMusterPointSelection(screen, &result);
    // A result without a place gives -1, which also removes a waypoint chosen earlier.
    const int place = SortiePickedPlace(result);
    candidate_->meetingNode = place;
    if (place >= 0) {
        FocusMusterPoint(screen, place, ActingForce());
        screen.m_MusterTargetWin.SetClickHandler(this, &CCmdShutsujinDlgBase::OnWaypointMarkerCancel);
    } else {
        // No waypoint: no marker left standing for the one given up.
        HideMusterTarget(screen);
    }
    candidate_->Refresh();
    SetSelectionKind(0);
    screen.SetSelectionLock(0);
    if (guide_ != 103) SetGuide(PlannedArmies() > 0 ? 101 : 23);
    UnregisterDialogButtons(set);
    set.SetVisible(false);
}

void CCmdShutsujinDlgBase::OnWaypointMarkerCancel() {
    if (candidate_ == nullptr) return;
    candidate_->meetingNode = -1;
    candidate_->Refresh();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    HideMusterTarget(screen);
    GetBalloonManager().ResetSelection(false);
    DrawSortieRoutes();
}

// ---------------------------------------------------------------------------------------------
// The loop, and the plates' questions

bool CCmdShutsujinDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    SetSortieScreen(true);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    BeginMapSelection(screen);
    // The whole map at once, for the target to be chosen from the overview.
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.JumpToZoomLevel(kOverviewZoomLevel, vhgl::S_VECTOR4{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f});
    (void)camera.Update(GetMainView());
    if (!candidate_->target.IsNone()) FocusSortieTarget(screen, candidate_->target, ActingForce());
    // RunSteps has several exits; as a separate function it lets them all pass through the
    // clean-up below, which undoes the map selection and then the layer switch.
    const bool result = RunSteps();
    EndMapSelection(screen);
    ShowPanelUnlessOverview();
    SetSortieScreen(false);
    return result;
}

bool CCmdShutsujinDlgBase::RunSteps() {
    bool announced = false;
    for (;;) {
        end_ = false;
        const ESortieSituation s = Situation();
        if (s != ESortieSituation::kView) {
            step_ = 0;
            (void)RunTargetStep();
        }
        // A cancel and a refusal both end here: the first sets end_, the second clears the target.
        // In kView, where no target step runs, a candidate that came without a target ends here
        // too.
        if (candidate_->target.IsNone() || end_) return false;
        // When someone else decides, the armies are planned without the player. If HasPlayerBushou
        // is false the plan is accepted with no army step. Otherwise fixedPlan keeps the army step
        // from adding armies or going back, so this block runs at most once.
        if (!candidate_->fixedPlan && candidate_->decider != GetPlayerBushouId()) {
            candidate_->PlanSortie(true);
            if (!candidate_->HasPlayerBushou()) return true;
            candidate_->ShowOrderToPlayer();
            candidate_->fixedPlan = true;
            announced = true;
        }
        step_ = 1;
        RunArmyStep();
        // An army step that ends without armies counts as giving up. One left by the back button
        // has none either, but end_ tells it apart and starts a new round at the target.
        if (!end_ && PlannedArmies() == 0) return false;
        if (!frame_services::IsQuitRequested() && end_) continue;
        if (announced) {
            SetGuide(-1);
            buttonSets[0].SetVisible(false);
            outline.SetVisible(false);
            GetStrategyWinMgr().ShowPanelControls(false);
            candidate_->ShowDeparture();
        }
        // With end_ set this line is reached only on a quit request, and then the result is false,
        // as OnBackToTarget has emptied the plan. In the other cases the plan stands and the
        // result is true.
        return !frame_services::IsQuitRequested() || !end_;
    }
}

bool CCmdShutsujinDlgBase::GetCityInfo(int city, SSortieCityInfo* info, bool* editable) {
    if (editable != nullptr) *editable = false;
    if (candidate_ == nullptr || city < 0 || city >= kSortieCities) return false;
    for (const CCmdShutsujinArmy& army : candidate_->armies) {
        if (army.baseCity != city) continue;
        const CCity* base = FindCity(city);
        const int player = GetPlayerBushouId();
        int commander = army.commander;
        // An army without a valid commander shows the city's taishuId instead, and the tests of
        // the player's part below then go by that officer.
        if (!SortieOfficer(commander) && base != nullptr) commander = base->taishuId;
        if (info != nullptr) {
            info->forceId = base != nullptr ? GetCityForceId(base) : -1;
            info->commanderId = commander;
            info->soldiers = army.soldiers;
            info->playerCommands = commander == player;
            const int superior = SortieOfficer(commander) ? GetBushouSuperiorId(commander, false) : -1;
            info->playerInvolved = info->playerCommands || superior == player || candidate_->decider == player;
        }
        if (editable != nullptr) *editable = !candidate_->fixedPlan;
        return true;
    }
    return false;
}

void CCmdShutsujinDlgBase::RemoveArmy(int city) {
    if (candidate_ == nullptr || candidate_->fixedPlan) return;
    auto& armies = candidate_->armies;
    const auto at = std::find_if(armies.begin(), armies.end(), [city](const CCmdShutsujinArmy& a) { return a.baseCity == city; });
    if (at == armies.end()) return;
    at->Reset();
    // Closes the gap while the other armies keep their order: with A, B and C in the first slots,
    // removing B leaves A and C there, and the emptied slot goes to the end.
    std::rotate(at, at + 1, armies.end());
    armies.back().Reset();
    candidate_->Refresh();
    buttonSets[1].buttons[0].SetEnabled(candidate_->CanAllArmiesSortie());
    RefreshCaption();
    DrawSortieRoutes();
    if (guide_ != 103) SetGuide(PlannedArmies() > 0 ? 101 : 23);
}

int CCmdShutsujinDlgBase::CitySoldiers(int city) const {
    if (candidate_ == nullptr || city < 0 || city >= kSortieCities) return 0;
    int soldiers = 0;
    for (const CCmdShutsujinArmy& army : candidate_->armies)
        if (army.baseCity == city) soldiers += army.soldiers;
    return soldiers;
}

bool RunShutsujinDialog(CCmdShutsujinExec& candidate) {
    // Recorded before the double is asked for, so a test sees the call whichever of the two runs.
    RecordCall("Dialog CCmdShutsujinDlgBase");
    if (SortieDouble()) return SortieDouble()(candidate);
    CCmnAnimeWindowWithFilter<CCmdShutsujinDlgBase> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.Close();
    return ok;
}

void InstallShutsujinDialogDouble(ShutsujinDialogDouble stand) { SortieDouble() = std::move(stand); }
