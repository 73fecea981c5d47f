/*
 * Runs one modal dialog over a candidate record that its caller owns. SetCandidate has to come
 * before Open, because Open reads the candidate's mode and officer list to build the buttons and
 * the strip. RunLoop then turns frames: Update copies the strip's mark into the candidate and
 * refreshes the rows when something changed, while Input only raises cancelRequested, which the
 * loop reads. The loop ends on a button, a cancel request or a frame that reports an end, and
 * Close undoes what Open attached. RunNinmuKaijoDialog is the way in and gives way to an installed
 * double.
 */
#include "dialogs/ninmu_kaijo_dlg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "dialogs/candidate_dialog_run.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "ui/toolkit/button_sets.h"
#include "library/social/social_wnd.h"
#include "lists/bushou_list.h"
#include "rules/player.h"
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

// The officer list window's tab set.
constexpr int kKaijoListTab = 41;
constexpr int kKaijoDialogLayer = 13;
constexpr int kKaijoDlgWidth = 850;
constexpr int kKaijoDlgHeight = 260;
// Used only to find the anchor; the window's own rectangle takes kKaijoDlgHeight, so changing this
// moves the dialog without resizing it.
constexpr int kKaijoDlgAnchorHeight = 314;
constexpr int kKaijoGuideText = 28;
constexpr int kKaijoListKind = 2;
constexpr int kKaijoBackKind = 11;
constexpr int kKaijoMouseRight = 2;
constexpr int kKaijoDaysColumn = 153;
constexpr int kKaijoWhereaboutsColumn = 127;
constexpr int kKaijoOverdueText = 1521;
constexpr int kKaijoDaysUnit = 502;
constexpr int kKaijoCaptionNone = 11742;
constexpr int kKaijoCaptionChosen = 11743;
constexpr int kKaijoOkHint = 11741;
constexpr int kKaijoDayMax = 65535;
constexpr float kKaijoTextSize = 20.0f;

// The static is built on first use and starts as an empty function, which tests false, so the real
// dialog runs until a double is installed.
NinmuKaijoDialogDouble& KaijoDouble() {
    static NinmuKaijoDialogDouble stand;
    return stand;
}

// The confirm and cancel image kinds by mode: release, propose, approve and refuse.
std::pair<int, int> KaijoButtonKinds(int mode) {
    if (mode == 1) return {21, kKaijoBackKind};
    // Mode 2 is the one whose second button is not kKaijoBackKind, and Input tests for that kind:
    // a right click does not cancel in this mode. Any other mode, also the -1 that stands for no
    // candidate, falls to the last pair.
    if (mode == 2) return {19, 16};
    return {15, kKaijoBackKind};
}

bool IsKaijoDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

}  // namespace

// The entry is copied on every draw and before the base draws, so figures changed through
// SetEntries need no further call to reach the card.
void CListedNinmuKaijoButton::Draw() {
    bushouId = entry.key;
    itemEnabled = entry.enabled != 0;
    missionKind = entry.missionKind;
    remaining = entry.remaining;
    CBushouNinmuKaijoButton::Draw();
}

// Negative means overdue: a letter value of 120 on day 100 gives 20, on day 125 it gives -5. An
// unknown officer or a letter index out of range gives 0, the same as a letter due today, so a
// caller that must tell them apart has to check the letter itself.
int GetNinmuKaijoDaysLeft(int officerId) {
    const CBushou* o = FindBushou(officerId);
    if (o == nullptr || o->ninmujouId < 0 || o->ninmujouId >= CNinmujou::kCount) return 0;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(o->ninmujouId)];
    // A value of 70000 counts as 65535 and anything below -1 as -1. The day count is cast to int
    // so that the subtraction can go below zero.
    const int due = std::clamp(letter.GetLetterValue(), -1, kKaijoDayMax);
    return due - static_cast<int>(GetGameData().GetDayCount());
}

CCmdNinmuKaijoDlgBase::CCmdNinmuKaijoDlgBase() {
    hideMainLayers = 1;
    cancelRequested = 0;
    ShowDlgGuide(kKaijoGuideText);
}

// In a destructor the virtual call resolves to this class's Close, so the controls are detached
// while the strip and button members still exist.
CCmdNinmuKaijoDlgBase::~CCmdNinmuKaijoDlgBase() {
    if (open_) Close();
}

// With a fixed target every card is entered as disabled, so the strip only shows the officers.
// Null officers are skipped, and the result may be empty even when the candidate's list is not.
CNinmuKaijoStrip::EntryList CCmdNinmuKaijoDlgBase::BuildEntries() const {
    CNinmuKaijoStrip::EntryList entries;
    if (candidate_ == nullptr) return entries;
    for (const CBushou* o : candidate_->bushouList) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        entries.push_back({id, static_cast<std::uint8_t>(candidate_->targetFixed ? 0 : 1), GetBushouNinmujouKind(id),
                           GetNinmuKaijoDaysLeft(id)});
    }
    return entries;
}

void CCmdNinmuKaijoDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kKaijoDlgWidth, kKaijoDlgAnchorHeight);
    SetIdAndRect(kNinmuKaijoDlgId, SViewRect{at.x, at.y, kKaijoDlgWidth, kKaijoDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    title.SetIdAndRect(-1, 34, 16, 112, 28);
    title.parent = this;
    title.SetText(GetSystemText(780));
    name.SetIdAndRect(-1, 156, 20, 80, 20);
    name.parent = this;
    name.value.glyphSize = kKaijoTextSize;
    struct SRowPlace {
        int x;
        int width;
        int label;
        int valueStyle;
    };
    // Each row is x, width, label text and value colour. The middle row's colour is only a start:
    // RefreshInfo sets it again, to 2 when overdue and 7 otherwise.
    constexpr SRowPlace kRows[3] = {{246, 120, 555, 1}, {376, 120, 501, 7}, {506, 140, 781, 1}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].SetIdAndRect(-1, kRows[i].x, 20, kRows[i].width, 20);
        rows[i].parent = this;
        rows[i].SetItemTexts(GetSystemText(kRows[i].label), "");
        rows[i].caption.colourSlot = 4;
        rows[i].value.colourSlot = kRows[i].valueStyle;
        rows[i].caption.glyphSize = rows[i].value.glyphSize = kKaijoTextSize;
    }

    const int mode = candidate_ != nullptr ? candidate_->mode : -1;
    listButton.Setup(kNinmuKaijoListButtonId, kKaijoListKind, 760, 18, 1.0f);
    // The officer can be picked from the list only in modes 0 and 1; without a candidate mode is
    // -1 and the button stays off.
    listButton.SetEnabled(mode == 0 || mode == 1);
    listButton.SetClickHandler(this, &CCmdNinmuKaijoDlgBase::ChooseTarget);
    AddChild(&listButton, layer);

    const auto [confirm, cancel] = KaijoButtonKinds(mode);
    buttonSet.Setup(kNinmuKaijoButtonSetId, confirm, cancel, 289, 262);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);

    // The strip is set up only when there are entries. The other methods test stripSet_ before
    // they touch it, so the flag must go up after the setup and down again in DetachControls.
    stripSet_ = false;
    const CNinmuKaijoStrip::EntryList entries = BuildEntries();
    if (!entries.empty()) {
        strip.layer = layer;
        strip.Setup(kNinmuKaijoStripId, this, entries, 1, 126, 48, 648, 164);
        strip.parent = this;
        strip.AddToFrame();
        stripSet_ = true;
        // An officer already chosen has to be marked here: when the target is not fixed, the first
        // Update overwrites targetBushouId with the strip's mark, or with -1 if there is none.
        if (candidate_ != nullptr && IsKaijoDlgOfficer(candidate_->targetBushouId))
            strip.SelectByKey(static_cast<BUSHOU_ID>(candidate_->targetBushouId));
    }
    steps.requestedStep = 0;
    AddChild(&steps, layer);
    ShowDlgSystemButtons(candidate_ != nullptr ? candidate_->actorId : -1, false, -1);
    // Stays last, as it reads the strip's entries and sets the first button and the rows prepared
    // above.
    RefreshInfo(-1);
}

void CCmdNinmuKaijoDlgBase::DetachControls() {
    if (stripSet_) strip.RemoveFromFrame();
    stripSet_ = false;
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&listButton);
    RemoveChild(&steps);
}

// The flag drops first, so a second Close, or the destructor after an explicit Close, returns at
// once and nothing is detached twice.
void CCmdNinmuKaijoDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    DetachControls();
    CCmdDlgBase::Close();
}

// Only a single mark counts as a choice; no mark or several give -1, which Update stores as nobody
// chosen.
int CCmdNinmuKaijoDlgBase::StripChoice() const {
    if (!stripSet_ || strip.markedIndexes.size() != 1) return -1;
    return strip.GetEntry(strip.markedIndexes.front()).key;
}

// The key gets the signed number even when the text is the overdue one: -3 days writes -3. For
// another column or a null officer the key is left untouched. The returned pointer is the dialog's
// own buffer, overwritten by the next call for the days column.
const char* CCmdNinmuKaijoDlgBase::GetParamText(int column, const CBushou* officer, int* key) {
    if (column != kKaijoDaysColumn || officer == nullptr) return GetEmptyText();
    const int days = GetNinmuKaijoDaysLeft(ReadBushouId(officer->id));
    if (key != nullptr) *key = days;
    // The text is cut to the buffer on a whole character.
    if (days < 0) {
        (void)CopyBig5Text(paramText_.data(), paramText_.size(), GetSystemText(kKaijoOverdueText), paramText_.size() - 1);
    } else {
        // The cap keeps the number to five digits, which with the terminating zero fits the 8-byte
        // buffer.
        std::snprintf(paramText_.data(), paramText_.size(), "%d", std::min(days, kKaijoDayMax));
    }
    return paramText_.data();
}

void CCmdNinmuKaijoDlgBase::RefreshInfo(int officer) {
    if (candidate_ == nullptr) return;
    const int shown = IsKaijoDlgOfficer(officer) ? officer : candidate_->targetBushouId;
    // The confirm button follows the chosen officer, not the one shown: pointing at a card fills
    // the rows but does not enable it.
    buttonSet.buttons[0].SetEnabled(IsKaijoDlgOfficer(candidate_->targetBushouId));
    const CBushou* o = FindBushou(shown);
    name.SetText(o != nullptr ? o->GetFullName() : "");
    const int kind = o != nullptr ? GetBushouNinmujouKind(shown) : -1;
    rows[0].SetItemText(1, kind >= 0 ? GetNinmuName(kind) : "");
    if (o == nullptr) {
        std::snprintf(rowTexts_[1].data(), rowTexts_[1].size(), "---%s", GetSystemText(kKaijoDaysUnit));
        rows[1].value.colourSlot = 7;
    } else if (const int days = GetNinmuKaijoDaysLeft(shown); days < 0) {
        (void)CopyBig5Text(rowTexts_[1].data(), rowTexts_[1].size(), GetSystemText(kKaijoOverdueText),
                           rowTexts_[1].size() - 1);
        rows[1].value.colourSlot = 2;
    } else {
        std::snprintf(rowTexts_[1].data(), rowTexts_[1].size(), "%d%s", days, GetSystemText(kKaijoDaysUnit));
        rows[1].value.colourSlot = 7;
    }
    rows[1].SetItemText(1, rowTexts_[1].data());
    (void)CopyBig5Text(rowTexts_[2].data(), rowTexts_[2].size(),
                       o != nullptr ? GetBushouColumnValueById(kKaijoWhereaboutsColumn, shown, nullptr, nullptr) : "",
                       rowTexts_[2].size() - 1);
    rows[2].SetItemText(1, rowTexts_[2].data());
    if (stripSet_) {
        // A copy is changed and handed back whole through SetEntries; keys and enabled flags stay
        // as BuildEntries made them, and only mission and days are read anew.
        CNinmuKaijoStrip::EntryList entries = strip.entries;
        for (auto& e : entries) {
            e.missionKind = GetBushouNinmujouKind(e.key);
            e.remaining = GetNinmuKaijoDaysLeft(e.key);
        }
        strip.SetEntries(entries);
    }
    const int message = IsKaijoDlgOfficer(candidate_->targetBushouId) ? kKaijoCaptionChosen : kKaijoCaptionNone;
    const char* text = GetMessage(static_cast<std::uint32_t>(message));
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
    // Recorded only when the message changes. caption_ starts at -1, so the first refresh is
    // recorded too.
    if (message != caption_) RecordCall("KaijoDlg caption " + std::to_string(message));
    caption_ = message;
}

void CCmdNinmuKaijoDlgBase::Update() {
    // The choice is taken from the strip on each pass, before the comparison below, so a new mark
    // shows in the same pass. A fixed target is never overwritten.
    if (candidate_ != nullptr && !candidate_->targetFixed) candidate_->targetBushouId = StripChoice();
    const int hovered = stripSet_ && GetWindowLayers().GetHoveredControlId() == strip.GetId() && strip.hoveredIndex >= 0
                            ? strip.GetEntry(strip.hoveredIndex).key
                            : -1;
    // The rows follow the pointer and the choice; they are rebuilt only when either changed.
    const int target = candidate_ != nullptr ? candidate_->targetBushouId : -1;
    // Both remembered values start at -2, which neither an officer nor the -1 for nobody equals,
    // so the first pass refreshes.
    if (hovered != lastHovered_ || target != lastTarget_) {
        lastHovered_ = hovered;
        lastTarget_ = target;
        RefreshInfo(hovered);
    }
    CCmdDlgBase::Update();
}

void CCmdNinmuKaijoDlgBase::ChooseTarget() {
    if (candidate_ == nullptr || candidate_->bushouList.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The third system button stays off while the list runs; over the relationship screen the
    // dialog's layer goes off and the dialog out of sight until the list is done.
    if (manager != nullptr) manager->SystemButtons().buttons[2].SetEnabled(false);
    const bool overSocial = IsSocialWndShown();
    constexpr std::array<int, 1> kDialogLayer = {kKaijoDialogLayer};
    if (overSocial) {
        SwitchDlgLayers(kDialogLayer, false);
        SetVisible(false);
    }
    // Blocks until the list is done. Whatever was switched off above is switched on again below,
    // so no return may be put between the two.
    const int chosen = RunBushouListChoice(
        {.officers = candidate_->bushouList.ToVector(), .firstTab = kKaijoListTab, .cellText = &GetTopDlgParamText});
    if (overSocial) {
        SwitchDlgLayers(kDialogLayer, true);
        SetVisible(true);
    }
    if (manager != nullptr) manager->SystemButtons().buttons[2].SetEnabled(true);
    // A result that is no officer, or the officer already chosen, leaves the candidate as it was.
    if (IsKaijoDlgOfficer(chosen) && chosen != candidate_->targetBushouId) {
        candidate_->targetBushouId = chosen;
        // The strip must be marked as well, or the next Update would put its old mark back over
        // this choice.
        if (stripSet_) strip.SelectByKey(static_cast<BUSHOU_ID>(chosen));
        RefreshInfo(-1);
    }
}

void CCmdNinmuKaijoDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kKaijoMouseRight) && buttonSet.buttons[1].imageKind == kKaijoBackKind) {
        PlaySystemSe2();
        cancelRequested = 1;
    }
}

void CCmdNinmuKaijoDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kKaijoDlgWidth), static_cast<float>(kKaijoDlgHeight)}, true);
    QueueControlPrims(&back);
    title.Draw();
    name.Draw();
    for (auto& r : rows) r.Draw();
}

// True comes only from the confirm button. Both buttons call SetMode on the candidate before
// returning; the exits by cancelRequested and by RunFrame do not.
bool CCmdNinmuKaijoDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        // Explains the disabled confirm button while the pointer is on it and nobody is chosen, in
        // the two modes where the player picks the officer.
        if (layers.GetHoveredControlId() == kNinmuKaijoConfirmId && !IsKaijoDlgOfficer(candidate_->targetBushouId) &&
            (candidate_->mode == 0 || candidate_->mode == 1))
            SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kKaijoOkHint)));
        if (decided == kNinmuKaijoConfirmId || decided == kNinmuKaijoCancelId) {
            candidate_->SetMode();
            return decided == kNinmuKaijoConfirmId;
        }
        if (cancelRequested != 0) {
            // Cleared so that a later run of the loop does not end on the old request.
            cancelRequested = 0;
            return false;
        }
        if (RunFrame() != 0) return false;
    }
}

bool RunNinmuKaijoDialog(CCmdNinmuKaijoParam& candidate) {
    // Recorded before the double is looked up, so the call log reads the same with either.
    RecordCall("Dialog CCmdNinmuKaijoDlgBase");
    if (KaijoDouble()) return KaijoDouble()(candidate);
    return RunCandidateDialog<CCmdNinmuKaijoDlgBase>(candidate);
}

void InstallNinmuKaijoDialogDouble(NinmuKaijoDialogDouble stand) { KaijoDouble() = std::move(stand); }
