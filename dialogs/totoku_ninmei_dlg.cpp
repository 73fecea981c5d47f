/*
 * Runs the modal choice of a corps and its new leader, keeping all progress in the candidate
 * record the caller supplies. The candidate's step drives everything: 0 hides the dialog while the
 * map is asked for a seat city, 1 means a corps without an officer, 2 an officer chosen. Open
 * builds the controls and the strip, RunLoop turns frames and decides the result, and Close takes
 * the controls down again. The strip's mark is the source of the chosen officer: the list only
 * marks a card, and Update then copies the mark into the candidate. Code that changes the step or
 * the corps must call UpdateControls afterwards, since visibility, caption, rows and the OK button
 * are derived there.
 */
#include "dialogs/totoku_ninmei_dlg.h"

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
#include "data/gundan.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTotokuDlgWidth = 850;
constexpr int kTotokuDlgHeight = 530;
// Used only to find the dialog's position; the window itself is 530 high. The button set is placed
// at y 532, below that background, so the two heights are not interchangeable.
constexpr int kTotokuDlgAnchorHeight = 584;
constexpr int kTotokuGuideText = 20;
constexpr int kTotokuListKind = 2;
constexpr int kTotokuOkKind = 15;
constexpr int kTotokuBackKind = 11;
constexpr int kTotokuMouseRight = 2;
constexpr int kTotokuCitySelectKind = 25;
constexpr int kTotokuListTab = 42;
constexpr int kTotokuCaptionChoose = 11294;
constexpr int kTotokuCaptionChosen = 11295;
constexpr int kTotokuCaptionCorps = 11292;
constexpr int kTotokuOkHint = 11293;
constexpr int kTotokuServing = 3;
constexpr float kTotokuTextSize = 20.0f;

// The function-local static is built on first use, so a double can be installed at any point of
// start-up. An empty function means the real dialog runs.
TotokuNinmeiDialogDouble& TotokuDouble() {
    static TotokuNinmeiDialogDouble stand;
    return stand;
}

bool IsTotokuDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsTotokuDlgCity(int id) { return id >= 0 && id < CCity::kCount; }

// The seat city of the corps among those offered (-1 none).
int TotokuSeatOf(const CCmdTotokuNinmeiParam& c, int gundanId) {
    // Matches on the corps id stored in each offered city, so a corps whose seat was not offered
    // yields -1 even if it exists.
    for (const CCity* seat : c.seatCityList)
        if (seat != nullptr && ReadGundanId(seat->gundanId) == gundanId) return ReadCityId(seat->id);
    return -1;
}

}  // namespace

CCmdTotokuNinmeiDlgBase::CCmdTotokuNinmeiDlgBase() {
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kTotokuGuideText;
}

CCmdTotokuNinmeiDlgBase::~CCmdTotokuNinmeiDlgBase() {
    // Within a destructor the virtual call resolves to this class's own Close, which is what the
    // controls need. The open_ test makes destruction after a normal Close do nothing more.
    if (open_) Close();
}

void CCmdTotokuNinmeiDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kTotokuDlgWidth, kTotokuDlgAnchorHeight);
    SetIdAndRect(kTotokuNinmeiDlgId, SViewRect{at.x, at.y, kTotokuDlgWidth, kTotokuDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    SetupControls();
    SetupPersonnelKeyGuide(keyGuide, this, -1);
    if (candidate_ != nullptr && FindBushou(candidate_->actorId) != nullptr) {
        forcePanel.SetForce(GetBushouForceIdById(static_cast<std::uint32_t>(candidate_->actorId)));
        forcePanel.RefreshTexts();
    }
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->SystemButtons().ShowButtons(false);
        manager->SystemButtons().SetEnabled(true);
    }
    // Must come before UpdateControls, which sets the new strip's visibility from the step. A sole
    // candidate already raises the step to 2 here, and RunLoop then starts without asking the map.
    if (candidate_ != nullptr) FillRows(candidate_->targetGundanId);
    UpdateControls();
}

void CCmdTotokuNinmeiDlgBase::SetupControls() {
    listButton.Setup(kTotokuNinmeiListButtonId, kTotokuListKind, 760, 280, 1.0f);
    listButton.SetClickHandler(this, &CCmdTotokuNinmeiDlgBase::ChooseBushou);
    AddChild(&listButton, layer);

    corpsButton.SetId(kTotokuNinmeiCorpsButtonId);
    corpsButton.x = 156;
    corpsButton.y = 138;
    corpsButton.width = 160;
    corpsButton.height = 28;
    corpsButton.label.glyphSize = kTotokuTextSize;
    corpsButton.label.anchor = 3;
    corpsButton.SetClickHandler(this, &CCmdTotokuNinmeiDlgBase::OnCorpsButton);
    AddChild(&corpsButton, layer);

    constexpr std::array<int, 2> kSectionY{138, 278};
    constexpr std::array<int, 2> kSectionTexts{756, 676};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        sections[i].SetIdAndRect(-1, 34, kSectionY[i], 112, 28);
        // The sections are not added as children; they only take their position from the parent,
        // and Draw paints them by hand.
        sections[i].parent = this;
        sections[i].SetText(GetSystemText(kSectionTexts[i]));
    }
    constexpr std::array<SPersonnelRowPlace, 2> kCorpsRows{{{326, 142, 130, 945}, {576, 142, 230, 949}}};
    for (std::size_t i = 0; i < corpsRows.size(); ++i) SetupPersonnelRow(corpsRows[i], this, kCorpsRows[i]);
    officerInfo.Setup(this, 282, 504, 140, {{{334, 282, 70, 522}, {414, 282, 80, 520}}}, {113, 124});

    buttonSet.Setup(kTotokuNinmeiButtonSetId, kTotokuOkKind, kTotokuBackKind, 289, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);

    forcePanel.Setup(-1, 39, 16, 781, 48);
    forcePanel.parent = this;
    forcePanel.layer = layer;
    forcePanel.AddToFrame();
}

void CCmdTotokuNinmeiDlgBase::DetachControls() {
    // Depends on open_ still being true, so Close calls this before clearing the flag. In the
    // other order the controls would stay registered with a dialog that is going away.
    if (!open_) return;
    if (stripSet_) strip.RemoveFromFrame();
    stripSet_ = false;
    forcePanel.RemoveFromFrame();
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&listButton);
    RemoveChild(&corpsButton);
}

void CCmdTotokuNinmeiDlgBase::Close() {
    if (!open_) return;
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
}

void CCmdTotokuNinmeiDlgBase::ShowCaption(int message) {
    SetPersonnelCaption(message);
    // Logged only when the message differs from the last one, so repeated UpdateControls calls
    // with the same caption leave one entry.
    if (message != caption_) RecordCall("TotokuDlg caption " + std::to_string(message));
    caption_ = message;
}

int CCmdTotokuNinmeiDlgBase::StripChoice() const {
    // Anything but exactly one marked card counts as no choice, and Update then drops the
    // candidate's officer.
    if (!stripSet_ || strip.markedIndexes.size() != 1) return -1;
    return strip.GetEntry(strip.markedIndexes.front()).key;
}

int CCmdTotokuNinmeiDlgBase::CandidateCount() const {
    if (candidate_ == nullptr) return 0;
    std::vector<CBushou*> officers;
    candidate_->GetCandidatesOf(officers, candidate_->targetGundanId);
    return static_cast<int>(officers.size());
}

void CCmdTotokuNinmeiDlgBase::FillRows(int gundanId) {
    if (candidate_ == nullptr) return;
    // The old strip leaves the frame before its entries are replaced, and stripSet_ stays false if
    // the new corps has no candidates. Other methods test that flag before touching the strip.
    if (stripSet_) strip.RemoveFromFrame();
    stripSet_ = false;
    std::vector<CBushou*> officers;
    candidate_->GetCandidatesOf(officers, gundanId);
    // With one officer there is nothing to choose: the card gets 0 and the list button is
    // disabled. Two or more give 1 and enable the button.
    const std::uint8_t selectable = officers.size() > 1 ? 1 : 0;
    CTaishuNinmeiStrip::EntryList entries;
    for (const CBushou* o : officers)
        if (o != nullptr) entries.push_back({ReadBushouId(o->id), selectable});
    listButton.SetEnabled(officers.size() > 1);
    if (entries.empty()) return;
    strip.layer = layer;
    strip.Setup(kTotokuNinmeiStripId, this, entries, 1, 126, 310, 648, 164);
    strip.parent = this;
    strip.AddToFrame();
    stripSet_ = true;
    // A single candidate is chosen at once.
    if (entries.size() == 1) {
        candidate_->targetBushouId = entries.front().key;
        candidate_->step = 2;
    }
    // The mark has to agree with the candidate, because Update takes the strip's mark as the truth
    // and would otherwise reset the officer to -1.
    if (IsTotokuDlgOfficer(candidate_->targetBushouId))
        strip.SelectByKey(static_cast<BUSHOU_ID>(candidate_->targetBushouId));
}

void CCmdTotokuNinmeiDlgBase::UpdateControls() {
    if (candidate_ == nullptr) return;
    const bool shown = candidate_->step != 0;
    SetVisible(shown);
    buttonSet.SetVisible(shown);
    if (stripSet_) strip.SetVisible(shown);
    // At step 0 only visibility changes; the caption is left alone so that the map's own caption
    // can stand.
    if (!shown) return;
    ShowCaption(candidate_->step == 1 ? kTotokuCaptionChoose : kTotokuCaptionChosen);
    const CGundan* corps = FindGundan(candidate_->targetGundanId);
    corpsButton.SetText(corps != nullptr ? MakeGundanNameById(corps->GetLeaderId()) : "");
    corpsButton.SetEnabled(candidate_->seatCityList.size() > 1);
    const CCity* seat = FindCity(TotokuSeatOf(*candidate_, candidate_->targetGundanId));
    (void)CopyBig5Text(texts_[0].data(), texts_[0].size(), seat != nullptr ? seat->GetName() : "", texts_[0].size() - 1);
    corpsRows[0].SetItemText(1, texts_[0].data());
    // Counts over the whole officer table, not the candidates: an officer counts when his corps
    // matches and his state is 3. Without a corps the row shows 0.
    int serving = 0;
    if (corps != nullptr)
        for (const CBushou& o : GetGameData().bushous)
            if (o.GetGundanId() == candidate_->targetGundanId && o.GetState() == kTotokuServing) ++serving;
    std::snprintf(texts_[1].data(), texts_[1].size(), "%d", serving);
    corpsRows[1].SetItemText(1, texts_[1].data());
    buttonSet.buttons[0].SetEnabled(IsTotokuDlgOfficer(candidate_->targetBushouId));
    // -2 is neither an officer id nor the -1 for none, so the next Update sees a difference and
    // refreshes the officer's rows even if hover and choice are unchanged.
    lastHovered_ = lastTarget_ = -2;
    RefreshInfo(-1);
}

void CCmdTotokuNinmeiDlgBase::RefreshInfo(int officer) {
    if (candidate_ == nullptr) return;
    // A hovered officer takes precedence over the chosen one. With 12 chosen and 40 hovered the
    // rows show 40; once the pointer leaves, -1 arrives and they return to 12.
    const int shown = IsTotokuDlgOfficer(officer) ? officer : candidate_->targetBushouId;
    const CBushou* o = candidate_->step != 0 ? FindBushou(shown) : nullptr;
    officerInfo.Show(o != nullptr ? shown : -1);
}

void CCmdTotokuNinmeiDlgBase::Update() {
    if (candidate_ != nullptr && candidate_->step != 0 && stripSet_) {
        const int chosen = StripChoice();
        // Covers clicks on cards and choices from the list alike. Unmarking officer 12 gives -1,
        // so the step falls from 2 to 1 and OK is disabled.
        if (chosen != candidate_->targetBushouId) {
            candidate_->targetBushouId = chosen;
            candidate_->step = IsTotokuDlgOfficer(chosen) ? 2 : 1;
            candidate_->Refresh();
            UpdateControls();
        }
    }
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
    CCmdDlgBase::Update();
}

void CCmdTotokuNinmeiDlgBase::ChooseGundan(int restore) {
    if (candidate_ == nullptr) return;
    // At a restore step of 0 no corps has been settled yet, so no city is passed as the current
    // one.
    const int current = restore != 0 ? TotokuSeatOf(*candidate_, candidate_->targetGundanId) : -1;
    ShowCaption(kTotokuCaptionCorps);
    const int taken =
        RunOrderCityChoice(candidate_->seatCityList.ToVector(), current, kTotokuCitySelectKind, -1, kTotokuCaptionCorps);
    const CCity* city = IsTotokuDlgCity(taken) ? FindCity(taken) : nullptr;
    if (city != nullptr) {
        // Coming from the dialog, the step is 0 and restore is 1 or 2. With seat 5 current and
        // restore 2, taking 5 again returns to step 2 with the officer kept, whereas SelectGundan
        // would drop the step to 1. Taking 9 goes through SelectGundan and starts afresh. On the
        // first choice both steps are 0, so the city taken is always selected.
        if (restore == candidate_->step || taken != current) SelectGundan(ReadGundanId(city->gundanId));
        else candidate_->step = restore;
    } else {
        candidate_->step = restore;
    }
    UpdateControls();
}

void CCmdTotokuNinmeiDlgBase::SelectGundan(int gundanId) {
    if (candidate_ == nullptr || gundanId < 0 || gundanId >= CGundan::kCount) return;
    const bool changed = gundanId != candidate_->targetGundanId;
    // Set before FillRows, which may raise the step to 2 for a sole candidate; setting it
    // afterwards would undo that.
    if (candidate_->step == 0 || changed) candidate_->step = 1;
    candidate_->targetGundanId = gundanId;
    if (changed) {
        // Cleared first so that FillRows does not try to mark the previous corps' officer in the
        // new strip.
        candidate_->targetBushouId = -1;
        FillRows(gundanId);
    }
    candidate_->Refresh();
    UpdateControls();
}

void CCmdTotokuNinmeiDlgBase::ChooseBushou() {
    if (candidate_ == nullptr) return;
    std::vector<CBushou*> officers;
    candidate_->GetCandidatesOf(officers, candidate_->targetGundanId);
    if (officers.empty()) return;
    std::vector<CBushou*> current;
    if (CBushou* o = FindBushou(candidate_->targetBushouId)) current.push_back(o);
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The system buttons are disabled while the officer list runs and enabled again whatever it
    // returns.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const int chosen = RunBushouListChoice(
        {.officers = officers, .firstTab = kTotokuListTab, .cellText = &GetTopDlgParamText, .ticked = current});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    // Only the strip is marked; the candidate follows at the next Update. A result that is no
    // officer id leaves the present choice as it was.
    if (IsTotokuDlgOfficer(chosen) && stripSet_) strip.SelectByKey(static_cast<BUSHOU_ID>(chosen));
}

void CCmdTotokuNinmeiDlgBase::OnCorpsButton() {
    if (candidate_ == nullptr) return;
    // The step is saved before it is zeroed to hide the dialog, so that dismissing the map brings
    // back the same state.
    const int restore = candidate_->step;
    candidate_->step = 0;
    UpdateControls();
    ChooseGundan(restore);
}

void CCmdTotokuNinmeiDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kTotokuMouseRight) && buttonSet.buttons[1].imageKind == kTotokuBackKind) {
        // Only raises a flag; RunLoop consumes it between frames, where it can leave the dialog or
        // open the map.
        PlaySystemSe2();
        backRequested = 1;
    }
}

void CCmdTotokuNinmeiDlgBase::Draw() {
    if (!IsVisible()) return;
    // Paints just the background and the parts not registered elsewhere; the strip, buttons and
    // force panel were added to the frame or as children.
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kTotokuDlgWidth), static_cast<float>(kTotokuDlgHeight)}, true);
    QueueControlPrims(&back);
    for (auto& s : sections) s.Draw();
    for (auto& r : corpsRows) r.Draw();
    officerInfo.Draw();
}

bool CCmdTotokuNinmeiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    // Each exit past this point refreshes the candidate first. Its corps and officer are not reset
    // here on false, so the caller must go by the result.
    const auto leave = [this](bool ok) {
        candidate_->Refresh();
        return ok;
    };
    // Dismissing this first map leaves the step at 0, the loop is never entered and the result is
    // false.
    if (candidate_->step == 0) ChooseGundan(0);
    while (candidate_->step != 0) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        if (layers.GetHoveredControlId() == kTotokuNinmeiOkId && !IsTotokuDlgOfficer(candidate_->targetBushouId))
            SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kTotokuOkHint)));
        // The officer is checked again here, so an activated OK without a chosen officer does not
        // end the dialog.
        if (decided == kTotokuNinmeiOkId && IsTotokuDlgOfficer(candidate_->targetBushouId)) return leave(true);
        if (decided == kTotokuNinmeiCancelId) return leave(false);
        if (backRequested != 0) {
            backRequested = 0;
            // With one corps offered a right click cancels; otherwise it goes back to the map.
            if (candidate_->seatCityList.size() < 2) return leave(false);
            const int restore = candidate_->step;
            candidate_->step = 0;
            UpdateControls();
            ChooseGundan(restore);
            // Since restore is not 0 inside the loop, a dismissed map returns to the dialog. The
            // step is still 0 only when SelectGundan refused the city's corps id.
            if (candidate_->step == 0) return leave(false);
        }
        // A nonzero result from the frame ends the dialog as a cancel.
        if (RunFrame() != 0) return leave(false);
    }
    return leave(false);
}

bool RunTotokuNinmeiDialog(CCmdTotokuNinmeiParam& candidate) {
    RecordCall("Dialog CCmdTotokuNinmeiDlgBase");
    // The call is recorded before the double is consulted, so the log reads the same with or
    // without one.
    if (TotokuDouble()) return TotokuDouble()(candidate);
    return RunCandidateDialog<CCmdTotokuNinmeiDlgBase>(candidate);
}

void InstallTotokuNinmeiDialogDouble(TotokuNinmeiDialogDouble stand) { TotokuDouble() = std::move(stand); }
