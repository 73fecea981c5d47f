/*
 * Runs the modal choice of a city and then of an officer for it, writing both into the caller's
 * candidate. The candidate's step steers the dialog: 0 hides the window while RunLoop asks for a
 * city, 1 waits for an officer, 2 has one and lets OK through. The strip's single mark decides the
 * officer: the list button merely marks a card, and Update carries the mark into the candidate and
 * sets the step. UpdateControls rebuilds the texts and the strip after each city choice. Right
 * click and the city button leave a request which RunLoop takes up on its own pass.
 */
#include "dialogs/taishu_ninmei_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/candidate_lists.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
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

constexpr int kTaishuDlgWidth = 850;
constexpr int kTaishuDlgHeight = 530;
// The anchor is asked for a box 584 high while the window itself is 530, so the window is placed
// as if it were 54 taller. Changing one of the two heights alone shifts the window against its
// anchor.
constexpr int kTaishuDlgAnchorHeight = 584;
constexpr int kTaishuGuideText = 21;
constexpr int kTaishuListKind = 2;
constexpr int kTaishuOkKind = 15;
constexpr int kTaishuBackKind = 11;
constexpr int kTaishuMouseRight = 2;
constexpr int kTaishuCitySelectKind = 26;
constexpr int kTaishuListTab = 37;
constexpr int kTaishuCaptionChoose = 11333;
constexpr int kTaishuCaptionChosen = 11334;
constexpr int kTaishuCaptionCity = 11811;
constexpr int kTaishuOkHint = 11332;
constexpr float kTaishuTextSize = 20.0f;

// Kept as a function-local static, so it exists from the first call on, even if a double is
// installed while other statics are still being built.
TaishuNinmeiDialogDouble& TaishuDouble() {
    static TaishuNinmeiDialogDouble stand;
    return stand;
}

// Both range checks also turn away -1, which the candidate and the choosers use for "none chosen".
bool IsTaishuDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsTaishuDlgCity(int id) { return id >= 0 && id < CCity::kCount; }

}  // namespace

CCmdTaishuNinmeiDlgBase::CCmdTaishuNinmeiDlgBase() {
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kTaishuGuideText;
}

CCmdTaishuNinmeiDlgBase::~CCmdTaishuNinmeiDlgBase() {
    // Close detaches the controls from the frame and the layers, so a dialog destroyed while open
    // leaves none of its members registered there.
    if (open_) Close();
}

void CCmdTaishuNinmeiDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kTaishuDlgWidth, kTaishuDlgAnchorHeight);
    SetIdAndRect(kTaishuNinmeiDlgId, SViewRect{at.x, at.y, kTaishuDlgWidth, kTaishuDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    // Set before SetupControls, because DetachControls and Close do nothing while it is false.
    open_ = true;
    SetupControls();
    SetupPersonnelKeyGuide(keyGuide, this, -1);
    // The two panels show the force and corps of the acting officer, not those of the target; with
    // no such officer they keep their unset state.
    const int actor = candidate_ != nullptr ? candidate_->actorId : -1;
    if (const CBushou* o = FindBushou(actor); o != nullptr) {
        forcePanel.SetForce(GetBushouForceIdById(static_cast<std::uint32_t>(actor)));
        forcePanel.RefreshTexts();
        corpsPanel.SetGundan(o->GetGundanId());
        corpsPanel.RefreshTexts();
    }
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->SystemButtons().ShowButtons(false);
        manager->SystemButtons().SetEnabled(true);
    }
    // Opened on the officer choice for a city already given, its present governor is no
    // candidate either.
    if (candidate_ != nullptr && candidate_->step != 0 && IsTaishuDlgCity(candidate_->targetCityId)) {
        ListCandidatesFor(candidate_->targetCityId);
        const CBushou* target = FindBushou(candidate_->targetBushouId);
        // A target carried in from outside survives only if the list for this city holds him;
        // otherwise he is dropped before the strip is built, so he cannot be preselected.
        if (std::find(candidate_->bushouList.begin(), candidate_->bushouList.end(), target) == candidate_->bushouList.end())
            candidate_->targetBushouId = -1;
    }
    UpdateControls();
    // Marks that no city has been chosen in this run yet; RunLoop reads it to tell a cancelled
    // command from a cancelled change of city.
    firstChoice = 1;
}

void CCmdTaishuNinmeiDlgBase::SetupControls() {
    const bool player = candidate_ != nullptr && candidate_->mode == 0;
    listButton.Setup(kTaishuNinmeiListButtonId, kTaishuListKind, 760, 283, 1.0f);
    // Only mode 0 may open the officer list; in other modes the button is shown but disabled.
    listButton.SetEnabled(player);
    listButton.SetClickHandler(this, &CCmdTaishuNinmeiDlgBase::ChooseBushou);
    AddChild(&listButton, layer);

    cityButton.SetId(kTaishuNinmeiCityButtonId);
    cityButton.x = 156;
    cityButton.y = 90;
    cityButton.width = 156;
    cityButton.height = 28;
    cityButton.label.glyphSize = kTaishuTextSize;
    cityButton.label.anchor = 3;
    // With a single city there is nothing to change to, and ChooseCity would take that same city
    // again without asking.
    cityButton.SetEnabled(candidate_ != nullptr && candidate_->cityCount > 1);
    cityButton.SetClickHandler(this, &CCmdTaishuNinmeiDlgBase::OnCityButton);
    AddChild(&cityButton, layer);

    constexpr std::array<int, 2> kSectionY{156, 281};
    constexpr std::array<int, 2> kSectionTexts{540, 676};
    // The section titles get a parent for their position but are not added as children; Draw
    // paints them itself, which is why DetachControls has nothing to undo for them.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        sections[i].SetIdAndRect(-1, 34, kSectionY[i], 112, 28);
        sections[i].parent = this;
        sections[i].SetText(GetSystemText(kSectionTexts[i]));
    }
    constexpr std::array<SPersonnelRowPlace, 2> kCityRows{{{256, 160, 130, 745}, {406, 160, 160, 562}}};
    for (std::size_t i = 0; i < cityRows.size(); ++i) SetupPersonnelRow(cityRows[i], this, kCityRows[i]);
    officerInfo.Setup(this, 285, 526, 120, {{{336, 285, 70, 522}, {416, 285, 80, 520}}}, {114, 124});

    buttonSet.Setup(kTaishuNinmeiButtonSetId, kTaishuOkKind, kTaishuBackKind, 289, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);

    forcePanel.Setup(-1, 39, 16, 781, 48);
    forcePanel.parent = this;
    forcePanel.layer = layer;
    forcePanel.AddToFrame();
    corpsPanel.Setup(-1, 39, 76, 781, 48);
    corpsPanel.parent = this;
    corpsPanel.layer = layer;
    corpsPanel.AddToFrame();
}

// Undoes the registrations of SetupControls and UpdateControls. A control newly added to the frame
// or the layer there must be taken out here too.
void CCmdTaishuNinmeiDlgBase::DetachControls() {
    if (!open_) return;
    if (stripSet_) strip.RemoveFromFrame();
    stripSet_ = false;
    forcePanel.RemoveFromFrame();
    corpsPanel.RemoveFromFrame();
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&listButton);
    RemoveChild(&cityButton);
}

void CCmdTaishuNinmeiDlgBase::Close() {
    if (!open_) return;
    // Must run while open_ is still true, or DetachControls would return at once and leave the
    // controls registered.
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
}

void CCmdTaishuNinmeiDlgBase::ShowCaption(int message) {
    SetPersonnelCaption(message);
    // The caption is set on each call, but the log gets a line only when the message differs from
    // the last one, so repeated refreshes do not fill it.
    if (message != caption_) RecordCall("TaishuDlg caption " + std::to_string(message));
    caption_ = message;
}

// Returns the marked officer's id, or -1 when there is no strip or when the number of marks is
// anything but one.
int CCmdTaishuNinmeiDlgBase::StripChoice() const {
    if (!stripSet_ || strip.markedIndexes.size() != 1) return -1;
    return strip.GetEntry(strip.markedIndexes.front()).key;
}

// Brings the whole window in line with the candidate's step. It replaces the strip each time, so
// marks and hover of the old strip are lost and the candidate's target is marked anew.
void CCmdTaishuNinmeiDlgBase::UpdateControls() {
    if (candidate_ == nullptr) return;
    const bool shown = candidate_->step != 0;
    SetVisible(shown);
    // At step 0 the strip leaves the frame too, so it cannot be clicked behind the city chooser.
    // The target in the candidate stays, which lets a cancelled change of city come back to the
    // same officer.
    if (!shown) {
        if (stripSet_) strip.RemoveFromFrame();
        stripSet_ = false;
        buttonSet.SetVisible(false);
        return;
    }
    ShowCaption(candidate_->step == 1 ? kTaishuCaptionChoose : kTaishuCaptionChosen);
    const CCity* city = FindCity(candidate_->targetCityId);
    cityButton.SetText(city != nullptr ? city->GetName() : "");
    const CBushou* governor = city != nullptr ? FindBushou(city->GetTaishuId()) : nullptr;
    (void)CopyBig5Text(texts_[0].data(), texts_[0].size(), governor != nullptr ? governor->GetFullName() : "",
                       texts_[0].size() - 1);
    cityRows[0].SetItemText(1, texts_[0].data());
    // The count is held between 0 and kSoldierMax for display only; the city's record is not
    // changed.
    std::snprintf(texts_[1].data(), texts_[1].size(), "%d",
                  city != nullptr ? std::clamp(city->heiJinkou, 0, CCity::kSoldierMax) : 0);
    cityRows[1].SetItemText(1, texts_[1].data());

    candidate_->Refresh();
    CTaishuNinmeiStrip::EntryList entries;
    for (const CBushou* o : candidate_->bushouList)
        if (o != nullptr) entries.push_back({ReadBushouId(o->id), 1});
    if (stripSet_) strip.RemoveFromFrame();
    stripSet_ = false;
    // An empty list gets no strip at all; StripChoice then gives -1, and the next Update clears
    // any target and falls back to step 1.
    if (!entries.empty()) {
        strip.layer = layer;
        strip.Setup(kTaishuNinmeiStripId, this, entries, 1, 126, 313, 648, 164);
        strip.parent = this;
        strip.AddToFrame();
        stripSet_ = true;
        if (IsTaishuDlgOfficer(candidate_->targetBushouId))
            strip.SelectByKey(static_cast<BUSHOU_ID>(candidate_->targetBushouId));
    }
    buttonSet.SetVisible(true);
    buttonSet.buttons[0].SetEnabled(candidate_->step == 2);
    // Real values are never below -1, so -2 in both makes the next Update see a change and refresh
    // the officer's details.
    lastHovered_ = lastTarget_ = -2;
    RefreshInfo(-1);
}

// Shows the officer passed in, or the chosen target when the id is out of range. Pointing at a
// card therefore previews him, and moving away brings the target back.
void CCmdTaishuNinmeiDlgBase::RefreshInfo(int officer) {
    if (candidate_ == nullptr) return;
    const int shown = IsTaishuDlgOfficer(officer) ? officer : candidate_->targetBushouId;
    const CBushou* o = candidate_->step != 0 ? FindBushou(shown) : nullptr;
    officerInfo.Show(o != nullptr ? shown : -1);
}

void CCmdTaishuNinmeiDlgBase::Update() {
    // Step 0 must be left alone here: the strip is gone by then and would read as -1, so a chosen
    // target would be wiped and the step set to 1, losing the request for a new city.
    if (candidate_ != nullptr && candidate_->step != 0) {
        // The step follows the strip's choice: an officer taken is step 2, none is step 1.
        const int chosen = StripChoice();
        // Example: with target -1 and officer 37 marked, 37 differs from -1, so the target becomes
        // 37, the step 2 and OK is enabled. Unmarking him gives -1 again, step 1 and a disabled
        // OK.
        if (chosen != candidate_->targetBushouId) {
            candidate_->targetBushouId = chosen;
            candidate_->step = IsTaishuDlgOfficer(chosen) ? 2 : 1;
            ShowCaption(candidate_->step == 1 ? kTaishuCaptionChoose : kTaishuCaptionChosen);
            buttonSet.buttons[0].SetEnabled(candidate_->step == 2);
        }
    }
    // The hovered index counts only while the strip itself is the hovered control, so a card is
    // not previewed when the pointer is over something else.
    const int hovered = stripSet_ && GetWindowLayers().GetHoveredControlId() == strip.GetId() && strip.hoveredIndex >= 0
                            ? strip.GetEntry(strip.hoveredIndex).key
                            : -1;
    const int target = candidate_ != nullptr ? candidate_->targetBushouId : -1;
    if (hovered != lastHovered_ || target != lastTarget_) {
        lastHovered_ = hovered;
        lastTarget_ = target;
        RefreshInfo(hovered);
    }
    forcePanel.Update();
    corpsPanel.Update();
    CCmdDlgBase::Update();
}

// Returns true once a city is taken, asking only when the list does not hold exactly one. On false
// the candidate's city and target are untouched.
bool CCmdTaishuNinmeiDlgBase::ChooseCity() {
    if (candidate_ == nullptr) return false;
    int taken = -1;
    if (candidate_->cityList.size() == 1) {
        taken = ReadCityId(candidate_->cityList.front()->id);
    } else {
        ShowCaption(kTaishuCaptionCity);
        taken = RunOrderCityChoice(candidate_->cityList.ToVector(), -1, kTaishuCitySelectKind, -1, kTaishuCaptionCity);
    }
    if (!IsTaishuDlgCity(taken)) return false;
    candidate_->targetCityId = taken;
    // The old target belonged to the former city's list, so a new city starts without one, and
    // RunLoop goes on at step 1.
    candidate_->targetBushouId = -1;
    candidate_->Refresh();
    firstChoice = 0;
    ListCandidatesFor(taken);
    if (stripSet_) strip.ClearSelection();
    return true;
}

// Replaces the candidate's officers with those eligible for the city. It uses the candidate
// unchecked, so callers test it for null first.
void CCmdTaishuNinmeiDlgBase::ListCandidatesFor(int cityId) {
    std::vector<CBushou*> officers;
    ListTaishuCandidates(officers, candidate_->cityList.ToVector(), cityId);
    candidate_->bushouList.AssignFrom(officers);
}

void CCmdTaishuNinmeiDlgBase::ChooseBushou() {
    if (candidate_ == nullptr || candidate_->bushouList.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The system buttons are off while the nested list runs, and every path after it reaches the
    // line that turns them on again.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    std::vector<CBushou*> current;
    if (CBushou* o = FindBushou(candidate_->targetBushouId)) current.push_back(o);
    const int chosen = RunBushouListChoice({.officers = candidate_->bushouList.ToVector(),
                                            .firstTab = kTaishuListTab,
                                            .cellText = &GetTopDlgParamText,
                                            .ticked = current});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    // The candidate is not written here; marking the card is enough, since Update copies the mark.
    // An out-of-range result leaves the present choice as it was.
    if (IsTaishuDlgOfficer(chosen) && stripSet_) strip.SelectByKey(static_cast<BUSHOU_ID>(chosen));
}

void CCmdTaishuNinmeiDlgBase::OnCityButton() {
    if (candidate_ == nullptr) return;
    // Only asks for the city choice: the handler hides the window, and RunLoop opens the chooser
    // when its next pass finds step 0.
    candidate_->step = 0;
    UpdateControls();
}

void CCmdTaishuNinmeiDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    // Right click counts as going back only while the second button carries the back image. The
    // request is a flag because the decision to leave belongs to RunLoop.
    if (mouse != nullptr && mouse->IsClick(kTaishuMouseRight) && buttonSet.buttons[1].imageKind == kTaishuBackKind) {
        PlaySystemSe2();
        backRequested = 1;
    }
}

void CCmdTaishuNinmeiDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kTaishuDlgWidth), static_cast<float>(kTaishuDlgHeight)}, true);
    // The background is queued first, ahead of the titles, rows and officer details painted over
    // it.
    QueueControlPrims(&back);
    for (auto& s : sections) s.Draw();
    for (auto& r : cityRows) r.Draw();
    officerInfo.Draw();
}

// Returns true only for OK at step 2. Cancelling does not restore the city or officer the
// candidate had before, so the caller must go by the result and not by the candidate's contents.
bool CCmdTaishuNinmeiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    // Every exit below goes through here, so the candidate is refreshed whether the choice was
    // confirmed or not.
    const auto leave = [this](bool ok) {
        candidate_->Refresh();
        return ok;
    };
    for (;;) {
        if (candidate_->step == 0) {
            // Cancelling the first choice cancels the command; a later one keeps the city.
            if (!ChooseCity() && firstChoice != 0) return leave(false);
            firstChoice = 0;
            // After a cancelled change of city the target is still there, giving step 2; after a
            // new city it is -1, giving step 1.
            candidate_->step = IsTaishuDlgOfficer(candidate_->targetBushouId) ? 2 : 1;
            layers.ClearFocus();
            UpdateControls();
        }
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        // At step 1 OK cannot confirm, so pointing at it shows a hint instead; the check of the
        // step at the decision keeps OK without effect until an officer is chosen.
        if (layers.GetHoveredControlId() == kTaishuNinmeiOkId && candidate_->step == 1)
            SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kTaishuOkHint)));
        if (decided == kTaishuNinmeiOkId && candidate_->step == 2) return leave(true);
        if (decided == kTaishuNinmeiCancelId) return leave(false);
        if (backRequested != 0) {
            backRequested = 0;
            return leave(false);
        }
        // A nonzero result from the frame ends the dialog as a cancel.
        if (RunFrame() != 0) return leave(false);
    }
}

bool RunTaishuNinmeiDialog(CCmdTaishuNinmeiParam& candidate) {
    // Recorded before the double is looked up, so the log shows the dialog whether the double or
    // the real window answers.
    RecordCall("Dialog CCmdTaishuNinmeiDlgBase");
    if (TaishuDouble()) return TaishuDouble()(candidate);
    return RunCandidateDialog<CCmdTaishuNinmeiDlgBase>(candidate);
}

// Replaces any earlier double; installing an empty one brings the real dialog back.
void InstallTaishuNinmeiDialogDouble(TaishuNinmeiDialogDouble stand) { TaishuDouble() = std::move(stand); }
