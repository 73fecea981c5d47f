/*
 * Turns battle state into the prims of the plates over the field, and turns clicks on those plates
 * back into fields of the war root. A unit plate is fed by SetUnit and SetPoint; its Draw then
 * rereads the unit through RefreshValues and queues prims from back to front, a later one lying
 * over an earlier one. The camp, gate and weapon plates instead draw fields that are filled from
 * outside, and share one base for the gauge, the hover area and the rising numbers. Attach has to
 * run first, since it places the hover areas and hooks up their click handlers.
 */
#include "battle/screen/field_plates.h"

#include <algorithm>
#include <cstring>

#include "app/ui_colors.h"
#include "battle/screen/battle_gauges.h"
#include "battle/screen/field_plate_manager.h"
#include "battle/screen/mission_info.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_morale.h"
#include "battle/side_score.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "battle/order_queue.h"
#include "battle/ai/unit_contacts.h"
#include "data/battle_butai.h"
#include "render/view_module.h"
#include "rules/bushou_getters.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kPlatesMarkKey = 56;
// Used for both x and y: a plate of 58 by 58 at (-58, -58) ends exactly at the screen's corner, so
// it covers nothing until SetPoint moves it.
constexpr int kPlatesFarX = -58;
constexpr int kPlatesMoraleCap = 20000;
constexpr int kPlatesMoraleScale = 10000;
// The edge colour of the speech line's glyphs.
constexpr int kPlatesSpeechEdge = 18;

// The battle screen runs, no cut-in plays and the battle-mode controller is running.
bool PlatesMayShow() {
    const CWarField* root = GetWarField();
    const CWarMode* mode = GetWarMode();
    return root != nullptr && root->windowsOpen != 0 && root->cutInShowing == 0 && mode != nullptr &&
           mode->state == kWarStateRun;
}

// Gives the tactic id only while the root's command is tactics and the id lies in 0 to 299.
// Everything else, a missing root included, gives 300, so a caller needs just one "less than"
// test.
int PlatesTargetedTactic() {
    const CWarField* root = GetWarField();
    if (root == nullptr || root->command != kWarCommandTactics) return kFieldPlateNoTactic;
    return root->commandParam >= 0 && root->commandParam < kFieldPlateNoTactic ? root->commandParam : kFieldPlateNoTactic;
}

// The mark goes straight to the draw context under its own key instead of through
// QueueControlPrims. Without a context, or with a hidden prim, nothing is queued.
void PlatesQueueMark(CPrimSprt* prim) {
    if (g_Prim2DContext != nullptr && !prim->IsHidden()) g_Prim2DContext->QueuePrims(prim, sizeof(CPrimSprt), kPlatesMarkKey);
}

std::uint32_t PlatesColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    UiColor c{};
    MakeLinearColor(c, r, g, b, a);
    return PrimColourOf(c);
}

// Sprite 1667 cut to its fill, from the left.
void PlatesPaintBar(CPrimSprt* prim, const SPrimPoint& at, float fill) {
    if (!PaintSprite(prim, 1667, at)) return;
    const float f = std::clamp(fill, 0.0f, 1.0f);
    // The edge and the texture coordinate shrink by the same fraction, so the picture is cut and
    // not squeezed: a fill of 0.5 shows the left half of the sprite at half the width.
    prim->right = prim->left + (prim->right - prim->left) * f;
    prim->uvRight = prim->uvLeft + (prim->uvRight - prim->uvLeft) * f;
}

void PlatesPlace(CCmnControl& control, int controlId, const SViewRect& rect) {
    control.id = controlId;
    control.x = rect.x;
    control.y = rect.y;
    control.width = rect.width;
    control.height = rect.height;
}

// The prim belongs to a group that is queued whole, so it must be hidden outright when the glow is
// off; otherwise the glow of an earlier frame would stay.
void PlatesPaintGlow(CPrimSprt* prim, int sprite, bool on, const SPrimPoint& at) {
    if (!on || !PaintSprite(prim, sprite, at)) prim->SetHidden(true);
}

}  // namespace

// The result is not clamped. A timer of 480 in state 15 gives 0.5, but 1.0 when the second troop
// kind is 19.
float GetFieldPlateProgress(int aiState, const std::array<int, 3>& timers, int secondTroopKind) {
    switch (aiState) {
        case 28: return static_cast<float>(timers[0]) / 480.0f;
        case 29: return static_cast<float>(timers[1]) / 480.0f;
        case 15: return static_cast<float>(timers[2]) / (secondTroopKind == 19 ? 480.0f : 960.0f);
        default: return 0.0f;
    }
}

// The order of the tests is the priority. A mission target in AI state 28 shows mark 0, not 3, and
// a waiting unit in state 15 whose first timer is 0 shows 2, not 1.
int GetFieldPlateMark(bool missionTarget, bool waiting, int firstTimer, int aiState, bool special) {
    if (missionTarget) return 0;
    if (waiting && firstTimer == 0) return 2;
    if (aiState == 28) return 3;
    if (aiState == 15) return 1;
    if (special) return 4;
    return -1;
}

// For example base 12000, effective 6000 and scale 8000 set the over mark and cut the base to
// 10000; 10000 / 8000 is capped to 1.0, effective becomes 0.6 and full 0.8.
SFieldPlateGauge MakeFieldPlateGauge(int baseMorale, int effectiveMorale, int fullScale) {
    SFieldPlateGauge g;
    int base = std::clamp(baseMorale, 0, kPlatesMoraleCap);
    if (base > kPlatesMoraleScale) {
        g.over = 1;
        base = kPlatesMoraleScale;
    }
    const int scale = std::clamp(fullScale, 0, kPlatesMoraleScale);
    const int effective = std::clamp(effectiveMorale, 0, kPlatesMoraleScale);
    // A scale of 0 would divide by zero, so the base counts as full; the frame that Draw makes
    // from it is then 42 x 0 wide.
    g.base = scale > 0 ? std::min(static_cast<float>(base) / static_cast<float>(scale), 1.0f) : 1.0f;
    g.effective = static_cast<float>(effective) / static_cast<float>(kPlatesMoraleScale);
    g.full = static_cast<float>(scale) / static_cast<float>(kPlatesMoraleScale);
    return g;
}

// ---------------------------------------------------------------------------------------------
// The speech line

void SBattleSerifuPlate::SetText(const char* from, int textStyle, int plateColour) {
    (void)CopyBig5Text(text.data(), text.size(), from != nullptr ? from : "", text.size() - 1);
    // A null text has been stored as an empty one, which Draw skips. The visible flag is not
    // touched here, so setting a text does not show the line by itself.
    style = textStyle;
    colour = plateColour;
}

// A text of 20 bytes is 10 characters and gives (10 - 2) x 20 + 60 = 220: ten steps of 20 plus 10
// on either side, which fits the inset of 10 that Draw gives the text.
float SBattleSerifuPlate::Width() const { return GetSpeechPlateWidth(static_cast<int>(std::strlen(text.data()))); }

// ---------------------------------------------------------------------------------------------
// The unit plate

void CBattleButaiInfoPlateWin::Attach(bool fullStyleSetting) {
    point = {};
    lineFlag = 1;
    fullStyle = fullStyleSetting ? 1 : 0;
    layer = kFieldPlateLayer;
    SetIdAndRect(-1, SViewRect{kPlatesFarX, kPlatesFarX, kSize, kSize});
    // The base Open is named on purpose: this class's own Open can refuse, and it only switches
    // visibility and isOpen. The window itself is opened here and closed in Detach.
    CCmnWindow::Open();
    SetActive(false);
    backState = 0;
    tint = 0xFFFFFFFFu;
    troops = 0;
    gauge = SFieldPlateGauge{0.0f, 0.0f, 1.0f, 0};
    troopKind = -1;
    ownSide = 1;
    // The area matches the place of the full style's back, 5 to the right of the plate's origin,
    // and not the whole 58 units of the plate.
    PlatesPlace(hoverArea, 1466, SViewRect{5, 0, 48, 48});
    hoverArea.SetClickHandler(this, &CBattleButaiInfoPlateWin::OnClick);
    AddChild(&hoverArea, kFieldPlateLayer);
    speech.text.fill('\0');
    speech.visible = 0;
    SetVisible(false);
    isOpen = 0;
    unit = nullptr;
}

void CBattleButaiInfoPlateWin::Detach() {
    RemoveChild(&hoverArea);
    CCmnWindow::Close();
    isOpen = 0;
}

void CBattleButaiInfoPlateWin::Open() {
    // Only a new opening is refused; a plate that is already open keeps its state.
    if (PlatesTargetedTactic() < kFieldPlateNoTactic) return;
    // This puts x and y back off the screen, so SetPoint has to come after Open for the plate to
    // appear at its unit.
    Relayout();
    SetVisible(true);
    isOpen = 1;
}

void CBattleButaiInfoPlateWin::Close() {
    SetVisible(false);
    isOpen = 0;
}

void CBattleButaiInfoPlateWin::Relayout() {
    x = kPlatesFarX;
    y = kPlatesFarX;
    width = kSize;
    height = kSize;
}

void CBattleButaiInfoPlateWin::Update() {
    // isOpen keeps what was asked for while visibility follows the screen. An open plate therefore
    // vanishes during a cut-in and returns after it, and a closed one is not brought back here.
    if (isOpen != 0) SetVisible(PlatesMayShow());
}

void CBattleButaiInfoPlateWin::SetPoint(const std::array<float, 4>& at) {
    point = at;
    // Only the first two values place the plate, and their fractions are dropped. All four stay in
    // point.
    x = static_cast<int>(at[0]);
    y = static_cast<int>(at[1]);
}

void CBattleButaiInfoPlateWin::SetUnit(CWarUnit* shown) {
    unit = shown;
    if (unit == nullptr) return;
    const CWarUnit* player = FindPlayerWarUnit();
    highlighted = unit->hovered != 0 || GetHoveredWarUnit() == unit ? 1 : 0;
    // The side is tested before the selection, so a selected unit of the other side still gets 1.
    // Without a player unit every plate gets 1.
    if (player == nullptr || !IsPlayerSideUnit(unit)) {
        backState = 1;
    } else if (unit->selected != 0) {
        backState = 3;
    } else {
        backState = IsPlayerControlledUnit(unit) ? 0 : 2;
    }
    cursorShown = highlighted != 0 || unit->selected != 0 ? 1 : 0;
    cursorSelected = unit->selected;
    const CWarField* root = GetWarField();
    const bool anySelected = root != nullptr && root->selection[0] != nullptr;
    const bool pointed = GetHoveredWarUnit() == unit;
    // Kind 3 needs a selection, the mouse on this very unit and a unit that is not on the player's
    // side. The 0 must be written otherwise, because the plate may have shown another unit before.
    hoverArea.cursorKind = anySelected && pointed && (player == nullptr || !IsPlayerSideUnit(unit)) ? 3 : 0;
}

void CBattleButaiInfoPlateWin::OnClick() {
    if (CWarField* root = GetWarField()) root->clickedUnit = unit;
    // Clears the layers' pressed entry, so the click does not leave a control recorded there.
    GetWindowLayers().pressed = nullptr;
}

void CBattleButaiInfoPlateWin::RefreshFace() {
    // Reset first, so that a unit without a record or a leader does not keep the face of the one
    // shown before. The tint is left as it was when there is no record.
    faceId = -1;
    if (unit == nullptr || unit->record == nullptr) return;
    const int leader = unit->record->GetBushouId(0);
    faceId = leader >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(leader), 0) : -1;
    const SFaceTint t = GetUnitFaceTint(unit, unit->record->GetThirdCount());
    tint = t.colour;
    tacticReady = t.tacticReady ? 1 : 0;
}

FieldPlateStyle CBattleButaiInfoPlateWin::CurrentStyle() const {
    const bool forced = fullStyle != 0 ||
                        (unit != nullptr && (unit->hovered != 0 || unit->selected != 0 || GetHoveredWarUnit() == unit));
    // Without a view module all three distance flags are false, which SelectFieldPlateStyle turns
    // into the medium style unless full is forced.
    const CViewModuleBase* module = GetCurrentViewModule();
    const bool far = module != nullptr && module->IsHighView();
    const bool middle = module != nullptr && module->IsMiddleView();
    const bool nearOrNearest = module != nullptr && (module->IsLowView() || module->IsClosestView());
    return SelectFieldPlateStyle(forced, far, middle, nearOrNearest);
}

void CBattleButaiInfoPlateWin::RefreshValues() {
    // Cleared ahead of the early return so no old mark survives. The other values may then be
    // stale, which does not show because Draw stops on the same two conditions.
    mark = -1;
    if (unit == nullptr || IsWarUnitWithoutTroops(unit)) return;
    const std::array<int, 3> timers = GetWarUnitActionTimers(unit);
    const int aiState = GetOrderKind(unit, 0);
    progress = GetFieldPlateProgress(aiState, timers, unit->record->GetKindId2());
    style = CurrentStyle();
    troops = std::min(unit->record->GetTroops(), CBattleButai::kTroopMax);
    gauge = MakeFieldPlateGauge(unit->record->GetThirdCount(), GetWarUnitMoraleWithStatuses(unit), ScoreWarUnit(unit));
    mark = GetFieldPlateMark(IsMissionTargetUnit(unit), IsWarUnitWaiting(unit), timers[0], aiState, IsWarUnitSpecial(unit));
    troopKind = GetWarUnitTroopKind(unit);
    ownSide = IsPlayerSideUnit(unit) ? 1 : 0;
    // Only the full style paints a face, so the lookups for the face and its tint are spared in
    // the other two.
    if (style == kPlateFull) RefreshFace();
}

void CBattleButaiInfoPlateWin::Draw() {
    markPrim_.SetHidden(true);
    // Runs before the visibility test, so the public values follow the unit even while the plate
    // is hidden.
    RefreshValues();
    if (!IsVisible() || unit == nullptr || IsWarUnitWithoutTroops(unit)) return;
    const SPrimPoint at = ControlOrigin(*this);
    // The number's base, the digits and the gauge in every style; the compact base is narrower.
    if (style == kPlateCompact) {
        // The compact base starts 16 further right and is 16 narrower, so both bases end at x + 58
        // and the digits can keep one place for every style.
        PaintTroopNumberBase(&numberBase_, {at.x + 16.0f, at.y + 33.0f}, {42.0f, 20.0f});
    } else {
        PaintTroopNumberBase(&numberBase_, {at.x, at.y + 33.0f}, {58.0f, 20.0f});
    }
    SetBattleTroopNumber(digits_.data(), {at.x + 17.0f, at.y + 33.0f}, troops, 0xFFFFFFFFu);
    // The gauge's frame runs over the unit's full scale of morale.
    DrawBattleShikiGauge(&gaugePrims_, {at.x + 16.0f, at.y + 48.0f}, 42.0f * gauge.full, gauge.base);
    if (style == kPlateFull) {
        SetBattleUnitInfoBack(&back_, {at.x + 5.0f, at.y}, backState, highlighted != 0 ? 0 : -1);
        DrawBattleDouinFacePlate(&face_, {at.x + 13.0f, at.y + 8.0f}, {32.0f, 32.0f}, faceId, progress, tint,
                                 tacticReady != 0);
        // Back and face are queued before the number: the face reaches down to y + 40 and the
        // number's base starts at y + 33, so the number has to lie on top.
        QueueControlPrims(&back_);
        QueueControlPrims(&face_);
    }
    if (cursorShown != 0 && PaintSprite(&cursor_, cursorSelected != 0 ? 886 : 885, {at.x + 5.0f, at.y}))
        QueueControlPrims(&cursor_);
    QueueControlPrims(&numberBase_);
    QueueControlPrims(&digits_);
    QueueControlPrims(&gaugePrims_);
    // The troop kind's icon stands on the number's base, so it comes after it.
    if (style != kPlateCompact) {
        SetBattleHeikaIcon(&icon_, {at.x, at.y + 36.0f}, troopKind, 0xFFFFFFFFu);
        QueueControlPrims(&icon_);
    }
    if (mark >= 0) {
        // The mark frames whatever the style has as its main part: the number's base in compact
        // (42 wide) and medium (58), the back in full (48).
        const SPrimPoint on = style == kPlateCompact ? SPrimPoint{at.x + 16.0f, at.y + 33.0f}
                              : style == kPlateMedium ? SPrimPoint{at.x, at.y + 33.0f}
                                                      : SPrimPoint{at.x + 5.0f, at.y};
        SetBattlePlateMarker(&markPrim_, on, style == kPlateCompact ? 42.0f : style == kPlateMedium ? 58.0f : 48.0f, mark);
        PlatesQueueMark(&markPrim_);
    }
    if (speech.visible != 0 && speech.text[0] != '\0') {
        // The speech line starts at the plate's right edge, x + 58, and so does not cover the
        // plate.
        const SPrimPoint line{at.x + 58.0f, at.y + 30.0f};
        SetBattleSerifuPlate(&speech.plate, line, speech.Width(), 0);
        QueueControlPrims(&speech.plate);
        // The line itself, in the plate's text style, on the plate.
        if (CTextLayout* layout = GetTextLayout()) {
            layout->Init(line.x + 10.0f, line.y + 6.0f, 20.0f, 20.0f, speech.style, kPlatesSpeechEdge);
            speech.font.SetHidden(false);
            // The font prim is queued only when the layout reports that it drew something.
            if (layout->Draw(&speech.font, speech.text.data(), 0.0f) > 0) QueueControlPrims(&speech.font);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Camp, gate and siege-weapon plates

void CBattleObjectPlateWin::AttachAs(int w, int h, int hoverId) {
    // Shared start of the object plates. The hover area covers the whole plate here, and index
    // stays -1 until the plate is given its thing.
    layer = kFieldPlateLayer;
    SetIdAndRect(-1, SViewRect{0, 0, w, h});
    CCmnWindow::Open();
    SetActive(false);
    durability = 0.0f;
    PlatesPlace(hoverArea, hoverId, SViewRect{0, 0, w, h});
    AddChild(&hoverArea, kFieldPlateLayer);
    highlight = 0;
    index = -1;
    SetVisible(false);
}

void CBattleObjectPlateWin::Detach() {
    RemoveChild(&hoverArea);
    CCmnWindow::Close();
}

// The window itself stays open and keeps its hover area; only Detach ends both.
void CBattleObjectPlateWin::Close() { SetVisible(false); }

void CBattleObjectPlateWin::Update() {
    // This only hides. Once the screen allows plates again, something else has to make the plate
    // visible.
    if (!PlatesMayShow()) SetVisible(false);
    // The numbers advance on hidden plates too, so they do not freeze during a cut-in and resume
    // late.
    StepNumbers();
}

void CBattleObjectPlateWin::DrawGaugeAndNumbers(const SPrimPoint& at) {
    DrawBattleShikiGauge(&gaugePrims_, at, 52.0f, durability);
    QueueControlPrims(&gaugePrims_);
    DrawNumbers();
}

void CBattleJinInfoPlateWin::Attach() {
    AttachNumbered(116, 40, 1468);
    hoverArea.SetClickHandler(this, &CBattleJinInfoPlateWin::OnClick);
}

void CBattleJinInfoPlateWin::OnClick() {
    // A click that reaches a hidden plate is dropped, so it cannot name the camp the plate last
    // stood for.
    if (IsVisible())
        if (CWarField* root = GetWarField()) root->clickedCamp = index;
}

void CBattleJinInfoPlateWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SGroupPrims& g = group_;
    SetBattleJinPlate(&g.plate, {at.x + 4.0f, at.y + 4.0f}, 108.0f, sideFlag != 0);
    if (!PaintSprite(&g.icon, mainCamp != 0 ? 1732 : 1731, {at.x + 11.0f, at.y + 12.0f})) g.icon.SetHidden(true);
    // The factor 1.02 fills the bar slightly early: 50 percent gives 0.51, while 99 gives 1.0098
    // and is clamped to a full bar.
    PlatesPaintBar(&g.bar, {at.x + 83.0f, at.y + 6.0f}, static_cast<float>(capturePercent) * 0.01f * 1.02f);
    // The clamp keeps the sprite within 1683 to 1686 whatever level is set.
    if (PaintSprite(&g.level, 1683 + std::clamp(captureLevel, 0, 3), {at.x + 92.0f, at.y + 12.0f}))
        g.level.colour = PlatesColour(50, 0, 0, 255);
    PlatesPaintGlow(&g.glow, 887, highlight != 0, at);
    // Hidden first because the whole group is queued below; a mark from an earlier frame would
    // otherwise remain after its mission has gone.
    g.mark.SetHidden(true);
    if (IsMissionTargetCamp(index)) SetBattlePlateMarker(&g.mark, {at.x + 4.0f, at.y + 4.0f}, 108.0f, 0);
    QueueControlPrims(&g);
    DrawGaugeAndNumbers({at.x + 28.0f, at.y + 18.0f});
}

// Queues the whole group, the mark included, so the caller must have set or hidden the mark before
// calling this.
void CBattleSmallPlateWin::DrawSmallPlate(const SPrimPoint& at, int iconSprite) {
    SGroupPrims& g = group_;
    (void)PaintStretch3(&g.plate, GetObjectPlateSprite(sideFlag), {at.x + 4.0f, at.y + 4.0f}, {84.0f, 16.0f}, 8.0f, 4.0f,
                        8.0f, true);
    if (iconSprite < 0 || !PaintSprite(&g.icon, iconSprite, {at.x + 11.0f, at.y + 4.0f})) g.icon.SetHidden(true);
    PlatesPaintGlow(&g.glow, 1726, highlight != 0, at);
    QueueControlPrims(&g);
}

void CBattleGateInfoPlateWin::Attach() {
    AttachNumbered(92, 24, 1469);
    hoverArea.SetClickHandler(this, &CBattleGateInfoPlateWin::OnClick);
}

void CBattleGateInfoPlateWin::OnClick() {
    if (IsVisible())
        if (CWarField* root = GetWarField()) root->clickedGate = index;
}

void CBattleGateInfoPlateWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    group_.mark.SetHidden(true);
    // Gate parts follow the camps in the place numbers, so gate 2 asks for place 10.
    if (IsMissionTargetPlace(index + 8)) SetBattlePlateMarker(&group_.mark, {at.x + 4.0f, at.y + 4.0f}, 84.0f, 0);
    DrawSmallPlate(at, 1733);
    DrawGaugeAndNumbers({at.x + 28.0f, at.y + 10.0f});
}

void CBattleHeikiInfoPlateWin::Attach() {
    AttachNumbered(92, 24, 1470);
    troopKind = -1;
    level = 0;
    hoverArea.SetClickHandler(this, &CBattleHeikiInfoPlateWin::OnClick);
}

void CBattleHeikiInfoPlateWin::OnClick() {
    if (IsVisible())
        if (CWarField* root = GetWarField()) root->clickedWeapon = index;
}

void CBattleHeikiInfoPlateWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    // A weapon plate has no mark, but the shared group contains one, so it is kept hidden.
    group_.mark.SetHidden(true);
    DrawSmallPlate(at, GetBattleHeikiIconSprite(troopKind, level));
    DrawGaugeAndNumbers({at.x + 28.0f, at.y + 10.0f});
}
