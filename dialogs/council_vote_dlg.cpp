/*
 * Shows the council's proposals in rows, each with a button, its difficulty and a details panel,
 * and reports which one was clicked. The run function copies the general request into the dialog's
 * own parameter, then sets it, opens, runs and closes the dialog in that order. The choice comes
 * back as a pointer to a proposal and is turned into an index for the caller. Open counts the rows
 * it builds in shown_, and drawing icons, matching clicks and removing buttons all stop at that
 * count.
 */
#include "dialogs/council_vote_dlg.h"

#include <cassert>
#include <cstddef>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "command/council_meeting.h"
#include "command/council_objective.h"
#include "dialogs/council_names.h"
#include "ui/toolkit/button_sets.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

// The guide image and system buttons are set before any request is known; the caption text depends
// on the mode and waits for Open.
CHyoujouHyouketsuDlgBase::CHyoujouHyouketsuDlgBase() {
    layer = kCmdDlgLayer;
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = 17;
        manager->SystemButtons().ShowButtons(true);
    }
}

// Closing here takes the buttons out of the parent and the registered set before these members are
// destroyed.
CHyoujouHyouketsuDlgBase::~CHyoujouHyouketsuDlgBase() {
    if (open_) Close();
}

// In modes 0 and 1 a choice is compulsory as long as rows are shown and the request is not view
// only. Mode 1 with two rows gives false; mode 2 gives true.
bool CHyoujouHyouketsuDlgBase::ShowsClose() const {
    if (request_ == nullptr) return true;
    // With nothing to choose the dialog must still be left by its button.
    return request_->mode < 0 || request_->mode > 1 || request_->viewOnly || shown_ == 0;
}

// The -1 for no pressed control lies outside the ids that RunLoop tests.
int CHyoujouHyouketsuDlgBase::CapturedId() const {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

// Without a request nothing is built and open_ stays false, so a later Close does nothing.
void CHyoujouHyouketsuDlgBase::Open() {
    if (request_ == nullptr) return;
    const SAnchor at = GetDialogAnchor(850, 584);
    SetIdAndRect(786, SViewRect{at.x, at.y, 850, 530});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    shown_ = 0;
    // All rows are hidden and emptied first, so that a reopening with fewer proposals shows none
    // of the earlier ones.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i].SetVisible(false);
        grades[i].glyphSize = 20.0f;
        grades[i].colourSlot = 7;
        grades[i].anchor = 4;
        grades[i].SetText(nullptr);
    }
    if (request_->proposals != nullptr) {
        // Button i must stand for proposal i, because RunLoop uses the id's offset as the index
        // into the list. Leaving out an entry in this loop would make clicks choose the wrong
        // proposal.
        for (const CHyoujouMokuhyouParam& p : *request_->proposals) {
            if (shown_ >= kHyoujouVoteRows) break;
            const std::size_t i = static_cast<std::size_t>(shown_);
            const int y = 98 + 140 * shown_;
            panels[i].Setup(182, y, 640, 88, this);
            // The panel points into the caller's list, which must therefore stay unchanged while
            // the dialog is up.
            panels[i].proposal = &p;
            panels[i].SetVisible(true);
            grades[i].SetText(GetHyoujouNanidoName(p.difficulty));
            CStringButton& b = buttons[i];
            b.SetId(kHyoujouVoteFirstId + shown_);
            b.x = 22;
            b.y = y;
            b.width = 150;
            b.height = 28;
            b.label.glyphSize = 20.0f;
            b.label.anchor = 3;
            b.SetText(GetHyoujouMokuhyouKindName(p.kind));
            b.SetEnabled(!IsChoiceLocked());
            AddChild(&b, layer);
            ++shown_;
        }
    }
    buttonSet.Setup(kHyoujouVoteCloseId - 1, 22, -1, 355, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);
    // This has to follow the loop above, since both the enabling and ShowsClose depend on the
    // final shown_.
    buttonSet.buttons[0].SetEnabled(IsChoiceLocked() || shown_ == 0);
    buttonSet.SetVisible(ShowsClose());
    buttonSet.buttons[0].SetVisible(ShowsClose());
    header.parent = this;
    header.Setup(24, 20, 808, 64, nullptr);
    // A mode other than 0 to 2 keeps -1 and empties the caption.
    int caption = -1;
    if (request_->mode == 0) caption = 10266;
    if (request_->mode == 1) caption = 10280;
    if (request_->mode == 2) caption = 10281;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        const char* text = caption >= 0 ? GetMessage(static_cast<std::uint32_t>(caption)) : "";
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
}

// The early return allows a second call, such as the destructor's after an explicit Close.
void CHyoujouHyouketsuDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    for (int i = 0; i < shown_; ++i) RemoveChild(&buttons[static_cast<std::size_t>(i)]);
    UnregisterDialogButtons(buttonSet);
    CCmdDlgBase::Close();
}

void CHyoujouHyouketsuDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint o{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, o, {850.0f, 530.0f}, true);
    QueueControlPrims(&back);
    const SPrimPoint rules[3] = {{o.x + 16.0f, o.y + 89.0f}, {o.x + 174.0f, o.y + 229.0f}, {o.x + 174.0f, o.y + 369.0f}};
    for (std::size_t i = 0; i < separators.size(); ++i) {
        SetPanelFrame(&separators[i], rules[i], i == 0 ? 818.0f : 660.0f);
        QueueControlPrims(&separators[i]);
    }
    for (int i = 0; i < shown_; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        const int grade = panels[n].proposal != nullptr ? panels[n].proposal->difficulty : -1;
        if (grade < 0 || grade > 4) continue;
        // Grades run from 0 to 4 but icons are numbered from 1, so grade 2 draws icon 3; a row
        // with any other grade gets no icon.
        SetNumberedIconSprite(&icons[n], {o.x + 33.0f, o.y + 131.0f + 139.0f * static_cast<float>(i)}, 128.0f, grade + 1,
                              1.0f, 1.0f);
        QueueControlPrims(&icons[n]);
    }
    for (std::size_t i = 0; i < grades.size(); ++i)
        grades[i].Draw(0, kDrawKeyDefault, at.x + 33, at.y + 131 + 139 * static_cast<int>(i), 128, 24);
    for (CHyoujouHyouketsuInfo& panel : panels) panel.Draw();
    header.Draw();
}

// A right click acts as the close button and is ignored where that is not offered, so a compulsory
// vote cannot be skipped this way. It only sets a flag; RunLoop does the leaving.
void CHyoujouHyouketsuDlgBase::Input() {
    if (!ShowsClose()) return;
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
        PlaySystemSe2();
        endRequested_ = true;
    }
}

// Each pass refreshes the mouse, tests for a pressed button, and only then runs a frame. A nonzero
// result from RunFrame ends the loop without a choice.
bool CHyoujouHyouketsuDlgBase::RunLoop() {
    if (request_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    const CHyoujouMokuhyouParam* chosen = nullptr;
    endRequested_ = false;
    for (;;) {
        layers.UpdateMouse();
        const int decided = CapturedId();
        if (decided >= kHyoujouVoteFirstId && decided < kHyoujouVoteFirstId + shown_ && request_->proposals != nullptr) {
            chosen = &(*request_->proposals)[static_cast<std::size_t>(decided - kHyoujouVoteFirstId)];
            break;
        }
        if (decided == kHyoujouVoteCloseId) break;
        if (endRequested_) break;
        if (RunFrame() != 0) break;
    }
    endRequested_ = false;
    // Written on each way out of the loop, so a null tells the caller that nothing was chosen.
    request_->chosen = chosen;
    return chosen != nullptr;
}

namespace {

std::function<void(SHyoujouDialogSetting&)>& HyouketsuDouble() {
    static std::function<void(SHyoujouDialogSetting&)> stand;
    return stand;
}

}  // namespace

void RunHyoujouHyouketsuDialog(SHyoujouDialogSetting& request) {
    RecordCall("Dialog CHyoujouHyouketsuDlgBase");
    assert(request.mode == 2 || (request.proposals != nullptr && request.proposals->size() >= 2));
    if (HyouketsuDouble()) return HyouketsuDouble()(request);
    SHyoujouHyouketsuParam vote;
    vote.scope = request.councilKind;
    vote.forceId = request.force;
    vote.gundanId = request.corps;
    vote.cityId = request.city;
    vote.proposals = request.proposals;
    vote.mode = request.mode;
    vote.viewOnly = request.mode == 2;
    CCmnAnimeWindowWithFilter<CHyoujouHyouketsuDlgBase> dialog;
    // The header must have its ids before Open sets it up. They are narrowed to the council's
    // level: a force council passes -1 for both corps and city, a city council passes all three.
    dialog.header.forceId = request.force;
    dialog.header.gundanId = request.councilKind == hyoujou_council::kForce ? -1 : request.corps;
    dialog.header.cityId = request.councilKind == hyoujou_council::kCity ? request.city : -1;
    dialog.SetRequest(&vote);
    dialog.Open();
    (void)dialog.RunModal();
    dialog.Close();
    // The chosen pointer leads into the same list, so subtracting the list's start gives the
    // index: the second proposal gives 1, and no choice leaves -1.
    request.chosen = -1;
    if (vote.chosen != nullptr && request.proposals != nullptr)
        request.chosen = static_cast<int>(vote.chosen - request.proposals->data());
}

// Installing an empty function brings the real dialog back.
void InstallHyoujouHyouketsuDialogDouble(std::function<void(SHyoujouDialogSetting&)> stand) {
    HyouketsuDouble() = std::move(stand);
}
