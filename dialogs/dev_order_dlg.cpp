/*
 * Runs the modal dialog of a city development order for commerce, farming, culture or popular
 * support; one traits table supplies what differs between them. The order being built lives in the
 * shared candidate, whose dialogStep drives everything: 0 no city yet, 1 city set, 2 work target
 * set, 3 officer set. Handlers and the per-frame Update write the player's picks into the
 * candidate, refresh it and call UpdateView, which rebuilds what is shown from the step. RunLoop
 * pumps frames until OK, cancel or a stop from RunFrame. Open must build the controls before it
 * sets the buttons and preselects an officer, and Close undoes this once.
 */
#include "dialogs/dev_order_dlg.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "dialogs/candidate_dialog_run.h"
#include "command/development_gains.h"
#include "data/bushou.h"
#include "data/city.h"
#include "ui/toolkit/button_sets.h"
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
#include "ui/sprites/plate_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The officer list window's tab set.
constexpr int kDevOrderListTab = 23;
// Used just to find the dialog's anchor in Open; the dialog's own rectangle takes
// kForceOrderDlgHeight instead, so changing this moves the dialog without resizing it.
constexpr int kDevDlgAnchorHeight = 584;
constexpr int kDevDlgGoldMax = 1000000;
constexpr int kDevDlgUnitCost = 100;
// Time is 20 days a step on top of a fixed 30, and each step costs 100 gold: 5 steps take 5 * 20 +
// 30 = 130 days and cost 500.
constexpr int kDevDlgUnitDays = 20;
constexpr int kDevDlgStartDays = 30;
constexpr int kDevDlgChooseKind = 2;
constexpr int kDevDlgOkKind = 15;
constexpr int kDevDlgCancelKind = 17;
// Also a behaviour switch: Input accepts a right click as cancel just while the cancel button
// carries this image kind.
constexpr int kDevDlgCancelPlain = 11;
constexpr int kDevDlgMouseRight = 2;
constexpr float kDevDlgTextSize = 20.0f;
constexpr int kDevDlgCaptionStyle = 13;
constexpr int kDevDlgValueStyle = 9;
constexpr int kDevDlgBonusFormat = 549;
constexpr int kDevDlgDaysUnit = 502;
// Bounds the work target's level index, 0 to 4, both for the chosen level and for the button under
// the mouse.
constexpr int kDevDlgLevelCount = 5;
constexpr int kDevDlgStageSlots = 4;
constexpr int kDevDlgStageStep = 1000;
// The anchor the next-stage value stands at: middle right.
constexpr int kDevDlgNextStageAnchor = 7;

// One row per order, filled by position, so the values must follow the field order of
// SDevOrderDlgTraits. Lookup goes by the order in the first field, but the first row is also the
// fallback for an order that no row has.
const SDevOrderDlgTraits kDevOrderTraits[] = {
    {EDevelopmentOrder::kCommerce, "CCmdShougyouDlgBase", 431, 0, 505, EForceWorkKind::kCommerce, 0, 30, 3, 9, 10537,
     {10538, 10539, 10540, 10541, 10542}, 10535, 10536, 10534, 22, 33, 3},
    {EDevelopmentOrder::kFarming, "CCmdNougyouDlgBase", 439, 1, 506, EForceWorkKind::kAgriculture, 1, 32, 4, 10, 10567,
     {10568, 10569, 10570, 10571, 10572}, 10565, 10566, 10564, 23, 33, 3},
    {EDevelopmentOrder::kCulture, "CCmdBunkaDlgBase", 447, 2, 507, EForceWorkKind::kCulture, 2, 34, 5, 11, 10597,
     {10598, 10599, 10600, 10601, 10602}, 10595, 10596, 10594, 24, 33, 3},
    {EDevelopmentOrder::kPopularSupport, "CCmdForceMinshinDlgBase", 459, 3, 663, EForceWorkKind::kPopularSupport, 4, 28,
     6, 12, 10756, {10757, 10758, 10759, 10760, 10761}, 10754, 10755, 10753, 25, 31, 1},
};

// A function-local static is built on first use, so a double can be installed even during static
// initialisation. Empty means that the real dialogs run.
DevOrderDialogDouble& DevOrderDouble() {
    static DevOrderDialogDouble stand;
    return stand;
}

// The gain of one step for this officer in this city. It decides how many steps the order takes,
// and through them its cost, days and merit. An order outside the four gives 0.
int DevOrderOfficerGain(EDevelopmentOrder order, int officer, int city) {
    switch (order) {
    case EDevelopmentOrder::kCommerce: return GetShougyouOfficerGain(officer, city);
    case EDevelopmentOrder::kFarming: return ComputeBushouNougyouGain(officer, city);
    case EDevelopmentOrder::kCulture: return GetBunkaOfficerGain(officer, city);
    case EDevelopmentOrder::kPopularSupport: return GetMinshinOfficerGain(officer, city);
    }
    return 0;
}

int DevOrderCeilingWithTowns(EDevelopmentOrder order, int city) {
    switch (order) {
    case EDevelopmentOrder::kCommerce: return GetCityShougyouLimitById(city);
    case EDevelopmentOrder::kFarming: return GetCityNougyouLimitById(city);
    case EDevelopmentOrder::kCulture: return GetCityBunkaLimitById(city);
    case EDevelopmentOrder::kPopularSupport: return GetCityMinshinLimitById(city);
    }
    return 0;
}

int DevOrderValueWithTowns(EDevelopmentOrder order, int city) {
    switch (order) {
    case EDevelopmentOrder::kCommerce: return GetCityShougyouById(city);
    case EDevelopmentOrder::kFarming: return GetCityNougyouById(city);
    case EDevelopmentOrder::kCulture: return GetCityBunkaById(city);
    case EDevelopmentOrder::kPopularSupport: return GetCityMinshinById(city);
    }
    return 0;
}

// The city's own value without its towns, for the inner part of the facility bar. The three
// facility values are held to 0..9999 here, while popular support is returned as stored.
int DevOrderOwnValue(EDevelopmentOrder order, const CCity& c) {
    switch (order) {
    case EDevelopmentOrder::kCommerce: return std::clamp<int>(c.shougyou, 0, 9999);
    case EDevelopmentOrder::kFarming: return std::clamp<int>(c.nougyou, 0, 9999);
    case EDevelopmentOrder::kCulture: return std::clamp<int>(c.bunka, 0, 9999);
    case EDevelopmentOrder::kPopularSupport: return c.minshin;
    }
    return 0;
}

// What the city still needs of the kind for its next stage: the threshold of the stage after the
// built facilities of the kind's group, less the value with towns; 0 when no slot is left to build.
int DevOrderNextStageNeed(EDevelopmentOrder order, int city) {
    // Popular support has no facility slots, so it has no next stage and gives 0, as an unknown
    // city does.
    const CCity* c = FindCity(city);
    if (c == nullptr || order == EDevelopmentOrder::kPopularSupport) return 0;
    const auto& kinds = order == EDevelopmentOrder::kCommerce  ? c->shougyouHouseId
                        : order == EDevelopmentOrder::kFarming ? c->nougyouHouseId
                                                               : c->bunkaHouseId;
    const auto& built = order == EDevelopmentOrder::kCommerce  ? c->shougyouHouseLevel
                        : order == EDevelopmentOrder::kFarming ? c->nougyouHouseLevel
                                                               : c->bunkaHouseLevel;
    // k counts the built slots, and open records an unbuilt slot whose kind is below 40. With one
    // slot built, another open and a value of 1500, the need is 2 * 1000 - 1500 = 500; at 2300 the
    // difference is negative and is raised to 0.
    int k = 0;
    bool open = false;
    for (int i = 0; i < kDevDlgStageSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (built[slot] != 0) ++k;
        else if (kinds[slot] < 40) open = true;
    }
    if (!open || k >= kDevDlgStageSlots) return 0;
    return std::max(0, (k + 1) * kDevDlgStageStep - DevOrderValueWithTowns(order, city));
}

// Popular support has a reward preview of its own. The other orders pass their enum value as a
// plain number, so renumbering EDevelopmentOrder would change which reward is asked for.
int DevOrderStepMerit(EDevelopmentOrder order, int stepGain, int city, int amount) {
    if (order == EDevelopmentOrder::kPopularSupport) return PreviewMinshinReward(12, stepGain, city, amount);
    return PreviewNaiseiReward(static_cast<int>(order), stepGain, city, amount);
}

}  // namespace

// Falls back to the commerce row for an unknown order, so callers can use the result without a
// check.
const SDevOrderDlgTraits& DevOrderDlgTraits(EDevelopmentOrder order) {
    for (const SDevOrderDlgTraits& t : kDevOrderTraits)
        if (t.order == order) return t;
    return kDevOrderTraits[0];
}

SDevOrderFigures ComputeDevOrderFigures(EDevelopmentOrder order, int officer, int city, int amount, bool withMerit) {
    return ComputeDevOrderFiguresForGain(order, DevOrderOfficerGain(order, officer, city), city, amount, withMerit);
}

// Works from a gain that is already known, so the officer lookup stays in ComputeDevOrderFigures.
// Without withMerit the merit keeps its initial value and the loop over the steps is skipped,
// which suits callers that need just the cost.
SDevOrderFigures ComputeDevOrderFiguresForGain(EDevelopmentOrder order, int gain, int city, int amount,
                                               bool withMerit) {
    SDevOrderFigures f;
    f.gain = gain;
    f.steps = DevelopmentStepsFor(amount, f.gain);
    f.total = f.steps * f.gain;
    f.days = f.steps * kDevDlgUnitDays + kDevDlgStartDays;
    f.cost = f.steps * kDevDlgUnitCost;
    if (!withMerit) return f;
    // Merit is summed step by step, because a step counts for no more than what is left of the
    // ceiling. With a ceiling of 100, a gain of 40 and 3 steps, the rewards are asked for 40, 40
    // and 20.
    int e = DevOrderCeilingWithTowns(order, city);
    for (int i = 0; i < f.steps; ++i) {
        const int m = std::min(f.gain, e);
        f.merit += DevOrderStepMerit(order, m, city, amount);
        // A negative gain would make the remainder grow; the second test catches that and sets the
        // remainder to 0.
        const int left = e - m;
        e = left < 0 || left > e ? 0 : left;
    }
    return f;
}

// The guide image goes to the caption of the shared filter window, which may not exist, hence the
// test.
CCmdDevOrderDlg::CCmdDevOrderDlg(EDevelopmentOrder order) : CCmdForceOrderDlg("DevDlg"), traits(DevOrderDlgTraits(order)) {
    hideMainLayers = 1;
    cancelRequested = 0;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = traits.guideText;
}

// Detaches the controls if the caller did not close the dialog. They are members of this object,
// so they must leave the window structures before they are destroyed.
CCmdDevOrderDlg::~CCmdDevOrderDlg() {
    if (open_) Close();
}

// The city's gold held to 0..1000000, or 0 without a candidate or a known city, in which case an
// order that costs anything is not affordable.
int CCmdDevOrderDlg::Gold() const {
    const CCity* c = candidate_ != nullptr ? FindCity(candidate_->city) : nullptr;
    return c == nullptr ? 0 : std::clamp(c->kin, 0, kDevDlgGoldMax);
}

// The id of the control activated in the window layers, or -1 for none. RunLoop compares it with
// the dialog's own ids, so it must be read after UpdateMouse in the same pass.
int CCmdDevOrderDlg::CapturedId() const {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

void CCmdDevOrderDlg::Open() {
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, kDevDlgAnchorHeight);
    SetIdAndRect(traits.dialogId, SViewRect{at.x, at.y, kForceOrderDlgWidth, kForceOrderDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    // The order matters: InitButtons reuses the button positions laid out by SetUpControls,
    // PreselectOwnOfficer needs the list made there, and UpdateView then shows what belongs to the
    // current step.
    SetUpControls();
    InitButtons();
    PreselectOwnOfficer();
    UpdateView();
}

// Creates and places the controls, most of them hidden, since UpdateView decides what each step
// shows. The Id offsets given here and in InitButtons are the ones RunLoop and UpdateOkHint test:
// 1 for the officer choice, 6 for OK and 7 for cancel.
void CCmdDevOrderDlg::SetUpControls() {
    const int player = GetPlayerBushouId();
    chooseButton.Setup(Id(1), kDevDlgChooseKind, 760, 308, 1.0f);
    // The test player >= 0 keeps a missing player, -1, from matching an actor that is also -1.
    // With ownPlainOfficer set the officer is already settled, so the button stays disabled.
    chooseButton.SetEnabled(player >= 0 && candidate_ != nullptr && candidate_->actor == player &&
                            candidate_->ownPlainOfficer == 0);
    chooseButton.SetVisible(false);
    chooseButton.SetClickHandler(this, &CCmdDevOrderDlg::ChooseOfficerFromList);
    AddChild(&chooseButton, layer);

    PlaceCityButton(Id(2), &CCmdDevOrderDlg::OnCityButton);
    cityButton.SetVisible(false);

    constexpr int kLabelTexts[3] = {540, 656, 510};
    constexpr int kLabelY[3] = {16, 146, 276};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].SetIdAndRect(-1, 34, kLabelY[i], 112, 28);
        labels[i].parent = this;
        labels[i].SetText(GetSystemText(kLabelTexts[i]));
        labels[i].SetVisible(false);
    }
    struct SValuePlace {
        int text;
        SViewRect rect;
        int anchor;
    };
    const SValuePlace places[3] = {{508, {536, 20, 210, 20}, kDevDlgNextStageAnchor},
                                   {504, {256, 50, 120, 20}, 4},
                                   {1136, {616, 150, 130, 20}, 8}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i].SetIdAndRect(-1, places[i].rect.x, places[i].rect.y, places[i].rect.width, places[i].rect.height);
        values[i].parent = this;
        values[i].SetItemTexts(GetSystemText(places[i].text), "");
        values[i].caption.colourSlot = kDevDlgCaptionStyle;
        values[i].value.colourSlot = kDevDlgValueStyle;
        values[i].caption.glyphSize = values[i].value.glyphSize = kDevDlgTextSize;
        values[i].value.anchor = places[i].anchor;
        values[i].SetVisible(false);
    }
    PlaceOfficerRows({GetBushouColumnHeader(traits.previewColumn), GetSystemText(1112), GetSystemText(1419),
                      GetSystemText(501), GetSystemText(503)});
    officerName.SetVisible(false);
    for (auto& row : previewRows) row.SetVisible(false);
    // Both bars take the same place; UpdateCityPanel shows the one that fits the order.
    for (CCmnControl* bar : {static_cast<CCmnControl*>(&facilityBar), static_cast<CCmnControl*>(&infoBar)}) {
        bar->x = 256;
        bar->y = 20;
        bar->width = 260;
        bar->height = 20;
        bar->parent = this;
        bar->SetVisible(false);
    }
    facilityBar.labels.name.SetText(GetSystemText(traits.barLabel));
    infoBar.labels.name.SetText(GetSystemText(traits.barLabel));

    workTarget.Create(Id(3), -1, 156, 142, 90, 32, this, ToInt(traits.workKind));
    workTarget.SetOwnerHandler(this, &CCmdDevOrderDlg::OnWorkTargetChanged);
    AddChild(&workTarget, layer);
    workTarget.LayoutButtons();

    buttonSet.Setup(Id(5), kDevDlgOkKind, kDevDlgCancelKind, 289, 532);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);

    listSet_ = false;
    if (candidate_ != nullptr) {
        const CDevOrderOfficerList::EntryList entries = BuildEntries();
        SetUpList(Id(4), entries);
        // entries.front() is read behind listSet_ alone, so listSet_ must stay false while there
        // are no entries.
        if (listSet_ && candidate_->fixed != 0) officerList.SelectByKey(static_cast<BUSHOU_ID>(entries.front().key));
        officerList.SetVisible(false);
    }
}

// A fixed order lists the officers already chosen, any other order the eligible ones. Null
// officers are skipped, so the result can be shorter than its source, or empty.
CDevOrderOfficerList::EntryList CCmdDevOrderDlg::BuildEntries() const {
    CDevOrderOfficerList::EntryList entries;
    if (candidate_ == nullptr) return entries;
    const bool fixed = candidate_->fixed != 0;
    const auto add = [&entries](const CBushou* officer) {
        if (officer != nullptr) entries.push_back({ReadBushouId(officer->id), 1, 4, -1, 0});
    };
    if (fixed) {
        for (const CBushou* o : candidate_->chosen) add(o);
    } else {
        for (const CBushou* o : candidate_->eligible) add(o);
    }
    return entries;
}

// Chooses the OK and cancel images by the player's part in the order. In post kind 0 the actor
// gets 21 with the plain cancel, and a superior or worker who is not the actor gets 19 with 16. In
// post kind 1 a worker who is not the superior gets 19 with 16. Everyone else keeps 15 with the
// plain cancel. The cancel image also decides whether a right click cancels.
void CCmdDevOrderDlg::InitButtons() {
    if (candidate_ == nullptr) return;
    const int p = candidate_->postKind;
    const int player = GetPlayerBushouId();
    const bool a = player >= 0 && candidate_->actor == player;
    const bool s = player >= 0 && candidate_->superior == player;
    const bool c = player >= 0 && candidate_->Worker() == player;
    int ok = kDevDlgOkKind;
    int cancel = kDevDlgCancelPlain;
    if (p == 0 && a) {
        ok = 21;
    } else if ((p == 0 && !a && (s || c)) || (p == 1 && !s && c)) {
        ok = 19;
        cancel = 16;
    }
    buttonSet.buttons[0].Setup(Id(6), ok, buttonSet.buttons[0].x, buttonSet.buttons[0].y, 1.0f);
    buttonSet.buttons[1].Setup(Id(7), cancel, buttonSet.buttons[1].x, buttonSet.buttons[1].y, 1.0f);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        if (ok == 19) manager->SystemButtons().ShowButtons(true);
        manager->SystemButtons().SetEnabled(true);
    }
}

// With ownPlainOfficer set, the list is cut to the first eligible officer, who is marked at once.
// OnWorkTargetChanged relies on this mark when it goes straight to step 3.
void CCmdDevOrderDlg::PreselectOwnOfficer() {
    if (candidate_ == nullptr || candidate_->ownPlainOfficer == 0 || !listSet_) return;
    const CBushou* first = candidate_->eligible.front();
    if (first == nullptr) return;
    CDevOrderOfficerList::EntryList one{{ReadBushouId(first->id), 0, 4, -1, 0}};
    officerList.ResetEntries(one);
    officerList.SelectByKey(static_cast<BUSHOU_ID>(one.front().key));
}

void CCmdDevOrderDlg::SetEntries() {
    if (candidate_ == nullptr) return;
    CDevOrderOfficerList::EntryList entries = BuildEntries();
    // A city chosen in the dialog brings the list its first officers.
    SetUpList(Id(4), entries);
    if (!listSet_) return;
    // The list is locked when the officer is not the player's to pick. With ownPlainOfficer it is
    // cut to one entry again, matching PreselectOwnOfficer, because BuildEntries returns every
    // eligible officer.
    const bool locked = candidate_->fixed != 0 || candidate_->ownPlainOfficer != 0;
    if (candidate_->ownPlainOfficer != 0 && !entries.empty()) entries.resize(1);
    for (auto& e : entries) e.enabled = locked ? 0 : 1;
    officerList.SetEntries(entries);
}

// Brings all controls in line with the candidate's step: hidden at 0, city and work target from 1,
// officers and preview from 2, OK at 3. Call it after each change to the candidate, or the screen
// keeps showing the earlier state.
void CCmdDevOrderDlg::UpdateView() {
    if (candidate_ == nullptr) return;
    const int s = DialogStep();
    if (s == 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    UpdateCaption();
    UpdateCityPanel(true);
    UpdateWorkTarget(true);
    workTarget.SetEnabled(true);
    if (FindCity(candidate_->city) != nullptr) workTarget.SetCity(candidate_->city, 0);
    labels[2].SetVisible(true);
    if (s >= 2) {
        // The candidate is refreshed and sorted before SetEntries, as the list is rebuilt from its
        // officers. The -1 arguments of UpdatePreview stand for the candidate's own officer and
        // amount.
        candidate_->Refresh();
        candidate_->SortCandidates();
        SetEntries();
        officerList.SetVisible(listSet_);
        officerName.SetVisible(true);
        chooseButton.SetVisible(true);
        UpdatePreview(true, -1, -1);
    } else {
        officerList.SetVisible(false);
        officerName.SetVisible(false);
        chooseButton.SetVisible(false);
        UpdatePreview(false, -1, -1);
        EnableListEntries(false);
    }
    CDlgButton& ok = buttonSet.buttons[0];
    ok.SetVisible(true);
    // OK needs step 3, a marked officer and enough gold: for a cost of 500, gold of 500 enables it
    // and 499 does not. RunLoop accepts OK without testing the gold again, so this is where the
    // rule is kept.
    const int marked = MarkedOfficer();
    bool enabled = false;
    if (s == 3 && marked >= 0) {
        const SDevOrderFigures f =
            ComputeDevOrderFigures(traits.order, marked, candidate_->city, candidate_->amount, false);
        enabled = Gold() >= f.cost;
    }
    ok.SetEnabled(enabled);
    buttonSet.buttons[1].SetVisible(true);
}

// Steps 1 and 2 have one caption each. At step 3 the caption follows the player's part in the
// order by the same cases as InitButtons, so the two must be changed together.
void CCmdDevOrderDlg::UpdateCaption() {
    const int s = DialogStep();
    const int player = GetPlayerBushouId();
    const bool a = player >= 0 && candidate_->actor == player;
    const bool sup = player >= 0 && candidate_->superior == player;
    const bool c = player >= 0 && candidate_->Worker() == player;
    int message = -1;
    if (s == 1) message = traits.captions[0];
    else if (s == 2) message = traits.captions[1];
    else if (s == 3) {
        if (candidate_->postKind == 0) message = a ? traits.captions[2] : (sup || c) ? traits.captions[3] : traits.captions[4];
        else if (candidate_->postKind == 1) message = !sup && c ? traits.captions[3] : traits.captions[4];
        else message = traits.captions[4];
    }
    ShowCaption(message);
}

void CCmdDevOrderDlg::UpdateCityPanel(bool shown) {
    labels[0].SetVisible(shown);
    cityButton.SetVisible(shown);
    CCmnControl& bar = IsMinshin() ? static_cast<CCmnControl&>(infoBar) : static_cast<CCmnControl&>(facilityBar);
    bar.SetVisible(shown);
    // The next-stage figure is left out for popular support, which has no stages.
    values[0].SetVisible(shown && !IsMinshin());
    values[1].SetVisible(shown);
    if (!shown) return;
    const CCity* c = FindCity(candidate_->city);
    auto& next = valueTexts_[0];
    auto& gold = valueTexts_[1];
    if (c == nullptr) {
        cityButton.SetText("");
        next[0] = gold[0] = '\0';
        facilityBar.Reset();
        infoBar.Reset();
    } else {
        cityButton.SetText(c->GetName());
        const int withTowns = DevOrderValueWithTowns(traits.order, candidate_->city);
        char text[40] = {};
        (void)FormatDataText(text, sizeof text, "%d", {withTowns});
        if (IsMinshin()) {
            const int ceiling = GetCityMinshinLimitById(candidate_->city);
            infoBar.labels.value.SetText(text);
            infoBar.fraction = ceiling > 0 ? static_cast<float>(withTowns) / static_cast<float>(ceiling) : 0.0f;
        } else {
            const int ceiling = GetCityNaiseiLimit(c, static_cast<int>(traits.order), true);
            // The facility bar takes two fractions of the ceiling, without and with towns. An own
            // value of 3000 and 4500 with towns under a ceiling of 9000 give about 0.33 and 0.5. A
            // ceiling of 0 gives 0 instead of a division by zero.
            const float own = ceiling > 0 ? static_cast<float>(DevOrderOwnValue(traits.order, *c)) / static_cast<float>(ceiling) : 0.0f;
            const float all = ceiling > 0 ? static_cast<float>(withTowns) / static_cast<float>(ceiling) : 0.0f;
            const int level = c->hanei <= 3 ? c->hanei : -1;
            facilityBar.SetValue(text, own, level, all);
            (void)FormatDataText(next.data(), next.size(), "%d", {DevOrderNextStageNeed(traits.order, candidate_->city)});
        }
        (void)FormatDataText(gold.data(), gold.size(), "%d", {Gold()});
    }
    values[0].SetItemText(1, next.data());
    values[1].SetItemText(1, gold.data());
    // With a single city there is nothing to switch to, so the button shows its name but is
    // disabled.
    cityButton.SetEnabled(candidate_->cityCount > 1);
}

void CCmdDevOrderDlg::UpdateWorkTarget(bool shown) {
    labels[1].SetVisible(shown);
    values[2].SetVisible(shown);
    workTarget.SetVisible(shown);
    if (!shown) return;
    if (FindCity(candidate_->city) != nullptr) {
        workTarget.SetCity(candidate_->city, candidate_->amount);
        workTarget.row.Select(candidate_->level);
    }
    // A fixed order without a level has no target to show, so the control and its bonus are hidden
    // while the label stays.
    if (candidate_->fixed != 0 && candidate_->level < 0) {
        workTarget.SetVisible(false);
        values[2].SetVisible(false);
    }
}

void CCmdDevOrderDlg::OnWorkTargetChanged() {
    if (candidate_ == nullptr) return;
    const int index = workTarget.SelectedIndex();
    if (index >= kDevDlgLevelCount) return;
    candidate_->level = index;
    candidate_->amount = workTarget.Value(index);
    // A new target puts the order back to step 2 even if an officer was chosen; Update moves it on
    // to 3 if one is still marked. With ownPlainOfficer the officer is already marked, so he is
    // written to the candidate and step 2 is skipped.
    candidate_->dialogStep = candidate_->ownPlainOfficer != 0 ? 3 : 2;
    if (candidate_->ownPlainOfficer != 0) candidate_->SetChosenOfficer(MarkedOfficer());
    candidate_->Refresh();
    UpdateView();
}

// Shows the bonus of the level given, or of the chosen level when it is negative. Level index 3 is
// shown as 30; with neither level in range the text is emptied.
void CCmdDevOrderDlg::ShowTargetBonus(int level) {
    const int shown = level >= 0 ? level : candidate_->level;
    auto& text = valueTexts_[2];
    if (shown < 0 || shown >= kDevDlgLevelCount) text[0] = '\0';
    else (void)FormatDataText(text.data(), text.size(), GetSystemText(kDevDlgBonusFormat), {shown * 10});
    values[2].SetItemText(1, text.data());
}

// Shows an officer's figures without touching the candidate. A negative officer or amount falls
// back to the candidate's own, so Update can pass hovered values straight in and the chosen ones
// return when the mouse leaves.
void CCmdDevOrderDlg::UpdatePreview(bool shown, int officer, int amount) {
    officerName.SetVisible(shown);
    for (auto& row : previewRows) row.SetVisible(shown);
    // Cleared first, so that Draw leaves out the skill plate unless an officer is found below.
    previewed_ = -1;
    if (!shown || candidate_ == nullptr) return;
    const int who = officer >= 0 ? officer : candidate_->Worker();
    const int a = amount >= 0 ? amount : candidate_->amount;
    const CBushou* o = FindBushou(who);
    if (o == nullptr) {
        officerName.SetText("");
        for (auto& row : previewRows) row.SetItemText(1, "");
    } else {
        const SDevOrderFigures f = ComputeDevOrderFigures(traits.order, who, candidate_->city, a);
        officerName.SetText(o->GetFullName());
        (void)FormatDataText(rowTexts_[0].data(), rowTexts_[0].size(), "%s",
                             {GetBushouColumnValue(traits.previewColumn, o, nullptr, nullptr, -1)});
        (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), "%d", {f.total});
        (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "%d", {f.merit});
        (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), "%d%s", {f.days, GetSystemText(kDevDlgDaysUnit)});
        (void)FormatDataText(rowTexts_[4].data(), rowTexts_[4].size(), "%d", {f.cost});
        for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetItemText(1, rowTexts_[i].data());
        previewed_ = who;
    }
    if (!listSet_) return;
    CDevOrderOfficerList::EntryList entries = officerList.entries;
    // The cost of every listed officer is worked out anew for the amount previewed, as it depends
    // on his gain. Entries whose officer is not found stay as they are.
    for (auto& e : entries) {
        if (FindBushou(e.key) == nullptr) continue;
        e.style = traits.listStyle;
        e.skillKind = traits.skillKind;
        e.cost = ComputeDevOrderFigures(traits.order, e.key, candidate_->city, a, false).cost;
    }
    officerList.SetEntries(entries);
}

// Carries the list's mark over to the candidate each frame. A mark at step 2 moves on to 3,
// another mark at 3 replaces the worker, and a removed mark goes back to 2 unless the order is
// fixed.
void CCmdDevOrderDlg::Update() {
    if (candidate_ == nullptr || !open_) return;
    const int s = DialogStep();
    const int marked = MarkedOfficer();
    if (s == 2 && marked >= 0) {
        candidate_->SetChosenOfficer(marked);
        candidate_->dialogStep = 3;
        candidate_->Refresh();
        UpdateView();
    } else if (s == 3) {
        if (marked >= 0 && marked != candidate_->Worker()) {
            candidate_->SetChosenOfficer(marked);
            candidate_->Refresh();
            UpdateView();
        } else if (marked < 0 && candidate_->Worker() >= 0 && candidate_->fixed == 0) {
            candidate_->SetChosenOfficer(-1);
            candidate_->dialogStep = 2;
            candidate_->Refresh();
            UpdateView();
        }
    }
    // Read again because the branches above may have changed the step.
    const int now = DialogStep();
    if (now >= 1) {
        // The offset from the first target button is the level: the third button gives 2 and so a
        // bonus of 20. Any other control falls outside 0..4 and becomes -1, which shows the chosen
        // level.
        const int hovered = GetWindowLayers().GetHoveredControlId() - kWorkTargetFirstButtonId;
        ShowTargetBonus(hovered >= 0 && hovered < kDevDlgLevelCount ? hovered : -1);
    }
    if (now >= 2) UpdatePreview(true, HoveredListOfficer(), workTarget.GetHoveredValue());
}

// Just raises cancelRequested; RunLoop acts on it, since a cancel may open the city choice rather
// than end the dialog.
void CCmdDevOrderDlg::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kDevDlgMouseRight) && buttonSet.buttons[1].imageKind == kDevDlgCancelPlain) {
        PlaySystemSe2();
        cancelRequested = 1;
    }
}

// Labels, values and bars were given a parent but not added as children, so they are drawn here by
// hand. The background comes first and the skill plate before the row texts, as later drawing
// covers earlier.
void CCmdDevOrderDlg::Draw() {
    if (!IsVisible()) return;
    DrawBack({137.0f, 267.0f});
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    if (const CBushou* o = FindBushou(previewed_)) {
        DrawSkillLevelPlate(&skillPlate, {origin.x + 318.0f, origin.y + 278.0f}, 58.0f,
                            {origin.x + 322.0f, origin.y + 280.0f}, kDevDlgTextSize, &skillText, o, traits.skillKind,
                            1.0f, 1.0f, nullptr, 0);
    }
    for (auto& l : labels) l.Draw();
    for (auto& v : values) v.Draw();
    DrawOfficerRows();
    if (IsMinshin()) infoBar.Draw();
    else facilityBar.Draw();
}

// Tells why OK cannot be used while the mouse is over it: too little gold when an officer is
// marked at step 3, or no officer at all, worded differently when the player is the actor in post
// kind 0. RunLoop calls it after BeginHintPass.
void CCmdDevOrderDlg::UpdateOkHint() {
    if (GetWindowLayers().GetHoveredControlId() != Id(6)) return;
    const int marked = MarkedOfficer();
    if (marked >= 0) {
        const SDevOrderFigures f =
            ComputeDevOrderFigures(traits.order, marked, candidate_->city, candidate_->amount, false);
        if (DialogStep() == 3 && Gold() < f.cost) RaiseHint(traits.hintGoldShort);
        return;
    }
    const int player = GetPlayerBushouId();
    const bool own = candidate_->postKind == 0 && player >= 0 && candidate_->actor == player;
    RaiseHint(own ? traits.hintNoneOwn : traits.hintNone);
}

void CCmdDevOrderDlg::OnCityButton() {
    if (candidate_ != nullptr) ChooseCity(candidate_->dialogStep);
}

// Runs the city choice; previousStep is the step to return to. RunLoop sets dialogStep to 0 before
// calling it for a cancel, so the two differ: picking the same city restores the saved step, say
// 3, with the order intact, and another city goes through SetCity. With no pick the step stays as
// it is, and RunLoop reads 0 as the end.
void CCmdDevOrderDlg::ChooseCity(int previousStep) {
    if (candidate_ == nullptr) return;
    const std::vector<CCity*> cities = SortOrderCities(candidate_->cities, traits.citySortColumn);
    ShowCaption(traits.selectTitle);
    const int current = previousStep == 0 ? -1 : candidate_->city;
    const int picked = RunOrderCityChoice(cities, current, traits.selectKind, traits.selectValue, traits.selectTitle);
    if (picked >= 0 && picked < CCity::kCount) {
        if (previousStep == candidate_->dialogStep || picked != candidate_->city) SetCity(picked);
        else candidate_->dialogStep = previousStep;
    }
    UpdateView();
}

// Another city drops the target and the officer and starts again at step 1; the same city keeps
// them. An unknown city changes nothing.
void CCmdDevOrderDlg::SetCity(int city) {
    if (candidate_ == nullptr || FindCity(city) == nullptr) {
        UpdateView();
        return;
    }
    const bool changed = city != candidate_->city;
    if (candidate_->dialogStep == 0 || changed) candidate_->dialogStep = 1;
    candidate_->city = city;
    if (changed) {
        candidate_->level = -1;
        candidate_->amount = 0;
        // The list's mark must go together with the chosen officer, or Update could take the old
        // mark as the pick for the new city.
        if (listSet_) officerList.ClearSelection();
        candidate_->SetChosenOfficer(-1);
    }
    candidate_->Refresh();
    UpdateView();
}

void CCmdDevOrderDlg::ChooseOfficerFromList() {
    if (candidate_ != nullptr) ChooseFromOfficerList(candidate_->eligible, kDevOrderListTab);
}

// The text of a list column for one officer, at the candidate's current amount. The merit loop
// runs for column 179 alone, which spares it for each officer in the other columns.
const char* CCmdDevOrderDlg::GetParamText(int column, const CBushou* officer, int* key) {
    if (candidate_ == nullptr || officer == nullptr) return GetEmptyText();
    const SDevOrderFigures f = ComputeDevOrderFigures(traits.order, ReadBushouId(officer->id), candidate_->city,
                                                      candidate_->amount, column == 179);
    return ColumnText(column, {f.cost, f.days, f.total, f.merit}, key);
}

void CCmdDevOrderDlg::DetachControls() {
    workTarget.DetachControlSet();
    RemoveChild(&workTarget);
    DetachOrderControls();
}

// Does nothing when already closed, so an explicit call and the destructor can both come here. The
// controls are detached before the base class closes.
void CCmdDevOrderDlg::Close() {
    if (!open_) return;
    open_ = false;
    DetachControls();
    listSet_ = false;
    CCmdDlgBase::Close();
}

// The modal body: true means that OK was pressed, false a cancel, a stop from RunFrame or no city
// picked. endResult_ is -1 while running, 1 for OK and 0 for cancel. If the first city choice
// leaves dialogStep at 0, the loop is not entered.
bool CCmdDevOrderDlg::RunLoop() {
    if (candidate_ == nullptr) return false;
    if (candidate_->dialogStep == 0) ChooseCity(0);
    CWindowLayerSet& layers = GetWindowLayers();
    endResult_ = -1;
    while (candidate_->dialogStep != 0 && endResult_ < 0) {
        layers.UpdateMouse();
        const int decided = CapturedId();
        BeginHintPass();
        UpdateOkHint();
        if (decided == Id(1)) ChooseOfficerFromList();
        else if (decided == Id(6)) endResult_ = 1;
        else if (decided == Id(7)) endResult_ = 0;
        // Unlike the cancel button, which ends the dialog, a right click goes back to the city
        // choice when there is more than one city. Leaving that choice without a pick keeps
        // dialogStep at 0 and ends the dialog.
        if (cancelRequested != 0) {
            cancelRequested = 0;
            if (candidate_->cityCount < 2) {
                endResult_ = 0;
            } else {
                const int saved = candidate_->dialogStep;
                candidate_->dialogStep = 0;
                ChooseCity(saved);
                if (candidate_->dialogStep == 0) endResult_ = 0;
            }
        }
        if (RunFrame() != 0) {
            endResult_ = 0;
            break;
        }
    }
    candidate_->Refresh();
    return endResult_ == 1;
}

// The call is logged before the double is looked at, so the log is the same with or without one.
// An order outside the four logs the fallback row's name and returns false without opening a
// dialog.
bool RunDevelopmentOrderDialog(CCmdDevelopmentParam& candidate) {
    const SDevOrderDlgTraits& t = DevOrderDlgTraits(candidate.Order());
    RecordCall(std::string("Dialog ").append(t.name));
    if (DevOrderDouble()) return DevOrderDouble()(t.name, candidate);
    switch (candidate.Order()) {
    case EDevelopmentOrder::kCommerce: return RunCandidateDialog<CCmdShougyouDlgBase>(candidate);
    case EDevelopmentOrder::kFarming: return RunCandidateDialog<CCmdNougyouDlgBase>(candidate);
    case EDevelopmentOrder::kCulture: return RunCandidateDialog<CCmdBunkaDlgBase>(candidate);
    case EDevelopmentOrder::kPopularSupport: return RunCandidateDialog<CCmdForceMinshinDlgBase>(candidate);
    }
    return false;
}

// Replaces the double for all four orders; installing an empty one brings the real dialogs back.
void InstallDevelopmentDialogDouble(DevOrderDialogDouble stand) { DevOrderDouble() = std::move(stand); }
