/*
 * Runs the transfer proposal as a small state machine over the candidate's `step`: 0 while no city
 * stands chosen, 1 with a city but no officer, 2 with both. `RunLoop` drives the passes, reads the
 * decided button and handles going back, while `Update` turns the officer list's mark into
 * `targetBushouId` and the matching step. City picks go through `ChooseCity` to `SelectCity`, and
 * `UpdateControls` then redraws caption, rows, list and buttons from the candidate. Code that
 * changes the step or a target must therefore call `UpdateControls` afterwards. The candidate is
 * borrowed and has to outlive the dialog.
 */
#include "dialogs/idou_teian_dlg.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "dialogs/candidate_dialog_run.h"
#include "lists/bushou_list.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The height of the panel itself. `Open` asks for the anchor with 54 more, since the button set is
// placed at y 372, just below the panel's 370.
constexpr int kIdouTeianDlgHeight = 370;
constexpr int kIdouTeianDlgGuide = 24;
constexpr int kIdouTeianDlgBackKind = 11;
constexpr int kIdouTeianDlgListKind = 2;
constexpr int kIdouTeianDlgSelectKind = 0;
constexpr int kIdouTeianDlgCityValue = 2;
constexpr int kIdouTeianDlgListTab = 39;
// 11413 shows during the city choice, 11415 at step 1 and 11416 at step 2; 11414 is the hint over
// OK while no officer is chosen.
constexpr int kIdouTeianDlgCityCaption = 11413;
constexpr int kIdouTeianDlgNoOfficerHint = 11414;
constexpr int kIdouTeianDlgOfficerCaption = 11415;
constexpr int kIdouTeianDlgChosenCaption = 11416;
constexpr int kIdouTeianDlgCaptionStyle = 4;
constexpr int kIdouTeianDlgValueStyle = 7;
constexpr float kIdouTeianDlgTextSize = 20.0f;

// The range check also turns away -1, which stands for "no officer" here as it stands for "no
// city" below, so it has to come before an id is used for a lookup.
bool IsIdouTeianDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsIdouTeianDlgCity(int id) { return id >= 0 && id < CCity::kCount; }

IdouTeianDialogDouble& IdouTeianDouble() {
    static IdouTeianDialogDouble stand;
    return stand;
}

}  // namespace

CCmdIdouTeianDlgBase::CCmdIdouTeianDlgBase() : CCmdForceOrderDlg("CCmdIdouTeianDlgBase") {
    hideMainLayers = 1;
    cancelRequested = 0;
    ShowGuide(kIdouTeianDlgGuide);
}

// Closes a dialog that is still open, so that its controls are detached before the members holding
// them are destroyed.
CCmdIdouTeianDlgBase::~CCmdIdouTeianDlgBase() {
    if (open_) Close();
}

// Rows can be picked only when there is a real choice: the officer is not fixed and the list holds
// at least two. The list rows and the list button both follow this answer, so they lock together.
bool CCmdIdouTeianDlgBase::RowsChoosable() const {
    return candidate_ != nullptr && candidate_->fixedBushou == 0 && candidate_->bushouList.size() > 1;
}

// Null officers and ids out of range are left out. The second field of a row says whether it can
// be picked, and it is the same for the whole list.
CDevOrderOfficerList::EntryList CCmdIdouTeianDlgBase::BuildEntries() const {
    CDevOrderOfficerList::EntryList entries;
    if (candidate_ == nullptr) return entries;
    const bool choosable = RowsChoosable();
    for (const CBushou* o : candidate_->bushouList) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        if (IsIdouTeianDlgOfficer(id)) entries.push_back({id, static_cast<std::uint8_t>(choosable ? 1 : 0), 4, -1, 0});
    }
    // A fixed officer is the one row.
    if (entries.empty() && IsIdouTeianDlgOfficer(candidate_->targetBushouId))
        entries.push_back({candidate_->targetBushouId, 0, 4, -1, 0});
    return entries;
}

// Builds the controls in an order that matters: the button set before `SetButtonKinds`, the list
// before its first mark, and `UpdateControls` last, because it writes into all of them.
void CCmdIdouTeianDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, kIdouTeianDlgHeight + 54);
    SetIdAndRect(kIdouTeianDlgId, SViewRect{at.x, at.y, kForceOrderDlgWidth, kIdouTeianDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    chooseButton.Setup(kIdouTeianDlgListButtonId, kIdouTeianDlgListKind, 760, 123, 1.0f);
    chooseButton.SetClickHandler(this, &CCmdIdouTeianDlgBase::ChooseBushou);
    AddChild(&chooseButton, layer);
    PlaceCityButton(kIdouTeianDlgCityButtonId, &CCmdIdouTeianDlgBase::OnCityButton);

    const int labelTexts[2] = {768, 769};
    const int labelY[2] = {16, 121};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].SetIdAndRect(-1, 34, labelY[i], 112, 28);
        labels[i].parent = this;
        labels[i].SetText(GetSystemText(labelTexts[i]));
    }
    const SViewRect cityRects[2] = {{256, 20, 130, 20}, {406, 20, 160, 20}};
    const int cityLabels[2] = {745, 521};
    for (std::size_t i = 0; i < cityRows.size(); ++i) {
        CKoumokuParamString& r = cityRows[i];
        r.SetIdAndRect(-1, cityRects[i].x, cityRects[i].y, cityRects[i].width, cityRects[i].height);
        r.parent = this;
        r.SetItemTexts(GetSystemText(cityLabels[i]), "");
        r.caption.colourSlot = kIdouTeianDlgCaptionStyle;
        r.value.colourSlot = kIdouTeianDlgValueStyle;
        r.caption.glyphSize = r.value.glyphSize = kIdouTeianDlgTextSize;
        r.value.anchor = 6;
    }
    PlaceOfficerRows({GetSystemText(520), GetSystemText(525), GetSystemText(815), "", ""});
    officerName.SetIdAndRect(-1, 156, 125, 80, 20);
    officerName.value.anchor = 1;
    // Three rectangles for the rows this dialog uses. The loop tests `i < 3` before it reads one,
    // and any further preview row of the base stays hidden.
    const SViewRect rows[3] = {{246, 125, 80, 20}, {336, 125, 80, 20}, {426, 125, 160, 20}};
    for (std::size_t i = 0; i < previewRows.size(); ++i) {
        if (i < 3) previewRows[i].SetIdAndRect(-1, rows[i].x, rows[i].y, rows[i].width, rows[i].height);
        previewRows[i].value.anchor = 6;
        previewRows[i].SetVisible(i < 3);
    }

    PlaceButtonSet(kIdouTeianDlgButtonSetId, 21, kIdouTeianDlgBackKind, 289, 372);
    // Has to follow `PlaceButtonSet`, because it sets the buttons up again at the positions they
    // were given there.
    SetButtonKinds();
    listSet_ = false;
    SetUpList(kIdouTeianDlgListId, BuildEntries(), 153);
    // Marks the officer the candidate already names. Without the mark, `Update` would see step 2
    // with nothing marked and, unless the officer is fixed, drop him and go back to step 1.
    if (listSet_ && candidate_ != nullptr && IsIdouTeianDlgOfficer(candidate_->targetBushouId))
        officerList.SelectByKey(static_cast<BUSHOU_ID>(candidate_->targetBushouId));
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        // The system buttons show only in mode 1, the same test that `SetButtonKinds` uses to
        // choose the button images.
        manager->SystemButtons().ShowButtons(candidate_ != nullptr && candidate_->mode == 1);
        manager->SystemButtons().SetEnabled(true);
    }
    UpdateControls();
}

// Mode 1 gives the two buttons kinds 19 and 16, any other mode 21 and 11. The ids stay the same in
// both cases, so `RunLoop` need not know the mode.
void CCmdIdouTeianDlgBase::SetButtonKinds() {
    const bool decides = candidate_ != nullptr && candidate_->mode == 1;
    CDlgButton& okButton = buttonSet.buttons[0];
    CDlgButton& cancelButton = buttonSet.buttons[1];
    okButton.Setup(kIdouTeianDlgOkId, decides ? 19 : 21, okButton.x, okButton.y, 1.0f);
    cancelButton.Setup(kIdouTeianDlgCancelId, decides ? 16 : kIdouTeianDlgBackKind, cancelButton.x, cancelButton.y,
                       1.0f);
    okButton.SetVisible(true);
    cancelButton.SetVisible(true);
}

// Brings the whole dialog in line with the candidate. At step 0 it only hides the dialog and
// returns, so the controls keep their old contents until a city is chosen and this runs again.
void CCmdIdouTeianDlgBase::UpdateControls() {
    if (candidate_ == nullptr) return;
    if (candidate_->step == 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    ShowCaption(candidate_->step == 1 ? kIdouTeianDlgOfficerCaption : kIdouTeianDlgChosenCaption);
    const int city = candidate_->targetCityId;
    // Emptied first, so that an invalid city leaves blank rows and not the last city's values.
    for (auto& t : cityTexts_) t[0] = '\0';
    if (IsIdouTeianDlgCity(city)) {
        const CCity* c = FindCity(city);
        cityButton.SetText(GetCityColumnValue(1, c, nullptr, nullptr));
        (void)FormatDataText(cityTexts_[0].data(), cityTexts_[0].size(), "%s", {GetCityColumnValue(14, c, nullptr, nullptr)});
        (void)FormatDataText(cityTexts_[1].data(), cityTexts_[1].size(), "%s", {GetCityColumnValue(52, c, nullptr, nullptr)});
    } else {
        cityButton.SetText("");
    }
    for (std::size_t i = 0; i < cityRows.size(); ++i) cityRows[i].SetItemText(1, cityTexts_[i].data());
    // With a single city there is nothing to change to; `RunLoop` uses the same count to decide
    // whether a cancel request can lead back to the city choice.
    cityButton.SetEnabled(candidate_->cityCount > 1);
    if (listSet_) {
        RenewListEntries(BuildEntries());
        // One officer to propose stands chosen.
        if (candidate_->bushouList.size() == 1 && candidate_->bushouList.front() != nullptr) {
            officerList.ClearSelection();
            officerList.SelectByKey(static_cast<BUSHOU_ID>(ReadBushouId(candidate_->bushouList.front()->id)));
        }
        officerList.SetVisible(true);
    }
    chooseButton.SetEnabled(RowsChoosable());
    // Shows the chosen officer again, since the target may have changed. If the pointer rests on
    // another row, `Update` notices the difference and shows that officer.
    ShowOfficer(-1);
    buttonSet.buttons[0].SetEnabled(candidate_->step == 2 && IsIdouTeianDlgOfficer(candidate_->targetBushouId));
}

// Fills the strip for the officer given, or for the candidate's target when the id is invalid.
// With neither, the name and the rows go blank.
void CCmdIdouTeianDlgBase::ShowOfficer(int officer) {
    if (candidate_ == nullptr) return;
    // Keeps the id as passed, not the officer it resolves to. `Update` compares it with the
    // hovered id, so -1 has to stay -1 or the strip would be rebuilt in each pass with nothing
    // hovered.
    shownOfficer_ = officer;
    const int who = IsIdouTeianDlgOfficer(officer) ? officer : candidate_->targetBushouId;
    const CBushou* o = IsIdouTeianDlgOfficer(who) ? FindBushou(who) : nullptr;
    for (auto& t : rowTexts_) t[0] = '\0';
    if (o == nullptr) {
        officerName.SetText("");
    } else {
        officerName.SetText(GetBushouColumnValue(5, o, nullptr, nullptr, -1));
        (void)FormatDataText(rowTexts_[0].data(), rowTexts_[0].size(), "%s",
                             {GetBushouColumnValue(124, o, nullptr, nullptr, -1)});
        (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), "%s",
                             {GetBushouColumnValue(120, o, nullptr, nullptr, -1)});
        // A negative corps id means no corps: the text stays empty and the corps table is not
        // indexed.
        const int corps = o->GetGundanId();
        (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "%s",
                             {corps >= 0 ? MakeGundanNameById(GetGameData().gundans[static_cast<std::size_t>(corps)].GetLeaderId()) : ""});
    }
    for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetItemText(1, rowTexts_[i].data());
}

// Reads the candidate without a null test; `RunLoop` calls it only after making its own.
void CCmdIdouTeianDlgBase::ShowAcceptHint() {
    if (GetWindowLayers().GetHoveredControlId() != kIdouTeianDlgOkId) return;
    if (candidate_->step == 2 && !IsIdouTeianDlgOfficer(candidate_->targetBushouId)) RaiseHint(kIdouTeianDlgNoOfficerHint);
    else if (candidate_->step == 1) RaiseHint(kIdouTeianDlgNoOfficerHint);
}

// Carries the list's mark into the candidate. At step 1, marking officer 12 sets the target to 12
// and the step to 2; moving the mark to 30 sets the target to 30 and keeps step 2; clearing it
// sets the target to -1 and the step to 1. A fixed officer is kept even when no row is marked.
void CCmdIdouTeianDlgBase::Update() {
    if (candidate_ == nullptr || !open_) return;
    const int s = candidate_->step;
    if (listSet_ && (s == 1 || s == 2)) {
        const int marked = MarkedOfficer();
        if (s == 1 && marked >= 0) {
            candidate_->targetBushouId = marked;
            candidate_->step = 2;
            UpdateControls();
        } else if (s == 2 && marked >= 0 && marked != candidate_->targetBushouId) {
            candidate_->targetBushouId = marked;
            UpdateControls();
        } else if (s == 2 && marked < 0 && IsIdouTeianDlgOfficer(candidate_->targetBushouId) &&
                   candidate_->fixedBushou == 0) {
            candidate_->targetBushouId = -1;
            candidate_->step = 1;
            UpdateControls();
        }
    }
    // Reads the step afresh instead of using `s`, which may be out of date after the changes
    // above.
    if (candidate_->step == 1 || candidate_->step == 2) {
        const int hovered = HoveredListOfficer();
        if (hovered != shownOfficer_) ShowOfficer(hovered);
    }
    CCmdDlgBase::Update();
}

void CCmdIdouTeianDlgBase::Input() { RequestBackOnRightClick(kIdouTeianDlgBackKind); }

void CCmdIdouTeianDlgBase::Draw() {
    if (!IsVisible()) return;
    DrawBack({112.0f});
    for (auto& l : labels) l.Draw();
    for (auto& r : cityRows) r.Draw();
    DrawOfficerRows();
}

// Lets the player pick a city and decides what the pick means for the step. An invalid pick
// changes neither city nor step, which is how `RunLoop` learns at step 0 that the player backed
// out.
void CCmdIdouTeianDlgBase::ChooseCity(int previousStep) {
    if (candidate_ == nullptr) return;
    // The first choice starts with no city marked; later ones start from the city chosen before.
    const int current = previousStep != 0 ? candidate_->targetCityId : -1;
    std::vector<CCity*> cities;
    for (CCity* c : candidate_->cityList)
        if (c != nullptr) cities.push_back(c);
    ShowCaption(kIdouTeianDlgCityCaption);
    const int picked =
        RunOrderCityChoice(cities, current, kIdouTeianDlgSelectKind, kIdouTeianDlgCityValue, kIdouTeianDlgCityCaption);
    if (IsIdouTeianDlgCity(picked)) {
        // The steps differ only when `RunLoop` has set the step to 0 to go back. Picking the same
        // city then just restores the saved step, and the officer with it; another city goes
        // through `SelectCity`.
        if (previousStep == candidate_->step || picked != current) SelectCity(picked);
        else candidate_->step = previousStep;
    }
    UpdateControls();
}

void CCmdIdouTeianDlgBase::SelectCity(int city) {
    // Coming from the map, the step is 0 and has to rise, or `UpdateControls` would keep the
    // dialog hidden.
    if (candidate_->step == 0) candidate_->step = 1;
    const int previous = candidate_->targetCityId;
    candidate_->targetCityId = city;
    // The list's mark is cleared along with the target. If it stayed, the next `Update` would find
    // it at step 1 and choose the same officer again. Choosing the same city, or having a fixed
    // officer, leaves the choice alone.
    if (city != previous && candidate_->fixedBushou == 0) {
        // Another city takes back the officer chosen for the last one.
        if (listSet_) officerList.ClearSelection();
        candidate_->targetBushouId = -1;
        candidate_->step = 1;
    }
    // Refreshed before the controls, which take their rows and counts from the candidate.
    candidate_->Refresh();
    UpdateControls();
}

// Passes the step unchanged, so `ChooseCity` sends any valid pick to `SelectCity`, where the same
// city keeps the officer.
void CCmdIdouTeianDlgBase::OnCityButton() {
    if (candidate_ == nullptr) return;
    const int saved = candidate_->step;
    ChooseCity(saved);
}

// Opens the larger officer list with the marked officer ticked. The answer only moves the mark in
// the strip; `Update` then writes it into the candidate, so both ways of choosing share one path.
// A negative answer leaves the mark as it was.
void CCmdIdouTeianDlgBase::ChooseBushou() {
    if (candidate_ == nullptr || candidate_->bushouList.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The system buttons are off while the list runs and come back on whatever it answers.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    std::vector<CBushou*> ticked;
    if (CBushou* marked = FindBushou(MarkedOfficer())) ticked.push_back(marked);
    const int chosen = RunBushouListChoice({.officers = candidate_->bushouList.ToVector(),
                                            .firstTab = kIdouTeianDlgListTab,
                                            .cellText = &GetTopDlgParamText,
                                            .ticked = ticked});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    if (chosen >= 0 && listSet_ && chosen != MarkedOfficer()) officerList.SelectByKey(static_cast<BUSHOU_ID>(chosen));
}

void CCmdIdouTeianDlgBase::DetachControls() { DetachOrderControls(); }

// Does nothing on a second call, so the destructor may follow an explicit close. The controls are
// detached before the base closes.
void CCmdIdouTeianDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    DetachControls();
    listSet_ = false;
    CCmdDlgBase::Close();
}

// Runs until `endResult_` is no longer negative: 1 for OK, 0 for every other end. If the first
// city choice leaves the step at 0, the loop is never entered.
bool CCmdIdouTeianDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    if (candidate_->step == 0) ChooseCity(0);
    endResult_ = candidate_->step == 0 ? 0 : -1;
    while (endResult_ < 0) {
        const int decided = BeginLoopPass();
        ShowAcceptHint();
        if (decided == kIdouTeianDlgListButtonId) {
            ChooseBushou();
        } else if (decided == kIdouTeianDlgOkId && candidate_->step == 2 &&
                   IsIdouTeianDlgOfficer(candidate_->targetBushouId)) {
            endResult_ = 1;
        } else if (decided == kIdouTeianDlgCancelId) {
            endResult_ = 0;
        }
        if (endResult_ >= 0) break;
        if (cancelRequested != 0) {
            cancelRequested = 0;
            // With fewer than two cities there is no earlier choice to return to, so the request
            // ends the dialog.
            if (candidate_->cityCount < 2) {
                endResult_ = 0;
                break;
            }
            // Goes back to the map with the dialog hidden. From step 2 with city 5, picking 5
            // again restores step 2 and the officer; picking 9 gives step 1 and, unless he is
            // fixed, no officer; picking none leaves step 0 and ends the dialog with false.
            const int saved = candidate_->step;
            candidate_->step = 0;
            UpdateControls();
            ChooseCity(saved);
            if (candidate_->step == 0) {
                endResult_ = 0;
                break;
            }
        }
        // A frame that returns non-zero ends the dialog as a cancel.
        if (RunFrame() != 0) endResult_ = 0;
    }
    // Runs after OK and cancel alike, so the caller gets a refreshed candidate either way.
    candidate_->Refresh();
    return endResult_ == 1;
}

bool RunIdouTeianDialog(CCmdIdouTeianParam& candidate) {
    RecordCall("Dialog CCmdIdouTeianDlgBase");
    if (IdouTeianDouble()) return IdouTeianDouble()(candidate);
    return RunCandidateDialog<CCmdIdouTeianDlgBase>(candidate);
}

void InstallIdouTeianDialogDouble(IdouTeianDialogDouble stand) { IdouTeianDouble() = std::move(stand); }
