/*
 * Shows an item's value and effect while the player marks one card in the chooser or picks from
 * the item list, and turns that mark into the candidate's target. The chooser's mark is the
 * source: Update copies it into targetItemId and itemChosen, and RefreshView sets the caption and
 * the OK button from them. RunLoop polls the clicks once per frame and returns true only for OK
 * with an item chosen. The candidate must be set before Open, because the chooser is filled from
 * it once.
 */
#include "dialogs/meihin_bosshuu_dlg.h"

#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "data/item.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/item_list.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kBosshuuWidth = 850;
constexpr int kBosshuuHeight = 450;
// The anchor height is 54 more than the drawn back, since the button set sits at y 452, below the
// 450 high panel.
constexpr int kBosshuuAnchorHeight = 504;
constexpr int kBosshuuGuide = 63;
constexpr int kBosshuuListKind = 2;
constexpr int kBosshuuOkKind = 15;
constexpr int kBosshuuBackKind = 11;
constexpr int kBosshuuCaptionNone = 11490;
constexpr int kBosshuuCaptionChosen = 11491;
constexpr int kBosshuuOkHint = 11488;

MeihinBosshuuDialogDouble& BosshuuDouble() {
    static MeihinBosshuuDialogDouble stand;
    return stand;
}

// -1 stands for no item and fails here, so this check comes before an id is cast to ITEM_ID or
// used as a choice.
bool IsBosshuuItem(int id) { return id >= 0 && id < CItem::kCount; }

}  // namespace

CCmdMeihinBosshuuDlgBase::CCmdMeihinBosshuuDlgBase() {
    hideMainLayers = 1;
    SetPersonnelGuide(kBosshuuGuide);
}

CCmdMeihinBosshuuDlgBase::~CCmdMeihinBosshuuDlgBase() {
    if (open_) Close();
}

void CCmdMeihinBosshuuDlgBase::Open() {
    OpenPersonnelDialog(*this, kMeihinBosshuuDlgId, kBosshuuWidth, kBosshuuHeight, kBosshuuAnchorHeight);
    // Set before the controls are built, because DetachControls and Close do nothing while it is
    // false.
    open_ = true;
    SetupControls();
    SetupPersonnelKeyGuide(keyGuide, this, 32);
    RefreshView();
}

void CCmdMeihinBosshuuDlgBase::SetupControls() {
    listButton.Setup(kMeihinBosshuuListButtonId, kBosshuuListKind, 760, 18, 1.0f);
    listButton.SetClickHandler(this, &CCmdMeihinBosshuuDlgBase::ChooseFromItemList);
    AddChild(&listButton, layer);
    section.SetIdAndRect(-1, 34, 16, 112, 28);
    section.parent = this;
    section.label.glyphSize = 20.0f;
    section.SetText(GetSystemText(1119));
    itemInfo.Setup(this, 18, 286, 70);

    CItemOwnerList::EntryList entries;
    std::vector<const CItem*> shown;
    if (param != nullptr)
        for (const CItem* i : param->itemList) {
            // The last value turns 0 when itemFixed is set, in step with Update, which then leaves
            // the target alone.
            entries.push_back({static_cast<std::int32_t>(i->id), i->GetOwnerId(), static_cast<std::uint8_t>(param->itemFixed != 0 ? 0 : 1)});
            shown.push_back(i);
        }
    chooser.layer = layer;
    chooser.Setup(kMeihinBosshuuChooserId, this, entries, 1, 126, 48, 648, 196);
    chooser.parent = this;
    chooser.AddToFrame();
    chooserSet_ = true;
    // A target that came with the candidate needs its mark, otherwise the first Update would find
    // no choice and reset the target to -1.
    if (param != nullptr && IsBosshuuItem(param->targetItemId)) chooser.SelectByKey(static_cast<ITEM_ID>(param->targetItemId));

    effect.Setup(-1, 34, 276);
    effect.parent = this;
    effect.SetItemList(shown);

    SetupPersonnelButtonSet(buttonSet, this, kMeihinBosshuuButtonSetId, kBosshuuOkKind, kBosshuuBackKind, 289, 452);
}

void CCmdMeihinBosshuuDlgBase::DetachControls() {
    if (!open_) return;
    if (chooserSet_) chooser.RemoveFromFrame();
    chooserSet_ = false;
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&listButton);
}

void CCmdMeihinBosshuuDlgBase::Close() {
    if (!open_) return;
    // Must run while open_ is still true, or DetachControls would return early and leave the
    // chooser in the frame.
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
}

int CCmdMeihinBosshuuDlgBase::ChooserChoice() const {
    // Exactly one mark counts as a choice; none, several, or a chooser already removed give -1.
    if (!chooserSet_ || chooser.markedIndexes.size() != 1) return -1;
    return chooser.GetEntry(chooser.markedIndexes.front()).key;
}

void CCmdMeihinBosshuuDlgBase::RefreshView() {
    if (param == nullptr) return;
    // Reads itemChosen and not the target, so a caller that changes the target has to bring
    // itemChosen up to date first.
    caption_ = param->itemChosen == 1 ? kBosshuuCaptionChosen : kBosshuuCaptionNone;
    SetPersonnelCaption(caption_);
    listButton.SetEnabled(!param->itemList.empty());
    ShowItemInfo();
    buttonSet.buttons[0].SetVisible(param->itemChosen == 1);
    buttonSet.buttons[0].SetEnabled(param->itemChosen == 1);
}

void CCmdMeihinBosshuuDlgBase::ShowItemInfo() {
    if (param == nullptr) return;
    // The card under the pointer wins over the chosen item; with neither, itemInfo goes blank and
    // effect is not called.
    const int shown = IsBosshuuItem(hoveredItemId) ? hoveredItemId : param->targetItemId;
    itemInfo.Show(shown);
    if (IsBosshuuItem(shown)) effect.SetItem(shown);
}

void CCmdMeihinBosshuuDlgBase::UpdateGuide() {
    if (param == nullptr) return;
    CWindowLayerSet& layers = GetWindowLayers();
    const int hovered = layers.GetHoveredControlId();
    const int before = hoveredItemId;
    if (hovered == kMeihinBosshuuChooserId)
        hoveredItemId = chooser.hoveredIndex >= 0 ? chooser.GetEntry(chooser.hoveredIndex).key : -1;
    else
        hoveredItemId = -1;
    if (hovered == kMeihinBosshuuOkId && !IsBosshuuItem(param->targetItemId))
        SetFrameHintText(GetMessage(static_cast<std::uint32_t>(kBosshuuOkHint)));
    // Refreshed only on a change; leaving the chooser sets -1, which brings the chosen item's
    // figures back.
    if (before != hoveredItemId) ShowItemInfo();
}

void CCmdMeihinBosshuuDlgBase::Update() {
    if (param != nullptr && !param->itemList.empty() && param->itemFixed == 0) {
        const int chosen = ChooserChoice();
        const int before = param->targetItemId;
        // If target 12 loses its mark, chosen is -1, the target becomes -1, itemChosen falls from
        // 1 to 0 and the OK button disappears.
        if (IsBosshuuItem(chosen))
            param->targetItemId = chosen;
        else if (IsBosshuuItem(param->targetItemId))
            param->targetItemId = -1;
        // Compared as well as the target, because a candidate can open with a valid target and
        // itemChosen 0; the target then stays the same but the OK button must still appear.
        const int was = param->itemChosen;
        param->itemChosen = IsBosshuuItem(param->targetItemId) ? 1 : 0;
        if (before != param->targetItemId || was != param->itemChosen) RefreshView();
    }
    effect.Update();
    CCmdDlgBase::Update();
}

void CCmdMeihinBosshuuDlgBase::ChooseFromItemList() {
    if (param == nullptr || param->itemList.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The system buttons stay off while the nested list runs and come back whatever it returns.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    std::vector<int> ids;
    for (const CItem* i : param->itemList) ids.push_back(i->id);
    const int chosen = RunItemListChoice({.items = GetItemRecords(ids)});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    if (IsBosshuuItem(chosen) && chooserSet_) {
        param->targetItemId = chosen;
        // The mark has to follow the target, since the next Update reads the chooser and would
        // write the old mark's key back.
        chooser.SelectByKey(static_cast<ITEM_ID>(chosen));
    }
}

void CCmdMeihinBosshuuDlgBase::Input() {
    if (TakePersonnelRightClick()) cancelRequested = 1;
}

void CCmdMeihinBosshuuDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kBosshuuWidth), static_cast<float>(kBosshuuHeight)}, true);
    QueueControlPrims(&back);
    SetPanelFrame(&bar, {static_cast<float>(at.x + 34), static_cast<float>(at.y + 267)}, 806.0f);
    QueueControlPrims(&bar);
    // These three have a parent but are not added as children, so they are drawn here, after the
    // back and the bar.
    section.Draw();
    itemInfo.Draw();
    effect.Draw();
}

bool CCmdMeihinBosshuuDlgBase::RunLoop() {
    if (param == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        UpdateGuide();
        // Tested before the cancel flag, so an OK in the same pass as a right click still counts.
        if (decided == kMeihinBosshuuOkId && param->itemChosen == 1) return true;
        // Every end but OK leaves no treasure chosen, also for the frames of the closing.
        if (decided == kMeihinBosshuuBackId || cancelRequested != 0 || RunFrame() != 0) {
            cancelRequested = 0;
            param->targetItemId = -1;
            // If the mark stayed, a later Update would copy its key into targetItemId again.
            if (chooserSet_) chooser.ClearSelection();
            return false;
        }
    }
}

bool RunMeihinBosshuuDialog(CCmdMeihinBosshuuParam& candidate) {
    // Recorded before the double is looked up, so the log reads the same with either.
    RecordCall("Dialog CCmdMeihinBosshuuDlgBase");
    if (BosshuuDouble()) return BosshuuDouble()(candidate);
    return RunCandidateDialog<CCmdMeihinBosshuuDlgBase>(candidate);
}

void InstallMeihinBosshuuDialogDouble(MeihinBosshuuDialogDouble stand) { BosshuuDouble() = std::move(stand); }
