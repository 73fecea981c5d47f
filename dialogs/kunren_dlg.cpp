/*
 * Lets the player fill in a training order and returns whether it was confirmed. The choice lives
 * in the shared candidate: its step runs from 0 (city) through troop kind, target amount and
 * officer to 4 (ready for OK). Handlers write the candidate and call Refresh, which sets the
 * controls from it; the officer goes the other way, as Update copies the officer marked in the
 * list into the candidate. RunLoop turns captured buttons and the back request into a result.
 * Costs, days, gains and merit come from one calculation, so preview, list and columns agree.
 */
#include "dialogs/kunren_dlg.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "dialogs/candidate_dialog_run.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/ninmujou.h"
#include "ui/toolkit/button_sets.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_previews.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The officer list window's tab set.
constexpr int kKunrenListTab = 36;
// Used only to find the anchor position; the window itself takes its height from
// kForceOrderDlgHeight.
constexpr int kKunrenAnchorHeight = 584;
constexpr int kKunrenGoldMax = 1000000;
constexpr int kKunrenTrainingMax = 3000;
constexpr int kKunrenUnitCost = 100;
constexpr int kKunrenUnitDays = 20;
constexpr int kKunrenStartDays = 30;
// Goes to the reward preview. It equals kKunrenBackPlain by number only; that one is a button
// image kind.
constexpr int kKunrenLetterKind = 11;
constexpr int kKunrenChooseKind = 2;
constexpr int kKunrenBackPlain = 11;
constexpr int kKunrenLetterBack = 22;
constexpr int kKunrenMouseRight = 2;
constexpr int kKunrenTargets = 5;
// Equal to the number of targets, so it fails each "index < kKunrenTargets" test and counts as no
// choice, as -1 does.
constexpr int kKunrenNoTarget = 5;
constexpr int kKunrenCaptionStyle = 13;
constexpr int kKunrenValueStyle = 9;
constexpr float kKunrenTextSize = 20.0f;
constexpr int kKunrenBonusFormat = 549;
constexpr int kKunrenDaysUnit = 502;
// The column for troop kind 0; kinds 1 and 2 take the next two columns.
constexpr int kKunrenAptitudeColumn = 38;
constexpr int kKunrenSkill = 3;
constexpr int kKunrenNoSkillText = 15660;
constexpr int kKunrenSelectKind = 12;
constexpr int kKunrenSelectValue = 14;
constexpr int kKunrenTitle = 10715;
constexpr int kKunrenCitySortColumn = 60;

// Both tables are indexed by the candidate's mode, 0 to 8, and -1 means no button. Mode 3, for
// example, gives OK kind 21 and back kind 11, while modes 2 and 5 have neither button.
constexpr int kKunrenOkKinds[9] = {18, 19, -1, 21, 19, -1, 15, 15, 15};
constexpr int kKunrenBackKinds[9] = {12, 16, -1, 11, 16, -1, 11, 11, 11};

// The function-local static is built on first use, so a double can be installed at any time. An
// empty function means the real dialog runs.
std::function<bool(CCmdKunrenParam&)>& KunrenDouble() {
    static std::function<bool(CCmdKunrenParam&)> stand;
    return stand;
}

// How much training the city can still take for this troop kind. At 2950 the room is 50; at or
// above 3000 it is 0, never negative, so gains capped by it can't turn into losses. An unknown
// city has no room.
int KunrenRoom(int city, int troopKind) {
    if (FindCity(city) == nullptr) return 0;
    return std::max(0, kKunrenTrainingMax - GetCityJukurenById(city, troopKind));
}

// The check on player matters: without it, an unset officer of -1 would match when there is no
// player id.
bool IsPlayer(int officer) {
    const int player = GetPlayerBushouId();
    return player >= 0 && officer == player;
}

}  // namespace

// Turns a wanted amount into whole work units, rounding up. With a unit gain of 30, an amount of
// 100 needs (100 + 29) / 30 = 4 units, so the cost is 400 and the days are 4 * 20 + 30 = 110. The
// gain is 120 or the city's remaining room, whichever is less. The cost is not reduced when the
// room cuts the gain.
SKunrenFigures ComputeKunrenFigures(int officer, int troopKind, int city, int amount, bool withMerit) {
    SKunrenFigures f;
    f.unitGain = GetKunrenUnitGain(officer, troopKind, city);
    // A gain of zero or less gives no units, which also keeps the division from dividing by zero.
    // The cost is then 0, but the 30 starting days remain.
    f.units = f.unitGain > 0 ? (amount + f.unitGain - 1) / f.unitGain : 0;
    f.cost = f.units * kKunrenUnitCost;
    f.days = f.units * kKunrenUnitDays + kKunrenStartDays;
    const int room = KunrenRoom(city, troopKind);
    f.gain = std::min(room, f.unitGain * f.units);
    // The merit needs one reward preview per unit, so callers that only want the cost, days or
    // gain skip the loop.
    if (!withMerit) return f;
    int left = room;
    // Each unit is rewarded for what it really adds. With room 50, a unit gain of 30 and 4 units,
    // the previews get 30, 20, 0 and 0.
    for (int i = 0; i < f.units; ++i) {
        const int g = std::min(left, f.unitGain);
        f.merit += PreviewKunrenReward(kKunrenLetterKind, g, city, amount, troopKind);
        left = std::max(0, left - g);
    }
    return f;
}

// A letter overrides the mode and leaves only a back button. A mode outside the tables, such as
// the -1 used without a candidate, gives no buttons.
SKunrenButtonKinds KunrenButtonKinds(int mode, bool fromLetter) {
    if (fromLetter) return {-1, kKunrenLetterBack};
    if (mode < 0 || mode > 8) return {-1, -1};
    return {kKunrenOkKinds[mode], kKunrenBackKinds[mode]};
}

CCmdKunrenDlgBase::CCmdKunrenDlgBase() : CCmdForceOrderDlg("KunrenDlg") {
    target.troopKind = kTroopKindNone;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = 7;
        manager->Caption().SetVisible(true);
    }
}

// Detaches the child controls if the dialog is still open. Close clears open_ first, so closing
// explicitly and then destroying does the work once.
CCmdKunrenDlgBase::~CCmdKunrenDlgBase() {
    if (open_) Close();
}

int CCmdKunrenDlgBase::Gold() const {
    const CCity* c = candidate_ != nullptr ? FindCity(candidate_->city) : nullptr;
    return c == nullptr ? 0 : std::clamp(c->kin, 0, kKunrenGoldMax);
}

// The letter must be a valid index below CNinmujou::kCount; -1 or a number past the end counts as
// no letter.
bool CCmdKunrenDlgBase::FromLetter() const {
    return candidate_ != nullptr && candidate_->letter >= 0 && candidate_->letter < CNinmujou::kCount;
}

// The order matters: Layout creates the controls and the officer list, PrepareOwnWork needs that
// list to select in, and Refresh then shows what the candidate's step allows.
void CCmdKunrenDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, kKunrenAnchorHeight);
    SetIdAndRect(kKunrenDlgId, SViewRect{at.x, at.y, kForceOrderDlgWidth, kForceOrderDlgHeight});
    SetActive(true);
    hideMainLayers = 1;
    CCmdDlgBase::Open();
    open_ = true;
    Layout();
    PrepareOwnWork();
    Refresh();
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        // The system buttons are hidden first and shown again only when the acting officer is not
        // the player.
        manager->SystemButtons().ShowButtons(false);
        if (candidate_ != nullptr && !IsPlayer(candidate_->actor)) manager->SystemButtons().ShowButtons(true);
        manager->SystemButtons().SetEnabled(true);
    }
}

void CCmdKunrenDlgBase::Layout() {
    chooseButton.Setup(kKunrenChooseId, kKunrenChooseKind, 760, 308, 1.0f);
    chooseButton.SetClickHandler(this, &CCmdKunrenDlgBase::OpenOfficerList);
    const int mode = candidate_ != nullptr ? candidate_->mode : -1;
    // Officers can be chosen from the big list only in mode 3 without own work, or in modes 6 to
    // 8, and never from a letter. Refresh changes only the button's visibility, so this enabled
    // state holds while the dialog is open.
    const bool usable = candidate_ != nullptr && !FromLetter() &&
                        ((mode == 3 && candidate_->ownWork == 0) || (mode >= 6 && mode <= 8));
    chooseButton.SetEnabled(usable);
    chooseButton.SetVisible(false);
    AddChild(&chooseButton, layer);

    PlaceCityButton(kKunrenCityId, &CCmdKunrenDlgBase::OnCityButton);

    constexpr int kCaptionTexts[4] = {540, 948, 656, 510};
    constexpr int kCaptionY[4] = {16, 102, 188, 276};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        captions[i].SetIdAndRect(-1, 34, kCaptionY[i], 112, 28);
        captions[i].parent = this;
        captions[i].SetText(GetSystemText(kCaptionTexts[i]));
    }
    struct SRowPlace {
        int text;
        SViewRect rect;
        int anchor;
    };
    // Rows 0 to 3 belong to the city: three training values and the gold. Row 4 shows the bonus of
    // the target and is shown and hidden with it.
    const SRowPlace rows[5] = {{711, {256, 20, 150, 20}, 4},
                               {712, {416, 20, 150, 20}, 4},
                               {713, {576, 20, 150, 20}, 4},
                               {504, {256, 50, 120, 20}, 4},
                               {1136, {616, 194, 130, 20}, 8}};
    for (std::size_t i = 0; i < cityRows.size(); ++i) {
        cityRows[i].SetIdAndRect(-1, rows[i].rect.x, rows[i].rect.y, rows[i].rect.width, rows[i].rect.height);
        cityRows[i].parent = this;
        cityRows[i].SetItemTexts(GetSystemText(rows[i].text), "");
        cityRows[i].caption.colourSlot = kKunrenCaptionStyle;
        cityRows[i].value.colourSlot = kKunrenValueStyle;
        cityRows[i].caption.glyphSize = cityRows[i].value.glyphSize = kKunrenTextSize;
        cityRows[i].value.anchor = rows[i].anchor;
    }
    PlaceOfficerRows({GetSystemText(551), GetSystemText(1112), GetSystemText(1419), GetSystemText(501),
                      GetSystemText(503)});
    skillMarker.SetRectAndLevel(328, 278, 58, 24, 0);
    skillMarker.parent = this;
    aptitudeMarker.SetIdAndRect(-1, 386, 278, 108, 24);
    aptitudeMarker.parent = this;
    aptitudeMarker.marker = 1;
    aptitudeMarker.value.colourSlot = kKunrenValueStyle;

    const int city = candidate_ != nullptr ? candidate_->city : -1;
    troopKinds.Create(kKunrenTroopId, city, 156, 100, 150, 32, this);
    troopKinds.SetOwnerHandler(this, &CCmdKunrenDlgBase::OnTroopKind);
    AddChild(&troopKinds, layer);
    troopKinds.LayoutButtons();
    target.CreateKunren(kKunrenTargetId, city, 156, 186, 90, 32, this, ToInt(EForceWorkKind::kTraining),
                        candidate_ != nullptr ? candidate_->troopKind : kTroopKindNone);
    target.SetOwnerHandler(this, &CCmdKunrenDlgBase::OnTarget);
    AddChild(&target, layer);
    target.LayoutButtons();

    const SKunrenButtonKinds kinds = KunrenButtonKinds(candidate_ != nullptr ? candidate_->mode : -1, FromLetter());
    buttonSet.Setup(kKunrenButtonSetId, kinds.ok, kinds.back, 289, 532);
    // The back button keeps its own id when OK is hidden: a click on it is never taken for OK.
    if (kinds.ok < 0 && kinds.back >= 0) {
        // Only the letter case reaches this, with the pair -1 and 22. The back button moves into
        // the place of the hidden OK button.
        buttonSet.buttons[1].Setup(kKunrenBackId, kinds.back, buttonSet.buttons[0].x, buttonSet.buttons[0].y, 1.0f);
        buttonSet.buttons[1].SetVisible(true);
        buttonSet.buttons[0].SetId(-1);
        buttonSet.buttons[0].SetVisible(false);
    }
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);

    // Cleared before the list is set up, because the other methods use listSet_ to decide whether
    // the officer list may be touched.
    listSet_ = false;
    if (candidate_ != nullptr) {
        const CDevOrderOfficerList::EntryList entries = BuildEntries();
        SetUpList(kKunrenListId, entries);
        // A fixed order lists only its own officer, who is marked here so that the marked officer
        // and the candidate agree from the start.
        if (listSet_ && candidate_->fixed != 0 && candidate_->officer >= 0)
            officerList.SelectByKey(static_cast<BUSHOU_ID>(candidate_->officer));
    }
}

// Builds the list rows in the order of the eligible officers, skipping null entries. A fixed order
// gives one row for its officer, or none if that officer can't be found.
CDevOrderOfficerList::EntryList CCmdKunrenDlgBase::BuildEntries() const {
    CDevOrderOfficerList::EntryList entries;
    if (candidate_ == nullptr) return entries;
    // The list's value kind rides in the style field and its value style in the skill field.
    if (candidate_->fixed != 0) {
        if (FindBushou(candidate_->officer) != nullptr) entries.push_back({candidate_->officer, 1, 4, -1, 0});
        return entries;
    }
    for (const CBushou* o : candidate_->eligible)
        if (o != nullptr) entries.push_back({ReadBushouId(o->id), 1, 4, -1, 0});
    return entries;
}

// For own work the list shrinks to the first eligible officer, already marked. That lets OnTarget
// go straight to step 4, where Update takes the marked officer over into the candidate.
void CCmdKunrenDlgBase::PrepareOwnWork() {
    if (candidate_ == nullptr || candidate_->ownWork == 0 || !listSet_) return;
    const CBushou* first = candidate_->eligible.front();
    if (first == nullptr) return;
    CDevOrderOfficerList::EntryList one{{ReadBushouId(first->id), 0, 4, -1, 0}};
    officerList.ResetEntries(one);
    officerList.SelectByKey(static_cast<BUSHOU_ID>(one.front().key));
}

// Steps 0 to 3 use consecutive messages, so step 2 shows 10717. At step 4 the text depends on the
// mode and on whether the player is the actor, the superior or the worker. The candidate must not
// be null; Refresh checks this.
void CCmdKunrenDlgBase::UpdateGuide() {
    const int s = candidate_->step;
    int message = -1;
    if (s >= 0 && s <= 3) {
        message = kKunrenTitle + s;
    } else if (s == 4) {
        const int m = candidate_->mode;
        const bool sup = IsPlayer(candidate_->superior);
        const bool worker = IsPlayer(candidate_->officer);
        if (m == 3 && IsPlayer(candidate_->actor)) message = 10719;
        else if ((m == 1 && (sup || worker)) || (m == 4 && !sup && worker)) message = 10721;
        else message = 10722;
    }
    ShowCaption(message);
}

void CCmdKunrenDlgBase::ShowCityRow(bool shown) {
    cityButton.SetVisible(shown);
    captions[0].SetVisible(shown);
    for (std::size_t i = 0; i < 4; ++i) cityRows[i].SetVisible(shown);
    const CCity* c = FindCity(candidate_->city);
    const int training[3] = {c != nullptr ? c->yariJukuren : 0, c != nullptr ? c->kibaJukuren : 0,
                             c != nullptr ? c->yumiJukuren : 0};
    // The first three texts are the training values and the fourth is the gold. Without a city
    // they are emptied, so no values of an earlier city stay on screen.
    for (std::size_t i = 0; i < 4; ++i) {
        auto& text = cityTexts_[i];
        if (c == nullptr) text[0] = '\0';
        else (void)FormatDataText(text.data(), text.size(), "%d", {i < 3 ? training[i] : Gold()});
        cityRows[i].SetItemText(1, text.data());
    }
    cityButton.SetText(c != nullptr ? c->GetName() : "");
    // With a single city there is nothing to change to, so the button then only shows the name.
    cityButton.SetEnabled(candidate_->cities.size() > 1);
}

void CCmdKunrenDlgBase::ShowTarget(bool shown) {
    target.SetVisible(shown);
    cityRows[4].SetVisible(shown);
    if (!shown) return;
    target.troopKind = candidate_->troopKind;
    target.SetCity(candidate_->city, candidate_->amount);
    const int index = candidate_->targetIndex;
    if (index >= 0 && index < kKunrenTargets) {
        // The control may settle on another index than the one asked for. The candidate then takes
        // both the settled index and its value, so the amount matches the selected button. A
        // negative result leaves the candidate as it was.
        const int settled = target.SettleIndex(index);
        if (settled >= 0) {
            candidate_->targetIndex = settled;
            candidate_->amount = target.Value(settled);
            target.SelectIndex(settled);
        }
    } else {
        // Without a valid target, including the value 5 for no target, the amount is zeroed so the
        // preview and cost don't use an old one.
        candidate_->amount = 0;
        target.SelectIndex(-1);
    }
    target.SetEnabled(true);
    target.SetCity(candidate_->city, 0);
}

// Brings the controls in line with the candidate's step: hidden at 0, city and troop kinds from 1,
// targets from 2, officers and preview from 3, and OK only at 4. Call it after any change to the
// candidate.
void CCmdKunrenDlgBase::Refresh() {
    if (candidate_ == nullptr) return;
    const int s = candidate_->step;
    if (s == 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    UpdateGuide();
    ShowCityRow(true);
    troopKinds.SetVisible(true);
    troopKinds.SetCity(candidate_->city, candidate_->troopKind);
    troopKinds.SelectIndex(candidate_->troopKind < kTroopKindNone ? candidate_->troopKind : -1);
    if (candidate_->fixed == 0) {
        troopKinds.SetCity(candidate_->city, -1);
        troopKinds.SetEnabled(true);
    } else {
        troopKinds.SetEnabled(false);
    }
    ShowTarget(s >= 2);
    // A fixed order without a target shows neither choice. This must follow ShowTarget, which
    // would otherwise make the target control visible again.
    if (candidate_->fixed != 0 && candidate_->targetIndex < 0) {
        troopKinds.SetVisible(false);
        target.SetVisible(false);
    }
    captions[1].SetVisible(true);
    captions[2].SetVisible(true);
    captions[3].SetVisible(true);
    const bool officers = s >= 3;
    // A fixed officer or own work leaves nothing to pick, so the list rows are then shown
    // disabled.
    listSelectable_ = officers && candidate_->fixed == 0 && candidate_->ownWork == 0;
    if (officers) {
        // The candidate is refreshed and sorted before the rows are built, because BuildEntries
        // copies the eligible officers in their current order. For own work only the first row is
        // kept.
        candidate_->Refresh();
        candidate_->SortCandidates();
        CDevOrderOfficerList::EntryList entries = BuildEntries();
        if (candidate_->ownWork != 0 && !entries.empty()) entries.resize(1);
        SetUpList(kKunrenListId, entries);
        for (auto& e : entries) e.enabled = listSelectable_ ? 1 : 0;
        if (listSet_) officerList.SetEntries(entries);
        ShowPreview(true, -1, -1);
    } else {
        ShowPreview(false, -1, -1);
        EnableListEntries(false);
    }
    officerList.SetVisible(officers && listSet_);
    chooseButton.SetVisible(officers);
    officerName.SetVisible(officers);
    const int marked = MarkedOfficer();
    // OK needs step 4, a valid officer marked in the list and enough gold in the city for the
    // order's cost.
    buttonSet.buttons[0].SetEnabled(s == 4 && marked >= 0 && marked < CBushou::kCount && Gold() >= candidate_->GetCost());
}

// A negative index falls back to the chosen target. The number shown is ten times the index:
// target 3 gives 30, target 0 gives 0. Without a valid target the text is empty.
void CCmdKunrenDlgBase::ShowBonus(int index) {
    const int shown = index >= 0 ? index : candidate_->targetIndex;
    auto& text = cityTexts_[4];
    if (shown < 0 || shown >= kKunrenTargets) text[0] = '\0';
    else (void)FormatDataText(text.data(), text.size(), GetSystemText(kKunrenBonusFormat), {shown * 10});
    cityRows[4].SetItemText(1, text.data());
}

// Shows the figures for a hovered officer or amount without touching the candidate. A negative
// argument falls back to the candidate's own value, so the preview returns to the real choice when
// the pointer leaves.
void CCmdKunrenDlgBase::ShowPreview(bool shown, int officer, int amount) {
    officerName.SetVisible(shown);
    for (auto& row : previewRows) row.SetVisible(shown);
    skillMarker.SetVisible(shown);
    aptitudeMarker.SetVisible(shown);
    if (!shown || candidate_ == nullptr) return;
    const int who = officer >= 0 && officer < CBushou::kCount ? officer : candidate_->officer;
    const int a = amount >= 0 ? amount : candidate_->amount;
    const CBushou* o = FindBushou(who);
    if (o != nullptr) {
        const SKunrenFigures f = ComputeKunrenFigures(who, candidate_->troopKind, candidate_->city, a);
        officerName.SetText(o->GetFullName());
        (void)FormatDataText(rowTexts_[0].data(), rowTexts_[0].size(), "%d",
                             {GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(who), 0)});
        (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), "%d", {f.gain});
        (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "%d", {f.merit});
        (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), "%d%s", {f.days, GetSystemText(kKunrenDaysUnit)});
        (void)FormatDataText(rowTexts_[4].data(), rowTexts_[4].size(), "%d", {f.cost});
        for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetItemText(1, rowTexts_[i].data());
        skillMarker.SetBushouSkill(o, kKunrenSkill);
        // The clamp keeps the column within 38 to 40 even when no troop kind is chosen.
        const int column = kKunrenAptitudeColumn + std::clamp(candidate_->troopKind, 0, 2);
        (void)FormatDataText(aptitudeText_.data(), aptitudeText_.size(), "%s%s",
                             {GetBushouColumnHeader(column), GetBushouColumnValue(column, o, nullptr, nullptr, -1)});
        aptitudeMarker.SetText(aptitudeText_.data());
    } else {
        officerName.SetText("");
        for (auto& row : previewRows) row.SetItemText(1, "");
        skillMarker.SetText(GetGameText(kKunrenNoSkillText));
        skillMarker.level = 0;
        skillMarker.UpdateLevelColour();
        skillMarker.SetVisible(false);
        aptitudeMarker.SetVisible(false);
    }
    if (!listSet_) return;
    // The costs in the list follow the previewed amount too, so hovering over a target reprices
    // each officer. The copy is changed and then set back as a whole; the merit is left out, since
    // the list needs only the cost.
    CDevOrderOfficerList::EntryList entries = officerList.entries;
    for (auto& e : entries) {
        e.style = 0;
        e.skillKind = 3;
        e.cost = ComputeKunrenFigures(e.key, candidate_->troopKind, candidate_->city, a, false).cost;
    }
    officerList.SetEntries(entries);
}

// Follows the mark in the officer list. A mark at step 3 moves on to 4, another mark at step 4
// replaces the officer, and a lost mark goes back to 3. Refresh runs only on such a change, while
// the bonus and preview are renewed on each call for the hovered control.
void CCmdKunrenDlgBase::Update() {
    if (candidate_ == nullptr || !open_) return;
    const int s = candidate_->step;
    const int marked = MarkedOfficer();
    if (s == 3 && marked >= 0) {
        candidate_->officer = marked;
        candidate_->step = 4;
        Refresh();
    } else if (s == 4) {
        if (marked >= 0 && marked != candidate_->officer) {
            candidate_->officer = marked;
            Refresh();
        } else if (marked < 0 && candidate_->officer >= 0) {
            candidate_->officer = -1;
            candidate_->step = 3;
            Refresh();
        }
    }
    const int now = candidate_->step;
    if (now >= 2) {
        // The target buttons have consecutive ids, so the difference is the target's index.
        // Another control gives a number outside 0 to 4 and is passed on as -1, which shows the
        // chosen target's bonus.
        const int i = GetWindowLayers().GetHoveredControlId() - kWorkTargetFirstButtonId;
        ShowBonus(i >= 0 && i < kKunrenTargets ? i : -1);
    }
    if (now >= 3) ShowPreview(true, HoveredListOfficer(), target.GetHoveredValue());
}

void CCmdKunrenDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    // The right button works as back only while the visible back button has kind 11, which the
    // table gives to modes 3, 6, 7 and 8. Only a flag is set here; RunLoop acts on it.
    if (mouse != nullptr && mouse->IsClick(kKunrenMouseRight) && buttonSet.buttons[1].imageKind == kKunrenBackPlain &&
        buttonSet.buttons[1].IsVisible()) {
        PlaySystemSe2();
        backRequested_ = true;
    }
}

void CCmdKunrenDlgBase::Draw() {
    if (!IsVisible()) return;
    DrawBack({90.0f, 176.0f, 267.0f});
    for (auto& c : captions) c.Draw();
    for (auto& r : cityRows) r.Draw();
    DrawOfficerRows();
    skillMarker.Draw();
    aptitudeMarker.Draw();
}

// Raises a hint saying why OK can't be used. With an officer chosen it concerns missing gold, in
// modes 1, 3, 6 and 7 only; without one it concerns the missing officer, in modes 3 and 6 to 8.
// RunLoop calls it after checking the candidate.
void CCmdKunrenDlgBase::OnHover() {
    if (GetWindowLayers().GetHoveredControlId() != kKunrenOkId) return;
    const int m = candidate_->mode;
    if (candidate_->officer >= 0) {
        if (Gold() < candidate_->GetCost() && (m == 1 || m == 3 || m == 6 || m == 7)) RaiseHint(10714);
        return;
    }
    if (m == 3) RaiseHint(10713);
    else if (m >= 6 && m <= 8) RaiseHint(10712);
}

void CCmdKunrenDlgBase::OnCityButton() {
    if (candidate_ != nullptr) ChooseCity(candidate_->step);
}

// The step passed in is the one to return to. RunLoop sets the candidate's step to 0 before
// calling with the old one: picking the same city then restores the old step, another city starts
// again at step 1, and picking none leaves 0, which cancels the order.
void CCmdKunrenDlgBase::ChooseCity(int step) {
    if (candidate_ == nullptr) return;
    const std::vector<CCity*> cities = SortOrderCities(candidate_->cities, kKunrenCitySortColumn);
    ShowCaption(kKunrenTitle);
    const int picked = RunOrderCityChoice(cities, step != 0 ? candidate_->city : -1, kKunrenSelectKind,
                                             kKunrenSelectValue, kKunrenTitle);
    if (picked >= 0 && picked < CCity::kCount) {
        if (step == candidate_->step || picked != candidate_->city) SetCandidateCity(picked);
        else candidate_->step = step;
    }
    Refresh();
}

// A different city clears the troop kind, target, amount and officer, since they were chosen for
// the old one, and goes back to step 1. Setting the same city again keeps them, and the step too
// unless it was 0.
void CCmdKunrenDlgBase::SetCandidateCity(int city) {
    if (candidate_ == nullptr || FindCity(city) == nullptr) return;
    const bool changed = city != candidate_->city;
    if (candidate_->step == 0 || (changed && candidate_->step <= 4)) candidate_->step = 1;
    if (changed) {
        candidate_->troopKind = kTroopKindNone;
        candidate_->targetIndex = -1;
        candidate_->amount = 0;
        candidate_->officer = -1;
        if (listSet_) officerList.ClearSelection();
    }
    candidate_->city = city;
    candidate_->Refresh();
    Refresh();
}

void CCmdKunrenDlgBase::OnTroopKind() {
    if (candidate_ == nullptr) return;
    candidate_->troopKind = troopKinds.chosenKind;
    // Only an early step moves forward. Changing the troop kind later keeps the step, but a freely
    // chosen officer is dropped and has to be marked again.
    if (candidate_->step <= 1) candidate_->step = 2;
    if (candidate_->fixed == 0 && candidate_->ownWork == 0) {
        if (listSet_) officerList.ClearSelection();
        candidate_->officer = -1;
    }
    Refresh();
}

void CCmdKunrenDlgBase::OnTarget() {
    if (candidate_ == nullptr) return;
    const int index = target.SelectedIndex();
    candidate_->targetIndex = index < kKunrenTargets ? index : kKunrenNoTarget;
    candidate_->amount = target.chosenValue;
    // Own work skips step 3, because its officer is already marked by PrepareOwnWork.
    if (candidate_->ownWork != 0) candidate_->step = 4;
    else if (candidate_->step <= 2) candidate_->step = 3;
    Refresh();
}

void CCmdKunrenDlgBase::OpenOfficerList() {
    if (candidate_ != nullptr) ChooseFromOfficerList(candidate_->eligible, kKunrenListTab);
}

const char* CCmdKunrenDlgBase::GetParamText(int column, const CBushou* officer, int* key) {
    if (candidate_ == nullptr || officer == nullptr) return GetEmptyText();
    // Merit is computed only for column 179, the one that shows it, as its loop would otherwise
    // run for each officer in each column.
    const SKunrenFigures f = ComputeKunrenFigures(ReadBushouId(officer->id), candidate_->troopKind, candidate_->city,
                                                  candidate_->amount, column == 179);
    return ColumnText(column, {f.cost, f.days, f.gain, f.merit}, key);
}

// Each control set is detached before its control is removed from the dialog. Close calls this
// before the base class closes.
void CCmdKunrenDlgBase::DetachControls() {
    target.DetachControlSet();
    RemoveChild(&target);
    troopKinds.DetachControlSet();
    RemoveChild(&troopKinds);
    DetachOrderControls();
}

void CCmdKunrenDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    DetachControls();
    listSet_ = false;
    CCmdDlgBase::Close();
}

bool CCmdKunrenDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    // The dialog stays hidden in step 0, so a candidate given its first city by the menu but not
    // yet chosen on the map goes to the city choice first, as one without a city does; left
    // without a city, the order is cancelled rather than waiting behind a hidden dialog.
    if (FindCity(candidate_->city) == nullptr || candidate_->step == 0) {
        ChooseCity(candidate_->step);
        if (FindCity(candidate_->city) == nullptr || candidate_->step == 0) {
            candidate_->Refresh();
            return false;
        }
    }
    CWindowLayerSet& layers = GetWindowLayers();
    int result = -1;
    // Each pass updates the mouse before the hints and the captured control are read. A frame
    // still runs after OK or back is decided, and a nonzero result from RunFrame cancels the order
    // even if OK was just pressed.
    while (result < 0) {
        layers.UpdateMouse();
        BeginHintPass();
        OnHover();
        const CCmnControl* captured = layers.activated;
        const int decided = captured != nullptr ? captured->GetId() : -1;
        if (decided == kKunrenChooseId) OpenOfficerList();
        else if (decided == kKunrenOkId) result = 1;
        else if (decided == kKunrenBackId) result = 0;
        if (backRequested_) {
            backRequested_ = false;
            // With fewer than two cities there is no city choice to go back to, so back cancels
            // the order at once.
            if (candidate_->cities.size() < 2) {
                result = 0;
            } else {
                const int old = candidate_->step;
                candidate_->step = 0;
                ChooseCity(old);
                if (candidate_->step == 0) result = 0;
            }
        }
        if (RunFrame() != 0) {
            result = 0;
            break;
        }
    }
    // The candidate is refreshed on both outcomes, so the caller gets it updated after a cancel as
    // well.
    candidate_->Refresh();
    return result == 1;
}

bool RunTrainingDialog(CCmdKunrenParam& candidate) {
    // Recorded before the double is checked, so the call log shows the dialog whether or not a
    // double answers in its place.
    RecordCall("Dialog CCmdKunrenDlgBase");
    if (KunrenDouble()) return KunrenDouble()(candidate);
    return RunCandidateDialog<CCmdKunrenDlgBase>(candidate);
}

void InstallTrainingDialogDouble(std::function<bool(CCmdKunrenParam&)> stand) { KunrenDouble() = std::move(stand); }
