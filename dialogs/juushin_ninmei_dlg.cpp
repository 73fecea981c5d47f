/*
 * Lays out and runs a modal dialog that edits the three holders in a candidate's newJuushinIds.
 * SetHead must come before Open, because the head kind it works out decides the slot rows, the
 * step control, the separators and which upper panels exist. RunLoop polls the activated control
 * on each pass; a slot or clear click changes the candidate, and Recount then brings the caption,
 * panels and OK button back in line with its changed flag. Close takes out what SetupControls put
 * in and must see the same head kind as Open did.
 */
#include "dialogs/juushin_ninmei_dlg.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "command/personnel_scenes.h"
#include "data/bushou.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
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

constexpr int kJuushinDlgWidth = 850;
constexpr int kJuushinDlgHeight = 530;
// 54 more than the drawn height: the OK and cancel buttons stand at y 532, just below the 530-high
// back, so the dialog is anchored with that row counted in.
constexpr int kJuushinDlgAnchorHeight = 584;
constexpr int kJuushinGuideText = 22;
constexpr int kJuushinOkKind = 15;
constexpr int kJuushinCancelKind = 11;
constexpr int kJuushinClearKind = 171;
constexpr int kJuushinClearSize = 28;
constexpr int kJuushinSlotTexts = 670;  // 670-672
constexpr int kJuushinMouseRight = 2;
constexpr int kJuushinCaptionUnchanged = 11357;
constexpr int kJuushinCaptionChanged = 11358;
constexpr int kJuushinCaptionChoosing = 11359;
constexpr int kJuushinOkHint = 11356;
constexpr float kJuushinTextSize = 20.0f;

// The slot rows by head kind.
constexpr std::array<std::array<int, 3>, 3> kJuushinSlotY{{{102, 246, 390}, {160, 286, 412}, {220, 326, 432}}};
// The separators by head kind: x, y and length; a length of 0 is no separator.
struct SJuushinRule {
    // Measured from the dialog's top left corner; Draw adds the absolute origin.
    int x;
    int y;
    int length;
};
// Both widths end at the same right edge: 34 + 806 and 172 + 668 each make 840. The wide rules
// close off the upper panels, the narrow ones part the slots.
constexpr std::array<std::array<SJuushinRule, 4>, 3> kJuushinRules{{
    {{{34, 93, 806}, {172, 237, 668}, {172, 381, 668}, {0, 0, 0}}},
    {{{34, 79, 806}, {34, 151, 806}, {172, 277, 668}, {172, 403, 668}}},
    {{{34, 79, 806}, {34, 211, 806}, {172, 317, 668}, {172, 423, 668}}},
}};
// The list sorts of each slot: its effective ability, then whether the skill suits it.
constexpr std::array<int, 3> kJuushinAbilityColumns{67, 68, 69};
// The officer list window's tab set per slot.
constexpr std::array<int, 3> kJuushinListTabs{33, 34, 35};
// Indexed by slot like the two arrays above, but not in rising order: slot 2 sorts by column 30.
constexpr std::array<int, 3> kJuushinSkillColumns{32, 33, 30};

// Handed out by reference because the installer assigns to it. An empty function means that the
// real dialog runs.
JuushinNinmeiDialogDouble& JuushinDouble() {
    static JuushinNinmeiDialogDouble stand;
    return stand;
}

bool IsJuushinDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }


}  // namespace

// The posts are tested in this order and the first match wins, so a ruler who also passes the
// corps leader test still gets 0. An id without a record gives -1, the same as an officer with
// none of the three posts.
int GetJuushinHeadKind(int officerId) {
    const CBushou* head = FindBushou(officerId);
    if (head == nullptr) return -1;
    if (IsBushouRuler(head)) return 0;
    if (IsBushouGundanLeader(head)) return 1;
    if (IsBushouTaishu(head)) return 2;
    return -1;
}

CCmdJuushinNinmeiDlgBase::CCmdJuushinNinmeiDlgBase() {
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = kJuushinGuideText;
}

CCmdJuushinNinmeiDlgBase::~CCmdJuushinNinmeiDlgBase() {
    if (open_) Close();
}

void CCmdJuushinNinmeiDlgBase::SetHead(CCmdJuushinNinmeiParam* candidate) {
    candidate_ = candidate;
    headKind = candidate != nullptr ? GetJuushinHeadKind(candidate->actorId) : -1;
    // The dialog edits the present key retainers: with every new holder still empty, OK on an
    // untouched dialog would dismiss all three.
    if (candidate_ != nullptr && candidate_->mode == 0) {
        // One filled slot is enough to keep newJuushinIds as it came: {-1, 12, -1} stays, while
        // {-1, -1, -1} is replaced by the present holders. Refresh follows the copy, so Open reads
        // a candidate brought up to date with it.
        bool untouched = true;
        for (const int id : candidate_->newJuushinIds) untouched = untouched && id < 0;
        if (untouched) {
            candidate_->newJuushinIds = candidate_->curJuushinIds;
            candidate_->Refresh();
        }
    }
}

// A head kind of -1 falls back to the ruler's row. The slot itself is not checked and must be 0 to
// 2; for a governor (kind 2) slot 1 gives 326.
int CCmdJuushinNinmeiDlgBase::SlotY(int slot) const {
    const int kind = headKind >= 0 && headKind <= 2 ? headKind : 0;
    return kJuushinSlotY[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
}

void CCmdJuushinNinmeiDlgBase::Open() {
    if (headKind >= 0) {
        const SAnchor at = GetDialogAnchor(kJuushinDlgWidth, kJuushinDlgAnchorHeight);
        SetIdAndRect(kJuushinNinmeiDlgId, SViewRect{at.x, at.y, kJuushinDlgWidth, kJuushinDlgHeight});
    } else {
        SetIdAndRect(kJuushinNinmeiDlgId, SViewRect{0, 0, 0, 0});
    }
    SetActive(true);
    CCmdDlgBase::Open();
    // Set before the controls go in, because DetachControls returns at once while the flag is
    // false and would leave them registered.
    open_ = true;
    SetupControls();
    const int head = candidate_ != nullptr ? candidate_->actorId : -1;
    headPanel.SetBushou(head);
    const CBushou* o = FindBushou(head);
    // The upper panels are filled under the same head kinds that SetupControls adds them for: the
    // force's for a corps leader or governor, the corps' for a governor.
    if (o != nullptr && headKind >= 1) {
        forcePanel.SetForce(GetBushouForceIdById(static_cast<std::uint32_t>(head)));
        forcePanel.RefreshTexts();
    }
    if (o != nullptr && headKind == 2) {
        corpsPanel.SetGundan(o->GetGundanId());
        corpsPanel.RefreshTexts();
    }
    SetCaption();
    UpdateSlots();
    buttonSet.SetVisible(true);
    buttonSet.buttons[0].SetEnabled(candidate_ != nullptr && candidate_->changed == 1);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->SystemButtons().ShowButtons(false);
        manager->SystemButtons().SetEnabled(true);
    }
}

void CCmdJuushinNinmeiDlgBase::SetupControls() {
    buttonSet.Setup(kJuushinNinmeiButtonSetId, kJuushinOkKind, kJuushinCancelKind, 289, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);

    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        CStringButton& slot = slotButtons[i];
        // Ids run on by slot, 744 to 746 for choosing and 747 to 749 for emptying. OnSlotButton
        // gets the slot back by subtraction and RunLoop tests both groups as one range, so they
        // must stay adjacent.
        slot.SetId(kJuushinNinmeiSlotButtonId + k);
        slot.x = 64;
        slot.y = SlotY(k);
        slot.width = 100;
        slot.height = 28;
        slot.label.glyphSize = kJuushinTextSize;
        slot.label.anchor = 3;
        slot.SetText(GetSystemText(kJuushinSlotTexts + k));
        AddChild(&slot, layer);
        clearButtons[i].Setup(kJuushinNinmeiClearButtonId + k, kJuushinClearKind, 34, SlotY(k), 1.0f);
        // The empty button is the size of its mark, clear of the slot button beside it.
        clearButtons[i].width = clearButtons[i].height = kJuushinClearSize;
        AddChild(&clearButtons[i], layer);
        slotPanels[i].Setup(-1, 172, SlotY(k), 662, 76);
        AddChild(&slotPanels[i], layer);
    }

    // One of the three step controls is attached, by head kind; ShowSteps sets the value on all
    // three and so need not ask which.
    rulerSteps.x = rulerSteps.y = leaderSteps.x = leaderSteps.y = governorSteps.x = governorSteps.y = 0;
    if (headKind == 0) AddChild(&rulerSteps, layer);
    if (headKind == 1) AddChild(&leaderSteps, layer);
    if (headKind == 2) AddChild(&governorSteps, layer);

    headPanel.Setup(-1, 39, 16, 781, 48);
    AddChild(&headPanel, layer);
    if (headKind >= 1) {
        // This panel and the corps panel join through AddToFrame instead of AddChild, so their
        // parent and layer are set by hand.
        forcePanel.Setup(-1, 39, 88, 781, 48);
        forcePanel.parent = this;
        forcePanel.layer = layer;
        forcePanel.AddToFrame();
    }
    if (headKind == 2) {
        corpsPanel.Setup(-1, 39, 148, 781, 48);
        corpsPanel.parent = this;
        corpsPanel.layer = layer;
        corpsPanel.AddToFrame();
    }
}

// headKind must still be the value used by Open: the two upper panels are removed under the same
// tests that added them, and a changed kind would leave one in the frame.
void CCmdJuushinNinmeiDlgBase::DetachControls() {
    if (!open_) return;
    RemoveChild(&rulerSteps);
    RemoveChild(&leaderSteps);
    RemoveChild(&governorSteps);
    RemoveChild(&headPanel);
    if (headKind >= 1) forcePanel.RemoveFromFrame();
    if (headKind == 2) corpsPanel.RemoveFromFrame();
    for (std::size_t i = 0; i < 3; ++i) {
        RemoveChild(&slotPanels[i]);
        RemoveChild(&slotButtons[i]);
        RemoveChild(&clearButtons[i]);
    }
    UnregisterDialogButtons(buttonSet);
}

void CCmdJuushinNinmeiDlgBase::Close() {
    if (!open_) return;
    DetachControls();
    // Cleared after DetachControls, which does nothing once the flag is false.
    open_ = false;
    CCmdDlgBase::Close();
}

void CCmdJuushinNinmeiDlgBase::ShowSteps(int value) {
    rulerSteps.requestedStep = leaderSteps.requestedStep = governorSteps.requestedStep = value;
}

// A changed value of 0 gives message 11357, 1 gives 11358 and anything else -1. The text is set on
// each call because ChooseSlotBushou replaces it without touching caption_; the log gets a line
// just when the message differs from the last one.
void CCmdJuushinNinmeiDlgBase::SetCaption() {
    const int changed = candidate_ != nullptr ? candidate_->changed : -1;
    const int message = changed == 0 ? kJuushinCaptionUnchanged : changed == 1 ? kJuushinCaptionChanged : -1;
    SetPersonnelCaption(message);
    if (message != caption_) RecordCall("JuushinDlg caption " + std::to_string(message));
    caption_ = message;
    ShowSteps(changed == 1 ? 1 : 0);
}

void CCmdJuushinNinmeiDlgBase::UpdateSlots() {
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        slotButtons[i].SetVisible(true);
        slotPanels[i].SetVisible(true);
        slotPanels[i].SetBushou(candidate_ != nullptr ? candidate_->newJuushinIds[i] : -1, k);
    }
}

// Call this after an edit of newJuushinIds. Refresh comes first because the caption, the step and
// the OK button are read from changed.
void CCmdJuushinNinmeiDlgBase::Recount() {
    if (candidate_ == nullptr) return;
    candidate_->Refresh();
    SetCaption();
    UpdateSlots();
    buttonSet.buttons[0].SetEnabled(candidate_->changed == 1);
}

void CCmdJuushinNinmeiDlgBase::OnSlotButton(int controlId) {
    if (candidate_ == nullptr) return;
    // Id 745 gives slot 1. Id 748 gives 4, fails the range test and is taken below as 748 - 747,
    // the clear button of slot 1. Ids outside both ranges do nothing.
    const int slot = controlId - kJuushinNinmeiSlotButtonId;
    if (slot >= 0 && slot < 3) {
        choosingSlot = slot;
        chosenBushou = candidate_->newJuushinIds[static_cast<std::size_t>(slot)];
        ChooseSlotBushou();
        return;
    }
    const int cleared = controlId - kJuushinNinmeiClearButtonId;
    if (cleared < 0 || cleared >= 3) return;
    candidate_->newJuushinIds[static_cast<std::size_t>(cleared)] = -1;
    Recount();
}

void CCmdJuushinNinmeiDlgBase::ChooseSlotBushou() {
    if (candidate_ == nullptr || choosingSlot < 0 || choosingSlot >= 3) return;
    SetPersonnelCaption(kJuushinCaptionChoosing);
    if (candidate_->bushouList.empty()) return;
    const auto k = static_cast<std::size_t>(choosingSlot);
    // Sorts the candidate's own list, which keeps this order afterwards. For slot 0 the last two
    // keys are columns 67 and 32.
    SortBushouByColumns(candidate_->bushouList,
                        {{6, true}, {106, false}, {kJuushinAbilityColumns[k], false}, {kJuushinSkillColumns[k], false}});
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const int chosen = RunBushouListChoice({.officers = candidate_->bushouList.ToVector(),
                                            .firstTab = kJuushinListTabs[k],
                                            .cellText = &GetTopDlgParamText});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    // No choice leaves the slots alone. With holders {5, 8, -1}, choosing 5 for slot 2 first
    // empties slot 0 and ends as {-1, 8, 5}.
    if (IsJuushinDlgOfficer(chosen)) {
        chosenBushou = chosen;
        // One officer holds one slot: taken from any other first.
        for (int& id : candidate_->newJuushinIds)
            if (id == chosen) id = -1;
        candidate_->newJuushinIds[k] = chosen;
    }
    // Runs without a choice too, as the choosing caption has to give way to the usual one.
    Recount();
}

void CCmdJuushinNinmeiDlgBase::Update() {
    headPanel.Update();
    if (headKind >= 1) forcePanel.Update();
    if (headKind == 2) corpsPanel.Update();
    CCmdDlgBase::Update();
}

void CCmdJuushinNinmeiDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kJuushinMouseRight)) {
        PlaySystemSe2();
        // A right click just raises this flag; RunLoop lowers it and ends as a cancel.
        backRequested = 1;
    }
}

void CCmdJuushinNinmeiDlgBase::Draw() {
    // headKind indexes the separator table below, so a dialog without a valid head must leave
    // here.
    if (!IsVisible() || headKind < 0) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, origin, {static_cast<float>(kJuushinDlgWidth), static_cast<float>(kJuushinDlgHeight)}, true);
    QueueControlPrims(&back);
    const auto& rules = kJuushinRules[static_cast<std::size_t>(headKind)];
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].length == 0) continue;
        SetPanelFrame(&separators[i], {origin.x + static_cast<float>(rules[i].x), origin.y + static_cast<float>(rules[i].y)},
                      static_cast<float>(rules[i].length));
        QueueControlPrims(&separators[i]);
    }
}

// On false the edits stay in newJuushinIds; the return value tells the caller whether they were
// accepted.
bool CCmdJuushinNinmeiDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        if (layers.GetHoveredControlId() == kJuushinNinmeiOkId && candidate_->changed == 0)
            SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kJuushinOkHint)));
        if (decided == kJuushinNinmeiOkId) return true;
        if (decided == kJuushinNinmeiCancelId) return false;
        if (decided >= kJuushinNinmeiSlotButtonId && decided < kJuushinNinmeiClearButtonId + 3) {
            layers.ClearFocus();
            OnSlotButton(decided);
        }
        if (backRequested != 0) {
            backRequested = 0;
            return false;
        }
        // A nonzero result from RunFrame also counts as a cancel.
        if (RunFrame() != 0) return false;
    }
}

bool RunJuushinNinmeiDialog(CCmdJuushinNinmeiParam& candidate) {
    // Recorded before the double is asked, so the log has this line with or without one.
    RecordCall("Dialog CCmdJuushinNinmeiDlgBase");
    if (JuushinDouble()) return JuushinDouble()(candidate);
    return RunCandidateDialog<CCmdJuushinNinmeiDlgBase>(candidate);
}

void InstallJuushinNinmeiDialogDouble(JuushinNinmeiDialogDouble stand) { JuushinDouble() = std::move(stand); }
