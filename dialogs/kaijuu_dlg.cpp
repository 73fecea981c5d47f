/*
 * Runs a modal dialog that settles a town and then an envoy on a candidate whose step field drives
 * the screen: 0 hides the dialog for the town choice, 1 waits for an envoy, 2 is ready for OK.
 * RunLoop handles the buttons and going back, Update turns the marked list row into the envoy and
 * moves between steps 1 and 2, and ChooseTown sets the town. Each change of step is followed by
 * RefreshStep, which renews list, caption, texts and button states. The methods write straight
 * into the candidate, so a cancel does not take the choices back out of it.
 */
#include "dialogs/kaijuu_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "command/command_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/town.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/envoy_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/city_values.h"
#include "rules/command_previews.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "screens/commands/select_town_win.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The officer list window's tab set.
constexpr int kKaijuuListTab = 31;
constexpr int kKaijuuDlgHeight = 400;
constexpr int kKaijuuDlgGuide = 12;
constexpr int kKaijuuDlgLetterKind = 25;
constexpr int kKaijuuDlgBackKind = 11;
constexpr int kKaijuuDlgListKind = 2;
constexpr int kKaijuuDlgSkill = 5;
constexpr int kKaijuuDlgGoldMax = 1000000;
constexpr int kKaijuuDlgCaptionStyle = 4;
constexpr int kKaijuuDlgValueStyle = 7;
constexpr float kKaijuuDlgTextSize = 20.0f;
// The captions: no town, a town without envoy, and with an envoy by mode.
constexpr int kKaijuuDlgTownCaption = 10986;
constexpr int kKaijuuDlgNoEnvoyHint = 10987;
constexpr int kKaijuuDlgEnvoyCaption = 10989;
constexpr int kKaijuuDlgProposeCaption = 10990;
constexpr int kKaijuuDlgAskedCaption = 10991;
constexpr int kKaijuuDlgOrderCaption = 10992;
// An envoy whose home city cannot pay for his visits.
constexpr int kKaijuuDlgNoGoldHint = 10980;

// Empty until a double is installed; RunKaijuuTownChoice opens the real window while it is.
KaijuuTownChoice& KaijuuDlgTownDouble() {
    static KaijuuTownChoice stand;
    return stand;
}

bool IsKaijuuDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

// Null for an id outside the town table, -1 included. RunLoop uses this as its test for whether a
// town has been settled.
CTown* KaijuuDlgTown(int id) {
    return id >= 0 && id < CTown::kCount ? &GetGameData().towns[static_cast<std::size_t>(id)] : nullptr;
}

// The gold of the officer's home city, 0-1000000 (0 without one).
int KaijuuDlgHomeGold(int officer) {
    const CBushou* o = IsKaijuuDlgOfficer(officer) ? FindBushou(officer) : nullptr;
    if (o == nullptr) return 0;
    const int home = ReadCityId(o->cityId);
    if (home < 0 || home >= CCity::kCount) return 0;
    return std::clamp(GetGameData().cities[static_cast<std::size_t>(home)].kin, 0, kKaijuuDlgGoldMax);
}

// The OK and cancel image kinds by mode: proposals put to the player, his own and the orders.
std::pair<int, int> KaijuuDlgButtonKinds(int mode, bool envoyFixed) {
    // Modes 1 and 4 have their own pair whatever envoyFixed says. Elsewhere a fixed envoy changes
    // the OK image alone: mode 0 gives {15, 11}, or {21, 11} with envoyFixed.
    if (mode == 1 || mode == 4) return {19, 16};
    return {envoyFixed ? 21 : 15, kKaijuuDlgBackKind};
}

}  // namespace

CCmdKaijuuDlgBase::CCmdKaijuuDlgBase() : CCmdForceOrderDlg("CCmdKaijuuDlgBase") {
    hideMainLayers = 1;
    cancelRequested = 0;
    ShowGuide(kKaijuuDlgGuide);
}

CCmdKaijuuDlgBase::~CCmdKaijuuDlgBase() {
    if (open_) Close();
}

// The force is the acting officer's, or -1 without a candidate or with an actor id out of range.
int CCmdKaijuuDlgBase::ActingForce() const {
    if (candidate_ == nullptr || !IsKaijuuDlgOfficer(candidate_->actorId)) return -1;
    return GetBushouForceIdById(static_cast<std::uint32_t>(candidate_->actorId));
}

bool CCmdKaijuuDlgBase::CanPay(int officer) const {
    if (candidate_ == nullptr || !IsKaijuuDlgOfficer(officer)) return false;
    // The cost is per visit: an officer who needs three visits needs three times kKaijuuVisitCost
    // at home, and exactly that much is enough. The list rows, the officer window and the hover
    // hint share this test and so agree on who can go.
    return KaijuuDlgHomeGold(officer) >= kKaijuuVisitCost * candidate_->GetVisits(officer);
}

void CCmdKaijuuDlgBase::Open() {
    // The added 54 covers the button row, which stands at y 402 under the 400-high frame; the
    // rectangle below keeps the drawn height.
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, kKaijuuDlgHeight + 54);
    SetIdAndRect(kKaijuuDlgId, SViewRect{at.x, at.y, kForceOrderDlgWidth, kKaijuuDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    SetUpControls();
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        // The system buttons show in modes 1 and 4, the same two that get the other OK and cancel
        // images.
        const bool asked = candidate_ != nullptr && (candidate_->mode == 1 || candidate_->mode == 4);
        manager->SystemButtons().ShowButtons(asked);
        manager->SystemButtons().SetEnabled(true);
    }
    // Comes last because it settles what SetUpControls leaves open: visibility, texts and enabled
    // states. At step 0 it hides the dialog again.
    RefreshStep();
}

CDevOrderOfficerList::EntryList CCmdKaijuuDlgBase::BuildEntries() const {
    CDevOrderOfficerList::EntryList entries;
    if (candidate_ == nullptr) return entries;
    // An envoy already given or fixed locks the list: the rows still appear with their cost, but
    // none can be chosen.
    const bool locked = candidate_->envoyGiven != 0 || candidate_->envoyFixed != 0;
    for (const CBushou* o : candidate_->envoyList) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        if (!IsKaijuuDlgOfficer(id)) continue;
        // The row's figure is the gold his visits cost; he is chosen only when his city can pay.
        const bool can = !locked && CanPay(id);
        entries.push_back({id, static_cast<std::uint8_t>(can ? 1 : 0), 5, kKaijuuDlgSkill,
                           kKaijuuVisitCost * candidate_->GetVisits(id)});
    }
    return entries;
}

void CCmdKaijuuDlgBase::SetUpControls() {
    chooseButton.Setup(kKaijuuDlgListButtonId, kKaijuuDlgListKind, 760, 153, 1.0f);
    chooseButton.SetClickHandler(this, &CCmdKaijuuDlgBase::ChooseEnvoy);
    AddChild(&chooseButton, layer);
    // The town button works through its handler; RunLoop has no branch for its id.
    PlaceCityButton(kKaijuuDlgTownButtonId, &CCmdKaijuuDlgBase::OnTownButton);
    AddChild(&steps, layer);
    cityButton.width = 130;

    const int labelTexts[2] = {645, 510};
    const int labelY[2] = {16, 151};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].SetIdAndRect(-1, 34, labelY[i], 112, 28);
        // The labels, the town rows, the allegiance panel and the skill marker get a parent but
        // are not added as children, so Draw draws them by hand.
        labels[i].parent = this;
        labels[i].SetText(GetSystemText(labelTexts[i]));
    }
    // These rectangles, the captions, townRows and townTexts_ share one index: 0 the town's kind,
    // 1 the owning force, 2 the remaining share, 3 the reward preview.
    const SViewRect townRects[4] = {{296, 20, 240, 20}, {556, 20, 190, 20}, {296, 80, 140, 20}, {466, 80, 130, 20}};
    const int townLabels[4] = {546, 1267, 1137, 1419};
    for (std::size_t i = 0; i < townRows.size(); ++i) {
        CKoumokuParamString& r = townRows[i];
        r.SetIdAndRect(-1, townRects[i].x, townRects[i].y, townRects[i].width, townRects[i].height);
        r.parent = this;
        r.SetItemTexts(GetSystemText(townLabels[i]), "");
        r.caption.colourSlot = kKaijuuDlgCaptionStyle;
        r.value.colourSlot = kKaijuuDlgValueStyle;
        r.caption.glyphSize = r.value.glyphSize = kKaijuuDlgTextSize;
        r.value.anchor = i == 1 ? 0 : 6;
    }
    allegiance.Setup(-1, 296, 48);
    allegiance.parent = this;

    PlaceOfficerRows({GetSystemText(537), GetSystemText(501), GetSystemText(503), GetSystemText(504), ""});
    officerName.SetIdAndRect(-1, 156, 155, 80, 20);
    officerName.value.anchor = 1;
    // Four of the five rows are used, in the order of rowTexts_: officer column 28, days, cost of
    // the visits, gold at home. The fifth gets an empty rectangle and is hidden.
    const SViewRect envoyRects[5] = {{246, 155, 70, 20}, {386, 155, 110, 20}, {506, 155, 80, 20}, {596, 155, 110, 20}, {0, 0, 0, 0}};
    for (std::size_t i = 0; i < previewRows.size(); ++i) {
        previewRows[i].SetIdAndRect(-1, envoyRects[i].x, envoyRects[i].y, envoyRects[i].width, envoyRects[i].height);
        previewRows[i].value.anchor = 6;
        previewRows[i].SetVisible(i < 4);
    }
    skillMarker.SetRectAndLevel(318, 153, 58, 24, 0);
    skillMarker.parent = this;

    PlaceButtonSet(kKaijuuDlgButtonSetId, 15, kKaijuuDlgBackKind, 289, 402);
    SetButtonKinds();

    // Cleared first, so that a true value below comes from SetUpList. The selection takes the
    // first entry, which relies on a list that was set up having a row and on the given or fixed
    // envoy leading it.
    listSet_ = false;
    const CDevOrderOfficerList::EntryList entries = BuildEntries();
    SetUpList(kKaijuuDlgListId, entries, 183);
    if (listSet_) {
        // A given envoy and the officer who goes himself stand chosen.
        if (candidate_->envoyGiven != 0 || candidate_->envoyFixed != 0)
            officerList.SelectByKey(static_cast<BUSHOU_ID>(entries.front().key));
        officerList.SetVisible(false);
    }
}

void CCmdKaijuuDlgBase::SetButtonKinds() {
    const int mode = candidate_ != nullptr ? candidate_->mode : -1;
    const auto [ok, cancel] = KaijuuDlgButtonKinds(mode, candidate_ != nullptr && candidate_->envoyFixed != 0);
    CDlgButton& okButton = buttonSet.buttons[0];
    CDlgButton& cancelButton = buttonSet.buttons[1];
    // Setup is called again to change the image, so the button's present position is passed back
    // in.
    okButton.Setup(kKaijuuDlgOkId, ok, okButton.x, okButton.y, 1.0f);
    cancelButton.Setup(kKaijuuDlgCancelId, cancel, cancelButton.x, cancelButton.y, 1.0f);
    // Modes 2 and 5 never come here; the pair shows in every other.
    okButton.SetVisible(mode != 2 && mode != 5);
    cancelButton.SetVisible(mode != 2 && mode != 5);
}

void CCmdKaijuuDlgBase::SetCaption() {
    if (candidate_ == nullptr) return;
    // A step other than 1 or 2 asks for a town. At step 2, mode 3 gives 10990, mode 1 or 4 gives
    // 10991 and mode 0 gives 10992.
    int message = kKaijuuDlgTownCaption;
    if (candidate_->step == 1) {
        message = kKaijuuDlgEnvoyCaption;
    } else if (candidate_->step == 2) {
        const int mode = candidate_->mode;
        message = mode == 3                                ? kKaijuuDlgProposeCaption
                  : mode == 1 || mode == 4 || mode == 5 ? kKaijuuDlgAskedCaption
                                                          : kKaijuuDlgOrderCaption;
    }
    ShowCaption(message);
    steps.requestedStep = candidate_->step;
}

void CCmdKaijuuDlgBase::RefreshTown() {
    const CTown* town = candidate_ != nullptr ? KaijuuDlgTown(candidate_->targetTownId) : nullptr;
    // Emptied before filling, so a field that is skipped below, such as the reward without an
    // envoy, shows blank and not its last value.
    for (auto& t : townTexts_) t[0] = '\0';
    if (town == nullptr) {
        cityButton.SetText("");
        for (std::size_t i = 0; i < townRows.size(); ++i) townRows[i].SetItemText(1, "");
        return;
    }
    cityButton.SetText(town->GetName());
    (void)FormatDataText(townTexts_[0].data(), townTexts_[0].size(), "%s",
                         {town->townCode < 30 ? GetTownKindName(town->townCode) : ""});
    const int city = ReadCityId(town->cityId);
    // A city id out of range counts as no owner and leads to text 648, as does a negative force
    // id.
    const int owner = city >= 0 && city < CCity::kCount ? GetCityForceIdById(city) : -1;
    const char* force = owner >= 0 ? GetForceColumnValueById(8, owner, nullptr) : GetSystemText(648);
    (void)FormatDataText(townTexts_[1].data(), townTexts_[1].size(), "%s", {force != nullptr ? force : ""});
    // The sign is put into words: 12 prints as text 954, 12 and text 956, while -12 prints as text
    // 955, 12 and text 956. Zero has no leading text.
    const int left = candidate_->remainingShare;
    if (left > 0) {
        (void)FormatDataText(townTexts_[2].data(), townTexts_[2].size(), "%s%d%s",
                             {GetSystemText(954), left, GetSystemText(956)});
    } else if (left == 0) {
        (void)FormatDataText(townTexts_[2].data(), townTexts_[2].size(), "%d%s", {left, GetSystemText(956)});
    } else {
        (void)FormatDataText(townTexts_[2].data(), townTexts_[2].size(), "%s%d%s",
                             {GetSystemText(955), -left, GetSystemText(956)});
    }
    // Asks for the envoy in the candidate, so pointing at an officer in the list does not bring up
    // the reward.
    if (IsKaijuuDlgOfficer(candidate_->envoyId)) {
        (void)FormatDataText(townTexts_[3].data(), townTexts_[3].size(), "%d",
                             {PreviewKaijuuReward(kKaijuuDlgLetterKind, candidate_->targetTownId, left)});
    }
    for (std::size_t i = 0; i < townRows.size(); ++i) townRows[i].SetItemText(1, townTexts_[i].data());
    allegiance.SetTown(candidate_->targetTownId, ActingForce());
}

void CCmdKaijuuDlgBase::RefreshInfo(int officer) {
    if (candidate_ == nullptr) return;
    // Stores what was asked for, not the officer finally shown. With no row under the pointer and
    // envoy 40 chosen, -1 is stored and 40 displayed; storing 40 would make Update see a
    // difference and rebuild the panel on each run.
    shownEnvoy_ = officer;
    // The panel shows what the candidate's own rule gives; nothing is written into it.
    const int who = IsKaijuuDlgOfficer(officer) ? officer : candidate_->envoyId;
    const CBushou* o = IsKaijuuDlgOfficer(who) ? FindBushou(who) : nullptr;
    for (auto& t : rowTexts_) t[0] = '\0';
    if (o == nullptr) {
        officerName.SetText("");
        skillMarker.SetText(GetEmptyText());
        skillMarker.level = 0;
        skillMarker.UpdateLevelColour();
    } else {
        officerName.SetText(GetBushouColumnValue(5, o, nullptr, nullptr, -1));
        (void)FormatDataText(rowTexts_[0].data(), rowTexts_[0].size(), "%s",
                             {GetBushouColumnValue(28, o, nullptr, nullptr, -1)});
        (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), GetSystemText(974), {candidate_->GetDays(who)});
        (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "%d",
                             {kKaijuuVisitCost * candidate_->GetVisits(who)});
        (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), "%d", {KaijuuDlgHomeGold(who)});
        if (GetBushouSkillValue(o, kKaijuuDlgSkill, false) != 0) {
            skillMarker.SetBushouSkill(o, kKaijuuDlgSkill);
        } else {
            // Without the skill the marker is blanked as for no officer, or it would keep the
            // level of the one shown before.
            skillMarker.SetText(GetEmptyText());
            skillMarker.level = 0;
            skillMarker.UpdateLevelColour();
        }
    }
    for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetItemText(1, rowTexts_[i].data());
    // The town half is renewed as well, since its reward field depends on whether an envoy is set.
    RefreshTown();
}

void CCmdKaijuuDlgBase::RefreshStep() {
    if (candidate_ == nullptr) return;
    if (candidate_->step == 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    // Refresh runs before the code below reads the candidate, and the list entries are rebuilt
    // after it, because costs and locks can differ once the town or envoy has changed.
    candidate_->Refresh();
    if (listSet_) {
        const CDevOrderOfficerList::EntryList entries = BuildEntries();
        RenewListEntries(entries);
    }
    officerList.SetVisible(listSet_);
    chooseButton.SetVisible(true);
    // The officer window is for a player who acts himself and whose envoy is not fixed. The town
    // button below needs a second town to switch to.
    chooseButton.SetEnabled(IsCommandPlayer(candidate_->actorId) && candidate_->envoyFixed == 0);
    cityButton.SetVisible(true);
    cityButton.SetEnabled(candidate_->townCount > 1);
    SetCaption();
    // With -1 the panel goes back to the chosen envoy; Update brings back the officer under the
    // pointer, if there is one.
    RefreshInfo(-1);
    SetButtonKinds();
    buttonSet.buttons[0].SetEnabled(candidate_->step == 2);
}

// Needs a candidate; RunLoop, which calls it, has checked for one.
void CCmdKaijuuDlgBase::ShowAcceptHint() {
    const int hovered = GetWindowLayers().GetHoveredControlId();
    if (hovered == kKaijuuDlgOkId && candidate_->step == 1 && MarkedOfficer() < 0) {
        RaiseHint(kKaijuuDlgNoEnvoyHint);
    } else if (hovered == kKaijuuDlgListId) {
        const int officer = HoveredListOfficer();
        if (officer >= 0 && !CanPay(officer)) {
            // Set before the hint is raised, so that the message can use it. The number is the
            // price of one visit, not the officer's whole cost.
            GetMessageManager().SetNumberArgs(kKaijuuVisitCost, 0, 0, 0, 0);
            RaiseHint(kKaijuuDlgNoGoldHint);
        }
    }
}

void CCmdKaijuuDlgBase::Update() {
    if (candidate_ == nullptr || !open_) return;
    // The marked row is the input and envoyId the result. At step 1 a mark sets the envoy and
    // moves to 2; at step 2 another mark replaces him, and no mark removes him and goes back to 1.
    const int marked = MarkedOfficer();
    if (candidate_->step == 1 && marked >= 0) {
        candidate_->envoyId = marked;
        candidate_->step = 2;
        RefreshStep();
    } else if (candidate_->step == 2) {
        if (marked >= 0 && marked != candidate_->envoyId) {
            candidate_->envoyId = marked;
            RefreshStep();
        } else if (marked < 0 && IsKaijuuDlgOfficer(candidate_->envoyId) && listSet_) {
            // The test of listSet_ matters here: without a list a missing mark says nothing, and
            // an envoy set beforehand would be thrown out.
            candidate_->envoyId = -1;
            candidate_->step = 1;
            RefreshStep();
        }
    }
    if (candidate_->step >= 1) {
        // The envoy panel follows the pointer; it is rebuilt only when what it shows changed.
        const int hovered = HoveredListOfficer();
        if (hovered != shownEnvoy_) RefreshInfo(hovered);
    }
    CCmdDlgBase::Update();
}

void CCmdKaijuuDlgBase::Input() {
    RequestBackOnRightClick(kKaijuuDlgBackKind);
}

void CCmdKaijuuDlgBase::Draw() {
    if (!IsVisible()) return;
    DrawBack({142.0f});
    for (auto& l : labels) l.Draw();
    for (auto& r : townRows) r.Draw();
    allegiance.Draw();
    DrawOfficerRows();
    skillMarker.Draw();
}

void CCmdKaijuuDlgBase::OnTownButton() {
    // Passing the present step as the previous one means that closing the town window without a
    // pick leaves step and envoy as they are.
    if (candidate_ != nullptr) ChooseTown(candidate_->step);
}

void CCmdKaijuuDlgBase::ChooseTown(int previousStep) {
    if (candidate_ == nullptr) return;
    std::vector<CTown*> towns;
    for (CTown* t : candidate_->targetTownList)
        if (t != nullptr) towns.push_back(t);
    // With a previous step of 0 no town is marked in the window.
    const int current = previousStep != 0 ? candidate_->targetTownId : -1;
    ShowCaption(kKaijuuDlgTownCaption);
    const int picked = RunKaijuuTownChoice(towns, current);
    if (picked >= 0 && picked < CTown::kCount) {
        // From the town button previousStep equals step. On going back, RunLoop has set step to 0
        // and passes the old one: from step 2 with town 7, picking 7 restores step 2 and its
        // envoy, picking 9 leads to step 1 without him unless he was given or fixed, and picking
        // nothing leaves 0.
        if (previousStep == candidate_->step || picked != current) {
            // Another town takes back the envoy chosen for the last one.
            if (picked != current && current >= 0 && candidate_->envoyGiven == 0 && candidate_->envoyFixed == 0) {
                candidate_->envoyId = -1;
                // The mark must go together with the id, or Update would copy the marked row
                // straight back into envoyId.
                if (listSet_) officerList.ClearSelection();
            }
            candidate_->targetTownId = picked;
            if (candidate_->step == 0 || picked != current) candidate_->step = IsKaijuuDlgOfficer(candidate_->envoyId) ? 2 : 1;
            candidate_->Refresh();
        } else {
            candidate_->step = previousStep;
        }
    }
    // Runs without a pick too: it replaces the town caption shown above and matches the dialog's
    // visibility to the step.
    RefreshStep();
}

void CCmdKaijuuDlgBase::ChooseEnvoy() {
    if (candidate_ == nullptr || candidate_->envoyList.empty()) return;
    // The window offers just the officers whose city can pay, so it cannot bring in one whom the
    // dialog's own list refuses for want of gold.
    CRecordList<CBushou, CBushou::kCount> eligible;
    for (CBushou* o : candidate_->envoyList)
        if (o != nullptr && CanPay(ReadBushouId(o->id))) (void)eligible.push_back(o);
    ChooseFromOfficerList(eligible, kKaijuuListTab);
}

void CCmdKaijuuDlgBase::DetachControls() {
    RemoveChild(&steps);
    DetachOrderControls();
}

void CCmdKaijuuDlgBase::Close() {
    if (!open_) return;
    // Cleared before the controls go, which also stops Update from working on them.
    open_ = false;
    DetachControls();
    listSet_ = false;
    CCmdDlgBase::Close();
}

bool CCmdKaijuuDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    // Without a valid town the town window comes first. If it yields none, the loop is not entered
    // and the dialog ends as a cancel.
    if (KaijuuDlgTown(candidate_->targetTownId) == nullptr) ChooseTown(candidate_->step);
    endResult_ = -1;
    while (endResult_ < 0 && KaijuuDlgTown(candidate_->targetTownId) != nullptr) {
        const int decided = BeginLoopPass();
        ShowAcceptHint();
        if (decided == kKaijuuDlgListButtonId) ChooseEnvoy();
        else if (decided == kKaijuuDlgOkId && candidate_->step == 2) endResult_ = 1;
        else if (decided == kKaijuuDlgCancelId) endResult_ = 0;
        // A button's decision ends the loop before a pending request to go back is looked at.
        if (endResult_ >= 0) break;
        if (cancelRequested != 0) {
            cancelRequested = 0;
            // With fewer than two towns there is no choice to return to, so going back ends the
            // dialog.
            if (candidate_->townCount < 2) {
                endResult_ = 0;
                break;
            }
            // Step 0 hides the dialog during the town window; the saved step lets ChooseTown
            // restore it when the same town is picked. A step still 0 afterwards means that none
            // was.
            const int saved = candidate_->step;
            candidate_->step = 0;
            RefreshStep();
            ChooseTown(saved);
            if (candidate_->step == 0) {
                endResult_ = 0;
                break;
            }
        }
        if (RunFrame() != 0) {
            endResult_ = 0;
            break;
        }
    }
    if (endResult_ < 0) endResult_ = 0;
    // Done on cancel as well, so the caller gets a refreshed candidate either way.
    candidate_->Refresh();
    return endResult_ == 1;
}

int RunKaijuuTownChoice(const std::vector<CTown*>& towns, int current) {
    if (KaijuuDlgTownDouble()) return KaijuuDlgTownDouble()(towns, current);
    CCmnSelectTownWin window;
    window.Open();
    window.SetCandidates(towns);
    if (current >= 0) window.AddChosenTown(current);
    (void)window.Run();
    // Read before the window closes, and from its results, since Run's own return value is
    // dropped. An empty list or a null first entry gives -1.
    const int picked = window.results.empty() || window.results.front() == nullptr
                           ? -1
                           : ReadRecordId(window.results.front()->id, CTown::kCount);
    window.Close();
    return picked;
}

void InstallKaijuuTownChoiceDouble(KaijuuTownChoice stand) { KaijuuDlgTownDouble() = std::move(stand); }

bool RunKaijuuDialog(CCmdKaijuuParam& candidate) {
    RecordCall("Dialog CCmdKaijuuDlgBase");
    // This double is handed the dialog's class name, so one function can tell apart the dialogs it
    // serves.
    if (const EnvoyDialogDouble stand = CurrentEnvoyDialogDouble()) return stand("CCmdKaijuuDlgBase", &candidate);
    return RunCandidateDialog<CCmdKaijuuDlgBase>(candidate);
}
