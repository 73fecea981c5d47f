/*
 * Fills, places and paints the helping-officer pane and the common pane of the summary step. The
 * owner stores its input with SetHelpInfo or SetWorkInfo and sets the rectangle and window.
 * AttachControls then joins the window's layer, places the rows and ends in Refresh, which turns
 * stored numbers into text. Draw paints what Refresh left. In the helper pane, Recompute stands
 * between input and Refresh, so new input needs both calls, in that order. The barracks and patrol
 * classes reuse this path and replace the steps where their sources, scaling or layout differ.
 */
#include "dialogs/naisei_info_panes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/city_values.h"
#include "rules/naisei_gain.h"
#include "rules/naisei_help.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/icon_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The colour markup (escape, "C", digit) and its reset (escape, "R").
constexpr const char* kPaneColour1 = "\x1b" "C1";
constexpr const char* kPaneColour6 = "\x1b" "C6";
constexpr const char* kPaneColour7 = "\x1b" "C7";
constexpr const char* kPaneReset = "\x1b" "R";
constexpr int kPaneBondNone = 100;

// Officer ids run from 0 to 1299, and the default -1 means no officer. PaneBondOf tests with this
// before its casts to unsigned, where -1 would turn into a huge id.
bool PaneOfficerValid(int id) { return id >= 0 && id < 1300; }

// Gives the pair's bond id from 0 to 99, or -1 when either officer is invalid or the lookup result
// lies outside that range. A result of 100 thus comes back as -1, and callers need to test just
// for >= 0.
int PaneBondOf(int actor, int helper) {
    if (!PaneOfficerValid(actor) || !PaneOfficerValid(helper)) return -1;
    const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(actor), static_cast<std::uint32_t>(helper));
    return bond >= 0 && bond < kPaneBondNone ? bond : -1;
}

// Item 0 is the caption and item 1 the value, which the caller fills afterwards. The callers pass
// the pane's own parent, so px and py are offsets in the window, not in the pane.
void PlacePaneRow(CKoumokuParamString* row, CCmnView* parentView, int px, int py, int w, int h, int captionText,
                  int captionChars, int valueAnchor) {
    row->SetIdAndRect(-1, px, py, w, h);
    row->parent = parentView;
    row->SetItemText(0, GetSystemText(captionText));
    row->captionChars = captionChars;
    row->value.anchor = valueAnchor;
}

void PlacePaneBox(CSenyouMojiInfo* box, CCmnView* parentView, int px, int py, int w, int h) {
    box->SetIdAndRect(-1, px, py, w, h);
    box->parent = parentView;
    box->SetItemText(0, GetSystemText(669));
    box->captionChars = 8;
    box->value.anchor = 6;
}

// A null suffix counts as an empty one, and a text over 63 characters is cut.
void SetPaneNumber(CSenyouMojiInfo* box, int value, const char* after) {
    char text[64];
    (void)std::snprintf(text, sizeof text, "%d%s", value, after != nullptr ? after : "");
    box->SetItemText(1, text);
}

// The view takes the window's layer before it is added. Without a window, or when the window's
// layer is out of range, the view is added on the layer it already has.
void JoinPaneLayer(CCmnControl* view, CCmnWindow* parentWindow) {
    if (parentWindow != nullptr && parentWindow->layer >= 0 && parentWindow->layer < kWindowLayerCount)
        view->layer = parentWindow->layer;
    GetWindowLayers().AddView(view);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The helping-officer pane

CNaiseiHelpBushouInfo::CNaiseiHelpBushouInfo() { name.value.anchor = 0; }

// Stores input and nothing more: the shown numbers stay as they were until Recompute and Refresh
// run.
void CNaiseiHelpBushouInfo::SetHelpInfo(const SNaiseiHelpParam& param) {
    actor = param.actor;
    helper = param.helper;
    workKind = PaneWorkKind(param.kind);
    city = param.city;
    // The rate is a share of kNaiseiRateWhole, so the whole itself leaves a number unscaled.
    rate = param.useCityRate != 0 ? GetNaiseiDisplayRate(true, param.city, PaneTroopKind(param.kind))
                                  : kNaiseiRateWhole;
}

// Looks the bond up again instead of testing bondBonus, because the scaled forms raise bondBonus
// to at least 1 even for a pair without a bond.
bool CNaiseiHelpBushouInfo::ShowsBond() const { return HelperValid() && PaneBondOf(actor, helper) >= 0; }

// The four results are cleared before the helper is tested, so taking the helper away cannot leave
// the last one's numbers on show. Closeness is just cleared here; the forms that show it read it
// themselves after a true result.
bool CNaiseiHelpBushouInfo::RecomputeCommon() {
    closeness = 0;
    acceptance = 0;
    contribution = 0;
    bondBonus = 0;
    if (!HelperValid()) return false;
    acceptance = GetNaiseiHelpChance(actor, helper, city, nullptr);
    return true;
}

void CNaiseiHelpBushouInfo::Recompute() {
    if (!RecomputeCommon()) return;
    // The intimacy array is bounded by kRelationCount, not by the officer range. An actor outside
    // it keeps the closeness of 0 set by RecomputeCommon.
    if (actor >= 0 && actor < CBushou::kRelationCount) {
        const CBushou& h = GetGameData().bushous[static_cast<std::size_t>(helper)];
        closeness = std::clamp<int>(h.intimacy[static_cast<std::size_t>(actor)], -100, 100);
    }
    const int bond = PaneBondOf(actor, helper);
    // Multiplying before dividing keeps the fraction until the last step, and the floor of 1 keeps
    // a small share visible. At half the whole rate, 7 gives 3, and 1 gives 0, which is raised to
    // 1.
    contribution = std::max(1, GetHelperContribution(helper, ToInt(workKind), actor, 3) * rate / kNaiseiRateWhole);
    bondBonus = std::max(1, GetKizunaBonus(bond, false, false) * rate / kNaiseiRateWhole);
}

// Repeats the base steps with other arguments to the two rule calls, so a change to the closeness,
// scaling or floor there has to be made here too.
void CNaiseiHelpBushouInfoForHeisha::Recompute() {
    if (!RecomputeCommon()) return;
    if (actor >= 0 && actor < CBushou::kRelationCount) {
        const CBushou& h = GetGameData().bushous[static_cast<std::size_t>(helper)];
        closeness = std::clamp<int>(h.intimacy[static_cast<std::size_t>(actor)], -100, 100);
    }
    const int bond = PaneBondOf(actor, helper);
    contribution = std::max(1, GetHelperContribution(helper, ToInt(workKind), actor, 0) * rate / kNaiseiRateWhole);
    bondBonus = std::max(1, GetKizunaBonus(bond, false, true) * rate / kNaiseiRateWhole);
}

// The patrol takes both numbers as they come, with no rate and no floor of 1, so a zero stays
// zero. Closeness stays 0, as this form has no row for it.
void CNaiseiHelpBushouInfoForJunsatsu::Recompute() {
    if (!RecomputeCommon()) return;
    const int bond = PaneBondOf(actor, helper);
    contribution = GetHelperContribution(helper, ToInt(workKind), actor, 1);
    bondBonus = GetKizunaBonus(bond, true, false);
}

// The window is kept twice: parentWindow serves the layer and the removal, parent the positions.
// Both are read by AttachControls, so this call comes first.
void CNaiseiHelpBushouInfo::SetRect(int px, int py, int w, int h, CCmnWindow* window) {
    SetIdAndRectOnly(-1, px, py, w, h);
    parentWindow = window;
    parent = window;
}

// Runs Recompute before Refresh, so the officers, city and rate must already be stored by
// SetHelpInfo.
void CNaiseiHelpBushouInfo::AttachControls() {
    JoinPaneLayer(this, parentWindow);
    Recompute();
    // The mark is a bare sprite and takes an absolute position, worked out once here. With the
    // pane at (100, 50) and MarkY 226 it lands at (336, 276). The caption and rows are given
    // window offsets instead.
    const SViewPoint at = GetAbsolutePosition(*this);
    SetSelectRingSprite(&bondMark, SPrimPoint{static_cast<float>(at.x + 236), static_cast<float>(at.y + MarkY())},
                        1.0f, 1.0f);
    caption.SetIdAndRect(-1, 34, CaptionY(), 112, 28);
    caption.parent = parent;
    caption.SetText(GetSystemText(545));
    Refresh();
}

// The base steps suffice, since they reach the patrol's own Recompute, Refresh, MarkY and CaptionY
// through virtual calls.
void CNaiseiHelpBushouInfoForJunsatsu::AttachControls() { CNaiseiHelpBushouInfo::AttachControls(); }

// With a bond the row gets the signed sum, the helper's part and the coloured bond part: 12 and 3
// are passed as a sum of 15, then 12, then 3. Without one the bond bonus is left out of the sum,
// because its floor of 1 would otherwise be added.
void CNaiseiHelpBushouInfo::RefreshContribution(int rowY) {
    PlacePaneRow(&contributionRow, parent, 330, rowY, 226, 28, 667, 8, 0);
    char sum[32];
    if (ShowsBond()) {
        FormatNaiseiSigned(sum, sizeof sum, contribution + bondBonus);
        char text[128];
        (void)FormatDataText(text, sizeof text, GetSystemText(962),
                             {sum, contribution, kPaneColour1, bondBonus, kPaneReset});
        contributionRow.SetItemText(1, text);
    } else {
        FormatNaiseiSigned(sum, sizeof sum, contribution);
        contributionRow.SetItemText(1, sum);
    }
}

namespace {

// An invalid helper still gets the label placed, with an empty text that clears the previous name.
void FillPaneName(CParamString* name, CCmnView* parentView, int nameY, bool valid, int helper) {
    name->SetIdAndRect(-1, 156, nameY, 80, 20);
    name->parent = parentView;
    char text[96] = {};
    if (valid) {
        (void)std::snprintf(text, sizeof text, "%s%s", GetBushouFamilyName(helper),
                            GetBushouGivenName(helper));
    }
    name->SetText(text);
}

void FillPaneAccept(CKoumokuParamString* row, CCmnView* parentView, int px, int py, bool valid, int acceptance) {
    PlacePaneRow(row, parentView, px, py, 110, 20, 557, 6, 6);
    char text[64] = {};
    if (valid) (void)FormatDataText(text, sizeof text, GetSystemText(549), {acceptance});
    row->SetItemText(1, text);
    row->SetVisible(true);
}

}  // namespace

// Works from the stored numbers without recomputing them. Without a helper the closeness and
// acceptance texts are empty, while the contribution row still shows its number, which
// RecomputeCommon has set to 0.
void CNaiseiHelpBushouInfo::Refresh() {
    bondMark.SetHidden(!ShowsBond());
    FillPaneName(&name, parent, 232, HelperValid(), helper);
    PlacePaneRow(&closenessRow, parent, 338, 262, 110, 20, 901, 6, 6);
    char text[32] = {};
    if (HelperValid()) (void)std::snprintf(text, sizeof text, "%d", closeness);
    closenessRow.SetItemText(1, text);
    closenessRow.SetVisible(true);
    FillPaneAccept(&acceptRow, parent, 468, 262, HelperValid(), acceptance);
    RefreshContribution(228);
}

// Name and contribution sit 23 higher than in the base form, as do the mark and caption. The
// acceptance goes into patrolAcceptRow; the base closeness and acceptance rows are not placed,
// which is why Draw is overridden as well.
void CNaiseiHelpBushouInfoForJunsatsu::Refresh() {
    bondMark.SetHidden(!ShowsBond());
    FillPaneName(&name, parent, 209, HelperValid(), helper);
    FillPaneAccept(&patrolAcceptRow, parent, 568, 209, HelperValid(), acceptance);
    RefreshContribution(205);
}

// A pane with a window leaves through that window, otherwise straight from the layers. The parent
// is set after the removal, so a later AttachControls places its rows in the window whatever
// RemoveChild left there.
void CNaiseiHelpBushouInfo::DetachControls() {
    if (parentWindow != nullptr) {
        parentWindow->RemoveChild(this);
        parent = parentWindow;
    } else {
        GetWindowLayers().RemoveView(this);
    }
}

// Just the pane itself was added to a layer, so its mark, caption and rows have to be painted from
// here.
void CNaiseiHelpBushouInfo::Draw() {
    if (!IsVisible()) return;
    if (!bondMark.IsHidden()) QueueControlPrims(&bondMark);
    caption.Draw();
    name.Draw();
    if (closenessRow.IsVisible()) closenessRow.Draw();
    if (acceptRow.IsVisible()) acceptRow.Draw();
    contributionRow.Draw();
}

void CNaiseiHelpBushouInfoForJunsatsu::Draw() {
    if (!IsVisible()) return;
    if (!bondMark.IsHidden()) QueueControlPrims(&bondMark);
    caption.Draw();
    name.Draw();
    if (patrolAcceptRow.IsVisible()) patrolAcceptRow.Draw();
    contributionRow.Draw();
}

// ---------------------------------------------------------------------------------------------
// The common pane

CNaiseiCommonInfo::CNaiseiCommonInfo() {
    kindLabel.glyphSize = 20.0f;
    kindLabel.colourSlot = kNaiseiStyleCaption;
    kindLabel.anchor = 4;
    valueLabel.glyphSize = 20.0f;
    valueLabel.colourSlot = kNaiseiStyleValue;
    valueLabel.anchor = 7;
}

// The gauge is a view of its own in the layer and would stay on screen if the pane alone were
// hidden. The other parts are painted by Draw, which stops for a hidden pane.
void CNaiseiCommonInfo::SetVisible(bool on) {
    CCmnString::SetVisible(on);
    gauge.SetVisible(on);
}

void CNaiseiCommonInfo::SetIdAndRect(int id, int px, int py, int w, int h, CCmnWindow* window) {
    SetIdAndRectOnly(id, px, py, w, h);
    parentWindow = window;
    parent = window;
}

// Splits the gauge into shares of the ceiling: the present value, gaugeA, then what gaugeB adds to
// it. For value 400, ceiling 1000, gaugeA 100 and gaugeB 150 the shares are 0.4, 0.1 and 0.05. At
// value 950 the second is cut to 0.05 and nothing is left for the third. A city outside 0 to 59
// leaves the shares and currentValue at 0.
void CNaiseiCommonInfo::TakeValues(const SNaiseiCommonParam& param, bool withSide, int value, int ceiling) {
    valueKind = param.valueKind;
    if (withSide) sideValue = param.sideValue;
    gaugeA = param.gaugeA;
    gaugeB = param.gaugeB;
    gain = param.gain;
    baseGain = param.baseGain;
    uncappedGain = param.uncappedGain;
    uncappedBaseGain = param.uncappedBaseGain;
    bonusPart = param.bonusPart;
    flag = param.flag;
    fractions[0] = fractions[1] = fractions[2] = 0.0f;
    currentValue = 0;
    if (param.city < 0 || param.city >= 60) return;
    const float v = static_cast<float>(value);
    const float l = static_cast<float>(ceiling);
    // A value at or over its ceiling fills the bar and leaves no room for a gain. The same branch
    // catches a ceiling of 0 before it can be a divisor.
    if (l <= v || ceiling == 0) {
        fractions[0] = 1.0f;
    } else {
        fractions[0] = v / l;
        if (gaugeA > 0) fractions[1] = std::min(1.0f - fractions[0], static_cast<float>(gaugeA) / l);
        // gaugeB is a running total that includes gaugeA, so the third share is their difference.
        if (gaugeB > 0)
            fractions[2] = std::min(1.0f - (fractions[0] + fractions[1]), static_cast<float>(gaugeB - gaugeA) / l);
    }
    currentValue = static_cast<int>(std::lround(v));
}

// A kind outside 0 to 2 leaves value and ceiling at 0, which TakeValues shows as a full bar with a
// current value of 0.
void CNaiseiCommonInfo::SetWorkInfo(const SNaiseiCommonParam& param) {
    const int c = param.city;
    int value = 0;
    int ceiling = 0;
    switch (param.valueKind) {
    case 0: value = GetCityShougyouById(c); ceiling = GetCityShougyouLimitById(c); break;
    case 1: value = GetCityNougyouById(c); ceiling = GetCityNougyouLimitById(c); break;
    case 2: value = GetCityBunkaById(c); ceiling = GetCityBunkaLimitById(c); break;
    default: break;
    }
    TakeValues(param, true, value, ceiling);
}

void CNaiseiCommonInfoForHeisha::SetWorkInfo(const SNaiseiCommonParam& param) {
    TakeValues(param, true, GetCityJukurenById(param.city, param.valueKind),
               GetCityJukurenLimitById(param.city, param.valueKind));
    // The label depends on the valueKind that TakeValues has just stored, so it is set after that
    // call. The player can thus switch troop kinds without the pane being attached again.
    kindLabel.SetText(KindText());
}

void CNaiseiCommonInfoForJunsatsu::SetWorkInfo(const SNaiseiCommonParam& param) {
    // The side value is not taken over, so it stays at its initial -1 and Refresh keeps the side
    // row hidden.
    TakeValues(param, false, GetCityMinshinById(param.city), GetCityMinshinLimitById(param.city));
}

// The three texts have consecutive ids, so kind 2 reads text 507. The barracks form does the same
// from 963.
const char* CNaiseiCommonInfo::KindText() const {
    return valueKind >= 0 && valueKind <= 2 ? GetSystemText(505 + valueKind) : "";
}
const char* CNaiseiCommonInfoForHeisha::KindText() const {
    return valueKind >= 0 && valueKind <= 2 ? GetSystemText(963 + valueKind) : "";
}
const char* CNaiseiCommonInfoForJunsatsu::KindText() const { return GetSystemText(663); }

void CNaiseiCommonInfo::AttachParts(int gaugeDx, const char* kindText, bool withSide) {
    gauge.SetId(kNaiseiGaugeId);
    gauge.x = x + gaugeDx;
    gauge.y = y + 8;
    gauge.width = 202;
    gauge.height = 12;
    gauge.parent = parent;
    JoinPaneLayer(this, parentWindow);
    // JoinPaneLayer has settled the pane's layer by now; copying it earlier could put the gauge on
    // another layer than its pane.
    gauge.layer = layer;
    GetWindowLayers().AddView(&gauge);
    kindLabel.SetText(kindText);
    valueLabel.SetText("");
    if (withSide) {
        PlacePaneRow(&sideRow, parent, 478, 468, 130, 20, 1419, 8, 6);
        sideRow.SetItemText(1, "");
    }
    PlacePaneBox(&gainBox, parent, 330, 464, 136, 28);
}

void CNaiseiCommonInfo::AttachControls() {
    AttachParts(58, KindText(), true);
    Refresh();
}

// The barracks label is 40 wider than the others, 96 against 56. The gauge offset here and the
// value offset in Draw are both 40 larger to match, so the three numbers change together.
void CNaiseiCommonInfoForHeisha::AttachControls() {
    AttachParts(98, KindText(), true);
    Refresh();
}

// Both gain boxes are placed at nearly the same spot, and Draw picks one of them by flag.
void CNaiseiCommonInfoForJunsatsu::AttachControls() {
    AttachParts(58, KindText(), false);
    PlacePaneBox(&patrolGainBox, parent, 330, 456, 160, 28);
    Refresh();
}

void CNaiseiCommonInfo::Refresh() {
    SetPaneNumber(&gainBox, gain, nullptr);
    char text[32];
    (void)std::snprintf(text, sizeof text, "%d", sideValue);
    sideRow.SetItemText(1, text);
    // A negative side value means there is nothing to show, so the row is hidden although its text
    // was written.
    sideRow.SetVisible(sideValue >= 0);
    // Each number is in colour 7 when its gain reaches the uncapped gain and in colour 6 when the
    // cap cut it. With a current value of 950, a gain of 50 and an uncapped gain of 80, the later
    // value reads 1000 in colour 6.
    char after[48];
    char before[48];
    (void)std::snprintf(after, sizeof after, "%s%d%s", gain >= uncappedGain ? kPaneColour7 : kPaneColour6,
                        currentValue + gain, kPaneReset);
    (void)std::snprintf(before, sizeof before, "%s%d%s", baseGain >= uncappedBaseGain ? kPaneColour7 : kPaneColour6,
                        currentValue, kPaneReset);
    char line[160];
    (void)FormatDataText(line, sizeof line, GetSystemText(665), {after, before, gain});
    valueLabel.SetText(line);
    // A share outside 0 to 1 is not handed on, and the gauge keeps the one it had.
    for (int i = 0; i < 3; ++i) {
        if (fractions[i] >= 0.0f && fractions[i] <= 1.0f) gauge.fractions[i] = fractions[i];
    }
}

// The base call fills gainBox, then the same gain goes into patrolGainBox, with its suffix when
// flag is set. Draw can therefore use either box.
void CNaiseiCommonInfoForJunsatsu::Refresh() {
    CNaiseiCommonInfo::Refresh();
    SetPaneNumber(&patrolGainBox, gain, flag != 0 ? GetSystemText(936) : nullptr);
}

// AttachParts added two views, so two are removed; the gauge does not leave with the pane.
void CNaiseiCommonInfo::DetachControls() {
    GetWindowLayers().RemoveView(&gauge);
    GetWindowLayers().RemoveView(this);
}

void CNaiseiCommonInfo::DrawParts(int kindWidth, int valueDx) {
    const SViewPoint p = GetAbsolutePosition(*this);
    kindLabel.Draw(0, kDrawKeyDefault, p.x, p.y, kindWidth, 28);
    valueLabel.Draw(0, kDrawKeyDefault, p.x + valueDx, p.y, 186, 28);
    if (sideRow.IsVisible()) sideRow.Draw();
}

void CNaiseiCommonInfo::Draw() {
    if (!IsVisible()) return;
    DrawParts(56, 262);
    gainBox.Draw();
}

void CNaiseiCommonInfoForHeisha::Draw() {
    if (!IsVisible()) return;
    DrawParts(96, 302);
    gainBox.Draw();
}

// Does not go through DrawParts, because that would also handle the side row, which this form does
// not place.
void CNaiseiCommonInfoForJunsatsu::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    kindLabel.Draw(0, kDrawKeyDefault, p.x, p.y, 56, 28);
    valueLabel.Draw(0, kDrawKeyDefault, p.x + 262, p.y, 186, 28);
    if (flag != 0) patrolGainBox.Draw();
    else gainBox.Draw();
}
