/*
 * Runs the modal dialogs that set up a city's work, one class template serving the market,
 * farmland, scholar, barracks and patrol works. RunCityWorkDialog picks the dialog, PrepareWork
 * builds model_ from the command's parameters, and Open lays the controls out from that model.
 * Clicks on rows and lines change model_ and send step events through Apply; Update then brings
 * the visible step and the chosen helper into line with the model. RunLoop ends the dialog: OK at
 * the summary step writes the result into the parameters, any other ending returns false without
 * writing. PrepareWork has to come before the layout, so Open calls it when that has not happened
 * yet.
 */
#include "dialogs/facility_work_dlg.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou_kao.h"
#include "data/game.h"
#include "dialogs/heisha_dlg.h"
#include "dialogs/junsatsu_dlg.h"
#include "dialogs/naisei_kinds.h"
#include "ui/toolkit/button_sets.h"
#include "lists/bushou_list.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kWdlgTitleText = 555;
constexpr int kWdlgGoalText = 558;
constexpr int kWdlgRoomText = 653;
constexpr int kWdlgDaysText = 539;
constexpr int kWdlgDaysLeftText = 659;
constexpr int kWdlgBaseText = 642;
constexpr int kWdlgNoRoomText = 648;
constexpr int kWdlgDaysFormat = 668;
constexpr int kWdlgTroopKindText = 1178;
constexpr int kWdlgLetterKindNames = 18498;
constexpr int kWdlgFacilityColumn = 33;
constexpr int kWdlgBarracksColumn = 30;
constexpr int kWdlgPatrolColumn = 31;
constexpr int kWdlgHouseColumnHeader = 37;
constexpr int kWdlgBarracksHouseColumn = 34;
// Goes as the extra cost to both the plan rows and the chosen plan's line, so that the two count a
// plan's cost alike.
constexpr int kWdlgPlanCostMargin = 100;
constexpr int kWdlgListImageKind = 2;
constexpr int kWdlgOkKind = 15;
constexpr int kWdlgBackKind = 17;
constexpr int kWdlgCancelKind = 11;
constexpr int kWdlgOkSetId = 862;
constexpr int kWdlgBackSetId = 863;
constexpr int kWdlgMouseRight = 2;
// Keys from here up are not accepted as a helper from the officer list. The hover preview also
// passes this value when the hovered row holds no officer.
constexpr int kWdlgPlayerStandIn = 1300;
// The helper list takes one check: the chosen helper's row.
constexpr int kWdlgHelperChecks = 1;
constexpr float kWdlgTextSize = 20.0f;
constexpr int kWdlgValueStyle = 7;
constexpr int kWdlgBetterStyle = 1;

using CityWorkDoubleFn = std::function<bool(ECityWork, SCityWorkParams&)>;
// A function-local static is built at the first call, so a double can be installed from any file
// whatever the order of static initialisation. It is empty until one is installed.
CityWorkDoubleFn& CityWorkDouble() {
    static CityWorkDoubleFn stand;
    return stand;
}

// The order matters: PrepareWork does nothing without a command, so SetCommand goes first, and the
// answer is taken before Close undoes the controls. The parameters must outlive the call, as the
// dialog works through a pointer to them.
template <class Dialog>
bool RunWorkDialogOf(SCityWorkParams& params) {
    CCmnAnimeWindowWithFilter<Dialog> dialog;
    dialog.SetCommand(&params);
    dialog.PrepareWork();
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.Close();
    return ok;
}

// Null text is written as an empty caption, so the previous one does not stay on show. Without a
// filter manager nothing happens.
void SetWorkDlgCaption(const char* text) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
}


}  // namespace

// The list entry is copied into the button's own fields at each draw, before the base class draws
// from them, so a changed entry shows at the next draw without any other notice.
void CListedNaiseiHelpButton::Draw() {
    bushouId = entry.key;
    mark = entry.mark;
    itemEnabled = entry.enabled != 0;
    number = entry.difference;
    otherId = entry.actor;
    CBushouNaiseiHelpButton::Draw();
}

// The caption image and the system buttons are set at construction already, before the command is
// known; only the traits are needed for them.
template <class Forms>
TCityWorkDlg<Forms>::TCityWorkDlg(ECityWork work) : traits(CityWorkDlgTraits(work)) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = traits.guideText;
        manager->SystemButtons().ShowButtons(true);
    }
    RecordCall("WorkDlg guide " + std::to_string(traits.guideText));
}

// Covers a dialog destroyed without Close. The call runs this class's own Close even when a
// derived class overrides it, since the derived part is gone by now.
template <class Forms>
TCityWorkDlg<Forms>::~TCityWorkDlg() {
    if (open_) Close();
}

template <class Forms>
bool TCityWorkDlg<Forms>::HasHouseStep() const {
    return StepOfKind(traits, EWorkStepKind::kHouse) >= 0;
}

// Only the barracks' rate depends on the kind of troops; the other works pass -1 for it.
template <class Forms>
int TCityWorkDlg<Forms>::Rate() const {
    if (traits.work == ECityWork::kBarracks) return GetNaiseiDisplayRate(true, model_.city, model_.troopKind);
    return GetNaiseiDisplayRate(true, model_.city, -1);
}

// Without a command prepared_ stays false, so Open tries once more.
template <class Forms>
void TCityWorkDlg<Forms>::PrepareWork() {
    if (command_ == nullptr) return;
    PrepareCityWorkModel(model_, traits, *command_);
    prepared_ = true;
}

// The handlers and RunLoop learn from this id which control was pressed; -1 means none, and the
// row handlers' range checks have to turn away whatever is not theirs.
template <class Forms>
int TCityWorkDlg<Forms>::CapturedId() const {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

// Fills the five figures at the top and the base value from the model. It runs in Open and again
// after a facility is chosen.
template <class Forms>
void TCityWorkDlg<Forms>::FillRows() {
    const CBushou* actor = FindBushou(model_.actor);
    const int column = traits.work == ECityWork::kBarracks ? kWdlgBarracksColumn
                       : traits.work == ECityWork::kPatrol  ? kWdlgPatrolColumn
                                                            : kWdlgFacilityColumn;
    (void)FormatDataText(rowValues_[0].data(), rowValues_[0].size(), "%s",
                         {GetBushouColumnValue(column, actor, nullptr, nullptr, -1)});
    rows[0].SetItemTexts(GetBushouColumnHeader(column), rowValues_[0].data());
    (void)FormatDataText(rowValues_[1].data(), rowValues_[1].size(), "%d", {model_.goalLeft});
    rows[1].SetItemTexts(GetSystemText(kWdlgGoalText), rowValues_[1].data());
    // A goal with nothing left to reach is set off in style 1; any other figure keeps the usual
    // style 7.
    rows[1].value.colourSlot = model_.goalLeft == 0 ? kWdlgBetterStyle : kWdlgValueStyle;
    // A negative room means there is no figure to give. With room -1 the row shows text 648 in
    // style 7, with 0 it shows "0" in style 1, with 35 it shows "35" in style 7.
    if (model_.room < 0) {
        (void)FormatDataText(rowValues_[2].data(), rowValues_[2].size(), "%s", {GetSystemText(kWdlgNoRoomText)});
    } else {
        (void)FormatDataText(rowValues_[2].data(), rowValues_[2].size(), "%d", {model_.room});
    }
    rows[2].SetItemTexts(GetSystemText(kWdlgRoomText), rowValues_[2].data());
    rows[2].value.colourSlot = model_.room == 0 ? kWdlgBetterStyle : kWdlgValueStyle;
    (void)FormatDataText(rowValues_[3].data(), rowValues_[3].size(), GetSystemText(kWdlgDaysFormat), {model_.days});
    rows[3].SetItemTexts(GetSystemText(kWdlgDaysText), rowValues_[3].data());
    (void)FormatDataText(rowValues_[4].data(), rowValues_[4].size(), GetSystemText(kWdlgDaysFormat),
                         {model_.daysLeft});
    rows[4].SetItemTexts(GetSystemText(kWdlgDaysLeftText), rowValues_[4].data());
    // The first row gets a shorter caption because its rectangle is only 90 wide, against 140 for
    // the others.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].captionChars = i == 0 ? 4 : 8;
    char base[16] = {};
    (void)FormatDataText(base, sizeof base, "%d", {model_.preparedBase});
    baseString.SetItemTexts(GetSystemText(kWdlgBaseText), base);
}

// Fills one plan row from the model as it stands. ShowPlanStep calls it again each time the step
// appears, since the base points may have changed after Open. A negative plan marks an empty place
// and leaves the row alone.
template <class Forms>
void TCityWorkDlg<Forms>::FillPlanRow(int index) {
    const int plan = model_.plans[static_cast<std::size_t>(index)];
    if (plan < 0) return;
    const CBehaviorPlan& record = GetGameData().behaviorPlans[static_cast<std::size_t>(plan)];
    SNaiseiPlanRowParam row;
    // Plan codes below 30 double as the skill the plan needs, the others need none: code 12 gives
    // skill 12, code 30 gives -1.
    row.neededSkill = record.planCode < 30 ? record.planCode : -1;
    row.officer = model_.actor;
    row.city = model_.city;
    row.plan = plan;
    row.comparisonPlan = traits.comparePlan;
    // The patrol's rows work from the uncapped base and leave the city's rate out; the other works
    // take the capped base together with the rate.
    row.basePoints = traits.work == ECityWork::kPatrol ? model_.gains.baseUncapped : model_.gains.base;
    row.extraCost = kWdlgPlanCostMargin;
    row.useCityRate = traits.work == ECityWork::kPatrol ? 0 : 1;
    row.troopKind = traits.work == ECityWork::kBarracks ? model_.troopKind : -1;
    planRows[static_cast<std::size_t>(index)].SetPlanInfo(row);
}

// Hands one set of gains and a helper to the help pane and the common pane. The gains come as an
// argument because they may be a mere preview for the hovered officer, which must not enter the
// model; the goal, the room and the city are always the model's.
template <class Forms>
void TCityWorkDlg<Forms>::Refill(const SWorkGains& g, int helper) {
    SNaiseiHelpParam hp;
    hp.actor = model_.actor;
    hp.helper = helper;
    if (traits.work == ECityWork::kBarracks) {
        // A troop kind without a pane of its own falls back to the spear pane.
        hp.kind = BarracksPaneOf(model_.troopKind).value_or(ENaiseiPaneKind::kBarracksSpear);
    } else {
        hp.kind = traits.paneKind;
    }
    hp.city = model_.city;
    hp.useCityRate = 1;
    help.SetHelpInfo(hp);
    help.Recompute();
    help.Refresh();
    SNaiseiCommonParam cp;
    const bool patrol = traits.work == ECityWork::kPatrol;
    // The value's kind is the troop kind for the barracks, 0 for the patrol and the work's kind
    // otherwise.
    cp.valueKind = traits.work == ECityWork::kBarracks ? model_.troopKind : patrol ? 0 : ToInt(traits.workKind);
    cp.sideValue = patrol ? 0 : g.reward;
    cp.gaugeA = model_.goalLeft;
    cp.gaugeB = model_.room;
    // The patrol swaps the pairs: the pane's main figures are the uncapped ones and the capped go
    // into the uncapped fields. With gain 40, base 35, uncapped gain 60 and uncapped base 45, the
    // patrol shows 60 with a bonus of 60 - 45 = 15; another work shows 40 with a bonus of 5. A
    // gain below its base gives a bonus of 0, not a negative one.
    if (patrol) {
        cp.gain = g.gainUncapped;
        cp.baseGain = g.baseUncapped;
        cp.uncappedGain = g.gain;
        cp.uncappedBaseGain = g.base;
        cp.bonusPart = std::max(0, g.gainUncapped - g.baseUncapped);
        const int plan = ChosenWorkPlan(model_);
        // The flag needs a chosen plan whose first plan byte is set. The test for a negative plan
        // comes first, as the plan is used as an index.
        cp.flag = plan >= 0 && GetGameData().behaviorPlans[static_cast<std::size_t>(plan)].planByte[0] != 0 ? 1 : 0;
    } else {
        cp.gain = g.gain;
        cp.baseGain = g.base;
        cp.uncappedGain = g.gainUncapped;
        cp.uncappedBaseGain = g.baseUncapped;
        cp.bonusPart = std::max(0, g.gain - g.base);
    }
    cp.city = model_.city;
    common.SetWorkInfo(cp);
    common.Refresh();
}

// Builds the whole dialog from the model: first the window, then the controls of all steps, and
// last the visibility of each step and the helper the work starts with. Every control attached or
// registered here has its counterpart in Close, so a new one needs adding in both.
template <class Forms>
void TCityWorkDlg<Forms>::Open() {
    if (!prepared_) PrepareWork();
    // The place is found with the work's own anchor height, while the window itself has the same
    // size for all works.
    const SAnchor at = GetDialogAnchor(kWorkDlgWidth, traits.anchorHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kWorkDlgWidth, kWorkDlgHeight});
    SetActive(true);
    hideMainLayers = 1;
    CCmdDlgBase::Open();
    open_ = true;
    const int step = model_.steps.step;
    const int summary = SummaryStep(traits);
    const bool inSummary = step == summary;
    const bool patrol = traits.work == ECityWork::kPatrol;

    constexpr int kLineY[4] = {83, 151, 219, 455};
    // The patrol has three rules only; -1 marks the missing fourth, which is hidden here and left
    // out again in ShowSummaryStep.
    constexpr int kPatrolLineY[4] = {83, 196, 447, -1};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = patrol ? kPatrolLineY[i] : kLineY[i];
        lines[i].SetIdAndRect(-1, SViewRect{34, y, 806, 4});
        lines[i].parent = this;
        lines[i].SetVisible(inSummary && y >= 0);
    }
    title.SetIdAndRect(-1, 34, 16, 112, 28);
    title.SetText(GetSystemText(kWdlgTitleText));
    title.parent = this;
    constexpr SViewRect kRowRects[5] = {{222, 49, 90, 20}, {478, 19, 140, 20}, {638, 19, 140, 20},
                                        {478, 49, 140, 20}, {638, 49, 140, 20}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].SetIdAndRect(-1, kRowRects[i].x, kRowRects[i].y, kRowRects[i].width, kRowRects[i].height);
        rows[i].parent = this;
    }
    baseString.SetIdAndRect(-1, 328, 15, 136, 28);
    baseString.parent = this;
    kindString.SetIdAndRect(-1, 40, 49, 100, 20);
    kindString.parent = this;
    nameString.SetIdAndRect(-1, 222, 19, 80, 20);
    nameString.parent = this;
    const CBushou* actor = FindBushou(model_.actor);
    if (traits.work == ECityWork::kBarracks) {
        // The clamp keeps the text within the three troop names: kind 2 gives text 1180, and -1
        // gives 1178 rather than the text before it.
        kindString.SetText(GetSystemText(kWdlgTroopKindText + std::clamp(model_.troopKind, 0, 2)));
    } else {
        // Without a letter the index would be negative, so the kind becomes -1 and the name stays
        // empty.
        const int kind = model_.letter >= 0 ? GetGameData().ninmujous[static_cast<std::size_t>(model_.letter)].letterKind : -1;
        kindString.SetText(kind >= 0 ? GetGameText(kWdlgLetterKindNames + kind) : "");
    }
    nameString.SetText(actor != nullptr ? actor->GetFullName() : "");
    for (CParamString* s : {&kindString, &nameString}) {
        s->value.glyphSize = kWdlgTextSize;
        s->value.colourSlot = kWdlgValueStyle;
    }
    FillRows();

    stepIndicator.x = 0;
    stepIndicator.y = 0;
    AddChild(&stepIndicator, layer);

    help.SetRect(0, 0, kWorkDlgWidth, kWorkDlgHeight, this);
    help.AttachControls();
    // With no helper rows the list is never set up; helperListSet_ remembers this, and each later
    // use of the list asks it first.
    if (!model_.rows.empty()) {
        typename CWorkHelperList::EntryList entries;
        for (const SWorkHelpRow& r : model_.rows) entries.push_back({r.officer, r.shown, r.mark, r.difference, r.actor});
        helperList.layer = layer;
        helperList.Setup(traits.scrollListId, this, entries, kWdlgHelperChecks, 126, patrol ? 237 : 286, 648, 164);
        helperList.parent = this;
        // Only the player's own work chooses from the list; the player asked to help sees his
        // row and cannot take the check off it.
        helperList.clicksEnabled = model_.helpersExist;
        helperList.AddToFrame();
        helperListSet_ = true;
    }

    // Both summary lines share this handler; OnInfoClicked tells them apart by the pressed
    // control's id.
    const CControlHandler info(this, &TCityWorkDlg::OnInfoClicked);
    if (HasHouseStep()) {
        houseLine.house = ChosenWorkHouse(model_);
        houseLine.rate = Rate();
        houseLine.columnHeader = traits.work == ECityWork::kBarracks ? kWdlgBarracksHouseColumn : kWdlgHouseColumnHeader;
        houseLine.SetRect(0, 0, kWorkDlgWidth, kWorkDlgHeight, this);
        houseLine.AttachControls(this, info);
    }
    planLine.plan = ChosenWorkPlan(model_);
    // The type of the plan line comes with Forms, and the city and the rate are set only where
    // that type has such a field; elsewhere the line compiles to nothing.
    if constexpr (requires { planLine.city; }) planLine.city = model_.city;
    if constexpr (requires { planLine.rate; }) planLine.rate = Rate();
    planLine.extraCost = kWdlgPlanCostMargin;
    planLine.showCost = model_.actorIsPlayer;
    planLine.officer = model_.actor;
    planLine.SetRect(0, 0, kWorkDlgWidth, kWorkDlgHeight, this);
    planLine.AttachControls(this, info);

    for (int j = 0; j < kWorkDlgPlaces; ++j) {
        auto& row = planRows[static_cast<std::size_t>(j)];
        // The first empty place ends the loop, so the plans have to stand packed from the front.
        // The facilities below may have gaps.
        if (model_.plans[static_cast<std::size_t>(j)] < 0) {
            row.SetVisible(false);
            break;
        }
        FillPlanRow(j);
        // The row's place is coded in its id: row 2 gets the first id plus 2 and sits two pitches
        // down. OnSelectPlan and UpdateHoverHint subtract the first id to get the place back, so
        // the ids must stay consecutive.
        row.SetIdAndRect(kNaiseiFirstPlanRowButton + j, 0, kNaiseiRowPitch * j, kWorkDlgWidth, kWorkDlgHeight);
        row.AttachControls(this);
        row.SetEnabled(IsWorkPlanRowEnabled(model_, j));
    }
    for (int k = 0; HasHouseStep() && k < kWorkDlgPlaces; ++k) {
        const int house = model_.houses[static_cast<std::size_t>(k)];
        auto& row = houseRows[static_cast<std::size_t>(k)];
        if (house < 0) {
            row.SetVisible(false);
            continue;
        }
        SNaiseiHouseRowParam hr;
        hr.officer = model_.actor;
        hr.house = house;
        hr.comparisonHouse = traits.compareHouse;
        hr.city = model_.city;
        // Outside the barracks the base is worked out afresh with neither plan nor facility, so
        // that a choice already made does not colour the figures the facilities are compared by.
        hr.basePoints = traits.work == ECityWork::kBarracks
                            ? model_.gains.base
                            : ComputeWorkGains(model_, model_.helper, -1, -1).base;
        hr.columnHeader = traits.work == ECityWork::kBarracks ? kWdlgBarracksHouseColumn : kWdlgHouseColumnHeader;
        hr.useCityRate = 1;
        hr.troopKind = traits.work == ECityWork::kBarracks ? model_.troopKind : -1;
        row.SetHouseInfo(hr);
        row.SetIdAndRect(kNaiseiFirstHouseRowButton + k, 0, kNaiseiRowPitch * k, kWorkDlgWidth, kWorkDlgHeight);
        row.AttachControls(this);
        row.SetEnabled(IsWorkHouseRowEnabled(model_, k));
    }

    if (traits.commonPaneId >= 0 || patrol) {
        common.SetIdAndRect(traits.commonPaneId, 330, patrol ? 488 : 492,
                            traits.work == ECityWork::kBarracks ? 488 : 448, 28, this);
    }
    common.AttachControls();
    Refill(model_.gains, model_.helper);

    listButton.Setup(traits.listButtonId, kWdlgListImageKind, 760, patrol ? 207 : 230, 1.0f);
    AddChild(&listButton, layer);
    // The officer list opens only for the player's own work, and only when there are helpers to
    // choose from.
    if (model_.actorIsPlayer && model_.helpersExist) {
        listButton.SetClickHandler(this, &TCityWorkDlg::OpenHelperList);
        listButton.SetEnabled(true);
    } else {
        listButton.SetEnabled(false);
    }

    // The first set holds OK and back for the summary, the second a lone back button for the
    // earlier steps (-1 leaves its other place empty). ShowSummaryStep shows one of them at a
    // time.
    okSet.Setup(kWdlgOkSetId, kWdlgOkKind, kWdlgBackKind, 289, 532);
    backSet.Setup(kWdlgBackSetId, kWdlgBackKind, -1, 355, 532);
    for (CCmnButtonSet* set : {&okSet, &backSet}) {
        set->parent = this;
        set->layer = layer;
        for (CDlgButton& b : set->buttons) b.layer = layer;
        RegisterDialogButtons(*set);
    }
    for (int s = 0; s < traits.stepCount; ++s) ShowStep(s, s == step);
    SetStepIndicator();
    SetWorkHelper(model_, command_ != nullptr ? command_->helper : -1);
    if (model_.helper >= 0) Refill(ComputeWorkGains(model_, model_.helper, ChosenWorkPlan(model_), ChosenWorkHouse(model_)), model_.helper);
    // The helper the work opens with (the player asked to help, or the command's own) shows his
    // row checked.
    CheckHelperRow(model_.helper);
    // Needed a second time because the helper set just above can move the indicator one step
    // further.
    SetStepIndicator();
    UpdateCaption();
}

// Undoes Open and leaves the base class for last. Clearing open_ first makes a second call, such
// as the destructor's after a normal end, do nothing.
template <class Forms>
void TCityWorkDlg<Forms>::Close() {
    if (!open_) return;
    open_ = false;
    UnregisterDialogButtons(okSet);
    UnregisterDialogButtons(backSet);
    RemoveChild(&listButton);
    help.DetachControls();
    common.DetachControls();
    if (helperListSet_) helperList.RemoveFromFrame();
    helperListSet_ = false;
    if (HasHouseStep()) houseLine.DetachControls();
    planLine.DetachControls();
    // Only rows with a filled place were attached, so only those are detached. The check reads the
    // model again, which is why its plans and facilities must not be replaced while the dialog is
    // open.
    for (int k = 0; k < kWorkDlgPlaces; ++k)
        if (HasHouseStep() && model_.houses[static_cast<std::size_t>(k)] >= 0) houseRows[static_cast<std::size_t>(k)].DetachControls();
    for (int j = 0; j < kWorkDlgPlaces; ++j)
        if (model_.plans[static_cast<std::size_t>(j)] >= 0) planRows[static_cast<std::size_t>(j)].DetachControls();
    RemoveChild(&stepIndicator);
    CCmdDlgBase::Close();
}

// Steps are numbered per work, so the traits translate the number into a kind; the same number can
// mean a different step in another work.
template <class Forms>
void TCityWorkDlg<Forms>::ShowStep(int step, bool on) {
    switch (KindOfStep(traits, step)) {
    case EWorkStepKind::kHouse: ShowHouseStep(on); break;
    case EWorkStepKind::kPlan: ShowPlanStep(on); break;
    case EWorkStepKind::kSummary: ShowSummaryStep(on); break;
    }
}

template <class Forms>
void TCityWorkDlg<Forms>::ShowHouseStep(bool on) {
    for (int k = 0; k < kWorkDlgPlaces; ++k)
        houseRows[static_cast<std::size_t>(k)].SetVisible(on && model_.houses[static_cast<std::size_t>(k)] >= 0);
    // Back turns into cancel only when the player walks the steps and stands at the first one,
    // where there is nothing to go back to.
    SetBackButtonCancels(on && model_.steps.walk && model_.steps.step == 0);
    if (on) UpdateCaption();
}

template <class Forms>
void TCityWorkDlg<Forms>::ShowPlanStep(bool on) {
    for (int j = 0; j < kWorkDlgPlaces; ++j) {
        const bool holds = model_.plans[static_cast<std::size_t>(j)] >= 0;
        if (on && holds) FillPlanRow(j);
        planRows[static_cast<std::size_t>(j)].SetVisible(on && holds);
    }
    // The patrol's first step: back cancels, as the facility step's does.
    const bool first = StepOfKind(traits, EWorkStepKind::kPlan) == 0;
    SetBackButtonCancels(on && first && model_.steps.walk);
    if (on) UpdateCaption();
}

// Sets the same button up anew with another image, keeping its id and position. RunLoop therefore
// handles both forms alike, and whether a press cancels is decided by the step rules in Apply. As
// cancel the button can be disabled when the work may not be given up; as back it is always
// enabled.
template <class Forms>
void TCityWorkDlg<Forms>::SetBackButtonCancels(bool cancels) {
    CDlgButton& backButton = backSet.buttons[0];
    backButton.Setup(kWorkDlgBackId, cancels ? kWdlgCancelKind : kWdlgBackKind, backButton.x, backButton.y, 1.0f);
    backButton.SetEnabled(cancels ? model_.steps.mayCancel : true);
}

// Shows or hides all that belongs to the summary. The two button sets are switched in opposite
// directions, so an earlier step never offers OK.
template <class Forms>
void TCityWorkDlg<Forms>::ShowSummaryStep(bool on) {
    help.SetVisible(on);
    okSet.SetVisible(on);
    for (CDlgButton& b : okSet.buttons) b.SetVisible(on);
    backSet.SetVisible(!on);
    backSet.buttons[0].SetVisible(!on);
    if (helperListSet_) helperList.SetVisible(on);
    listButton.SetVisible(on);
    common.SetVisible(on);
    const bool patrol = traits.work == ECityWork::kPatrol;
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].SetVisible(on && !(patrol && i == 3));
    if (HasHouseStep()) {
        // The choice may have been made after Open filled the line, so the facility is read from
        // the model again each time the summary appears; the plan below likewise.
        if (on) houseLine.SetHouse(ChosenWorkHouse(model_));
        houseLine.SetVisible(on);
    }
    if (on) planLine.SetPlan(ChosenWorkPlan(model_));
    planLine.SetVisible(on);
    stepIndicator.SetVisible(on);
    if (on) UpdateCaption();
}

// Having a helper counts as one step more. If the summary is step 2, the indicator stands at 2
// without a helper and at 3 with one, while step 1 stays 1 either way. The patrol shows 2 as soon
// as it has a helper, whatever its step.
template <class Forms>
void TCityWorkDlg<Forms>::SetStepIndicator() {
    const int summary = SummaryStep(traits);
    if (traits.work == ECityWork::kPatrol) {
        stepIndicator.requestedStep = model_.helper >= 0 ? 2 : model_.steps.step;
        return;
    }
    const int step = model_.steps.step;
    stepIndicator.requestedStep = step == summary && model_.helper >= 0 ? summary + 1 : step;
}

// A step outside the traits' range, or one without a message, clears the caption. The text is set
// at every call, but only a change of message is recorded.
template <class Forms>
void TCityWorkDlg<Forms>::UpdateCaption() {
    const int step = model_.steps.step;
    const int message = step >= 0 && step < traits.stepCount ? traits.captions[static_cast<std::size_t>(step)] : -1;
    SetWorkDlgCaption(message >= 0 ? GetMessage(static_cast<std::uint32_t>(message)) : "");
    if (message != lastCaption_) {
        lastCaption_ = message;
        RecordCall("WorkDlg caption " + std::to_string(message));
    }
}

template <class Forms>
void TCityWorkDlg<Forms>::RaiseHint(int message) {
    if (message < 0) return;
    // Recorded when it is raised, not again while the pointer stays.
    if (message != lastHint_) RecordCall("WorkDlg hint " + std::to_string(message));
    hint_ = message;
    SetFrameHintText(GetMessage(static_cast<std::uint32_t>(message)));
}

// Runs once per pass of RunLoop and turns the control under the pointer into a hint or, over the
// helper list, into a preview of that helper's gains.
template <class Forms>
void TCityWorkDlg<Forms>::UpdateHoverHint() {
    // The last pass's hint is kept so that RaiseHint can tell a new hint from a standing one.
    // Starting from -1 each time means a hint that was left and comes back is recorded again.
    lastHint_ = hint_;
    hint_ = -1;
    const CWindowLayerSet& layers = GetWindowLayers();
    const int id = layers.GetHoveredControlId();
    const EWorkStepKind kind = KindOfStep(traits, model_.steps.step);
    if (kind == EWorkStepKind::kSummary) {
        if (id == traits.scrollListId && helperListSet_) {
            const int officer = helperList.GetEntry(helperList.hoveredIndex).key;
            // Refilling only when the hovered officer changes spares the panes the work at every
            // pass while the pointer rests.
            if (officer != model_.hoveredHelper) {
                model_.hoveredHelper = officer;
                Refill(PreviewWorkHelper(model_, officer >= 0 ? officer : kWdlgPlayerStandIn),
                       officer >= 0 ? officer : model_.helper);
            }
        } else {
            if (id == traits.houseHintId) RaiseHint(WorkSummaryLineHint(model_, true));
            else if (id == traits.planHintId) RaiseHint(WorkSummaryLineHint(model_, false));
            // Once the pointer has left the list and no line hint is up, the panes go back to the
            // gains of the real choice. Clearing hoveredHelper makes this happen once.
            if (hint_ < 0 && model_.hoveredHelper >= 0) {
                model_.hoveredHelper = -1;
                Refill(model_.gains, model_.helper);
            }
        }
    } else if (kind == EWorkStepKind::kPlan) {
        const int j = id - kNaiseiFirstPlanRowButton;
        if (j >= 0 && j < kWorkDlgPlaces) RaiseHint(WorkPlanRowHint(model_, j));
    } else {
        const int k = id - kNaiseiFirstHouseRowButton;
        if (k >= 0 && k < kWorkDlgPlaces) RaiseHint(WorkHouseRowHint(model_, k));
    }
}

// A cancel does not close the dialog here: it presses the dialog itself, which RunLoop takes as
// the sign to return false. Any other outcome only changes the steps in the model, and Update
// shows them later.
template <class Forms>
void TCityWorkDlg<Forms>::Apply(EWorkStepEvent event) {
    if (ApplyWorkStepEvent(traits, model_.steps, event) == EWorkStepOutcome::kCancel)
        GetWindowLayers().PressControl(this);
}

template <class Forms>
void TCityWorkDlg<Forms>::Back() {
    Apply(EWorkStepEvent::kBack);
}

// The model takes the plan first, because Refill shows the gains the model then holds. An empty
// place or an id outside the rows is ignored.
template <class Forms>
void TCityWorkDlg<Forms>::OnSelectPlan() {
    const int index = CapturedId() - kNaiseiFirstPlanRowButton;
    if (index < 0 || index >= kWorkDlgPlaces || model_.plans[static_cast<std::size_t>(index)] < 0) return;
    SelectWorkPlan(model_, index);
    Refill(model_.gains, model_.helper);
    Apply(EWorkStepEvent::kChoosePlan);
}

template <class Forms>
void TCityWorkDlg<Forms>::OnSelectHouse() {
    const int index = CapturedId() - kNaiseiFirstHouseRowButton;
    if (!HasHouseStep() || index < 0 || index >= kWorkDlgPlaces || model_.houses[static_cast<std::size_t>(index)] < 0)
        return;
    SelectWorkHouse(model_, index);
    // A facility's choice renews the figures at the top as well, which a plan's choice does not.
    FillRows();
    Refill(model_.gains, model_.helper);
    Apply(EWorkStepEvent::kChooseHouse);
}

template <class Forms>
void TCityWorkDlg<Forms>::OnInfoClicked() {
    const int id = CapturedId();
    if (id == kNaiseiPlanLineButton) Apply(EWorkStepEvent::kPlanLine);
    else if (id == kNaiseiHouseLineButton) Apply(EWorkStepEvent::kHouseLine);
}

// Takes a helper into the model, or takes him off with -1, and renews the gains and the indicator.
// The check in the list is not touched: Update comes here from a changed check, while
// OpenHelperList sets the check itself afterwards.
template <class Forms>
void TCityWorkDlg<Forms>::ChooseHelper(int officer) {
    if (officer == model_.helper) return;
    ChooseWorkHelper(model_, officer);
    Refill(model_.gains, model_.helper);
    SetStepIndicator();
}

// The first marked row is enough, as the list was set up to take one check. Gives -1 when there is
// no list or nothing is checked.
template <class Forms>
int TCityWorkDlg<Forms>::CheckedHelper() const {
    if (!helperListSet_ || helperList.markedIndexes.empty()) return -1;
    return helperList.GetEntry(helperList.markedIndexes.front()).key;
}

template <class Forms>
void TCityWorkDlg<Forms>::CheckHelperRow(int officer) {
    // Selecting a key toggles its check: a row already checked stays so.
    if (!helperListSet_ || officer < 0 || officer == CheckedHelper()) return;
    helperList.SelectByKey(static_cast<BUSHOU_ID>(officer));
}

template <class Forms>
void TCityWorkDlg<Forms>::OpenHelperList() {
    if (model_.candidates.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The system buttons are off while the officer list runs and come back whatever its answer.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const int chosen = RunBushouListChoice(
        {.officers = model_.candidates, .firstTab = traits.helperTab, .cellText = &GetTopDlgParamText});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    // Leaving the list without a choice gives a key outside 0 to 1299 and keeps the present
    // helper: -1 and 1300 are both passed over.
    if (chosen >= 0 && chosen < kWdlgPlayerStandIn) {
        // The helper goes into the model before his row is checked, since the check is set from
        // model_.helper and Update compares the two on its next run.
        ChooseHelper(chosen);
        CheckHelperRow(model_.helper);
    }
}

// The text lives in one buffer of the dialog and holds only until the next call. For a column that
// is not the helpers' own it is empty and key is left as it was.
template <class Forms>
const char* TCityWorkDlg<Forms>::GetParamText(int column, const CBushou* officer, int* key) {
    int value = 0;
    if (!WorkHelperColumn(model_, column, officer, &value)) {
        paramText_[0] = '\0';
        return paramText_;
    }
    if (key != nullptr) *key = value;
    (void)FormatDataText(paramText_, sizeof paramText_, "%d", {value});
    return paramText_;
}

template <class Forms>
void TCityWorkDlg<Forms>::Update() {
    // The list's check leads and the model follows. With helper 12 in the model and officer 40
    // checked, 40 becomes the helper; with the check taken off, the helper is dropped. This is
    // left out when there are no helpers to choose, where the check is not the player's to change.
    if (KindOfStep(traits, model_.steps.step) == EWorkStepKind::kSummary && model_.helpersExist && helperListSet_) {
        const int selected = CheckedHelper();
        if (selected >= 0 && selected != model_.helper) ChooseHelper(selected);
        else if (selected < 0 && model_.helper >= 0) ChooseHelper(-1);
    }
    if (SettleWorkStep(model_.steps)) {
        // The other steps are hidden first and the current one shown last. Hiding a facility or
        // plan step gives the back button its plain image, so the reverse order would wipe out the
        // cancel image just set.
        for (int s = 0; s < traits.stepCount; ++s)
            if (s != model_.steps.step) ShowStep(s, false);
        ShowStep(model_.steps.step, true);
    }
    SetStepIndicator();
}

// A right click does the same as the back button, so at the first step it can cancel the work.
template <class Forms>
void TCityWorkDlg<Forms>::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kWdlgMouseRight)) {
        PlaySystemSe2();
        Back();
    }
}

// The back is queued first so that the rest lies over it. The title, rows and names were only
// given a parent in Open, not added as children, and are therefore drawn by hand; the summary's
// panes join them only at that step.
template <class Forms>
void TCityWorkDlg<Forms>::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, origin, {static_cast<float>(kWorkDlgWidth), static_cast<float>(kWorkDlgHeight)}, true);
    QueueControlPrims(&back);
    for (CPrtLineWWin& line : lines) line.Draw();
    const int faceId = GetBushouKaoId(FindBushou(model_.actor), 1);
    // The face is queued only when there was one to draw.
    if (DrawBushouFace(&face, faceId, {origin.x + 156.0f, origin.y + 16.0f}, {56.0f, 56.0f})) QueueControlPrims(&face);
    title.Draw();
    for (CKoumokuParamString& row : rows) row.Draw();
    baseString.Draw();
    kindString.Draw();
    nameString.Draw();
    if (KindOfStep(traits, model_.steps.step) == EWorkStepKind::kSummary) {
        if (HasHouseStep()) houseLine.Draw();
        planLine.Draw();
        help.Draw();
        common.Draw();
    }
}

// The modal loop. The pressed control is read once per pass, after the mouse update and before the
// frame runs. OK counts only at the summary, and only there is the result written; a cancel or a
// frame that returns nonzero leaves the loop with false.
template <class Forms>
bool TCityWorkDlg<Forms>::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const int decided = CapturedId();
        UpdateHoverHint();
        if (decided == kWorkDlgOkId && KindOfStep(traits, model_.steps.step) == EWorkStepKind::kSummary) {
            WriteCityWorkResult(model_);
            return true;
        }
        if (decided == kWorkDlgBackId) Back();
        // Checked right after Back, so a cancel from the button ends the loop in the same pass,
        // before another frame.
        if (layers.activated == this) return false;
        if (RunFrame() != 0) return false;
    }
}

// The members are defined in this source file, so other files can link only the forms instantiated
// here; a new set of forms needs its own line.
template class TCityWorkDlg<SFacilityWorkForms>;
template class TCityWorkDlg<SHeishaWorkForms>;
template class TCityWorkDlg<SJunsatsuWorkForms>;

bool RunCityWorkDialog(ECityWork work, SCityWorkParams& params) {
    // Recorded before the double is asked, so the call shows up in the log whether a real dialog
    // runs or not.
    RecordCall(std::string("Dialog ").append(CityWorkDlgTraits(work).name));
    if (CityWorkDouble()) return CityWorkDouble()(work, params);
    switch (work) {
    case ECityWork::kMarket: return RunWorkDialogOf<CCmdShijouDlgBase>(params);
    case ECityWork::kFarmland: return RunWorkDialogOf<CCmdNouchiDlgBase>(params);
    case ECityWork::kScholar: return RunWorkDialogOf<CCmdGakushaDlgBase>(params);
    case ECityWork::kBarracks: return RunWorkDialogOf<CCmdHeishaDlgBase>(params);
    case ECityWork::kPatrol: return RunWorkDialogOf<CCmdJunsatsuDlgBase>(params);
    }
    return false;
}

// An empty function tests as false in RunCityWorkDialog, so installing one brings the real dialogs
// back.
void InstallCityWorkDialogDouble(std::function<bool(ECityWork, SCityWorkParams&)> stand) {
    CityWorkDouble() = std::move(stand);
}
