/*
 * Lets the player move a force's cities between its corps by clicking on the map, and turns the
 * outcome into a list of moves. RunLoop builds the plan held by the map screen, runs the selection
 * stage over it and then collects the cities whose planned slot differs from their own. The
 * stage's callbacks are plain functions, so they reach the running dialog and stage through two
 * file globals. ApplyHenseiClick decides whether a click moves, merges or is refused; the caption
 * and the OK button follow the candidate's recounted `changed`. Cancelling resets the plan, so
 * nothing is collected.
 */
#include "dialogs/gundan_hensei_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "command/personnel_scenes.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "screens/strategy_screen.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kGundanHenseiGuideText = 19;
constexpr int kGundanHenseiOkKind = 15;
constexpr int kGundanHenseiCancelKind = 17;
constexpr int kGundanHenseiLabelText = 815;
constexpr int kGundanHenseiFirstColour = 60;
constexpr int kGundanHenseiButtonWidth = 80;
constexpr int kGundanHenseiButtonHeight = 28;
// A step of 90 with buttons 80 wide leaves a gap of 10 between neighbours.
constexpr int kGundanHenseiButtonStep = 90;
constexpr int kGundanHenseiCaptionUnchanged = 11284;
constexpr int kGundanHenseiCaptionChanged = 11285;
constexpr int kGundanHenseiMergeAsk = 11286;
constexpr int kGundanHenseiOkHint = 11287;
constexpr int kGundanHenseiDiscardAsk = 11288;

// Set by Open and cleared by Close. The stage pointer below is set only inside RunLoop, so code
// that uses both must test both.
CCmdGundanHenseiDlgBase* g_HenseiDlg = nullptr;
CCmnSelectStageGundanHenseiWinBase* g_HenseiStage = nullptr;

// The function-local static is built on first use, so a double can be installed before other
// statics of the program are ready. An empty function means the real dialog runs.
GundanHenseiDialogDouble& GundanHenseiDouble() {
    static GundanHenseiDialogDouble stand;
    return stand;
}

CGundanHenseiPlan& HenseiPlan() { return GetStrategyWinMgr().m_HenseiPlan; }

// The leader's home city, -1 for no officer.
int GundanHenseiHomeOf(int leaderId) {
    const CBushou* o = FindBushou(leaderId);
    return o != nullptr ? o->GetCityId() : -1;
}

// An id with no officer record counts as not the ruler, so the seat rules then apply to it in
// full.
bool GundanHenseiIsRuler(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr && IsBushouRuler(o);
}

// The planned slot of the city, -1 when the city is not in the plan.
int GundanHenseiPlannedSlot(const CGundanHenseiPlan& plan, int cityId) {
    // The -1 result equals no real slot. A corps whose leader has no home city therefore fails the
    // seat test in ApplyHenseiClick and takes no other city, unless it is the ruler's.
    GundanCityEntry e;
    return cityId >= 0 && plan.FindCity(&e, cityId) ? e.plannedSlot : -1;
}

// The first picked city (a place below 60 that is a city), -1 none.


bool GundanHenseiAskMerge(int fromLeader, int toLeader) {
    // The arguments are set before the message is fetched, with the leader who loses the corps
    // first and the one who receives it second.
    SetPersonnelArgs({fromLeader, toLeader}, -1);
    return RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kGundanHenseiMergeAsk)), true);
}

// Brings OK in line with `changed`. It must run after each change of that value, and it does
// nothing unless a stage, a dialog and a candidate are all present.
void GundanHenseiEnableOk() {
    if (g_HenseiStage == nullptr || g_HenseiDlg == nullptr || g_HenseiDlg->Candidate() == nullptr) return;
    g_HenseiStage->buttonSet.buttons[0].SetEnabled(g_HenseiDlg->Candidate()->changed != 0);
}

}  // namespace

void CopyGundanBadge(char (&out)[3], const char* name) {
    // Clearing all three bytes first supplies the terminator: a two-byte character fills out[0]
    // and out[1] and leaves out[2] as zero.
    out[0] = out[1] = out[2] = '\0';
    const int bytes = FirstCharacterBytes(name);
    for (int i = 0; i < bytes; ++i) out[i] = name[i];
}

// ---------------------------------------------------------------------------------------------
// The switch buttons.

void CGundanKirikaeButton::Draw() {
    if (!IsVisible()) return;
    const int visual = GetVisualState();
    const SViewPoint p = GetAbsolutePosition(*this);
    const SPrimPoint at{static_cast<float>(p.x), static_cast<float>(p.y)};
    SetHenseiButtonFace(&face, at, {static_cast<float>(width), static_cast<float>(height)}, visual);
    QueueControlPrims(&face);
    // The leader is looked up on each draw, so the badge follows the record. With no such officer
    // the badge is empty but the flag is still drawn.
    const CBushou* leader = FindBushou(leaderId);
    CopyGundanBadge(badge, leader != nullptr ? leader->GetFullName() : nullptr);
    // The corps colours are consecutive, so slot 2 uses colour 62. The legend of the other corps
    // dialog uses the same base, which keeps a slot's colour the same in both.
    const int colour = kGundanHenseiFirstColour + slot;
    DrawForceFlag(&flag, {at.x + 10.0f, at.y + 2.0f}, colour, badge, 255);
    QueueControlPrims(&flag);
    // On a button 80 wide the label starts at 30, right of the flag, and gets 40, so it ends 10
    // short of the right edge.
    label.Draw(visual, kDrawKeyDefault, p.x + 30, p.y + 4, width - 40, 20);
}

void CGundanKirikaeButtonSet::Setup(int controlId, int px, int py, int w, int h, CCmnView* owner) {
    SetId(controlId);
    x = px;
    y = py;
    width = w;
    height = h;
    owner_ = owner;
    // BuildButtons hands this layer on to the radio group, so Setup has to come first.
    if (owner != nullptr) layer = owner->layer;
}

void CGundanKirikaeButtonSet::BuildButtons(const CGundanHenseiPlan& plan) {
    // Leaders beyond the fourth get no button, because the button array has a fixed size of
    // kGundanSlots.
    count = static_cast<int>(std::min<std::size_t>(plan.leaders.size(), kGundanSlots));
    // Emptying the group first means a second build does not add the same buttons twice or keep an
    // old selection.
    group.members.clear();
    group.selected = nullptr;
    group.owner = this;
    group.layer = layer;
    for (int i = 0; i < kGundanSlots; ++i) {
        CGundanKirikaeButton& b = buttons[static_cast<std::size_t>(i)];
        b.SetId(kGundanHenseiSwitchId + i);
        b.x = kGundanHenseiButtonStep * i;
        b.y = 0;
        b.width = kGundanHenseiButtonWidth;
        b.height = kGundanHenseiButtonHeight;
        b.slot = i;
        b.leaderId = plan.GetLeaderId(i);
        b.SetText(GetSystemText(kGundanHenseiLabelText));
        // With three leaders, buttons 0 to 2 are shown and join the group. Button 3 is still
        // filled in, but it is hidden and cannot be picked through the group.
        b.SetVisible(i < count);
        if (i < count) group.AddButton(&b, false);
    }
    group.Select(nullptr);
}

int CGundanKirikaeButtonSet::GetSelectedIndex() const {
    for (int i = 0; i < count; ++i)
        if (group.selected == &buttons[static_cast<std::size_t>(i)]) return i;
    // The value is 4, one past the last slot, so with up to four leaders ApplyHenseiClick refuses
    // it as out of range.
    return kGundanNoSlot;
}

void CGundanKirikaeButtonSet::Select(int slot) {
    // Any slot outside 0 to count - 1, kGundanNoSlot included, clears the selection.
    group.Select(slot >= 0 && slot < count ? &buttons[static_cast<std::size_t>(slot)] : nullptr);
}

void CGundanKirikaeButtonSet::SetVisible(bool on) {
    CCmnControl::SetVisible(on);
    // The test against `count` keeps the spare buttons hidden when the whole set is shown.
    for (int i = 0; i < kGundanSlots; ++i) buttons[static_cast<std::size_t>(i)].SetVisible(on && i < count);
}

void CGundanKirikaeButtonSet::SetEnabled(bool on) {
    CCmnControl::SetEnabled(on);
    for (auto& b : buttons) b.SetEnabled(on);
}

void CGundanKirikaeButtonSet::AddToFrame() {
    // The flag makes repeated calls harmless: the set and its group are registered once and
    // removed once, in the opposite order.
    if (onFrame_) return;
    onFrame_ = true;
    GetWindowLayers().AddView(this);
    group.AddToFrame();
}

void CGundanKirikaeButtonSet::RemoveFromFrame() {
    if (!onFrame_) return;
    onFrame_ = false;
    group.RemoveFromFrame();
    GetWindowLayers().RemoveView(this);
}

// ---------------------------------------------------------------------------------------------
// The stage.

void CCmnSelectStageGundanHenseiWinBase::Open() {
    CCmnSelectStageWinBase::Open();
    // The base class may leave the selection closed; then nothing below is registered and Close
    // has nothing to undo.
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const SAnchor at = GetSelectWinAnchor(true);
    buttonSet.layer = layer;
    buttonSet.Setup(kGundanHenseiButtonSetId, kGundanHenseiOkKind, kGundanHenseiCancelKind, at.x, at.y);
    buttonSet.AddToFrame();
    // The screen now points into this stage, so Close must take the pointer back before the stage
    // is destroyed.
    screen.m_SelectionButtons = &buttonSet;

    const SAnchorRect r = GetSelectHenseiWinRect();
    switches.Setup(kGundanHenseiSwitchSetId, r.x, r.y, r.width, r.height, this);
    switches.parent = nullptr;
    // The buttons are made from the plan as it stands here, so RunLoop has to build the plan
    // before it opens the stage.
    switches.BuildButtons(HenseiPlan());
    switches.AddToFrame();
    switches.SetVisible(true);
    // The first corps starts out picked, so a click on a city has a target at once.
    switches.Select(0);

    ShowCaptionThirdButton();
    keyGuide.parent = this;
    keyGuide.layer = layer;
    GetWindowLayers().AddView(&keyGuide);
    keyGuide.SetVisible(false);
}

void CCmnSelectStageGundanHenseiWinBase::Close() {
    // RunLoop closes the stage and its destructor closes it again; this test lets the second call
    // pass without effect.
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    GetWindowLayers().RemoveView(&keyGuide);
    switches.RemoveFromFrame();
    // The pointer is cleared only while it is still ours, so buttons set by another selection are
    // left alone.
    if (screen.m_SelectionButtons == &buttonSet) screen.m_SelectionButtons = nullptr;
    buttonSet.RemoveFromFrame();
    CCmnSelectStageWinBase::Close();
}

// ---------------------------------------------------------------------------------------------
// The plan's rules.

bool IsHenseiPlanChanged(const CGundanHenseiPlan& plan) {
    // The comparison is with each city's own slot, not with the last click, so a city moved away
    // and back again counts as unchanged.
    for (const GundanCityEntry& e : plan.cities)
        if (e.plannedSlot != e.corpsSlot) return true;
    return false;
}

void CollectHenseiMoves(const CGundanHenseiPlan& plan, std::vector<SGundanHenseiMove>& out) {
    out.clear();
    for (const GundanCityEntry& e : plan.cities) {
        if (e.plannedSlot == e.corpsSlot) continue;
        const CBushou* leader = FindBushou(plan.GetLeaderId(e.plannedSlot));
        // The move stores the corps id of the planned leader rather than the slot, as slots have
        // meaning only within this plan. A leader without a record gives -1.
        out.push_back({e.city, leader != nullptr ? leader->GetGundanId() : -1});
    }
}

EHenseiClick ApplyHenseiClick(CGundanHenseiPlan& plan, int cityId, int slot,
                              const std::function<bool(int fromLeader, int toLeader)>& askMerge) {
    // `entry` is a copy taken before any change, so `base` and `current` below keep describing the
    // state at the time of the click.
    GundanCityEntry entry;
    if (!plan.FindCity(&entry, cityId)) return EHenseiClick::kRefused;
    if (slot < 0 || slot >= static_cast<int>(plan.leaders.size())) return EHenseiClick::kRefused;
    const int base = entry.corpsSlot;
    const int current = entry.plannedSlot;
    const int leader = plan.GetLeaderId(current);
    const int picked = plan.GetLeaderId(slot);
    // The seat of a corps other than the ruler's: the click is about the whole corps.
    if (leader >= 0 && !GundanHenseiIsRuler(leader) && GundanHenseiHomeOf(leader) == cityId) {
        // The seat already lies in the picked corps, so there is nothing to merge and the plan
        // stays as it is.
        if (picked == leader) return EHenseiClick::kNone;
        // An empty `askMerge` counts as consent; the plan is untouched until the answer is in.
        if (askMerge && !askMerge(leader, picked)) return EHenseiClick::kMergeDeclined;
        // The loop runs over a copy because ToggleCityCorps changes the plan. If slot 1 holds its
        // seat A and a city B, clicking A with slot 0 picked moves both to slot 0, including
        // cities that had only been planned into slot 1.
        for (const GundanCityEntry& e : std::vector<GundanCityEntry>(plan.cities))
            if (e.plannedSlot == current) plan.ToggleCityCorps(e.city, slot);
        return EHenseiClick::kMerged;
    }
    // The city alone: the picked corps must still hold its leader's seat (the ruler's takes any).
    if (picked >= 0 && GundanHenseiHomeOf(picked) != cityId && GundanHenseiPlannedSlot(plan, GundanHenseiHomeOf(picked)) != slot &&
        !GundanHenseiIsRuler(picked))
        return EHenseiClick::kRefused;
    // Back to its own corps, which must still hold its seat.
    if (current == slot) {
        // After a merge of corps 1 into corps 0, a click on its ordinary city B with slot 0 picked
        // is refused, since seat A is planned in slot 0 and not in 1. Once A has been clicked
        // back, B may follow. The seat itself passes, because its leader's home is the clicked
        // city.
        const int own = plan.GetLeaderId(base);
        if (own >= 0 && GundanHenseiHomeOf(own) != cityId && GundanHenseiPlannedSlot(plan, GundanHenseiHomeOf(own)) != base)
            return EHenseiClick::kRefused;
    }
    // The same call serves both directions: into the picked slot, or back to the city's own slot
    // when it is already in the picked one.
    plan.ToggleCityCorps(cityId, slot);
    return EHenseiClick::kMoved;
}

// ---------------------------------------------------------------------------------------------
// The dialog.

CCmdGundanHenseiDlgBase::CCmdGundanHenseiDlgBase() {
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kGundanHenseiGuideText;
}

CCmdGundanHenseiDlgBase::~CCmdGundanHenseiDlgBase() {
    // A dialog destroyed while open still closes, so g_HenseiDlg does not keep pointing at it.
    if (open_) Close();
}

void CCmdGundanHenseiDlgBase::Open() {
    g_HenseiDlg = this;
    // The rectangle is empty because the map serves as the window.
    SetIdAndRect(kGundanHenseiDlgId, SViewRect{0, 0, 0, 0});
    CCmdDlgBase::Open();
    open_ = true;
    SetCaption();
    GundanHenseiEnableOk();
}

void CCmdGundanHenseiDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    CCmdDlgBase::Close();
    // Cleared only if it still points here, so closing an older dialog does not cut off a newer
    // one.
    if (g_HenseiDlg == this) g_HenseiDlg = nullptr;
}

void CCmdGundanHenseiDlgBase::SetCaption() {
    const int changed = candidate_ != nullptr ? candidate_->changed : -1;
    // Without a candidate the message is -1. The caption is set on each call, but the log gets a
    // line only when the message differs from the last one.
    const int message = changed == 0 ? kGundanHenseiCaptionUnchanged : changed == 1 ? kGundanHenseiCaptionChanged : -1;
    SetPersonnelCaption(message);
    if (message != caption_) RecordCall("HenseiDlg caption " + std::to_string(message));
    caption_ = message;
}

bool CCmdGundanHenseiDlgBase::ConfirmDiscard() {
    // The question comes only when there are changes to lose; otherwise the reset goes ahead
    // unasked.
    if (candidate_ != nullptr && candidate_->changed != 0 &&
        !RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kGundanHenseiDiscardAsk)), true))
        return false;
    // Making every planned slot equal to the city's own leaves CollectHenseiMoves nothing to find,
    // which is how a cancel becomes a false result of RunLoop.
    for (GundanCityEntry& e : HenseiPlan().cities) e.plannedSlot = e.corpsSlot;
    if (candidate_ != nullptr) candidate_->changed = 0;
    SetCaption();
    GundanHenseiEnableOk();
    return true;
}

bool CCmdGundanHenseiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CGundanHenseiPlan& plan = HenseiPlan();
    // No new leader takes part here, hence -1; the dialog for a new corps passes its leader
    // instead.
    plan.Build(candidate_->cityList.ToVector(), -1);
    candidate_->changed = 0;
    {
        CCmnAnimeWindowSelectStage<CCmnSelectStageGundanHenseiWinBase> stage;
        // The callbacks find the stage through this pointer, so it is set before Open and cleared
        // before the stage goes out of scope.
        g_HenseiStage = &stage;
        SetCaption();
        stage.pickList = &stage.picks;
        stage.pick.isValid = &HenseiStageAcceptsTargets;
        stage.pick.onChosen = &HenseiStageOnPick;
        stage.pick.onCommand = [](int controlId, const std::vector<STargetRef>&) { return HenseiStageOnButton(controlId); };
        stage.pick.onHover = &HenseiStageOnHover;
        stage.Open();
        GundanHenseiEnableOk();
        screen.SetSelectionLock(1);
        // The lock is set first and the info windows of the candidate's cities are then released
        // one by one.
        for (const CCity* city : candidate_->cityList) screen.UnlockCityInfoWin(city->GetId());
        (void)stage.RunModal(true);
        screen.SetSelectionLock(0);
        stage.Close();
        g_HenseiStage = nullptr;
    }
    // The modal result is not needed: OK leaves the planned slots in place and cancel has already
    // reset them. The moves must be collected before Clear empties the plan.
    CollectHenseiMoves(plan, candidate_->moveList);
    plan.Clear();
    return !candidate_->moveList.empty();
}

CCmdGundanHenseiDlgBase* GetOpenGundanHenseiDlg() { return g_HenseiDlg; }
CCmnSelectStageGundanHenseiWinBase* GetOpenGundanHenseiStage() { return g_HenseiStage; }

// ---------------------------------------------------------------------------------------------
// The callbacks.

bool HenseiStageAcceptsTargets(const std::vector<STargetRef>& picks) {
    if (g_HenseiDlg == nullptr || g_HenseiDlg->Candidate() == nullptr) return false;
    // Empty picks stand for backing out, so they are accepted here and reach HenseiStageOnPick,
    // which treats them as a cancel.
    if (picks.empty()) return true;
    const int city = FirstPickedCity(picks);
    if (city < 0) return false;
    for (const CCity* c : g_HenseiDlg->Candidate()->cityList)
        if (c->GetId() == city) return true;
    return false;
}

bool HenseiStageOnPick(const std::vector<STargetRef>& picks) {
    if (g_HenseiDlg == nullptr || g_HenseiDlg->Candidate() == nullptr) return false;
    if (picks.empty()) return g_HenseiDlg->ConfirmDiscard();
    const int city = FirstPickedCity(picks);
    if (city < 0) return false;
    // Without a stage the slot is kGundanNoSlot, and the click is refused.
    const int slot = g_HenseiStage != nullptr ? g_HenseiStage->switches.GetSelectedIndex() : kGundanNoSlot;
    const EHenseiClick click = ApplyHenseiClick(HenseiPlan(), city, slot, &GundanHenseiAskMerge);
    if (click == EHenseiClick::kMoved || click == EHenseiClick::kMerged) {
        // The recount covers the whole plan, since one click can also undo the last remaining
        // change and turn OK off again.
        g_HenseiDlg->Candidate()->changed = IsHenseiPlanChanged(HenseiPlan()) ? 1 : 0;
        g_HenseiDlg->SetCaption();
        GundanHenseiEnableOk();
    }
    // False keeps the selection running after a city click, so the player can move several cities
    // before pressing OK.
    return false;
}

bool HenseiStageOnButton(int controlId) {
    if (g_HenseiDlg == nullptr) return false;
    if (controlId == kGundanHenseiOkId) return true;
    if (controlId == kGundanHenseiCancelId) return g_HenseiDlg->ConfirmDiscard();
    return false;
}

void HenseiStageOnHover(int controlId) {
    if (g_HenseiDlg == nullptr || g_HenseiDlg->Candidate() == nullptr) return;
    // The hint explains why OK is disabled, so it appears only while nothing has changed.
    if (controlId == kGundanHenseiOkId && g_HenseiDlg->Candidate()->changed == 0)
        SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kGundanHenseiOkHint)));
}

bool RunGundanHenseiDialog(CCmdGundanHenseiParam& candidate) {
    // Recorded before the double is consulted, so the log reads the same whether the real dialog
    // or a double runs.
    RecordCall("Dialog CCmdGundanHenseiDlgBase");
    if (GundanHenseiDouble()) return GundanHenseiDouble()(candidate);
    return RunCandidateDialog<CCmdGundanHenseiDlgBase>(candidate);
}

void InstallGundanHenseiDialogDouble(GundanHenseiDialogDouble stand) { GundanHenseiDouble() = std::move(stand); }
