/*
 * Shows the outcome of a city work beside the worker's portrait: seven rows count their numbers up
 * one after another, and the dialog can then be closed. RunNaiseiKekkaWindow sets the data, Open
 * lays out and fills the rows and puts them on the frame, and RunModal runs frames until the
 * player ends it. In each row's Update the counters step down and the numbers follow from them,
 * while the dialog's Update starts a row once the one before is complete. A counter of -1 has not
 * begun and one of 0 is finished; the dialog and its rows share this state, so a click can finish
 * all counts by writing zeros.
 */
#include "dialogs/naisei_kekka_dlg.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/house.h"
#include "data/naisei_combo.h"
#include "render/view_module.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/naisei_gain.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/icon_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kKekkaVoiceResult = 121;
constexpr int kKekkaCloseKind = 22;
constexpr int kKekkaOpenSe = 7;
// The rows pass this x offset to their opening transform as it is and the portrait passes it
// negated, so the two get opposite offsets.
constexpr int kKekkaOffset = -100;
constexpr int kKekkaStyleValue = 7;
constexpr int kKekkaStyleCaption = 6;
constexpr int kKekkaStyleShort = 2;
constexpr int kKekkaHouseKinds = 40;
constexpr int kKekkaPlanKinds = 50;
constexpr int kKekkaComboKinds = 30;
constexpr int kKekkaNoOfficer = 1300;
constexpr int kKekkaLastFace = 1399;
constexpr int kKekkaBondNames = 18827;
constexpr int kKekkaAssistTarget = 5;
constexpr int kKekkaPatrolKind = 3;
// Rates are in thousandths: a rate of 1500 turns a bonus of 12 into 18, and the integer division
// drops any remainder.
constexpr int kKekkaRateWhole = 1000;
constexpr int kKekkaGuideLast = 138;

void KekkaRamps(CFilterWinMgr& manager, bool in) {
    if (in)
        manager.StartPanelsShow();
    else
        manager.StartPanelsHide();
}

// Ids outside 0-1299 give null before any lookup, so -1 can stand for "no officer" throughout the
// rows.
const CBushou* KekkaOfficer(int id) { return id >= 0 && id < kKekkaNoOfficer ? FindBushou(id) : nullptr; }

const CBushouBehavior* KekkaRecord(int id) {
    if (id < 0 || id >= CBushouBehavior::kCount) return nullptr;
    return &GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
}

// "%s%s" of the officer's family and given name; empty for a missing officer.
const char* KekkaName(int id) {
    const CBushou* o = KekkaOfficer(id);
    return o != nullptr ? o->GetFullName() : "";
}

// The column's header with the officer's value in the column, through the system text.
void KekkaColumnText(char* out, std::size_t size, int textId, int column, int officer) {
    // The text is made empty first, so a missing officer leaves a valid string in the caller's
    // uninitialised buffer.
    out[0] = '\0';
    if (KekkaOfficer(officer) == nullptr) return;
    char value[32] = {};
    (void)CopyBig5Text(value, sizeof value, GetBushouColumnValueById(column, officer, nullptr, nullptr), sizeof value - 1);
    (void)FormatDataText(out, size, GetSystemText(textId), {GetBushouColumnHeader(column), value});
}

// The signed number: the plus text before a positive, the minus text before the magnitude of a
// negative, the bare number at zero.
void KekkaSigned(char* out, std::size_t size, int value) {
    if (value > 0)
        (void)FormatDataText(out, size, "%s%d", {GetSystemText(954), value});
    else if (value < 0)
        (void)FormatDataText(out, size, "%s%d", {GetSystemText(955), -value});
    else
        (void)FormatDataText(out, size, "%d", {0});
}

// No facility (-1) gives 0, which lets Fill compute its target without a check of its own.
int KekkaHouseBonus(int house) {
    if (house < 0 || house >= kKekkaHouseKinds) return 0;
    return GetGameData().houses[static_cast<std::size_t>(house)].attr[2];
}

// The set-transform control, the control and the reset control on the owner's layer, in that
// order; and off again, the transform back to identity.
void KekkaBracketOn(CCmnWindow* owner, CCmnSetVSTrans2D& transform, CCmnControl& control, CCmnResetVSTrans2D& end) {
    for (CCmnControl* c : {static_cast<CCmnControl*>(&transform), &control, static_cast<CCmnControl*>(&end)}) {
        c->parent = owner;
        c->layer = owner->layer;
        GetWindowLayers().AddView(c);
    }
}
void KekkaBracketOff(CCmnSetVSTrans2D& transform, CCmnControl& control, CCmnResetVSTrans2D& end) {
    ResetControlTransform(transform);
    for (CCmnControl* c : {static_cast<CCmnControl*>(&transform), &control, static_cast<CCmnControl*>(&end)})
        GetWindowLayers().RemoveView(c);
}

}  // namespace

// The content starts 592 left of the screen's centre and the portrait 60 left of it, but the
// content keeps a margin of 32. At width 1280 the content is at 48 and nothing moves. At width
// 1024 it would be at -80, so both move right by 112: content to 32, portrait from 452 to 564.
SNaiseiKekkaLayout GetNaiseiKekkaLayout(int width, int height) {
    SNaiseiKekkaLayout l{};
    l.contentX = width / 2 - 592;
    l.portraitX = width / 2 - 60;
    if (l.contentX < 32) {
        // The portrait must move before contentX is overwritten, because the shift is computed
        // from the old value.
        l.portraitX += 32 - l.contentX;
        l.contentX = 32;
    }
    l.contentY = (height - 652) / 2 + 76;
    l.portraitY = (height - 676) / 2 + 76;
    return l;
}

// Work types 0-3 take their guide from the table; type 4 has one for each troop kind, 53 to 55.
// Any other combination gives -1, which Open passes on as no image.
int GetNaiseiKekkaGuide(int workType, int troopKind) {
    static constexpr int kGuides[4] = {43, 42, 44, 56};
    if (workType >= 0 && workType < 4) return kGuides[workType];
    if (workType == 4 && troopKind >= 0 && troopKind <= 2) return 53 + troopKind;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// The rows

CNaiseiKekkaRow::CNaiseiKekkaRow() { label.SetText(""); }

// Call this before PutOnFrame, which does nothing while the owner is null. The rectangle is in the
// owner's coordinates, and the labels are placed relative to it.
void CNaiseiKekkaRow::SetRectAndOwner(int px, int py, int w, int h, CCmnWindow* ownerWindow, int delay) {
    SetIdAndRectOnly(-1, px, py, w, h);
    owner = ownerWindow;
    transform.Start(CCmnSetVSTrans2D::kOpen, kNaiseiKekkaCountSteps, 1.0f, 0.0f,
                    {static_cast<float>(kKekkaOffset), 0.0f}, delay);
}

void CNaiseiKekkaRow::PutOnFrame() {
    if (owner == nullptr) return;
    KekkaBracketOn(owner, transform, *this, transformEnd);
    // Minus one marks a count that has not begun: Update's countdown passes over it and Shown
    // gives 0 for it.
    counters = {-1, -1};
}

void CNaiseiKekkaRow::TakeOffFrame() {
    StopSound();
    KekkaBracketOff(transform, *this, transformEnd);
}

void CNaiseiKekkaRow::Reset() {
    // The log is optional and collects the indices in the order of the resets; the dialog points
    // its portrait and rows at one shared list.
    if (log != nullptr) log->push_back(index);
    ResetControlTransform(transform);
    counters = {-1, -1};
    StopSound();
}

// Can be called repeatedly: the handle is cleared after the stop, and 0 means there is nothing to
// stop. The flag is cleared before that test because StartCounter sets it whether or not PlaySe
// delivered a handle.
void CNaiseiKekkaRow::StopSound() {
    looping = false;
    if (seHandle == 0) return;
    (void)StopSe(seHandle, 0);
    seHandle = 0;
}

// Starts count n, or with counts false finishes it at once. A counter at 0 makes Shown return the
// whole target, so a value that is not counted appears complete and does not stay hidden.
void CNaiseiKekkaRow::StartCounter(std::size_t n, bool counts) {
    if (!counts) {
        counters[n] = 0;
        // In a row of two counts with nothing waiting, the second is closed together with the
        // first, so that it is not left at -1.
        if (n == 0 && counterCount == 2 && !secondWaits) counters[1] = 0;
        if (IsComplete()) StopSound();
        return;
    }
    counters[n] = kNaiseiKekkaCountSteps;
    // The second count goes on under the first's loop.
    if (!looping && !frame_services::IsQuitRequested()) {
        (void)PlaySe(kNaiseiKekkaCountSe, 1.0f, &seHandle);
        looping = true;
    }
}

// Works on a row in any state, also one that was not started: its counters go straight to 0, which
// shows the full targets.
void CNaiseiKekkaRow::FinishCount() {
    for (std::size_t n = 0; n < counterCount; ++n) counters[n] = 0;
    // Without this the next Update would find the first counter at 0 with the second still
    // waiting, and would start the second count over again.
    secondWaits = false;
    StopSound();
    OnCounted();
}

// The share of the target that belongs to the steps already gone: halfway through, a target of 30
// shows 15. The multiplication comes before the integer division; the other way round the result
// would be 0 until the last step.
int CNaiseiKekkaRow::Shown(std::size_t n) const {
    if (counters[n] < 0) return 0;
    return (kNaiseiKekkaCountSteps - counters[n]) * targets[n] / kNaiseiKekkaCountSteps;
}

void CNaiseiKekkaRow::Update() {
    // Counters go down by 2 for each update, so a count lasts half as many updates as it has
    // steps. The lower bound keeps an odd counter from passing 0 to -1, which would read as not
    // begun.
    for (std::size_t n = 0; n < counterCount; ++n)
        if (counters[n] > 0) counters[n] = std::max(0, counters[n] - 2);
    // The second count begins in the same update in which the first reaches 0. As the countdown
    // above has already run, it begins with all its steps. If it is not to count, StartCounter
    // sets it to 0 and it appears complete.
    if (counterCount == 2 && secondWaits && counters[0] == 0) {
        secondWaits = false;
        StartCounter(1, secondCounts);
    }
    if (IsStarted() && IsComplete()) StopSound();
    OnCounted();
}

void CNaiseiKekkaRow::SetLabel(std::size_t n, const char* text, int px, int py, int w, int h, float size, int style,
                               int anchor) {
    // The text is copied into the row's own buffer, cut to its size, so callers may pass a local
    // array. A null text becomes an empty one.
    SLabel& l = labels[n];
    (void)CopyBig5Text(l.text, sizeof l.text, text != nullptr ? text : "", sizeof l.text - 1);
    l.label.SetText(l.text);
    l.rect = {px, py, w, h};
    l.label.glyphSize = size;
    l.label.colourSlot = style;
    l.label.anchor = anchor;
    // Placing a label also makes it visible, so a Fill that wants a number hidden until its count
    // begins must clear this flag after the call.
    l.shown = true;
}

// Changes the text alone; place, size, style and visibility stay as SetLabel left them, so this
// can run on every update.
void CNaiseiKekkaRow::SetNumber(std::size_t n, int value, bool signedText) {
    SLabel& l = labels[n];
    if (signedText)
        KekkaSigned(l.text, sizeof l.text, value);
    else
        (void)FormatDataText(l.text, sizeof l.text, "%d", {value});
    l.label.SetText(l.text);
}

void CNaiseiKekkaRow::Draw() {
    if (!IsVisible()) return;
    // The position is worked out anew on each draw, and the label rectangles are offsets from it,
    // so the labels follow when the row or its parent is moved.
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                     {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
    for (SLabel& l : labels) {
        if (!l.shown) continue;
        l.label.Draw(0, kDrawKeyDefault, at.x + l.rect.x, at.y + l.rect.y, l.rect.width, l.rect.height);
    }
}

void CNaiseiKekkaJikkouBushou::Fill(const SNaiseiKekkaData& d) {
    const CBushouBehavior* record = KekkaRecord(d.record);
    const int worker = record != nullptr ? record->GetBushouId(0) : -1;
    // What the row counts to is the gain that still fits, and not below 0. A gain of 40 with room
    // for 25 counts to 25 in the short style; with room for exactly 40 it is not capped and keeps
    // the normal style.
    targets[0] = std::max(0, std::min(d.plainGain, d.room));
    capped_ = d.room < d.plainGain;
    SetLabel(0, GetSystemText(510), 25, 8, 96, 24, 24.0f, kKekkaStyleCaption, 4);
    SetLabel(1, KekkaName(worker), 181, 10, 80, 20, 20.0f, kKekkaStyleValue, 1);
    char text[80];
    KekkaColumnText(text, sizeof text, 966, d.kindConstant, worker);
    SetLabel(2, text, 181, 34, 190, 20, 20.0f, kKekkaStyleValue, 1);
    SetLabel(3, "", 423, 22, 48, 32, 32.0f, capped_ ? kKekkaStyleShort : kKekkaStyleValue, 6);
    labels[3].shown = false;
}

void CNaiseiKekkaJikkouBushou::Update() {
    // The base steps the counters first, so the number written below belongs to this update and
    // not to the one before. The other rows keep the same order.
    CNaiseiKekkaRow::Update();
    labels[3].shown = IsStarted();
    if (IsStarted()) SetNumber(3, Shown(0), false);
}

void CNaiseiKekkaHousePlan::Fill(const SNaiseiKekkaData& d) {
    const CBushouBehavior* record = KekkaRecord(d.record);
    const int worker = record != nullptr ? record->GetBushouId(0) : -1;
    // The record's first parameter byte is the facility and the second the plan. A value beyond
    // the table means none and becomes -1, which leaves the name empty and the bonus at 0.
    const int house = record != nullptr && record->paramByte[0] < kKekkaHouseKinds ? record->paramByte[0] : -1;
    const int plan = record != nullptr && record->paramByte[1] < kKekkaPlanKinds ? record->paramByte[1] : -1;
    patrol = record != nullptr && record->kind == kKekkaPatrolKind;
    hasHouse = house >= 0;
    // The low byte alone decides; higher bits of the field do not count as success.
    planSucceeded = (d.success & 0xFF) != 0;
    const int planValue = plan >= 0 ? GetBehaviorPlanBonus(d.baseGain, plan, planSucceeded, worker) : 0;
    const char* houseName = house >= 0 ? GetHouseName(house) : "";
    const char* planName = plan >= 0 ? GetBehaviorPlanName(plan) : "";
    // Ordinary work lists the facility first and the plan second, both scaled by the rate. The
    // patrol swaps the two lines and takes its values unscaled, so targets[0] and labels 0, 1 and
    // 4 belong to the facility in one case and to the plan in the other.
    if (!patrol) {
        SetLabel(0, GetSystemText(541), 25, 8, 96, 24, 24.0f, kKekkaStyleCaption, 4);
        SetLabel(1, houseName, 181, 10, 140, 20, 20.0f, kKekkaStyleValue, 1);
        SetLabel(2, GetSystemText(542), 25, 52, 96, 24, 24.0f, kKekkaStyleCaption, 4);
        SetLabel(3, planName, 181, 54, 120, 20, 20.0f, kKekkaStyleValue, 1);
        targets[0] = KekkaHouseBonus(house) * d.rate / kKekkaRateWhole;
        targets[1] = d.rate * planValue / kKekkaRateWhole;
    } else {
        SetLabel(0, GetSystemText(542), 25, 8, 96, 24, 24.0f, kKekkaStyleCaption, 4);
        SetLabel(1, planName, 181, 10, 140, 20, 20.0f, kKekkaStyleValue, 1);
        SetLabel(2, GetSystemText(967), 25, 52, 96, 24, 24.0f, kKekkaStyleCaption, 4);
        SetLabel(3, houseName, 181, 54, 140, 20, 20.0f, kKekkaStyleValue, 1);
        targets[0] = planValue;
        // The patrol's facility value is counted from 10 and may be negative: a bonus of 7 gives
        // -3, which label 5 then shows in the short style.
        targets[1] = hasHouse ? KekkaHouseBonus(house) - 10 : 0;
    }
    SetLabel(4, "", 435, 8, 36, 24, 24.0f, kKekkaStyleValue, 6);
    SetLabel(5, "", 435, 52, 36, 24, 24.0f, patrol && targets[1] < 0 ? kKekkaStyleShort : kKekkaStyleValue, 6);
    labels[4].shown = labels[5].shown = false;
}

// With a first value above 0 the two counts run in turn, and the second runs even if its target is
// 0. Otherwise the first is finished at once and the second begins directly, counting up only if
// it is above 0; a negative patrol value therefore appears complete.
void CNaiseiKekkaHousePlan::Start() {
    stampSounded = false;
    if (targets[0] > 0) {
        secondWaits = true;
        secondCounts = true;
        StartCounter(0, true);
        return;
    }
    counters[0] = 0;
    const bool second = targets[1] > 0 && (!patrol || hasHouse);
    StartCounter(1, second);
}

void CNaiseiKekkaHousePlan::Update() {
    // The old counter has to be kept before the base steps it, because the stamp sound belongs to
    // the update that crosses 22. A count that was finished at once or skipped by a click does not
    // cross it from above and stays silent.
    const int before = counters[1];
    CNaiseiKekkaRow::Update();
    // The stamp lands when the second count steps to 22 (or 21).
    if (!patrol && before > 22 && counters[1] >= 0 && counters[1] <= 22 && !stampSounded) {
        stampSounded = true;
        if (!frame_services::IsQuitRequested()) (void)PlaySe(kNaiseiKekkaStampSe);
    }
    labels[4].shown = counters[0] >= 0;
    if (labels[4].shown) SetNumber(4, Shown(0), patrol);
    // A patrol without a facility keeps its second number hidden even though its counter runs to 0
    // like the others.
    labels[5].shown = counters[1] >= 0 && (!patrol || hasHouse);
    if (labels[5].shown) SetNumber(5, Shown(1), true);
}

void CNaiseiKekkaHousePlan::Draw() {
    CNaiseiKekkaRow::Draw();
    if (!IsVisible() || patrol || counters[1] < 0) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int elapsed = kNaiseiKekkaCountSteps - counters[1];
    // The stamp appears as the second count begins and shrinks over the first 8 steps: 1.5 at step
    // 0, 1.2 at step 4, 1.05 at step 6, then 1.0 from step 8 on.
    const float scale = elapsed < 8 ? 1.5f - static_cast<float>(elapsed) * 0.6f / 8.0f : 1.0f;
    SetWorkResultStampSprite(&stamp, {static_cast<float>(at.x + 311), static_cast<float>(at.y + 40)}, planSucceeded, scale);
    QueueControlPrims(&stamp);
}

void CNaiseiKekkaHelpBushou::SetData(const SNaiseiKekkaData& d) {
    const CBushouBehavior* record = KekkaRecord(d.record);
    const int worker = record != nullptr ? record->GetBushouId(0) : -1;
    helper = KekkaOfficer(d.helper) != nullptr ? d.helper : -1;
    // A bond needs both officers; if either is missing it is -1, and its name, icon and number
    // stay away.
    bond = helper >= 0 && KekkaOfficer(worker) != nullptr ? GetBushouKizunaId(KekkaOfficer(worker), KekkaOfficer(helper)) : -1;
    // Kind constants 30 to 32 become modes 0 to 2; any other kind is mode 3.
    const int mode = d.kindConstant >= 30 && d.kindConstant <= 32 ? d.kindConstant - 30 : 3;
    targets[0] = targets[1] = 0;
    if (helper >= 0)
        targets[0] = std::max(1, GetHelperContribution(helper, d.workType, worker, mode) * d.rate / kKekkaRateWhole);
    if (bond >= 0 && bond < 100)
        targets[1] = std::max(1, GetKizunaBonus(bond, d.workType == 3, d.workType == 4) * d.rate / kKekkaRateWhole);
    SetLabel(0, GetSystemText(545), 25, 8, 96, 24, 24.0f, kKekkaStyleCaption, 4);
    SetLabel(1, KekkaName(helper), 181, 32, 80, 20, 20.0f, kKekkaStyleValue, 1);
    char text[80];
    KekkaColumnText(text, sizeof text, 968, d.kindConstant, helper);
    SetLabel(2, text, 181, 56, 190, 20, 20.0f, kKekkaStyleValue, 1);
    SetLabel(3, bond >= 0 ? GetGameText(kKekkaBondNames + bond) : "", 211, 86, 160, 20, 20.0f, kKekkaStyleValue, 1);
    SetLabel(4, "", 435, 54, 36, 24, 24.0f, kKekkaStyleValue, 6);
    SetLabel(5, "", 435, 84, 36, 24, 24.0f, kKekkaStyleValue, 6);
    labels[4].shown = labels[5].shown = false;
}

void CNaiseiKekkaHelpBushou::Start() {
    if (helper < 0) {
        // Both counters are finished directly, without sound, so a missing helper does not hold up
        // the rows that follow.
        counters = {0, 0};
        return;
    }
    secondWaits = true;
    // Without a bond the second count is still passed through, but StartCounter closes it at once
    // when the first one ends.
    secondCounts = bond >= 0;
    StartCounter(0, true);
}

void CNaiseiKekkaHelpBushou::Update() {
    CNaiseiKekkaRow::Update();
    labels[4].shown = helper >= 0 && counters[0] >= 0;
    if (labels[4].shown) SetNumber(4, Shown(0), true);
    labels[5].shown = bond >= 0 && counters[1] >= 0;
    if (labels[5].shown) SetNumber(5, Shown(1), true);
}

void CNaiseiKekkaHelpBushou::Draw() {
    CNaiseiKekkaRow::Draw();
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    if (helper >= 0) {
        const int faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(helper), 1);
        // The face is queued only if its id lies in 0-1399 and the painter reports success;
        // otherwise its place in the row stays empty.
        if (faceId >= 0 && faceId <= kKekkaLastFace &&
            DrawBushouFace(&face, faceId, {static_cast<float>(at.x + 73), static_cast<float>(at.y + 37)}, {88.0f, 66.0f}))
            QueueControlPrims(&face);
    }
    if (bond >= 0) {
        SetWorkResultBondSprite(&bondIcon, {static_cast<float>(at.x + 171), static_cast<float>(at.y + 76)});
        QueueControlPrims(&bondIcon);
    }
}

void CNaiseiKekkaIraiKouka::Fill(const SNaiseiKekkaData& d) {
    const bool has = d.combination >= 0 && d.combination < kKekkaComboKinds;
    // The effect is read as a signed byte, so a stored 254 is -2. Update shows the number only
    // when it is above 0.
    targets[0] = has ? static_cast<std::int8_t>(GetGameData().naiseiCombos[static_cast<std::size_t>(d.combination)].codeA) : 0;
    SetLabel(0, has ? GetSystemText(958) : "", 25, 9, 96, 24, 24.0f, kKekkaStyleCaption, 4);
    SetLabel(1, has ? GetNaiseiComboName(d.combination) : "", 181, 11, 160, 20, 20.0f, kKekkaStyleValue, 1);
    SetLabel(2, "", 435, 9, 36, 24, 24.0f, kKekkaStyleValue, 6);
    labels[2].shown = false;
}

void CNaiseiKekkaIraiKouka::Update() {
    CNaiseiKekkaRow::Update();
    labels[2].shown = targets[0] > 0 && IsStarted();
    if (labels[2].shown) SetNumber(2, Shown(0), true);
}

void CNaiseiKekkaAssistBushou::SetData(const SNaiseiKekkaData& d) {
    assistant = KekkaOfficer(d.assistant) != nullptr ? d.assistant : -1;
    // The target is the same for any assistant. It is set even when there is none; in that case
    // Update keeps the number hidden and Draw leaves out the face.
    targets[0] = kKekkaAssistTarget;
    SetLabel(0, GetSystemText(969), 25, 9, 96, 24, 24.0f, kKekkaStyleCaption, 4);
    SetLabel(1, KekkaName(assistant), 181, 11, 80, 20, 20.0f, kKekkaStyleValue, 1);
    SetLabel(2, "", 339, 9, 132, 24, 24.0f, kKekkaStyleValue, 6);
    labels[1].shown = assistant >= 0;
    labels[2].shown = false;
}

void CNaiseiKekkaAssistBushou::Update() {
    CNaiseiKekkaRow::Update();
    labels[2].shown = assistant >= 0 && IsStarted();
    // This number stands inside a system text, so it is formatted here and does not go through
    // SetNumber.
    if (labels[2].shown) {
        SLabel& l = labels[2];
        (void)FormatDataText(l.text, sizeof l.text, GetSystemText(970), {Shown(0)});
        l.label.SetText(l.text);
    }
}

void CNaiseiKekkaAssistBushou::Draw() {
    CNaiseiKekkaRow::Draw();
    if (!IsVisible() || assistant < 0) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(assistant), 1);
    if (faceId >= 0 && faceId <= kKekkaLastFace &&
        DrawBushouFace(&face, faceId, {static_cast<float>(at.x + 129), static_cast<float>(at.y + 5)}, {32.0f, 32.0f}))
        QueueControlPrims(&face);
}

void CNaiseiKekkaTotalSeika::Fill(const SNaiseiKekkaData& d) {
    // Capped like the worker's row, but from the total gain where that one uses the plain gain.
    targets[0] = std::max(0, std::min(d.gain, d.room));
    SetLabel(0, GetSystemText(643), 15, 12, 96, 24, 24.0f, kKekkaStyleCaption, 4);
    SetLabel(1, "", 193, 4, 48, 32, 32.0f, d.room < d.gain ? kKekkaStyleShort : kKekkaStyleValue, 6);
    labels[1].shown = false;
}

void CNaiseiKekkaTotalSeika::Update() {
    CNaiseiKekkaRow::Update();
    labels[1].shown = IsStarted();
    if (IsStarted()) SetNumber(1, Shown(0), false);
}

void CNaiseiKekkaProgress::SetData(const SNaiseiKekkaData& d) {
    const CBushouBehavior* record = KekkaRecord(d.record);
    const CBushou* worker = KekkaOfficer(record != nullptr ? record->GetBushouId(0) : -1);
    // Progress is read as a signed 16-bit value and negative readings count as 0: a stored 65535
    // is -1 and gives 0.
    const int done = worker != nullptr ? std::max(0, static_cast<int>(static_cast<std::int16_t>(worker->missionProgress))) : 0;
    // The work type selects which city value the row tracks and its ceiling; type 4 also needs the
    // troop kind. An unknown type leaves both at 0, and the gauge is then empty.
    switch (d.workType) {
    case 0: current = GetCityShougyouById(d.city); ceiling = GetCityShougyouLimitById(d.city); break;
    case 1: current = GetCityNougyouById(d.city); ceiling = GetCityNougyouLimitById(d.city); break;
    case 2: current = GetCityBunkaById(d.city); ceiling = GetCityBunkaLimitById(d.city); break;
    case 3: current = GetCityMinshinById(d.city); ceiling = GetCityMinshinLimitById(d.city); break;
    case 4:
        current = GetCityJukurenById(d.city, d.troopKind);
        ceiling = GetCityJukurenLimitById(d.city, d.troopKind);
        break;
    default: current = ceiling = 0; break;
    }
    // The count runs over the whole gain, while the new value stops at the ceiling: 950 with a
    // gain of 80 and a ceiling of 1000 gives 1000, and UpdateGauge takes that as a full bar.
    targets[0] = d.gain;
    newValue = std::min(ceiling, current + d.gain);
    // What is still missing to each goal before this gain: with 60 done, a goal of 100 leaves 40
    // and a bonus goal of 150 leaves 90. A goal already passed leaves 0. A negative bonus means
    // there is no second goal and is kept as -1, distinct from one that is reached.
    firstRemaining = done > d.goal ? 0 : d.goal - done;
    secondRemaining = d.bonus < 0 ? -1 : done > d.bonus ? 0 : d.bonus - done;
    const int nameText = d.workType >= 0 && d.workType <= 2 ? 505 + d.workType
                         : d.workType == 3                 ? 663
                         : d.workType == 4                 ? 711 + std::clamp(d.troopKind, 0, 2)
                                                           : -1;
    SetLabel(0, nameText >= 0 ? GetSystemText(nameText) : "", 25, 8, 96, 24, 24.0f, kKekkaStyleCaption, 4);
    SetLabel(1, "", 415, 8, 60, 24, 24.0f, kKekkaStyleValue, 6);
    SetLabel(2, GetSystemText(558), 333, 34, 80, 20, 20.0f, kKekkaStyleCaption, 4);
    SetLabel(3, "", 415, 34, 60, 20, 20.0f, kKekkaStyleValue, 6);
    gauge.SetId(939);
    gauge.x = 131;
    gauge.y = 15;
    gauge.width = 282;
    gauge.height = 10;
    // With the row as parent the gauge's coordinates are offsets inside the row, and it moves
    // along with it.
    gauge.parent = this;
    UpdateGauge();
}

// Splits the bar into three parts of the ceiling: the old value, the gain counted so far, and the
// stretch still open up to the next goal. With ceiling 1000, old value 400, 50 counted and 80
// missing to the first goal, the parts are 0.40, 0.05 and 0.03. The third shrinks as the count
// nears the goal.
void CNaiseiKekkaProgress::UpdateGauge() {
    const int counted = Shown(0);
    float parts[3] = {0.0f, 0.0f, 0.0f};
    if (ceiling > 0 && newValue < ceiling) {
        const float c = static_cast<float>(ceiling);
        parts[0] = static_cast<float>(current) / c;
        parts[1] = static_cast<float>(current + counted) / c - parts[0];
        float mark = 0.0f;
        // The second goal is marked only if this gain reaches it; otherwise the first goal is, as
        // long as it is open. With neither, the mark stays 0, the third part comes out negative
        // and is set to 0 below.
        if (secondRemaining > 0 && secondRemaining <= targets[0])
            mark = static_cast<float>(current + secondRemaining) / c;
        else if (firstRemaining > 0)
            mark = static_cast<float>(current + firstRemaining) / c;
        float third = mark - (parts[0] + parts[1]);
        if (third < 0.0f || third > mark) third = 0.0f;
        parts[2] = std::min(third, std::max(0.0f, 1.0f - parts[0] - parts[1]));
    } else if (ceiling > 0) {
        // If the new value reaches the ceiling the bar is full from the start and does not follow
        // the count.
        parts[0] = 1.0f;
    }
    // A part outside 0 to 1 is not passed on, and the gauge then keeps the fraction it had.
    for (int i = 0; i < 3; ++i)
        if (parts[i] >= 0.0f && parts[i] <= 1.0f) gauge.fractions[i] = parts[i];
}

void CNaiseiKekkaProgress::Update() {
    CNaiseiKekkaRow::Update();
    const int counted = Shown(0);
    SetNumber(1, current + counted, false);
    // The line switches to the second goal in the update in which the count reaches the first.
    // With 40 and 90 missing, a count of 39 shows 1 left to the first goal and a count of 40 shows
    // 50 left to the second. Without a second goal it stays on the first and stops at 0.
    const bool second = !(secondRemaining < 0 || counted < firstRemaining);
    SLabel& caption = labels[2];
    (void)CopyBig5Text(caption.text, sizeof caption.text, GetSystemText(second ? 653 : 558), sizeof caption.text - 1);
    caption.label.SetText(caption.text);
    const int left = second ? secondRemaining - counted : firstRemaining - counted;
    SetNumber(3, std::max(0, left), false);
    UpdateGauge();
}

void CNaiseiKekkaProgress::Draw() {
    CNaiseiKekkaRow::Draw();
    // The gauge is drawn after the base has queued the row's back, which covers the same area.
    if (IsVisible()) gauge.Draw();
}

void CNaiseiKekkaJikkouBushouStill::SetRectAndOwner(int px, int py, int w, int h, CCmnWindow* ownerWindow) {
    x = px;
    y = py;
    width = w;
    height = h;
    owner = ownerWindow;
    transform.Start(CCmnSetVSTrans2D::kOpen, kNaiseiKekkaCountSteps, 1.0f, 0.0f, {-static_cast<float>(kKekkaOffset), 0.0f}, 0);
}

void CNaiseiKekkaJikkouBushouStill::PutOnFrame() {
    if (owner != nullptr) KekkaBracketOn(owner, transform, *this, transformEnd);
}

void CNaiseiKekkaJikkouBushouStill::TakeOffFrame() { KekkaBracketOff(transform, *this, transformEnd); }

void CNaiseiKekkaJikkouBushouStill::Reset() {
    if (log != nullptr) log->push_back(index);
    ResetControlTransform(transform);
}

void CNaiseiKekkaJikkouBushouStill::Draw() {
    // A face of -1, set by Open when the record names no worker, draws nothing.
    if (!IsVisible() || face < 0 || face > kKekkaLastFace) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    if (DrawBushouFaceEx(prims.data(), face, 0, false, true, false, static_cast<float>(at.x), static_cast<float>(at.y),
                         static_cast<float>(width), static_cast<float>(height)))
        QueueControlPrims(&prims);
}

// ---------------------------------------------------------------------------------------------
// The dialog

CNaiseiKekkaDlgBase::CNaiseiKekkaDlgBase() {
    layer = kCmdDlgLayer;
    // The portrait has index 0 and the rows 1 to 7, so the reset log tells them apart.
    still.index = 0;
    still.log = &resetLog;
    const std::array<CNaiseiKekkaRow*, 7> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->index = static_cast<int>(i) + 1;
        rows[i]->log = &resetLog;
    }
}

// The layers hold pointers to controls that are members of this dialog, so they must be taken off
// before the members are destroyed.
CNaiseiKekkaDlgBase::~CNaiseiKekkaDlgBase() {
    if (open_) Close();
}

// This is the order in which the rows count, and the switch in Update relies on the same
// positions: change both together. Reset order and log indices follow it as well.
std::array<CNaiseiKekkaRow*, 7> CNaiseiKekkaDlgBase::Rows() {
    return {&worker, &housePlan, &help, &request, &assist, &total, &progress};
}

void CNaiseiKekkaDlgBase::Open() {
    const int guide = GetNaiseiKekkaGuide(data.workType, data.troopKind);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = guide <= kKekkaGuideLast ? guide : -1;
        manager->SetCaptionText("");
    }
    const SNaiseiKekkaLayout l = GetNaiseiKekkaLayout(GetScreenWidth(), GetScreenHeight());
    contentX = l.contentX;
    contentY = l.contentY;
    portraitX = l.portraitX;
    portraitY = l.portraitY;
    SetIdAndRect(-1, SViewRect{0, 0, GetScreenWidth(), GetScreenHeight()});
    hideMainLayers = 1;
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    closeButton.SetEnabled(true);
    closeButton.Setup(kNaiseiKekkaCloseId, kKekkaCloseKind, contentX + 178, contentY + 524, 1.0f);
    AddChild(&closeButton, layer);

    // Without a valid record neither the portrait nor the rows go on the frame. IsComplete is then
    // true from the start, so the close button works at once, and Close must test the same flag.
    hasRecord = KekkaRecord(data.record) != nullptr;
    if (hasRecord) {
        const CBushouBehavior* record = KekkaRecord(data.record);
        const int workerId = record->GetBushouId(0);
        still.SetRectAndOwner(portraitX, portraitY, 420, 600, this);
        still.officer = workerId;
        still.face = workerId >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(workerId), 1) : -1;
        still.PutOnFrame();
        // The last argument is the opening delay, rising from 0 to 6 down the list. Update waits
        // for the progress row to finish opening, so that row should keep the largest one.
        worker.SetRectAndOwner(contentX, contentY, 496, 62, this, 0);
        housePlan.SetRectAndOwner(contentX, contentY + 70, 496, 88, this, 1);
        help.SetRectAndOwner(contentX, contentY + 166, 496, 120, this, 2);
        request.SetRectAndOwner(contentX, contentY + 294, 496, 40, this, 3);
        assist.SetRectAndOwner(contentX, contentY + 342, 496, 40, this, 4);
        total.SetRectAndOwner(contentX + 230, contentY + 390, 266, 44, this, 5);
        progress.SetRectAndOwner(contentX, contentY + 451, 496, 64, this, 6);
        // The rows are filled before they go on the frame, so their texts and targets are set when
        // they are first drawn.
        FillRows();
        for (CNaiseiKekkaRow* row : Rows()) row->PutOnFrame();
    }
    if (!frame_services::IsQuitRequested()) (void)PlaySe(kKekkaOpenSe);
}

void CNaiseiKekkaDlgBase::Close() {
    // A second call does nothing, so the destructor can follow an explicit Close.
    if (!open_) return;
    open_ = false;
    if (hasRecord) {
        for (CNaiseiKekkaRow* row : Rows()) row->TakeOffFrame();
        still.TakeOffFrame();
    }
    RemoveChild(&closeButton);
    CCmdDlgBase::Close();
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = -1;
}

void CNaiseiKekkaDlgBase::FillRows() {
    worker.Fill(data);
    housePlan.Fill(data);
    help.SetData(data);
    request.Fill(data);
    assist.SetData(data);
    total.Fill(data);
    progress.SetData(data);
}

// The last row speaks for all: it starts only after each row before it is complete, and FinishAll
// finishes it together with the rest.
bool CNaiseiKekkaDlgBase::IsComplete() const { return !hasRecord || progress.IsComplete(); }

void CNaiseiKekkaDlgBase::FinishAll() {
    for (CNaiseiKekkaRow* row : Rows()) row->FinishCount();
}

void CNaiseiKekkaDlgBase::Update() {
    // No count begins while the last row is still opening.
    if (!hasRecord || progress.IsOpening()) return;
    const std::array<CNaiseiKekkaRow*, 7> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->IsStarted()) continue;
        // Rows before i have all started, so one that is still counting can only be the direct
        // predecessor. The update ends here, and also after a start, so at most one row starts per
        // update.
        if (i > 0 && !rows[i - 1]->IsComplete()) return;
        switch (i) {
        case 0: worker.Start(); break;
        case 1: housePlan.Start(); break;
        case 2: help.Start(); break;
        case 3: request.Start(); break;
        case 4: assist.Start(); break;
        case 5: total.Start(); break;
        default: progress.Start(); break;
        }
        return;
    }
}

void CNaiseiKekkaDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    // While numbers are still counting, a left click finishes them and does nothing else; right
    // click and Escape have no effect yet. Closing therefore takes a further input after the
    // counts are done.
    if (!IsComplete()) {
        if (mouse != nullptr && mouse->IsClick(kMouseLeft)) FinishAll();
        return;
    }
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        endRequested_ = true;
    }
}

bool CNaiseiKekkaDlgBase::RunModal() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    // Remembers whether the caller already had the filter shown. If so, this dialog neither fades
    // it in here nor hides it at the end.
    const bool filterWasShown = manager != nullptr && manager->IsVisible();
    if (manager != nullptr && !filterWasShown) {
        manager->SetVisible(true);
        KekkaRamps(*manager, true);
    }
    const int channel = PlayOfficerVoice(kKekkaVoiceResult, data.actor, GetPlayerBushouId(), nullptr);
    // The channel is stored plus one, so 0 can mean no voice: channel 3 is kept as 4, and the stop
    // below uses bit 3.
    voiceHandle = channel >= 0 ? channel + 1 : 0;

    CWindowLayerSet& layers = GetWindowLayers();
    endRequested_ = false;
    for (;;) {
        layers.UpdateMouse();
        HandleCurrentModuleInput();
        // A non-zero result ends the loop at once, whatever state the counts are in.
        if (RunFrame() != 0) break;
        const CCmnControl* pressed = layers.pressed;
        if (pressed == this || endRequested_) break;
        // The close button is accepted only when nothing is busy and the counts are complete; a
        // press before that is passed over and the loop goes on.
        if (busy == 0 && IsComplete() && pressed != nullptr && pressed->GetId() == kNaiseiKekkaCloseId) break;
    }
    if (filterWasShown) {
        // The display stays as it is for the caller, but the voice must not outlive the dialog.
        if (voiceHandle != 0) {
            StopVoice(1u << (voiceHandle - 1), 0);
            voiceHandle = 0;
        }
        return false;
    }
    // The rows are reset and the voice stopped before the filter fades out. The loop below then
    // runs frames until the pending animations are done, and hides the filter only after that; a
    // non-zero RunFrame cuts the wait short.
    ResetDisplay();
    if (manager != nullptr) {
        KekkaRamps(*manager, false);
        while (pendingAnimations != 0 && RunFrame() == 0) {
        }
        manager->SetVisible(false);
    }
    return false;
}

void CNaiseiKekkaDlgBase::ResetDisplay() {
    // The portrait comes first and the rows follow in their own order, so the log reads 0 to 7.
    still.Reset();
    for (CNaiseiKekkaRow* row : Rows()) row->Reset();
    animScale = 100.0f;
    animA = {1, 0, 30, 0};
    animAlpha = 1.0f;
    animB = {0, 0, 6};
    if (voiceHandle != 0) {
        StopVoice(1u << (voiceHandle - 1), 0);
        voiceHandle = 0;
    }
}

namespace {

// Kept in a function-local static, so it exists from the first call on. An empty function means
// the real window is run.
std::function<void(const SNaiseiKekkaData&)>& NaiseiKekkaDouble() {
    static std::function<void(const SNaiseiKekkaData&)> stand;
    return stand;
}

}  // namespace

void RunNaiseiKekkaWindow(const SNaiseiKekkaData& data) {
    // The call is recorded before the installed function is looked up, so it is logged in both
    // cases.
    RecordCall("Dialog CNaiseiKekkaDlgBase");
    if (NaiseiKekkaDouble()) return NaiseiKekkaDouble()(data);
    CCmnAnimeWindowWithFilter<CNaiseiKekkaDlgBase> dialog;
    // The data must be in place before Open, which reads it for the guide image, the portrait and
    // the rows.
    dialog.data = data;
    dialog.Open();
    (void)dialog.RunModal();
    dialog.Close();
}

// Passing an empty function brings the real window back.
void InstallNaiseiKekkaWindowDouble(std::function<void(const SNaiseiKekkaData&)> stand) {
    NaiseiKekkaDouble() = std::move(stand);
}
