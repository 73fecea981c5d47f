/*
 * Has the player choose the leader of a new corps and then, on the map, the cities it receives.
 * The candidate's `step` drives everything: 0 lacks a leader, 1 lacks cities, 2 has both and
 * allows OK. Update reads the leader strip and passes its mark to FollowChoice, which moves the
 * step and may ask RunLoop to open the map. ChooseCities works on the plan held by the map screen,
 * where a chosen city is one planned into the new leader's slot, and copies the result into the
 * candidate. RefreshInfo then brings texts and buttons in line with the step.
 */
#include "dialogs/gundan_shinsetsu_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "dialogs/gundan_hensei_dlg.h"
#include "lists/bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The officer list window's tab set.
constexpr int kShinsetsuListTab = 42;
constexpr int kShinsetsuDlgWidth = 850;
constexpr int kShinsetsuDlgHeight = 530;
// Taller than the panel's 530, because the OK and cancel buttons are placed at y 532, below the
// panel.
constexpr int kShinsetsuDlgAnchorHeight = 584;
constexpr int kShinsetsuGuideText = 18;
constexpr int kShinsetsuListKind = 2;
constexpr int kShinsetsuOkKind = 15;
constexpr int kShinsetsuCancelKind = 11;
constexpr int kShinsetsuStageCancelKind = 17;
constexpr int kShinsetsuMouseRight = 2;
constexpr int kShinsetsuLabelText = 815;
constexpr int kShinsetsuCitiesFormat = 947;
constexpr int kShinsetsuNameColumn = 5;
constexpr int kShinsetsuHomeColumn = 124;
constexpr int kShinsetsuRankColumn = 119;
constexpr int kShinsetsuPostColumn = 112;
// Indexed by the candidate's step, so step 2 shows 11272. SetCaption checks the range before it
// reads the array.
constexpr int kShinsetsuCaptions[3] = {11270, 11271, 11272};
constexpr int kShinsetsuHintNoLeader = 11268;
constexpr int kShinsetsuHintNoCities = 11269;
constexpr int kShinsetsuStageHint = 11273;
constexpr int kShinsetsuFirstColour = 60;
constexpr float kShinsetsuTextSize = 20.0f;

// The stage callbacks carry no context and find the running dialog and stage here. The dialog is
// set by Open and cleared by Close, the stage only inside ChooseCities.
CCmdGundanShinsetsuDlgBase* g_ShinsetsuDlg = nullptr;
CCmnSelectStageGundanShinsetsuWinBase* g_ShinsetsuStage = nullptr;

GundanShinsetsuDialogDouble& ShinsetsuDouble() {
    static GundanShinsetsuDialogDouble stand;
    return stand;
}

CGundanHenseiPlan& ShinsetsuPlan() { return GetStrategyWinMgr().m_HenseiPlan; }

// Tests the range only. An id in range may still have no record, which is why ShowInfo asks
// FindBushou as well.
bool IsShinsetsuOfficer(int id) { return id >= 0 && id < CBushou::kCount; }



// OK follows directly from the plan, so this has to run after each toggle. Without a stage it does
// nothing.
void ShinsetsuEnableStageOk() {
    if (g_ShinsetsuStage != nullptr) g_ShinsetsuStage->buttonSet.buttons[0].SetEnabled(IsHenseiPlanChanged(ShinsetsuPlan()));
}

// Puts each city back in its own corps, so none is left in the new leader's slot and ChooseCities
// finds no choice to take over.
void ShinsetsuResetPlan() {
    for (GundanCityEntry& e : ShinsetsuPlan().cities) e.plannedSlot = e.corpsSlot;
}

// Returns the caller's buffer, so each text shown at the same time needs a buffer of its own. The
// limit passed is 39 of the 40 bytes, leaving one for the terminator.
const char* ShinsetsuColumn(int column, int officer, std::array<char, 40>& buffer) {
    (void)CopyBig5Text(buffer.data(), buffer.size(), GetBushouColumnValueById(column, officer, nullptr, nullptr),
                       buffer.size() - 1);
    return buffer.data();
}

}  // namespace

int ShinsetsuShownSoldiers(const CRecordList<CCity, CCity::kCount>& cities) {
    int total = 0;
    // Each city is limited before it is added, so one city above the cap cannot swell the total
    // and a negative count adds 0.
    for (const CCity* city : cities) total += std::clamp(city->heiJinkou, 0, kShinsetsuCitySoldiersShown);
    return total;
}

void CListedGundanLeaderButton::Draw() {
    // The entry is copied into the card's fields before the base class draws, so the card shows
    // whatever entry the button holds at that moment.
    bushouId = entry.key;
    itemEnabled = entry.enabled != 0;
    column = entry.cardKind;
    CBushouJuushinButton::Draw();
}

// ---------------------------------------------------------------------------------------------
// The legend and the stage.

void CInfoGundanIchiranWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    const SPrimPoint at{static_cast<float>(p.x), static_cast<float>(p.y)};
    SetDlgWinBack(&back, at, {static_cast<float>(width), static_cast<float>(height)}, false);
    QueueControlPrims(&back);
    const CGundanHenseiPlan& plan = ShinsetsuPlan();
    label.SetText(GetSystemText(kShinsetsuLabelText));
    // Four slots lie 80 apart, with flags at x 8, 88, 168 and 248. The last label starts at 268
    // and ends at 308, inside the legend's width of 316.
    for (int i = 0; i < 4; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const int leader = plan.GetLeaderId(i);
        const CBushou* o = FindBushou(leader);
        CopyGundanBadge(badges[n], o != nullptr ? o->GetFullName() : nullptr);
        // A slot without a leader leaves its place empty; the slots after it do not move up.
        if (o == nullptr) continue;
        DrawForceFlag(&flags[n], {at.x + 8.0f + 80.0f * static_cast<float>(i), at.y + 6.0f}, kShinsetsuFirstColour + i,
                      badges[n], 255);
        QueueControlPrims(&flags[n]);
        label.Draw(0, kDrawKeyDefault, p.x + 28 + 80 * i, p.y + 8, 40, 20);
    }
}

void CCmnSelectStageGundanShinsetsuWinBase::Open() {
    CCmnSelectStageWinBase::Open();
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const SAnchor at = GetSelectWinAnchor(false);
    buttonSet.layer = layer;
    buttonSet.Setup(kShinsetsuStageButtonSetId, kShinsetsuOkKind, kShinsetsuStageCancelKind, at.x, at.y);
    buttonSet.AddToFrame();
    // The screen keeps a pointer into this stage until Close clears it, so Close must run before
    // the stage is destroyed.
    screen.m_SelectionButtons = &buttonSet;
    const SAnchor legendAt = GetSelectShinsetsuWinAnchor();
    // The legend is not registered with the window layers. The stage's own Draw paints it, so
    // Close has nothing to remove for it.
    legend.SetId(-1);
    legend.x = legendAt.x;
    legend.y = legendAt.y;
    legend.width = 316;
    legend.height = 36;
    legend.SetVisible(true);
    ShowCaptionThirdButton();
}

void CCmnSelectStageGundanShinsetsuWinBase::Close() {
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Only our own pointer is cleared; buttons that another selection has set stay in place.
    if (screen.m_SelectionButtons == &buttonSet) screen.m_SelectionButtons = nullptr;
    buttonSet.RemoveFromFrame();
    CCmnSelectStageWinBase::Close();
}

void CCmnSelectStageGundanShinsetsuWinBase::Draw() {
    if (IsSelectionOpen()) legend.Draw();
}

// ---------------------------------------------------------------------------------------------
// The dialog.

CCmdGundanShinsetsuDlgBase::CCmdGundanShinsetsuDlgBase() {
    hideMainLayers = 1;
    cancelRequested = 0;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kShinsetsuGuideText;
}

CCmdGundanShinsetsuDlgBase::~CCmdGundanShinsetsuDlgBase() {
    if (open_) Close();
}

void CCmdGundanShinsetsuDlgBase::Open() {
    // Set before the base class opens, so the dialog can already be found during the rest of Open.
    g_ShinsetsuDlg = this;
    const SAnchor at = GetDialogAnchor(kShinsetsuDlgWidth, kShinsetsuDlgAnchorHeight);
    SetIdAndRect(kGundanShinsetsuDlgId, SViewRect{at.x, at.y, kShinsetsuDlgWidth, kShinsetsuDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    listButton.Setup(kGundanShinsetsuListButtonId, kShinsetsuListKind, 760, 140, 1.0f);
    AddChild(&listButton, layer);
    citiesButton.SetId(kGundanShinsetsuCitiesButtonId);
    citiesButton.x = 156;
    citiesButton.y = 390;
    citiesButton.width = 180;
    citiesButton.height = 28;
    citiesButton.label.glyphSize = kShinsetsuTextSize;
    citiesButton.label.anchor = 3;
    citiesButton.SetClickHandler(this, &CCmdGundanShinsetsuDlgBase::ChooseCities);
    AddChild(&citiesButton, layer);

    titles[0].SetIdAndRect(-1, 34, 138, 112, 28);
    titles[0].SetText(GetSystemText(944));
    titles[1].SetIdAndRect(-1, 34, 390, 112, 28);
    titles[1].SetText(GetSystemText(945));
    soldiers.SetIdAndRect(-1, 346, 394, 190, 20);
    soldiers.SetItemTexts(GetSystemText(946), "");
    soldiers.value.colourSlot = 10;
    name.SetIdAndRect(-1, 156, 142, 80, 20);
    home.SetIdAndRect(-1, 246, 142, 80, 20);
    home.SetItemTexts(GetSystemText(520), "");
    home.value.colourSlot = 4;
    rank.SetIdAndRect(-1, 336, 142, 80, 20);
    post.SetIdAndRect(-1, 426, 142, 140, 20);
    // These strings are not added as children. They get the dialog as parent for their position,
    // and the dialog's Draw paints them one by one.
    for (CCmnString* s : {static_cast<CCmnString*>(&titles[0]), static_cast<CCmnString*>(&titles[1]),
                          static_cast<CCmnString*>(&soldiers), static_cast<CCmnString*>(&name),
                          static_cast<CCmnString*>(&home), static_cast<CCmnString*>(&rank),
                          static_cast<CCmnString*>(&post)})
        s->parent = this;

    // The flag tells whether the strip was set up at all. With an empty leader list it stays
    // false, and Update, ChooseLeader and DetachControls then leave the strip alone.
    stripSet_ = false;
    if (candidate_ != nullptr && !candidate_->leaderList.empty()) {
        CGundanLeaderStrip::EntryList entries;
        for (const CBushou* o : candidate_->leaderList) entries.push_back({ReadBushouId(o->id), 1, 114});
        strip.layer = layer;
        strip.Setup(kGundanShinsetsuStripId, this, entries, 1, 126, 170, 648, 164);
        strip.parent = this;
        strip.AddToFrame();
        stripSet_ = true;
        // A leader already in the candidate is marked again. Otherwise the first Update would read
        // an empty strip as a withdrawn choice and, past step 0, clear the leader and the cities.
        if (IsShinsetsuOfficer(candidate_->leaderId)) strip.SelectByKey(static_cast<BUSHOU_ID>(candidate_->leaderId));
    }

    buttonSet.Setup(kGundanShinsetsuButtonSetId, kShinsetsuOkKind, kShinsetsuCancelKind, 289, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);

    steps.x = steps.y = 0;
    AddChild(&steps, layer);
    forceInfo.Setup(-1, 39, 16, 781, 48);
    forceInfo.parent = this;
    forceInfo.layer = layer;
    forceInfo.AddToFrame();
    if (candidate_ != nullptr) {
        // A missing actor of -1 is raised to 0 first; cast to unsigned as it is, it would become
        // 4294967295.
        forceInfo.SetForce(GetBushouForceIdById(static_cast<std::uint32_t>(std::max(candidate_->actorId, 0))));
        forceInfo.RefreshTexts();
    }
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->SystemButtons().ShowButtons(false);
        manager->SystemButtons().SetEnabled(true);
    }
    // Comes last because it writes into the controls set up above.
    RefreshInfo();
}

void CCmdGundanShinsetsuDlgBase::DetachControls() {
    if (!open_) return;
    // The flag is dropped with the strip, so a second call does not remove the strip again.
    if (stripSet_) strip.RemoveFromFrame();
    stripSet_ = false;
    RemoveChild(&steps);
    forceInfo.RemoveFromFrame();
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&listButton);
    RemoveChild(&citiesButton);
}

void CCmdGundanShinsetsuDlgBase::Close() {
    if (!open_) return;
    // Must come before `open_` is cleared, since DetachControls returns at once on a dialog that
    // is not open.
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
    if (g_ShinsetsuDlg == this) g_ShinsetsuDlg = nullptr;
}

int CCmdGundanShinsetsuDlgBase::StripChoice() const {
    // Exactly one mark counts as a choice; none or several give -1, which FollowChoice takes as no
    // leader.
    if (!stripSet_ || strip.markedIndexes.size() != 1) return -1;
    return strip.GetEntry(strip.markedIndexes.front()).key;
}

void CCmdGundanShinsetsuDlgBase::SetCaption() {
    const int step = candidate_ != nullptr ? candidate_->step : -1;
    const int message = step >= 0 && step <= 2 ? kShinsetsuCaptions[step] : -1;
    SetPersonnelCaption(message);
    if (message != caption_) RecordCall("ShinsetsuDlg caption " + std::to_string(message));
    caption_ = message;
    // The step display gets the raw step, -1 without a candidate, and is updated even when the
    // caption stays the same.
    steps.requestedStep = step;
}

void CCmdGundanShinsetsuDlgBase::ShowInfo(int officer) {
    // An id out of range falls back to the candidate's leader, so ShowInfo(-1) shows the chosen
    // officer again once the mouse has left the strip.
    const int shown = IsShinsetsuOfficer(officer) ? officer : candidate_ != nullptr ? candidate_->leaderId : -1;
    if (FindBushou(shown) == nullptr) {
        name.SetText("");
        home.SetItemText(1, "");
        rank.SetText("");
        post.SetText("");
        return;
    }
    // Each field writes to its own row of fieldTexts_, so one text does not overwrite another.
    name.SetText(ShinsetsuColumn(kShinsetsuNameColumn, shown, fieldTexts_[0]));
    home.SetItemText(1, ShinsetsuColumn(kShinsetsuHomeColumn, shown, fieldTexts_[1]));
    rank.SetText(ShinsetsuColumn(kShinsetsuRankColumn, shown, fieldTexts_[2]));
    post.SetText(ShinsetsuColumn(kShinsetsuPostColumn, shown, fieldTexts_[3]));
}

void CCmdGundanShinsetsuDlgBase::RefreshInfo() {
    if (candidate_ == nullptr) return;
    SetCaption();
    ShowInfo(-1);
    const CCity* seat = FindCity(candidate_->seatCityId);
    // Before a leader is chosen, or when the seat city is not found, the city text is empty and
    // the soldiers appear as dashes.
    if (candidate_->step != 0 && seat != nullptr) {
        (void)FormatDataText(citiesText_.data(), citiesText_.size(), GetSystemText(kShinsetsuCitiesFormat),
                             {seat->GetName(), static_cast<int>(candidate_->cityList.size())});
        std::snprintf(soldiersText_.data(), soldiersText_.size(), "%d", ShinsetsuShownSoldiers(candidate_->cityList));
    } else {
        citiesText_[0] = '\0';
        std::snprintf(soldiersText_.data(), soldiersText_.size(), "%s", "-------");
    }
    citiesButton.SetText(citiesText_.data());
    soldiers.SetItemText(1, soldiersText_.data());
    // The map is offered only when there is a leader to plan for and more than one city to choose
    // from. A single city is assigned by FollowChoice without asking.
    citiesButton.SetEnabled(candidate_->step != 0 && candidate_->forceCityList.size() > 1);
    buttonSet.buttons[0].SetEnabled(candidate_->step == 2);
}

void CCmdGundanShinsetsuDlgBase::FollowChoice(int chosen) {
    if (candidate_ == nullptr) return;
    CCmdGundanShinsetsuParam& c = *candidate_;
    bool changed = false;
    if (c.step == 0) {
        if (IsShinsetsuOfficer(chosen)) {
            c.leaderId = chosen;
            // With one city there is nothing to select, so the step goes from 0 straight to 2.
            // With two or more it goes to 1 and the map is requested.
            if (c.forceCityList.size() == 1) {
                c.cityList.CopyFrom(c.forceCityList);
                c.step = 2;
            } else {
                c.step = 1;
                // Only a flag is set here; RunLoop opens the map on its next turn, so the modal
                // selection does not start in the middle of Update.
                startSelection_ = true;
            }
            changed = true;
        }
    } else if (IsShinsetsuOfficer(chosen) && chosen != c.leaderId) {
        // Changing to another leader keeps the step and the cities already chosen.
        c.leaderId = chosen;
        changed = true;
    } else if (!IsShinsetsuOfficer(chosen) && IsShinsetsuOfficer(c.leaderId)) {
        // Taking the mark off the strip withdraws the leader, and the cities go with it because
        // they were chosen for that leader. The dialog is back at step 0.
        c.leaderId = -1;
        c.ClearCities();
        c.step = 0;
        changed = true;
    }
    // Update comes here each time it runs, so the refresh is limited to real changes. The
    // candidate is refreshed first, as RefreshInfo reads it.
    if (changed) {
        c.Refresh();
        RefreshInfo();
    }
}

void CCmdGundanShinsetsuDlgBase::Update() {
    if (stripSet_) FollowChoice(StripChoice());
    const int hovered = stripSet_ && GetWindowLayers().GetHoveredControlId() == strip.GetId() && strip.hoveredIndex >= 0
                            ? strip.GetEntry(strip.hoveredIndex).key
                            : -1;
    // The officer texts are rebuilt only when the hovered card changes. Leaving the strip gives -1
    // and brings the chosen leader back.
    if (hovered != lastHovered_) {
        lastHovered_ = hovered;
        ShowInfo(hovered);
    }
    forceInfo.Update();
    CCmdDlgBase::Update();
}

void CCmdGundanShinsetsuDlgBase::ShowAcceptHint() {
    if (candidate_ == nullptr || GetWindowLayers().GetHoveredControlId() != kGundanShinsetsuOkId) return;
    // OK is disabled in steps 0 and 1, and the hint names what is still lacking; step 2 needs
    // none.
    if (candidate_->step == 0) SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kShinsetsuHintNoLeader)));
    if (candidate_->step == 1) SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kShinsetsuHintNoCities)));
}

void CCmdGundanShinsetsuDlgBase::ChooseLeader() {
    if (candidate_ == nullptr || candidate_->leaderList.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The system buttons are off while the list is open and come back on whatever the player
    // chose.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const int chosen = RunBushouListChoice(
        {.officers = candidate_->leaderList.ToVector(), .firstTab = kShinsetsuListTab, .cellText = &GetTopDlgParamText});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    // The choice is only marked in the strip. The next Update picks it up through StripChoice, so
    // list and strip share one path into the candidate.
    if (IsShinsetsuOfficer(chosen) && stripSet_) strip.SelectByKey(static_cast<BUSHOU_ID>(chosen));
}

void CCmdGundanShinsetsuDlgBase::ChooseCities() {
    if (candidate_ == nullptr) return;
    CCmdGundanShinsetsuParam& c = *candidate_;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CGundanHenseiPlan& plan = ShinsetsuPlan();
    // The plan is built with the candidate's leader, and `newLeaderIndex` is the slot used for
    // that leader from here on.
    plan.Build(c.forceCityList.ToVector(), c.leaderId);
    // Cities chosen on an earlier visit are put back into the new slot, so the player continues
    // from the last choice.
    for (const CCity* city : c.cityList) plan.ToggleCityCorps(city->GetId(), plan.newLeaderIndex);
    {
        CCmnAnimeWindowSelectStage<CCmnSelectStageGundanShinsetsuWinBase> stage;
        g_ShinsetsuStage = &stage;
        RefreshInfo();
        stage.selectionKind = kShinsetsuSelectKind;
        stage.pickList = &stage.picks;
        stage.pick.isValid = &ShinsetsuStageAcceptsTargets;
        stage.pick.onChosen = &ShinsetsuStageOnPick;
        stage.pick.onCommand = [](int controlId, const std::vector<STargetRef>&) { return ShinsetsuStageOnButton(controlId); };
        stage.pick.onHover = &ShinsetsuStageOnHover;
        stage.Open();
        ShinsetsuEnableStageOk();
        // Set after RefreshInfo on purpose: on a second visit the step is already 2 and its
        // caption would be 11272, while the map needs 11271. The RefreshInfo after the selection
        // restores the caption for the step.
        SetPersonnelCaption(kShinsetsuCaptions[1]);
        screen.SetSelectionLock(1);
        for (const CCity* city : c.forceCityList) screen.UnlockCityInfoWin(city->GetId());
        (void)stage.RunModal(true);
        screen.SetSelectionLock(0);
        std::vector<CCity*> chosen;
        // The result is read from the plan, not from the modal return value: a city is chosen if
        // it is planned into the new leader's slot.
        for (const GundanCityEntry& e : plan.cities)
            if (e.plannedSlot == plan.newLeaderIndex) chosen.push_back(FindCity(e.city));
        // After a cancel the plan has been reset and nothing is found, so the candidate keeps the
        // cities and the step it had before.
        if (!chosen.empty()) {
            c.cityList.AssignFrom(chosen);
            c.step = 2;
            c.Refresh();
        }
        RefreshInfo();
        stage.Close();
        g_ShinsetsuStage = nullptr;
    }
    // Cleared only after the stage is gone, because its legend reads the leaders from this plan
    // while it draws.
    plan.Clear();
}

void CCmdGundanShinsetsuDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    // Only requests the cancel; RunLoop acts on it and clears it.
    if (mouse != nullptr && mouse->IsClick(kShinsetsuMouseRight)) cancelRequested = 1;
}

void CCmdGundanShinsetsuDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, origin, {static_cast<float>(kShinsetsuDlgWidth), static_cast<float>(kShinsetsuDlgHeight)}, true);
    QueueControlPrims(&back);
    // The line starts 34 from the left and is 806 long, so it ends at 840, 10 short of the panel's
    // right edge.
    SetPanelFrame(&divider, {origin.x + 34.0f, origin.y + 129.0f}, 806.0f);
    QueueControlPrims(&divider);
    for (auto& t : titles) t.Draw();
    soldiers.Draw();
    name.Draw();
    home.Draw();
    rank.Draw();
    post.Draw();
}

bool CCmdGundanShinsetsuDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    startSelection_ = false;
    bool result = false;
    for (;;) {
        // On a turn that opens the map, the mouse update is skipped.
        if (startSelection_) {
            startSelection_ = false;
            ChooseCities();
        } else {
            layers.UpdateMouse();
        }
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        if (decided == kGundanShinsetsuListButtonId) ChooseLeader();
        if (decided == kGundanShinsetsuOkId) {
            // The only way to a true result. Cancel, a right click and a non-zero RunFrame all
            // leave it false.
            result = true;
            break;
        }
        if (decided == kGundanShinsetsuCancelId) break;
        ShowAcceptHint();
        if (cancelRequested != 0) {
            cancelRequested = 0;
            break;
        }
        if (RunFrame() != 0) break;
    }
    // Runs on each way out of the loop. A false result does not take the leader or the cities back
    // out of the candidate, so the caller has to go by the result.
    candidate_->Refresh();
    return result;
}

CCmdGundanShinsetsuDlgBase* GetOpenGundanShinsetsuDlg() { return g_ShinsetsuDlg; }
CCmnSelectStageGundanShinsetsuWinBase* GetOpenGundanShinsetsuStage() { return g_ShinsetsuStage; }

bool ShinsetsuStageAcceptsTargets(const std::vector<STargetRef>& picks) {
    if (g_ShinsetsuDlg == nullptr || g_ShinsetsuDlg->Candidate() == nullptr) return false;
    // Empty picks mean backing out; they are let through so that ShinsetsuStageOnPick can reset
    // the plan and end the selection.
    if (picks.empty()) return true;
    const int city = FirstPickedCity(picks);
    if (city < 0) return false;
    for (const CCity* c : g_ShinsetsuDlg->Candidate()->forceCityList)
        if (c->GetId() == city) return true;
    return false;
}

bool ShinsetsuStageOnPick(const std::vector<STargetRef>& picks) {
    if (g_ShinsetsuDlg == nullptr) return false;
    if (picks.empty()) {
        // Unlike the re-organisation, no question is asked here before the changes are dropped.
        ShinsetsuResetPlan();
        return true;
    }
    const int city = FirstPickedCity(picks);
    if (city < 0) return false;
    // A second click on the same city takes it out of the new corps again.
    ShinsetsuPlan().ToggleCityCorps(city, ShinsetsuPlan().newLeaderIndex);
    ShinsetsuEnableStageOk();
    // The selection stays open after each city, so several can be chosen before OK.
    return false;
}

bool ShinsetsuStageOnButton(int controlId) {
    if (g_ShinsetsuDlg == nullptr) return false;
    if (controlId == kShinsetsuStageOkId) return true;
    if (controlId == kShinsetsuStageCancelId) {
        // The reset must come before the selection ends, since ChooseCities reads the plan right
        // afterwards and would otherwise take the cities over.
        ShinsetsuResetPlan();
        return true;
    }
    return false;
}

void ShinsetsuStageOnHover(int controlId) {
    if (g_ShinsetsuDlg == nullptr) return;
    // Shown only while no city is planned away from its own corps, which is also when OK is
    // disabled.
    if (controlId == kShinsetsuStageOkId && !IsHenseiPlanChanged(ShinsetsuPlan()))
        SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kShinsetsuStageHint)));
}

bool RunGundanShinsetsuDialog(CCmdGundanShinsetsuParam& candidate) {
    RecordCall("Dialog CCmdGundanShinsetsuDlgBase");
    // An installed double takes over the whole run, after the call has been recorded.
    if (ShinsetsuDouble()) return ShinsetsuDouble()(candidate);
    return RunCandidateDialog<CCmdGundanShinsetsuDlgBase>(candidate);
}

void InstallGundanShinsetsuDialogDouble(GundanShinsetsuDialogDouble stand) { ShinsetsuDouble() = std::move(stand); }
