/*
 * Lets the player pick which kind of objective to propose at a council and then fills that
 * objective in. Open turns the request's kinds into a column of buttons, disabling those that
 * IsHyoujouKindProposable rules out, and UpdateHelp explains a disabled one under the mouse.
 * RunLoop passes a decided button to ChooseKind, which hides the dialog and runs a yes/no box or
 * the kind's own dialog on objective_. Success ends the loop, while a cancelled choice brings the
 * column back. The outcome goes back through the request, as the button chosen and the resulting
 * objective.
 */
#include "dialogs/council_proposal_dlg.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/city.h"
#include "dialogs/council_names.h"
#include "dialogs/council_objective_dlg.h"
#include "dialogs/council_order_dlg.h"
#include "dialogs/council_target_dlg.h"
#include "ui/toolkit/button_sets.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Both tables are indexed by the kind's value, not by the button's place. KindOf keeps that index
// below hyoujou_kind::kCount, so a new kind needs an entry in each.
constexpr int kTeianDescriptions[5] = {10269, 10268, 10267, 10271, 10270};
constexpr int kTeianHelps[5] = {10314, 10277, 10275, 10276, 10278};

std::function<bool(SHyoujouDialogSetting&)>& TeianDouble() {
    static std::function<bool(SHyoujouDialogSetting&)> stand;
    return stand;
}

// The scope is 2 for a city, 1 for a corps and 0 otherwise. The city and proposal lists are the
// request's own, so the request has to outlive the context.
SHyoujouMokuhyouContext TeianContext(const SHyoujouDialogSetting& r) {
    SHyoujouMokuhyouContext c;
    c.scope = r.councilKind == hyoujou_council::kCity ? 2 : r.councilKind == hyoujou_council::kCorps ? 1 : 0;
    c.forceId = r.force;
    c.gundanId = r.corps;
    c.cityId = r.city;
    c.targetCities = r.hostileNeighbours;
    c.proposals = r.proposals;
    return c;
}

// The target cities of forces hostile to the council's force, in list order.
std::vector<CCity*> TeianHostileCities(const SHyoujouDialogSetting& r) {
    std::vector<CCity*> out;
    if (r.hostileNeighbours == nullptr) return out;
    for (CCity* city : *r.hostileNeighbours) {
        // A city whose force id lies outside 0-59 is skipped before the relation between the
        // forces is looked up.
        const int force = GetCityForceId(city);
        if (force >= 0 && force < 60 && AreForcesHostile(r.force, force, false, true)) out.push_back(city);
    }
    return out;
}

// Only a dialog class with a targetForceId member receives the target; for the others the line is
// not compiled and the argument is ignored, so their callers pass -1. Context, output and target
// must be in place before Open.
template <class Dialog>
bool TeianRunObjective(const SHyoujouMokuhyouContext& context, CHyoujouMokuhyouParam& objective, int target) {
    CCmnAnimeWindowWithFilter<Dialog> dialog;
    dialog.SetContext(&context);
    dialog.SetOutput(&objective);
    if constexpr (requires { dialog.targetForceId; }) dialog.targetForceId = target;
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.Close();
    return ok;
}

}  // namespace

// Decides whether a kind's button is enabled. For the kinds that raise city values, one goal with
// room is enough: if commerce stands at 700 of 1000 while agriculture and culture are full, the
// domestic kind can be proposed, and with all three full it cannot.
bool IsHyoujouKindProposable(const SHyoujouDialogSetting& r, int kind) {
    const SHyoujouMokuhyouContext context = TeianContext(r);
    std::vector<CCity*> cities;
    ListHyoujouCouncilCities(context, cities);
    const auto below = [&cities](std::initializer_list<EHyoujouGoal> goals) {
        if (cities.empty()) return false;
        for (const EHyoujouGoal g : goals)
            if (SumHyoujouGoalValue(cities, g) < SumHyoujouGoalCeiling(cities, g)) return true;
        return false;
    };
    switch (kind) {
        // This kind may be proposed once per council: a single earlier proposal of it rules it
        // out, and no list of proposals counts as none made.
        case hyoujou_kind::kNone:
            if (r.proposals == nullptr) return true;
            return std::none_of(r.proposals->begin(), r.proposals->end(),
                                [](const CHyoujouMokuhyouParam& p) { return p.kind == hyoujou_kind::kNone; });
        case hyoujou_kind::kGunji: return r.hostileNeighbours != nullptr && !r.hostileNeighbours->empty();
        case hyoujou_kind::kNaisei:
            return below({EHyoujouGoal::kCommerce, EHyoujouGoal::kAgriculture, EHyoujouGoal::kCulture});
        case hyoujou_kind::kGunbi:
            return below({EHyoujouGoal::kSpear, EHyoujouGoal::kCavalry, EHyoujouGoal::kBow, EHyoujouGoal::kMinshin});
        case hyoujou_kind::kDatou: return !TeianHostileCities(r).empty();
        default: return false;
    }
}

CHyoujouTeianSentakuDlgBase::CHyoujouTeianSentakuDlgBase() {
    layer = kCmdDlgLayer;
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = 17;
}

CHyoujouTeianSentakuDlgBase::~CHyoujouTeianSentakuDlgBase() {
    if (open_) Close();
}

// Every use of a button's index goes through here. No request, an index past the kinds offered and
// an unknown kind all give -1, which the callers take as no button in that place.
int CHyoujouTeianSentakuDlgBase::KindOf(int i) const {
    if (request_ == nullptr || i < 0 || static_cast<std::size_t>(i) >= request_->kinds.size()) return -1;
    const int k = request_->kinds[static_cast<std::size_t>(i)];
    return k >= 0 && k < hyoujou_kind::kCount ? k : -1;
}

int CHyoujouTeianSentakuDlgBase::CapturedId() const {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

void CHyoujouTeianSentakuDlgBase::ShowCaption(int message) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        const char* text = GetMessage(static_cast<std::uint32_t>(message));
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
}

void CHyoujouTeianSentakuDlgBase::Open() {
    if (request_ == nullptr) return;
    const SAnchor at = GetDialogAnchor(850, 584);
    SetIdAndRect(764, SViewRect{at.x, at.y, 850, 530});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    for (int i = 0; i < kHyoujouTeianButtons; ++i) {
        CStringButton& b = buttons[static_cast<std::size_t>(i)];
        CParamString& line = lines[static_cast<std::size_t>(i)];
        const int kind = KindOf(i);
        // The ids run on from the first, so RunLoop and UpdateHelp get the index back by
        // subtracting it. The rows lie 74 apart: button 2 stands at y 246, with its text at 250.
        b.SetId(kHyoujouTeianFirstId + i);
        b.x = 142;
        b.y = 98 + 74 * i;
        b.width = 150;
        b.height = 28;
        b.label.glyphSize = 20.0f;
        b.label.anchor = 3;
        AddChild(&b, layer);
        b.SetText(kind >= 0 ? GetHyoujouMokuhyouKindName(kind) : "");
        b.SetVisible(kind >= 0);
        // A kind that cannot be proposed stays visible but disabled, so that UpdateHelp can tell
        // the player why when he points at it.
        b.SetEnabled(kind >= 0 && IsHyoujouKindProposable(*request_, kind));
        line.SetIdAndRect(-1, 318, 102 + 74 * i, 400, 20);
        line.parent = this;
        line.value.glyphSize = 20.0f;
        line.SetText("");
        line.SetVisible(kind >= 0);
    }
    // One button only, hence the -1 for the second image. The set is given one less than the
    // cancel id so that this button answers to that id.
    buttonSet.Setup(kHyoujouTeianCancelId - 1, 17, -1, 355, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);
    buttonSet.SetVisible(CanCancel());
    buttonSet.buttons[0].SetVisible(CanCancel());
    header.forceId = request_->force;
    // The header is given only the ids that fit the council's level: a force council passes
    // neither corps nor city, a corps council no city.
    header.gundanId = request_->councilKind == hyoujou_council::kForce ? -1 : request_->corps;
    header.cityId = request_->councilKind == hyoujou_council::kCity ? request_->city : -1;
    header.parent = this;
    header.Setup(24, 20, 808, 64, nullptr);
    ShowCaption(10312);
}

void CHyoujouTeianSentakuDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    for (CStringButton& b : buttons) RemoveChild(&b);
    UnregisterDialogButtons(buttonSet);
    CCmdDlgBase::Close();
}

void CHyoujouTeianSentakuDlgBase::Draw() {
    if (!IsVisible()) return;
    DrawHyoujouDlgBack(&back, &rule, *this);
    for (int i = 0; i < kHyoujouTeianButtons; ++i) {
        const int kind = KindOf(i);
        // Stops at the first place without a kind, so the request must hold its valid kinds at the
        // front; a text after a gap would not be drawn.
        if (kind < 0) break;
        CParamString& line = lines[static_cast<std::size_t>(i)];
        line.SetText(GetMessage(static_cast<std::uint32_t>(kTeianDescriptions[kind])));
        line.Draw();
    }
    header.Draw();
}

void CHyoujouTeianSentakuDlgBase::Input() {
    if (!CanCancel()) return;
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
        PlaySystemSe2();
        endRequested_ = true;
    }
}

// Gives a hint only for a disabled button. An id outside the column falls out of the range after
// the subtraction and leaves the hint alone.
void CHyoujouTeianSentakuDlgBase::UpdateHelp() {
    const int hovered = GetWindowLayers().GetHoveredControlId() - kHyoujouTeianFirstId;
    if (hovered < 0 || hovered >= kHyoujouTeianButtons) return;
    const CStringButton& b = buttons[static_cast<std::size_t>(hovered)];
    const int kind = KindOf(hovered);
    if (kind < 0 || b.IsEnabled()) return;
    // The button is disabled because someone has already proposed this kind, so his id is set as
    // the message's argument. That has to happen before GetMessage below fetches the text.
    if (kind == hyoujou_kind::kNone && request_->proposals != nullptr) {
        int proposer = -1;
        for (const CHyoujouMokuhyouParam& p : *request_->proposals) {
            if (p.kind == hyoujou_kind::kNone) {
                proposer = p.proposer;
                break;
            }
        }
        GetMessageManager().SetBushouArgs(proposer, -1, -1, -1, -1);
    }
    const char* text = GetMessage(static_cast<std::uint32_t>(kTeianHelps[kind]));
    (void)CopyBig5Text(help_, sizeof help_, text != nullptr ? text : "", sizeof help_ - 1);
    SetFrameHintText(help_);
}

// Returns true only with objective_ filled, and the dialog then stays hidden because RunLoop ends.
// Otherwise everything changed here is put back: the objective, the caption and the visibility.
bool CHyoujouTeianSentakuDlgBase::ChooseKind(int i) {
    const int kind = KindOf(i);
    if (kind < 0 || request_ == nullptr) return false;
    SetVisible(false);
    bool filled = false;
    const SHyoujouMokuhyouContext context = TeianContext(*request_);
    if (kind == hyoujou_kind::kNone) {
        if (RunYesNoBox(GetMessage(10279), true)) {
            // This kind has nothing to set, so no dialog of its own is run: after a yes the
            // objective is filled with fixed values and the player as proposer.
            objective_.Reset();
            objective_.proposer = GetPlayerBushouId();
            objective_.orientation = 0;
            objective_.kind = hyoujou_kind::kNone;
            objective_.difficulty = 0;
            objective_.duration = kHyoujouObjectiveDays;
            filled = true;
        }
    } else if (kind == hyoujou_kind::kDatou) {
        // The target force first, from a city of a hostile force; no city builds no dialog.
        const int city = RunHyoujouSeatChoice(TeianHostileCities(*request_), kHyoujouTargetSelectKind);
        // A cancelled map choice gives -1, which becomes force -1 and so leaves filled false, the
        // same way out as a cancelled dialog.
        const int force = city >= 0 && city < 60 ? GetCityForceIdById(city) : -1;
        if (force >= 0 && force < 60) {
            ShowCaption(10311);
            filled = TeianRunObjective<CHyoujouDatouMokuhyouDlgBase>(context, objective_, force);
        }
    } else {
        ShowCaption(10311);
        if (kind == hyoujou_kind::kGunji) filled = TeianRunObjective<CHyoujouGunjiMokuhyouDlgBase>(context, objective_, -1);
        if (kind == hyoujou_kind::kNaisei) filled = TeianRunObjective<CHyoujouNaiseiMokuhyouDlgBase>(context, objective_, -1);
        if (kind == hyoujou_kind::kGunbi) filled = TeianRunObjective<CHyoujouGunbiMokuhyouDlgBase>(context, objective_, -1);
    }
    if (filled) {
        // The button's index, not the kind; the caller finds the kind in the request's list or in
        // the result.
        request_->chosen = i;
        return true;
    }
    objective_.Reset();
    // The filter manager's caption is shared with the dialogs run above, so the image is set again
    // as well as the text.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = 17;
    ShowCaption(10312);
    SetVisible(true);
    return false;
}

// Clears the request's earlier choice first, so chosen stays -1 unless a kind is carried through.
bool CHyoujouTeianSentakuDlgBase::RunLoop() {
    if (request_ == nullptr) return false;
    objective_.Reset();
    request_->chosen = -1;
    CWindowLayerSet& layers = GetWindowLayers();
    endRequested_ = false;
    int result = -1;
    while (result < 0) {
        layers.UpdateMouse();
        UpdateHelp();
        const int decided = CapturedId();
        if (decided >= kHyoujouTeianFirstId && decided < kHyoujouTeianFirstId + kHyoujouTeianButtons) {
            // A cancelled choice leaves result at -1 and the loop goes on with the column shown
            // again.
            if (ChooseKind(decided - kHyoujouTeianFirstId)) result = 1;
        } else if (decided == kHyoujouTeianCancelId && CanCancel()) {
            result = 0;
        }
        if (result >= 0) break;
        // A nonzero RunFrame ends the dialog even when the request does not allow cancelling, so
        // the caller has to be ready for false in that case too.
        if (endRequested_) result = 0;
        else if (RunFrame() != 0) result = 0;
    }
    endRequested_ = false;
    // The result is written on both ways out; after a cancel the caller finds a reset objective
    // there, not a half-filled one.
    if (result != 1) objective_.Reset();
    request_->result = objective_;
    return result == 1;
}

bool RunHyoujouTeianDialog(SHyoujouDialogSetting& request) {
    RecordCall("Dialog CHyoujouTeianSentakuDlgBase");
    if (TeianDouble()) return TeianDouble()(request);
    CCmnAnimeWindowWithFilter<CHyoujouTeianSentakuDlgBase> dialog;
    dialog.SetRequest(&request);
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.Close();
    return ok;
}

void InstallHyoujouTeianDialogDouble(std::function<bool(SHyoujouDialogSetting&)> stand) {
    TeianDouble() = std::move(stand);
}
