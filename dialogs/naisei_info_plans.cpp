/*
 * Builds the rows from which the player picks a facility or a plan, and the lines that show the
 * current choice on a button. A row is given its data and rectangle, then AttachControls adds it
 * and its button to the dialog's layer and wires the click to the dialog. The strips inside a row
 * belong to no layer, so the row passes Update, Draw and DrawPass on to them. A line adds just its
 * button; AttachControls places its text rows and fills them, and SetHouse or SetPlan later
 * refills them for a new choice. The patrol has plan classes with a layout and effect texts of
 * their own.
 */
#include "dialogs/naisei_info_plans.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/naisei_info_records.h"
#include "dialogs/naisei_kinds.h"
#include "rules/bushou_getters.h"
#include "rules/naisei_gain.h"
#include "data/game.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kPlanLastButtonId = 3221;
constexpr int kPlanMarkSprite = 258;

// "%d" with system text 954 before a positive number.
void SetPlusNumber(CKoumokuParamString* row, int value) {
    char text[32];
    // Zero and negative values both print as a plain 0, so this suits values where just a positive
    // amount matters. SetPlanSigned is the one that keeps a minus.
    if (value > 0) (void)std::snprintf(text, sizeof text, "%s%d", GetSystemText(954), value);
    else (void)std::snprintf(text, sizeof text, "%d", 0);
    row->SetItemText(1, text);
}

// Takes the sign from FormatNaiseiSigned and adds an optional suffix; null means none.
void SetPlanSigned(CKoumokuParamString* row, int value, const char* after) {
    char sign[32];
    FormatNaiseiSigned(sign, sizeof sign, value);
    char text[96];
    (void)std::snprintf(text, sizeof text, "%s%s", sign, after != nullptr ? after : "");
    row->SetItemText(1, text);
}

// The chance is capped before it is formatted, so a computed 120 is shown as 100.
void SetPlanPercent(CKoumokuParamString* row, int plan) {
    char text[64];
    (void)FormatDataText(text, sizeof text, GetSystemText(549), {std::min(NaiseiPlanSuccessPercent(plan), 100)});
    row->SetItemText(1, text);
}

// A row of a summary line: placed in the line's parent, with its caption.
void PlaceLineRow(CKoumokuParamString* row, CCmnWindow* parentWindow, int px, int py, int w, int h, int captionText,
                  int captionChars, int valueAnchor) {
    // Item 0 is the caption; item 1, the value, is left for FillRows, so placing must be followed
    // by filling.
    row->SetIdAndRect(-1, px, py, w, h);
    row->parent = parentWindow;
    row->SetItemText(0, GetSystemText(captionText));
    row->captionChars = captionChars;
    row->value.anchor = valueAnchor;
}

void PlaceLineButton(CStringButton* button, CCmnWindow* parentWindow, int id, int px, int py, const char* text,
                     const CControlHandler& handler, int fallbackLayer) {
    button->SetId(id);
    button->x = px;
    button->y = py;
    button->width = 170;
    button->height = 28;
    button->SetText(text);
    button->clickHandler = handler;
    button->parent = parentWindow;
    // The window's layer is used when it is in range, otherwise the fallback. The callers pass the
    // button's own present layer as the fallback, so it then stays where it was. The layer is
    // settled before the button is added.
    const int parentLayer = parentWindow != nullptr ? parentWindow->layer : -1;
    button->layer = parentLayer >= 0 && parentLayer < kWindowLayerCount ? parentLayer : fallbackLayer;
    GetWindowLayers().AddView(button);
}

void PlaceLineCaption(CKoumokuString* caption, CCmnWindow* parentWindow, int px, int py, int text) {
    caption->SetIdAndRect(-1, px, py, 112, 28);
    caption->parent = parentWindow;
    caption->SetText(GetSystemText(text));
}

// A row's button: its id the row's, enabled with a subject, on the row's layer.
void PlaceRowButton(CStringButton* button, const CCmnString& row, int rowId, const char* text, int px, int w) {
    button->SetId(rowId);
    button->SetText(text);
    button->x = px;
    // The strips beside the button use the same offset of 92 from the row's top in their SetRect
    // calls, so a change here has to be made there too.
    button->y = row.y + 92;
    button->width = w;
    button->height = 28;
    button->parent = row.parent;
    // A rowId of -1 marks a row without a subject: its button is still placed and added, but
    // cannot be pressed.
    button->SetEnabled(rowId >= 0 && rowId <= kPlanLastButtonId);
    if (row.layer >= 0 && row.layer < kWindowLayerCount) button->layer = row.layer;
    GetWindowLayers().AddView(button);
}

// The line lies 9 above the row's button. It copies the row's parent, so the row must have joined
// its dialog first.
void PlaceRowSeparator(CPrtLineWWin* separator, const CCmnString& row) {
    separator->SetIdAndRect(-1, SViewRect{row.x + 34, row.y + 83, 806, 4});
    separator->parent = row.parent;
}

// Runs before the other row helpers, because PlaceRowButton and PlaceRowSeparator copy the parent
// and layer that are set here. A missing dialog or an out-of-range layer leaves the row on its
// present layer.
void JoinRowLayer(CCmnString* row, CCmnWindow* dialog) {
    row->parent = dialog;
    if (dialog != nullptr && dialog->layer >= 0 && dialog->layer < kWindowLayerCount) row->layer = dialog->layer;
    GetWindowLayers().AddView(row);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Facility rows

CNaiseiHouseNeedKaikyuu::CNaiseiHouseNeedKaikyuu() {
    SetNaiseiLabel(&caption, 20.0f, kNaiseiStyleCaption, 0);
    SetNaiseiLabel(&value, 20.0f, kNaiseiStyleValue, 0);
}

// Sets the geometry alone. The parent comes from the owning row when it attaches, and the position
// is relative to that parent.
void CNaiseiHouseNeedKaikyuu::SetRect(int px, int py, int w, int h) {
    SetId(-1);
    x = px;
    y = py;
    width = w;
    height = h;
}

// Runs at each visible Draw, so a changed officer or class shows without a separate refresh. The
// colour is reset before the early return, so an earlier unmet mark does not stick when there is
// no valid officer.
void CNaiseiHouseNeedKaikyuu::Fill() {
    caption.SetText(GetSystemText(957));
    value.SetText(neededClass >= 0 && neededClass <= 8 ? GetKaikyuuName(neededClass) : "");
    value.colourSlot = kNaiseiStyleValue;
    if (officer < 0 || officer >= 1300) return;
    // Smaller numbers are higher classes. For an officer of class 5, a need of 3 is coloured as
    // unmet, while needs of 5 and 7 keep the normal colour.
    const int own = GetBushouKaikyuu(&GetGameData().bushous[static_cast<std::size_t>(officer)]);
    // Class 0 is the highest: a need above the officer's own class is one he does not meet.
    if (own >= 0 && own <= 8 && neededClass >= 0 && neededClass < own) value.colourSlot = kNaiseiStyleUnmet;
}

void CNaiseiHouseNeedKaikyuu::Draw() {
    if (!IsVisible()) return;
    Fill();
    const SViewPoint p = GetAbsolutePosition(*this);
    caption.Draw(0, kDrawKeyDefault, p.x, p.y, 80, 20);
    value.Draw(0, kDrawKeyDefault, p.x + 90, p.y, 60, 20);
}

// Labels 0 to 3 are captions and 4 to 7 their values, so caption i belongs to value i + 4. Label 7
// holds the description and is anchored differently from the three numbers.
CNaiseiHouseDetail::CNaiseiHouseDetail() {
    for (int i = 0; i < kLabels; ++i) {
        if (i < 4) SetNaiseiLabel(&labels[i], 20.0f, kNaiseiStyleCaption, 0);
        else SetNaiseiLabel(&labels[i], 20.0f, kNaiseiStyleValue, i == 7 ? 0 : 6);
    }
}

void CNaiseiHouseDetail::SetRect(int px, int py, int w, int h) {
    SetId(-1);
    x = px;
    y = py;
    width = w;
    height = h;
}

// Also runs at each visible Draw. Texts and colours of the values are reset first, so a row
// without a valid facility shows bare captions and no highlight from an earlier fill.
void CNaiseiHouseDetail::Fill() {
    labels[0].SetText(GetSystemText(652));
    labels[1].SetText(GetSystemText(651));
    labels[2].SetText(GetBushouColumnHeader(columnHeader));
    labels[3].SetText(GetSystemText(958));
    for (int i = 4; i < kLabels; ++i) {
        labels[i].SetText(nullptr);
        labels[i].colourSlot = kNaiseiStyleValue;
    }
    if (!NaiseiHouseValid(house)) return;
    const int b7 = NaiseiHouseBonusPoints(house);
    const int b8 = NaiseiHouseSecondValue(house);
    const bool compared = NaiseiHouseValid(comparisonHouse);
    // Without a facility to compare with, the limit is 65535, and a value has to exceed it to be
    // highlighted. In practice a row with nothing to compare stays in the normal colour.
    const int c7 = compared ? NaiseiHouseBonusPoints(comparisonHouse) : 65535;
    const int c8 = compared ? NaiseiHouseSecondValue(comparisonHouse) : 65535;
    // The rate scales the facility's bonus but not the base points. With base 40, bonus 20 and
    // half the whole rate, the total is 50 and the bonus is shown as 10.
    SetNaiseiNumber(&labels[4], basePoints + b7 * rate / kNaiseiRateWhole);
    char text[32];
    FormatNaiseiSigned(text, sizeof text, b7 * rate / kNaiseiRateWhole);
    labels[5].SetText(text);
    // The comparison uses the unscaled points. Bonuses of 21 and 20 both show as 10 at half rate,
    // yet the first is still marked as better.
    if (b7 > c7) labels[5].colourSlot = kNaiseiStyleBetter;
    FormatNaiseiSigned(text, sizeof text, b8);
    labels[6].SetText(text);
    if (b8 > c8) labels[6].colourSlot = kNaiseiStyleBetter;
    labels[7].SetText(GetHouseDescription(house));
}

void CNaiseiHouseDetail::Draw() {
    if (!IsVisible()) return;
    Fill();
    const SViewPoint p = GetAbsolutePosition(*this);
    SetPlateSprite(&plate, {static_cast<float>(p.x), static_cast<float>(p.y)},
                   {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&plate);
    // One box per label as x, y, width and height from the strip's corner, in label order. Each
    // value starts 90 to the right of its caption: caption 1 at 148, value 5 at 238.
    static constexpr int kBoxes[kLabels][4] = {{8, 4, 80, 20},   {148, 4, 80, 20},  {288, 4, 80, 20},
                                               {8, 34, 80, 20},  {98, 4, 30, 20},   {238, 4, 30, 20},
                                               {378, 4, 30, 20}, {98, 34, 400, 20}};
    for (int i = 0; i < kLabels; ++i) {
        labels[i].Draw(0, kDrawKeyDefault, p.x + kBoxes[i][0], p.y + kBoxes[i][1], kBoxes[i][2], kBoxes[i][3]);
    }
}

// The facility is stored in the row and again in its detail strip, because the button reads the
// one and the strip the other. Setting the row's member alone would let the name and the numbers
// drift apart.
void CNaiseiHouseSimpleInfo::SetHouseInfo(const SNaiseiHouseRowParam& row) {
    house = row.house;
    comparisonHouse = row.comparisonHouse;
    need.neededClass = NaiseiHouseNeededClass(row.house);
    need.officer = row.officer;
    detail.house = row.house;
    detail.comparisonHouse = row.comparisonHouse;
    detail.basePoints = row.basePoints;
    detail.columnHeader = row.columnHeader;
    detail.rate = GetNaiseiDisplayRate(row.useCityRate != 0, row.city, row.troopKind);
}

// The id is kept in rowId for the button, while the row itself is registered as -1. The strips get
// window offsets rather than row offsets, so they have to be placed again whenever the row moves.
void CNaiseiHouseSimpleInfo::SetIdAndRect(int id, int px, int py, int w, int h) {
    SetIdAndRectOnly(-1, px, py, w, h);
    rowId = id;
    need.SetRect(px + 44, py + 126, 150, 20);
    detail.SetRect(px + 206, py + 92, 506, 58);
}

// Needs SetHouseInfo and SetIdAndRect to have run, since it reads the facility, the position and
// rowId. The row joins the dialog first because the strips, button and separator copy its parent.
void CNaiseiHouseSimpleInfo::AttachControls(CCmdNaiseiDlgBase* dialog) {
    JoinRowLayer(this, dialog);
    need.parent = parent;
    detail.parent = parent;
    // This overwrites the stored id, so a row used again for a valid facility needs SetIdAndRect
    // once more before it is attached.
    if (!NaiseiHouseValid(house)) rowId = -1;
    PlaceRowButton(&button, *this, rowId, rowId >= 0 ? GetHouseName(house) : "", x + 34, 170);
    button.SetClickHandler(dialog, &CCmdNaiseiDlgBase::OnSelectHouse);
    PlaceRowSeparator(&separator, *this);
}

// The row and its button are the two views that were added. The strips and separator were just
// given a parent and need no removal.
void CNaiseiHouseSimpleInfo::DetachControls() {
    GetWindowLayers().RemoveView(&button);
    GetWindowLayers().RemoveView(this);
}

// The button is a view of its own and would stay on screen if the row alone were hidden.
void CNaiseiHouseSimpleInfo::SetVisible(bool on) {
    CCmnString::SetVisible(on);
    button.SetVisible(on);
    need.SetVisible(on);
    detail.SetVisible(on);
}

void CNaiseiHouseSimpleInfo::SetEnabled(bool on) { button.SetEnabled(on); }

void CNaiseiHouseSimpleInfo::Update() {
    need.Update();
    detail.Update();
}

// The button is missing here because it was added to the layer separately.
void CNaiseiHouseSimpleInfo::Draw() {
    if (!IsVisible()) return;
    separator.Draw();
    need.Draw();
    detail.Draw();
}

void CNaiseiHouseSimpleInfo::DrawPass() {
    need.DrawPass();
    detail.DrawPass();
}

// ---------------------------------------------------------------------------------------------
// The facility line

CNaiseiBehaviorHouseInfo::CNaiseiBehaviorHouseInfo() = default;

void CNaiseiBehaviorHouseInfo::SetRect(int px, int py, int w, int h, CCmnWindow* window) {
    SetIdAndRectOnly(-1, px, py, w, h);
    parentWindow = window;
    parent = window;
}

// The rate applies to the facility's effect but not to its second value. A bonus of 15 at half the
// whole rate is shown as 7, since the division drops the fraction.
void CNaiseiBehaviorHouseInfo::FillRows() {
    button.SetText(NaiseiHouseValid(house) ? GetHouseName(house) : "");
    SetPlusNumber(&effect, NaiseiHouseBonusPoints(house) * rate / kNaiseiRateWhole);
    SetPlusNumber(&secondValue, NaiseiHouseSecondValue(house));
    description.SetItemText(1, NaiseiHouseValid(house) ? GetHouseDescription(house) : "");
}

void CNaiseiBehaviorHouseInfo::AttachControls(CCmnWindow* dialog, const CControlHandler& handler) {
    // A window given through SetRect wins; the dialog is used when none was set.
    if (parentWindow == nullptr) parentWindow = dialog;
    PlaceLineButton(&button, parentWindow, kNaiseiHouseLineButton, 156, 92, "", handler, button.layer);
    PlaceLineRow(&effect, parentWindow, x + 330, y + 92, 136, 28, 1191, 8, 6);
    PlaceLineRow(&secondValue, parentWindow, x + 478, y + 96, 120, 20, 0, 8, 6);
    // The row is placed with text 0, and the caption is then replaced by the header of the column
    // this work uses. The replacement has to follow the placing, which writes item 0 itself.
    secondValue.SetItemText(0, GetBushouColumnHeader(columnHeader));
    PlaceLineRow(&description, parentWindow, x + 338, y + 126, 490, 20, 958, 8, 0);
    PlaceLineCaption(&caption, parentWindow, x + 34, y + 92, 541);
    FillRows();
}

void CNaiseiBehaviorHouseInfo::DetachControls() { GetWindowLayers().RemoveView(&button); }

// An invalid kind is ignored and the earlier choice stays on show. The rows must already be
// placed, as this refills their values and does not set captions or positions.
void CNaiseiBehaviorHouseInfo::SetHouse(int kind) {
    if (!NaiseiHouseValid(kind)) return;
    house = kind;
    FillRows();
}

void CNaiseiBehaviorHouseInfo::SetVisible(bool on) {
    CCmnString::SetVisible(on);
    button.SetVisible(on);
    effect.SetVisible(on);
    secondValue.SetVisible(on);
    description.SetVisible(on);
    caption.SetVisible(on);
}

void CNaiseiBehaviorHouseInfo::Draw() {
    if (!IsVisible()) return;
    effect.Draw();
    secondValue.Draw();
    description.Draw();
    caption.Draw();
}

// ---------------------------------------------------------------------------------------------
// Plan rows

int CNaiseiBehaviorPlanSimpleInfo::NeedModeOf(int planId, int neededSkill) {
    // Mode 2 asks for presence, mode 1 for a skill and mode 0 for nothing. Plans 4 and 9 are
    // tested first and win over a skill: plan 4 with skill 12 gives 2, plan 3 with skill 12 gives
    // 1, and plan 3 with skill -1 gives 0.
    if (planId == 4 || planId == 9) return 2;
    return neededSkill >= 0 && neededSkill < 30 ? 1 : 0;
}

// Both requirement strips are filled whatever the mode, and needMode decides later which of them
// is updated and drawn. It has to be set before the presence strip's limit, which depends on it.
void CNaiseiBehaviorPlanSimpleInfo::SetPlanInfo(const SNaiseiPlanRowParam& row) {
    plan = row.plan;
    comparisonPlan = row.comparisonPlan;
    needMode = NeedModeOf(row.plan, row.neededSkill);
    needSkill.neededSkill = row.neededSkill;
    needSkill.officer = row.officer;
    needPresence.officer = row.officer;
    needPresence.neededPresence = needMode == 2 ? 1500 : 0;
    detail.SetPlanInfo(row.plan, row.comparisonPlan, row.city, row.basePoints, row.extraCost, row.officer,
                       row.useCityRate != 0, row.troopKind);
}

void CNaiseiBehaviorPlanSimpleInfo::SetIdAndRect(int id, int px, int py, int w, int h) {
    SetIdAndRectOnly(-1, px, py, w, h);
    rowId = id;
    // The two requirement strips share one rectangle, which works because the mode lets at most
    // one of them draw.
    needSkill.SetRect(px + 57, py + 124, 144, 24);
    needPresence.SetRect(px + 57, py + 124, 144, 24);
    detail.SetRect(px + 206, py + 92, 566, 58);
}

void CNaiseiBehaviorPlanSimpleInfo::AttachControls(CCmdNaiseiDlgBase* dialog) {
    JoinRowLayer(this, dialog);
    needSkill.parent = parent;
    needPresence.parent = parent;
    detail.parent = parent;
    // As in the facility row, the id is lost for an invalid plan and must be set again through
    // SetIdAndRect before the row is reused.
    if (!NaiseiPlanValid(plan)) rowId = -1;
    PlaceRowButton(&button, *this, rowId, rowId >= 0 ? GetBehaviorPlanName(plan) : "", x + 54, 150);
    button.SetClickHandler(dialog, &CCmdNaiseiDlgBase::OnSelectPlan);
    // The same two plans as in NeedModeOf: a row that asks for presence also carries the mark. The
    // two tests have to stay in step.
    if (plan == 4 || plan == 9) {
        // The mark is a sprite with an absolute position, so the window's position is added to the
        // row's. With the window at (200, 100) and the row at (0, 58), the mark lands at (228,
        // 252). It is worked out once, when the row is attached.
        const SViewPoint at = parent != nullptr ? GetAbsolutePosition(*parent) : SViewPoint{};
        // Shown first: a mark whose sprite cannot be placed hides itself again.
        mark.SetHidden(false);
        SetPrimSprite(g_RscStationTable, &mark, kPlanMarkSprite,
                      SPrimPoint{static_cast<float>(at.x + x + 28), static_cast<float>(at.y + y + 94)});
    } else {
        mark.SetHidden(true);
    }
    PlaceRowSeparator(&separator, *this);
}

void CNaiseiBehaviorPlanSimpleInfo::DetachControls() {
    GetWindowLayers().RemoveView(&button);
    GetWindowLayers().RemoveView(this);
}

void CNaiseiBehaviorPlanSimpleInfo::SetVisible(bool on) {
    CCmnString::SetVisible(on);
    button.SetVisible(on);
    needSkill.SetVisible(on);
    detail.SetVisible(on);
}

void CNaiseiBehaviorPlanSimpleInfo::SetEnabled(bool on) { button.SetEnabled(on); }

// Just the strip that matches needMode is run here and in Draw and DrawPass, so a row in mode 0
// shows no requirement.
void CNaiseiBehaviorPlanSimpleInfo::Update() {
    if (needMode == 1) needSkill.Update();
    if (needMode == 2) needPresence.Update();
    detail.Update();
}

void CNaiseiBehaviorPlanSimpleInfo::Draw() {
    if (!IsVisible()) return;
    if (needMode == 1) needSkill.Draw();
    if (needMode == 2) needPresence.Draw();
    detail.Draw();
    separator.Draw();
    // The mark belongs to no layer and is queued by hand; its hidden flag was decided in
    // AttachControls.
    if (!mark.IsHidden()) QueueControlPrims(&mark);
}

void CNaiseiBehaviorPlanSimpleInfo::DrawPass() {
    if (needMode == 1) needSkill.DrawPass();
    if (needMode == 2) needPresence.DrawPass();
    detail.DrawPass();
}

// The base call is still needed for the plan, the mode and the requirement strips. The patrol
// strip then gets its own copy of the data, with -1 as the troop kind for the rate.
void CNaiseiBehaviorPlanSimpleInfoForJunsatsu::SetPlanInfo(const SNaiseiPlanRowParam& row) {
    CNaiseiBehaviorPlanSimpleInfo::SetPlanInfo(row);
    patrolDetail.plan = row.plan;
    patrolDetail.comparisonPlan = row.comparisonPlan;
    patrolDetail.basePoints = row.basePoints;
    patrolDetail.extraCost = row.extraCost;
    patrolDetail.officer = row.officer;
    patrolDetail.rate = row.useCityRate != 0 ? GetNaiseiDisplayRate(true, row.city, -1) : kNaiseiRateWhole;
}

void CNaiseiBehaviorPlanSimpleInfoForJunsatsu::SetIdAndRect(int id, int px, int py, int w, int h) {
    CNaiseiBehaviorPlanSimpleInfo::SetIdAndRect(id, px, py, w, h);
    // Starts where the plain strip does but is 40 wider, 606 against 566.
    patrolDetail.SetRect(px + 206, py + 92, 606, 58);
}

void CNaiseiBehaviorPlanSimpleInfoForJunsatsu::SetVisible(bool on) {
    // The base call sets the plain strip's visibility along with the rest, so hiding that strip
    // has to come after it.
    CNaiseiBehaviorPlanSimpleInfo::SetVisible(on);
    patrolDetail.SetVisible(on);
    // The plain strip is never placed in a patrol row.
    detail.SetVisible(false);
}

void CNaiseiBehaviorPlanSimpleInfoForJunsatsu::Update() {
    if (needMode == 1) needSkill.Update();
    if (needMode == 2) needPresence.Update();
    patrolDetail.Update();
}

void CNaiseiBehaviorPlanSimpleInfoForJunsatsu::Draw() {
    if (!IsVisible()) return;
    // The inherited AttachControls gives the parent to the requirement strips and the plain detail
    // strip but does not know this one, so it is set before the strip is drawn.
    patrolDetail.parent = parent;
    if (needMode == 1) needSkill.Draw();
    if (needMode == 2) needPresence.Draw();
    patrolDetail.Draw();
    separator.Draw();
    if (!mark.IsHidden()) QueueControlPrims(&mark);
}

void CNaiseiBehaviorPlanSimpleInfoForJunsatsu::DrawPass() {
    if (needMode == 1) needSkill.DrawPass();
    if (needMode == 2) needPresence.DrawPass();
    patrolDetail.DrawPass();
}

// ---------------------------------------------------------------------------------------------
// The plan lines

CNaiseiBehaviorPlanInfo::CNaiseiBehaviorPlanInfo() = default;

void CNaiseiBehaviorPlanInfo::SetRect(int px, int py, int w, int h, CCmnWindow* window) {
    SetIdAndRectOnly(-1, px, py, w, h);
    parentWindow = window;
    parent = window;
}

// Refills the plan's values, and the player's money just on request. AttachControls asks for it,
// while SetPlan does not, because choosing another plan does not change the money; the amount
// shown is the one read when the line was attached.
void CNaiseiBehaviorPlanInfo::FillRows(bool withMoney) {
    button.SetText(NaiseiPlanValid(plan) ? GetBehaviorPlanName(plan) : "");
    // The bonus is scaled by the rate and keeps its sign. The division cuts towards zero, so 5 at
    // half the whole rate gives 2 and -5 gives -2.
    SetPlanSigned(&effect, GetBehaviorPlanBonus(0, plan, true, officer) * rate / kNaiseiRateWhole, nullptr);
    SetPlanPercent(&percent, plan);
    // Without the cost display the two money rows are neither placed nor drawn, so there is
    // nothing further to fill.
    if (!showCost) return;
    char text[16];
    (void)std::snprintf(text, sizeof text, "%d", NaiseiPlanCost(plan) + extraCost);
    cost.SetItemText(1, text);
    if (!withMoney) return;
    (void)std::snprintf(text, sizeof text, "%d", GetNaiseiPlayerMoney());
    money.SetItemText(1, text);
}

void CNaiseiBehaviorPlanInfo::AttachControls(CCmnWindow* dialog, const CControlHandler& handler) {
    if (parentWindow == nullptr) parentWindow = dialog;
    PlaceLineButton(&button, parentWindow, kNaiseiPlanLineButton, 156, 160, "", handler, button.layer);
    PlaceLineRow(&effect, parentWindow, x + 330, y + 160, 136, 28, 1191, 8, 6);
    PlaceLineRow(&percent, parentWindow, x + 478, y + 164, 110, 20, 543, 6, 6);
    // showCost must be decided before this call. FillRows, SetVisible and Draw test it again
    // later, and turning it on afterwards would draw two rows that were not placed.
    if (showCost) {
        PlaceLineRow(&cost, parentWindow, x + 478, y + 194, 110, 20, 503, 4, 6);
        PlaceLineRow(&money, parentWindow, x + 608, y + 194, 160, 20, 544, 6, 6);
    }
    PlaceLineCaption(&caption, parentWindow, x + 34, y + 160, 542);
    FillRows(true);
}

void CNaiseiBehaviorPlanInfo::DetachControls() { GetWindowLayers().RemoveView(&button); }

// An invalid plan is ignored and the earlier one stays on show. The line must already be attached,
// since just the values are rewritten.
void CNaiseiBehaviorPlanInfo::SetPlan(int planId) {
    if (!NaiseiPlanValid(planId)) return;
    plan = planId;
    FillRows(false);
}

void CNaiseiBehaviorPlanInfo::SetVisible(bool on) {
    CCmnString::SetVisible(on);
    button.SetVisible(on);
    effect.SetVisible(on);
    percent.SetVisible(on);
    caption.SetVisible(on);
    if (showCost) {
        cost.SetVisible(on);
        money.SetVisible(on);
    }
}

void CNaiseiBehaviorPlanInfo::Draw() {
    if (!IsVisible()) return;
    effect.Draw();
    percent.Draw();
    if (showCost) {
        cost.Draw();
        money.Draw();
    }
    caption.Draw();
}

CNaiseiBehaviorPlanInfoForJunsatsu::CNaiseiBehaviorPlanInfoForJunsatsu() = default;

void CNaiseiBehaviorPlanInfoForJunsatsu::SetRect(int px, int py, int w, int h, CCmnWindow* window) {
    SetIdAndRectOnly(-1, px, py, w, h);
    parentWindow = window;
    parent = window;
}

// Fills the same values as the common plan line, with two differences: the effect is not scaled by
// a rate and carries a suffix, and there is an extra row for the house bonus.
void CNaiseiBehaviorPlanInfoForJunsatsu::FillRows(bool withMoney) {
    button.SetText(NaiseiPlanValid(plan) ? GetBehaviorPlanName(plan) : "");
    SetPlanSigned(&effect, GetBehaviorPlanBonus(0, plan, true, officer), GetSystemText(937));
    SetPlanPercent(&percent, plan);
    char text[64];
    // This row does not depend on the cost display, so it is filled before the early return below.
    FormatNaiseiPatrolHouseBonus(text, sizeof text, plan);
    houseLine.SetItemText(1, text);
    if (!showCost) return;
    (void)std::snprintf(text, sizeof text, "%d", NaiseiPlanCost(plan) + extraCost);
    cost.SetItemText(1, text);
    if (!withMoney) return;
    (void)std::snprintf(text, sizeof text, "%d", GetNaiseiPlayerMoney());
    money.SetItemText(1, text);
}

// The patrol's rows start at offset 92, which the facility line uses in its own layout, where the
// common plan line starts at 160. The house bonus takes a second row below the effect, with the
// chance beside it. As there, showCost has to be set beforehand.
void CNaiseiBehaviorPlanInfoForJunsatsu::AttachControls(CCmnWindow* dialog, const CControlHandler& handler) {
    if (parentWindow == nullptr) parentWindow = dialog;
    PlaceLineButton(&button, parentWindow, kNaiseiPlanLineButton, 156, 92, "", handler, button.layer);
    PlaceLineRow(&effect, parentWindow, x + 330, y + 92, 186, 28, 651, 10, 0);
    if (showCost) {
        PlaceLineRow(&cost, parentWindow, x + 528, y + 96, 120, 20, 503, 8, 6);
        PlaceLineRow(&money, parentWindow, x + 678, y + 96, 160, 20, 544, 6, 6);
    }
    PlaceLineRow(&houseLine, parentWindow, x + 330, y + 122, 186, 28, 934, 10, 0);
    PlaceLineRow(&percent, parentWindow, x + 528, y + 126, 130, 20, 935, 8, 6);
    PlaceLineCaption(&caption, parentWindow, x + 34, y + 92, 542);
    FillRows(true);
}

void CNaiseiBehaviorPlanInfoForJunsatsu::DetachControls() { GetWindowLayers().RemoveView(&button); }

void CNaiseiBehaviorPlanInfoForJunsatsu::SetPlan(int planId) {
    if (!NaiseiPlanValid(planId)) return;
    plan = planId;
    FillRows(false);
}

// The text rows keep flags of their own, so houseLine has to be switched here with the others. The
// cost rows are left alone when they are not in use.
void CNaiseiBehaviorPlanInfoForJunsatsu::SetVisible(bool on) {
    CCmnString::SetVisible(on);
    button.SetVisible(on);
    effect.SetVisible(on);
    percent.SetVisible(on);
    houseLine.SetVisible(on);
    caption.SetVisible(on);
    if (showCost) {
        cost.SetVisible(on);
        money.SetVisible(on);
    }
}

void CNaiseiBehaviorPlanInfoForJunsatsu::Draw() {
    if (!IsVisible()) return;
    effect.Draw();
    // Tests the same flag as AttachControls, so rows that were not placed are not drawn.
    if (showCost) {
        cost.Draw();
        money.Draw();
    }
    houseLine.Draw();
    percent.Draw();
    caption.Draw();
}
