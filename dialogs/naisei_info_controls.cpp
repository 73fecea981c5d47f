/*
 * Draws the read-only rows and strips of the city-work dialogs and works out the numbers they
 * show. Each Draw returns at once when hidden, and otherwise turns the control's own position into
 * an absolute one and lays labels and icons at fixed offsets from it. The plain boxes show texts
 * the owner has set, while the requirement rows and the detail strips rebuild theirs in Fill at
 * the start of each Draw. A strip takes its plan and rate from SetPlanInfo, and both strips share
 * FillDetailCommon for success, cost, money and the skill's share. The patrol strip reuses the
 * labels with other meanings, captions and boxes.
 */
#include "dialogs/naisei_info_controls.h"

#include <algorithm>
#include <cstdio>

#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/naisei_info_records.h"
#include "dialogs/naisei_kinds.h"
#include "rules/bushou_skills.h"
#include "rules/naisei_gain.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kCtlMoneySprite = 253;

void DrawCtlLabel(CTextLabel& label, int px, int py, int w, int h) { label.Draw(0, kDrawKeyDefault, px, py, w, h); }

// Takes an absolute position, so callers add their own origin first. The sprite is unhidden, set
// and queued anew on each call, because a queued control has to be put up again for every frame.
void PutCtlMoneyIcon(CPrimSprt* icon, int px, int py) {
    icon->SetHidden(false);
    SetPrimSprite(g_RscStationTable, icon, kCtlMoneySprite,
                  SPrimPoint{static_cast<float>(px), static_cast<float>(py)});
    QueueControlPrims(icon);
}

}  // namespace

int NaiseiCaptionWidth(float size, int count) {
    // A half-width glyph counts as half the glyph size: size 20 with 8 columns gives 80, and a
    // count of 0 falls back to 4 columns, giving 40. A fraction is cut off.
    return static_cast<int>(size * 0.5f * static_cast<float>(count < 1 ? 4 : count));
}

void FormatNaiseiSigned(char* text, std::size_t size, int value) { FormatSignedParam(text, size, value, false, false); }

int GetNaiseiPlayerMoney() { return std::clamp(GetGameData().player.GetMoney(), 0, 500000); }

// ---------------------------------------------------------------------------------------------
// Caption-and-value boxes and money rows

CSenyouMojiInfo::CSenyouMojiInfo() {
    SetNaiseiLabel(&caption, 20.0f, kNaiseiStyleCaption, 3);
    SetNaiseiLabel(&value, 24.0f, kNaiseiStyleValue, 6);
    // The caption's box is 80 wide (8 half-width columns at its glyph size), the value's starts 4
    // after it.
    captionChars = 8;
}

const char* CSenyouMojiInfo::GetItemText(int i) const {
    if (i == 0) return caption.text;
    if (i == 1) return value.text;
    return nullptr;
}

void CSenyouMojiInfo::SetItemTexts(const char* captionText, const char* itemValue) {
    SetItemText(0, captionText);
    SetItemText(1, itemValue);
}

// An index other than 0 or 1 changes nothing.
void CSenyouMojiInfo::SetItemText(int i, const char* source) {
    if (i == 0) caption.SetText(source);
    if (i == 1) value.SetText(source);
}

void CSenyouMojiInfo::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    SetPlateSpriteAlt(&plate, {static_cast<float>(p.x), static_cast<float>(p.y)},
                      {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&plate);
    // The value takes what the caption leaves, less an 8 margin at the right. With the default
    // caption of 80 it starts at 8 + 80 + 4 = 92, so a box 200 wide leaves it 100. Raising
    // captionChars moves the value right and narrows it. The 20-high caption at 4 and the 24-high
    // value at 2 share the middle line at 14.
    const int c = NaiseiCaptionWidth(caption.glyphSize, captionChars);
    DrawCtlLabel(caption, p.x + 8, p.y + 4, c, 20);
    const int valueX = p.x + 8 + c + 4;
    DrawCtlLabel(value, valueX, p.y + 2, p.x + width - 8 - valueX, 24);
}

void CSenyouMojiInfoForJunsatsu::Draw() { CSenyouMojiInfo::Draw(); }

void CKinIconKoumokuParamString::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    PutCtlMoneyIcon(&icon, p.x, p.y);
    // Here the caption starts 20 in, past the icon, and a gap of 30 precedes the value. The value
    // runs to the right edge, so its width is the row's width less 50 and the caption.
    const int c = CaptionWidth();
    DrawCtlLabel(caption, p.x + 20, p.y, c, 20);
    const int valueX = p.x + 20 + c + 30;
    DrawCtlLabel(value, valueX, p.y, p.x + width - valueX, 20);
}

CNokoriKinIconInfo::CNokoriKinIconInfo() {
    SetNaiseiLabel(&caption, 20.0f, kNaiseiStyleCaption, 0);
    SetNaiseiLabel(&value, 20.0f, kNaiseiStyleValue, 6);
}

void CNokoriKinIconInfo::SetIdAndRect(int controlId, int px, int py, int w, int h) {
    SetId(controlId);
    x = px;
    y = py;
    width = w;
    height = h;
}

const char* CNokoriKinIconInfo::GetItemText(int i) const {
    if (i == 0) return caption.text;
    if (i == 1) return value.text;
    return nullptr;
}

void CNokoriKinIconInfo::SetItemTexts(const char* captionText, const char* itemValue) {
    SetItemText(0, captionText);
    SetItemText(1, itemValue);
}

void CNokoriKinIconInfo::SetItemText(int i, const char* source) {
    if (i == 0) caption.SetText(source);
    if (i == 1) value.SetText(source);
}

void CNokoriKinIconInfo::Draw() {
    if (!IsVisible()) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    PutCtlMoneyIcon(&icon, p.x, p.y);
    // These offsets are fixed and end at 120 + 70 = 190; the width and height given to the row do
    // not alter them.
    DrawCtlLabel(caption, p.x + 20, p.y, 100, 20);
    DrawCtlLabel(value, p.x + 120, p.y, 70, 20);
}

// ---------------------------------------------------------------------------------------------
// What a plan needs

CNaiseiNeedSkill::CNaiseiNeedSkill() {
    SetNaiseiLabel(&caption, 20.0f, kNaiseiStyleCaption, 0);
    SetNaiseiLabel(&skillName, 20.0f, kNaiseiStyleValue, 4);
}

void CNaiseiNeedSkill::SetRect(int px, int py, int w, int h) {
    SetId(-1);
    x = px;
    y = py;
    width = w;
    height = h;
}

bool CNaiseiNeedSkill::IsSkillHeld() const {
    // An officer id outside 0-1299 stands for nobody to test and counts as held, so the row shows
    // the held plate. The check also has to precede the cast, which would turn -1 into a huge
    // unsigned id.
    if (officer < 0 || officer >= 1300) return true;
    return HasBushouSkillById(static_cast<std::uint32_t>(officer), neededSkill);
}

void CNaiseiNeedSkill::Fill() {
    caption.SetText(GetSystemText(960));
    if (!ShowsSkill()) {
        skillName.SetText(nullptr);
        return;
    }
    skillName.SetText(GetSkillName(neededSkill));
    // The name's style follows whether the control is enabled, not whether the skill is held; the
    // held state shows only in the icon's plate.
    skillName.colourSlot = IsEnabled() ? kNaiseiStyleValue : kNaiseiStyleDisabled;
}

void CNaiseiNeedSkill::Draw() {
    if (!IsVisible()) return;
    Fill();
    const SViewPoint p = GetAbsolutePosition(*this);
    if (ShowsSkill()) {
        SetNumberedIconSprite(&iconPrim, SPrimPoint{static_cast<float>(p.x + 86), static_cast<float>(p.y)}, 58.0f,
                              IconPlate(), 1.0f, 1.0f);
        QueueControlPrims(&iconPrim);
        // Centred on the icon's middle.
        DrawCtlLabel(skillName, p.x + 86, p.y, 58, 24);
    }
    // Two lower than the icon, so the 20-high caption is centred on the 24-high name box.
    DrawCtlLabel(caption, p.x, p.y + 2, 80, 20);
}

CNaiseiNeedSonzaikan::CNaiseiNeedSonzaikan() {
    SetNaiseiLabel(&caption, 20.0f, kNaiseiStyleCaption, 0);
    SetNaiseiLabel(&value, 20.0f, kNaiseiStyleValue, 0);
}

void CNaiseiNeedSonzaikan::SetRect(int px, int py, int w, int h) {
    SetId(-1);
    x = px;
    y = py;
    width = w;
    height = h;
}

void CNaiseiNeedSonzaikan::Fill() {
    caption.SetText(GetSystemText(961));
    SetNaiseiNumber(&value, neededPresence);
}

void CNaiseiNeedSonzaikan::Draw() {
    if (!IsVisible()) return;
    Fill();
    const SViewPoint p = GetAbsolutePosition(*this);
    DrawCtlLabel(caption, p.x, p.y + 2, 80, 20);
    DrawCtlLabel(value, p.x + 86, p.y, 58, 24);
}

// ---------------------------------------------------------------------------------------------
// The plan's detail strip

CNaiseiInfoDetail::CNaiseiInfoDetail() {
    for (int i = 0; i < kLabels; ++i) {
        if (i < kFirstValue) SetNaiseiLabel(&labels[i], 20.0f, kNaiseiStyleCaption, 3);
        else SetNaiseiLabel(&labels[i], 20.0f, kNaiseiStyleValue, 6);
    }
    // Label 7 carries the skill's share in both strips. Its anchor is set after the loop, which
    // sets up the value labels alike.
    labels[7].anchor = 0;
}

void CNaiseiInfoDetail::SetRect(int px, int py, int w, int h) {
    SetId(-1);
    x = px;
    y = py;
    width = w;
    height = h;
}

void CNaiseiInfoDetail::SetPlanInfo(int planId, int comparison, int city, int points, int extra, int officerId,
                                    bool useCityRate, int troopKind) {
    plan = planId;
    comparisonPlan = comparison;
    basePoints = points;
    extraCost = extra;
    officer = officerId;
    // The rate is looked up once here and then kept, while Fill runs every frame. When the city's
    // rate, the city or the troop kind changes, this must be called again or the strip goes on
    // showing the old rate.
    rate = GetNaiseiDisplayRate(useCityRate, city, troopKind);
}

bool CNaiseiInfoDetail::EffectBeatsComparison() const {
    // Without a valid comparison plan the bar is 65535, so ordinary points are not highlighted.
    // Equal points do not count as better. The plan itself is not checked here; both Fill methods
    // check it before calling.
    const int compared = NaiseiPlanValid(comparisonPlan) ? NaiseiPlanEffectPoints(comparisonPlan) : 65535;
    return NaiseiPlanEffectPoints(plan) > compared;
}

namespace {

// The values every strip shares: the plan's success, its cost with the extra, the player's money,
// and the skill's share of the effect (system text 1564 with the plan's own and the share).
void FillDetailCommon(CTextLabel* labels, int successAt, int costAt, int moneyAt, int breakdownAt, int plan,
                      int extraCost, int effect, int withoutSkill, bool better) {
    char text[96];
    // The text stops at 100 percent, and the better style starts there: a plan at 120 shows 100 in
    // the better style, one at 99 shows 99 in the value style.
    const int percent = std::min(NaiseiPlanSuccessPercent(plan), 100);
    (void)FormatDataText(text, sizeof text, GetSystemText(549), {percent});
    labels[successAt].SetText(text);
    labels[successAt].colourSlot = NaiseiPlanSuccessPercent(plan) >= 100 ? kNaiseiStyleBetter : kNaiseiStyleValue;
    SetNaiseiNumber(&labels[costAt], NaiseiPlanCost(plan) + extraCost);
    SetNaiseiNumber(&labels[moneyAt], GetNaiseiPlayerMoney());
    // The share appears only when the officer adds something. With an effect of 50 and 40 without
    // him, the text gets 40 and 10, which add up to the effect shown.
    if (withoutSkill < effect) {
        (void)FormatDataText(text, sizeof text, GetSystemText(1564), {withoutSkill, effect - withoutSkill});
        labels[breakdownAt].SetText(text);
    } else {
        labels[breakdownAt].SetText(nullptr);
    }
    labels[breakdownAt].colourSlot = better ? kNaiseiStyleBetter : kNaiseiStyleValue;
}

}  // namespace

void CNaiseiInfoDetail::Fill() {
    static constexpr int kCaptions[kFirstValue] = {652, 651, 543, 503, 544};
    for (int i = 0; i < kFirstValue; ++i) labels[i].SetText(GetSystemText(kCaptions[i]));
    // Values are reset before the plan is checked, so an invalid plan leaves the captions with no
    // figures from an earlier plan.
    for (int i = kFirstValue; i < kLabels; ++i) labels[i].SetText(nullptr);
    if (!NaiseiPlanValid(plan)) return;
    // The same bonus is taken with the officer and with -1 for none, and both are scaled alike so
    // that their difference is his share. The result is cut to a whole number: a bonus of 45 at
    // half the whole rate gives 22.
    const int effect = GetBehaviorPlanBonus(0, plan, true, officer) * rate / kNaiseiRateWhole;
    const int withoutSkill = GetBehaviorPlanBonus(0, plan, true, -1) * rate / kNaiseiRateWhole;
    const bool better = EffectBeatsComparison();
    SetNaiseiNumber(&labels[5], effect + basePoints);
    char text[32];
    FormatNaiseiSigned(text, sizeof text, effect);
    labels[6].SetText(text);
    labels[6].colourSlot = better ? kNaiseiStyleBetter : kNaiseiStyleValue;
    FillDetailCommon(labels, 8, 9, 10, 7, plan, extraCost, effect, withoutSkill, better);
}

// The table must have kLabels rows of x, y, width and height, in label order and relative to the
// control's corner. The length is not carried by the pointer, so a new label needs a row in both
// tables.
void CNaiseiInfoDetail::DrawLabels(const int (*boxes)[4], int iconX, int iconY) {
    const SViewPoint p = GetAbsolutePosition(*this);
    for (int i = 0; i < kLabels; ++i) {
        DrawCtlLabel(labels[i], p.x + boxes[i][0], p.y + boxes[i][1], boxes[i][2], boxes[i][3]);
    }
    PutCtlMoneyIcon(&moneyIcon, p.x + iconX, p.y + iconY);
}

void CNaiseiInfoDetail::Draw() {
    if (!IsVisible()) return;
    Fill();
    static constexpr int kBoxes[kLabels][4] = {
        {8, 4, 80, 20},   {158, 4, 80, 20}, {18, 34, 60, 20}, {178, 34, 40, 20}, {328, 34, 60, 20},
        {98, 4, 30, 20},  {258, 4, 30, 20}, {288, 4, 130, 20}, {98, 34, 40, 20}, {248, 34, 40, 20},
        {398, 34, 70, 20},
    };
    // The money icon sits 20 left of the money caption at 328.
    DrawLabels(kBoxes, 308, 34);
}

void CNaiseiInfoDetailForJunsatsu::Fill() {
    static constexpr int kCaptions[kFirstValue] = {651, 503, 544, 934, 935};
    for (int i = 0; i < kFirstValue; ++i) labels[i].SetText(GetSystemText(kCaptions[i]));
    for (int i = kFirstValue; i < kLabels; ++i) labels[i].SetText(nullptr);
    if (!NaiseiPlanValid(plan)) return;
    // The patrol's effect is the plain bonus: neither the stored rate nor the base points enter
    // it. Label 5 therefore holds the signed effect, which is label 6 in the general strip, and
    // label 6 holds the house bonus.
    const int effect = GetBehaviorPlanBonus(0, plan, true, officer);
    const int withoutSkill = GetBehaviorPlanBonus(0, plan, true, -1);
    const bool better = EffectBeatsComparison();
    char text[64];
    FormatNaiseiSigned(text, sizeof text, effect);
    labels[5].SetText(text);
    labels[5].colourSlot = better ? kNaiseiStyleBetter : kNaiseiStyleValue;
    FormatNaiseiPatrolHouseBonus(text, sizeof text, plan);
    labels[6].SetText(text);
    // The indexes match the general strip's, so labels 7 to 10 keep their meaning in both.
    FillDetailCommon(labels, 8, 9, 10, 7, plan, extraCost, effect, withoutSkill, better);
}

void CNaiseiInfoDetailForJunsatsu::Draw() {
    if (!IsVisible()) return;
    Fill();
    // Rows follow label order, not screen order: the cost, label 9, is on the upper line beside
    // caption 1, and the success, label 8, on the lower beside caption 4. Changing the order of
    // kCaptions in Fill means reordering these rows too.
    static constexpr int kBoxes[kLabels][4] = {
        {18, 4, 80, 20},   {308, 4, 40, 20},  {458, 4, 60, 20},  {8, 34, 100, 20},  {288, 34, 80, 20},
        {118, 4, 40, 20},  {118, 34, 60, 20}, {158, 4, 130, 20}, {378, 34, 40, 20}, {378, 4, 30, 20},
        {528, 4, 70, 20},
    };
    DrawLabels(kBoxes, 438, 4);
}
