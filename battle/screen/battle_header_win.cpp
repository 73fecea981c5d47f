/*
 * Runs the clock window and the army window at the top of the battle screen. The clock window
 * holds the battle's pause and speed in its own fields: Draw pushes them onto the time control,
 * and OnClockNotify copies the player's clicks back before it calls the owner's handler. The army
 * window gathers its data in Update, which settles the player's side first because the later steps
 * depend on it, and Draw then paints the plate, portraits, names and ally row. Its gauges and
 * counters are child controls with their own Draw methods. The wind effect belongs to the battle's
 * effect slots, so the window has to start and stop it explicitly.
 */
#include "battle/screen/battle_header_win.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_duels.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "library/social/social_wnd.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_getters.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHeaderSpeedFirst = 91;
constexpr int kHeaderSpeedLast = 93;
constexpr int kArmyNoBattleBase = 500;
constexpr int kArmySpiritNone = 255;
constexpr int kArmySpiritMax = 100;
constexpr int kArmyBlinkPeriod = 40;
constexpr int kArmyFaceOwnSlot = 15;
constexpr int kArmyFaceOtherSlot = 16;
// An eighth of pi, so 16 directions make a full turn.
constexpr float kArmyWindStep = 0.3926991f;
constexpr float kArmyNameGlyph = 20.0f;
constexpr int kArmyNameColour = 7;
constexpr int kArmyEdgeColour = 18;

bool HeaderIsSpeedCode(int code) { return code >= kHeaderSpeedFirst && code <= kHeaderSpeedLast; }

struct SArmyRect {
    int x, y, w, h;
};

void ArmyPlace(CCmnControl& c, int id, const SArmyRect& r) {
    c.SetId(id);
    c.x = r.x;
    c.y = r.y;
    c.width = r.w;
    c.height = r.h;
}

// The counter of -1 asks UpdateValues to seed it. Segments 17 wide at a step of 20 leave gaps of
// 3, and ten of them span the 200-wide rectangle.
void ArmySetUpGauge(CBattleToushiGaugeWin& g, int id, const SArmyRect& r) {
    ArmyPlace(g, id, r);
    g.value = 0;
    g.counter = -1;
    g.tactic = -1;
    g.step = 20.0f;
    g.segmentWidth = 17.0f;
    g.segmentHeight = 8.0f;
}

// The number is anchored at its top right, so numberWidth moves the anchor from the text's left
// edge to its right edge. Units give 22 + 20 = 42 and troops 22 + 60 = 82, each the width of its
// rectangle.
void ArmySetUpCounter(CBattleGunzeiInfoButai& c, int id, const SArmyRect& r, float numberWidth) {
    ArmyPlace(c, id, r);
    c.iconOffset = {0.0f, 0.0f};
    c.iconSize = {20.0f, 20.0f};
    c.textOffset = {22.0f, 0.0f};
    c.textAdjust = numberWidth;
    c.glyph = {20.0f, 20.0f};
}

// 255 has to pass uncapped because the gauge hides itself on that value; capped, it would show as
// a full gauge. A value of 120 becomes 100.
int ArmySpirit(int value) { return value == kArmySpiritNone ? kArmySpiritNone : std::min(value, kArmySpiritMax); }

// Directions turn in the x-z plane, starting from +z: 0 gives (0, 0, 1) and 4, a quarter turn,
// gives about (1, 0, 0).
vhgl::S_VECTOR4 ArmyWindVector(int direction) {
    const float a = static_cast<float>(direction) * kArmyWindStep;
    return {std::sin(a), 0.0f, std::cos(a), 0.0f};
}

// Callers pass true when the wind changes or the battle is covered, and false when the window
// closes or has no battle to show.
void ArmyStopWind(bool soft) {
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->HideCursorEffect(soft);
}

void ArmyText(CPrimFont* prim, const char* text, float x, float y, const SPrimPoint& glyph, int anchor) {
    CTextLayout* layout = GetTextLayout();
    // Cleared before the early return, so an empty text leaves no glyphs from the last frame to be
    // queued.
    prim->count = 0;
    if (layout == nullptr || text == nullptr || text[0] == '\0') return;
    layout->Init(x, y, glyph.x, glyph.y, kArmyNameColour, kArmyEdgeColour);
    layout->anchor = anchor;
    (void)layout->Draw(prim, text, 0.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The clock window

void CBattleHeaderInfoWin::Relayout() {
    const SAnchor at = GetBattleHeaderWinAnchor();
    SetIdAndRect(kWindowId, SViewRect{at.x, at.y, kSize, kSize});
}

void CBattleHeaderInfoWin::Open() {
    Relayout();
    CCmnWindow::Open();
    SetActive(false);
    timeControl.SetId(kClockId);
    timeControl.x = 0;
    timeControl.y = 0;
    timeControl.width = kSize;
    timeControl.height = kClockHeight;
    timeControl.parent = this;
    timeControl.SetNotifyHandler(this, &CBattleHeaderInfoWin::OnClockNotify);
    timeControl.AddToFrame();
    // The clock opens at the game's own speed.
    if (HeaderIsSpeedCode(timeControl.speedCode)) speedCode = timeControl.speedCode;
}

void CBattleHeaderInfoWin::Close() {
    timeControl.RemoveFromFrame();
    CCmnWindow::Close();
}

void CBattleHeaderInfoWin::Draw() {
    SetVisible(true);
    // The clock shows the battle's hold and speed, whatever the game clock did this frame.
    CTimeButton& button = timeControl.button;
    // The comparison has to come before the assignment below, or a change of hold would go
    // unnoticed and the button's counter would not restart.
    if (button.stopped != pauseByte) button.counter = 0;
    button.stopped = pauseByte;
    if (HeaderIsSpeedCode(speedCode)) timeControl.SetSpeedMode(speedCode);
    if (speedButtonsEnabled == 0) {
        for (CTimeSpeedButton& b : timeControl.speedButtons) b.SetEnabled(false);
    }
    button.SetEnabled(otherButtonsEnabled != 0);
}

// A code outside 91-93 is stored but not passed on. Draw makes the same test, so such a code never
// reaches the time control.
void CBattleHeaderInfoWin::SetSpeedMode(int code) {
    speedCode = code;
    if (HeaderIsSpeedCode(code)) timeControl.SetSpeedMode(code);
}

// The control's state is copied into the battle's fields first, since the next Draw would
// otherwise write the old values over the player's click. The handler runs last and so finds the
// new hold and speed in place.
void CBattleHeaderInfoWin::OnClockNotify() {
    if (HeaderIsSpeedCode(timeControl.speedCode)) speedCode = timeControl.speedCode;
    pauseByte = timeControl.button.stopped != 0 ? 1 : 0;
    pauseCounter = 0;
    speedChanged();
}

// ---------------------------------------------------------------------------------------------
// The army window's parts

void CBattleGunzeiInfoButai::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    // Only the icon needs the sprite table, so without it the number is still drawn. IconSprite is
    // virtual, which lets the troop counter share this method with a different picture.
    if (g_RscStationTable != nullptr) {
        prims.icon.SetHidden(false);
        SetPrimSpriteRect(g_RscStationTable, &prims.icon, IconSprite(), {at.x + iconOffset.x, at.y + iconOffset.y}, iconSize);
    } else {
        prims.icon.SetHidden(true);
    }
    std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    ArmyText(&prims.number, text, at.x + textOffset.x + textAdjust, at.y + textOffset.y, glyph, kAnchorTopRight);
    QueueControlPrims(&prims);
}

// The early return avoids dividing by zero. 15000 troops against 20000 give 0.75, and 25000 are
// held at 1.
float CBattleGunzeiInfoHeiryokuGauge::Ratio() const {
    if (maximum <= 0.0f) return 0.0f;
    return std::clamp(static_cast<float>(troops) / maximum, 0.0f, 1.0f);
}

void CBattleGunzeiInfoHeiryokuGauge::Draw() {
    if (!IsVisible()) return;
    const CWarUnit* player = FindPlayerWarUnit();
    // Without a player unit neither gauge counts as own, although OwnSide still puts side 1 on the
    // left.
    const bool own = player != nullptr && (player->side == 0 || player->side == 1) && player->side == side;
    DrawHeiryokuGauge(&prims, ControlOrigin(*this), static_cast<float>(width), Ratio(), own);
    QueueControlPrims(&prims);
}

// ---------------------------------------------------------------------------------------------
// The army window

void CopyGunzeiCommanderName(std::array<char, CBattleGunzeiInfoWin::kNameBytes + 1>& out, const char* name) {
    // Zeroing the whole buffer keeps a shorter name from trailing bytes of an earlier one. Fifteen
    // bytes hold seven two-byte Big5 characters; an eighth would need the sixteenth byte, which is
    // left for the terminator.
    out.fill('\0');
    (void)CopyBig5Text(out.data(), out.size(), name, CBattleGunzeiInfoWin::kNameBytes);
}

bool IsBattleCovered() {
    if (AreBattleLayersHidden() || GetBattleLayerHideDepth() > 0) return true;
    if (const CFilterWinMgr* filter = GetFilterWinMgr(); filter != nullptr && filter->IsFilterShowing()) return true;
    // Any alpha other than 0 counts, so the battle stays covered until a fade has ended
    // completely.
    if (GetCurrentFade().Alpha() != 0) return true;
    return IsSocialWndShown();
}

void CBattleGunzeiInfoWin::Relayout() {
    // A screen 1280 wide puts the window at x 270. The wind's anchor is not touched here;
    // StartWind works it out again from the window's y when Draw next calls it and the wind is not
    // suppressed.
    SetIdAndRect(-1, SViewRect{(GetScreenWidth() - kWidth) / 2, 0, kWidth, kHeight});
    ArmyPlace(windRect, kWindId, {341, 18, 58, 58});
}

void CBattleGunzeiInfoWin::Open() {
    for (auto& n : names) n.fill('\0');
    Relayout();
    CCmnWindow::Open();
    SetActive(false);
    ArmyPlace(windRect, kWindId, {341, 18, 58, 58});
    AddChild(&windRect, kWindowLayerCount);
    StartWind();
    ArmySetUpGauge(playerGauge, kPlayerId, {136, 59, 200, 8});
    AddChild(&playerGauge, kWindowLayerCount);
    ArmySetUpGauge(otherGauge, kOtherId, {407, 59, 200, 8});
    AddChild(&otherGauge, kWindowLayerCount);
    ArmySetUpGauge(allyGauge, kAllyId, {136, 81, 200, 8});
    AddChild(&allyGauge, kWindowLayerCount);
    // Index 0 of each pair is the left half, the own side, and index 1 the right half;
    // UpdateValues and DrawSide rely on the same order. The two controls of a pair share an id
    // because their help text is the same.
    ArmySetUpCounter(unitCounters[0], kUnitsId, {199, 27, 42, 20}, 20.0f);
    ArmySetUpCounter(unitCounters[1], kUnitsId, {499, 27, 42, 20}, 20.0f);
    ArmySetUpCounter(troopCounters[0], kTroopsId, {250, 27, 82, 20}, 60.0f);
    ArmySetUpCounter(troopCounters[1], kTroopsId, {408, 27, 82, 20}, 60.0f);
    for (CBattleGunzeiInfoButai& c : unitCounters) AddChild(&c, kWindowLayerCount);
    for (CBattleGunzeiInfoHeiryoku& c : troopCounters) AddChild(&c, kWindowLayerCount);
    ArmyPlace(troopGauges[0], kTroopGaugeId, {113, 48, 220, 8});
    ArmyPlace(troopGauges[1], kTroopGaugeId, {407, 48, 220, 8});
    for (CBattleGunzeiInfoHeiryokuGauge& g : troopGauges) AddChild(&g, kWindowLayerCount);
}

void CBattleGunzeiInfoWin::Close() {
    RemoveChild(&troopGauges[1]);
    RemoveChild(&troopGauges[0]);
    for (CBattleGunzeiInfoHeiryoku& c : troopCounters) RemoveChild(&c);
    for (CBattleGunzeiInfoButai& c : unitCounters) RemoveChild(&c);
    RemoveChild(&allyGauge);
    RemoveChild(&otherGauge);
    RemoveChild(&playerGauge);
    // The effect is not a child control, so removing the children would leave it showing.
    ArmyStopWind(false);
    RemoveChild(&windRect);
    CCmnWindow::Close();
}

void CBattleGunzeiInfoWin::StartWind() {
    CWarEffectSlots* slots = GetWarEffectSlots();
    // Draw calls this on every frame it has a battle to show, so the flag has to be tested here to
    // keep a covered wind hidden.
    if (windSuppressed != 0 || slots == nullptr) return;
    const int height = std::max(GetScreenHeight(), 1);
    // 18 is the wind box's top and 29 half its height, so this is the box's centre on a scale from
    // 1 at the top of the screen to -1 at the bottom: with the window at y 0 and a screen 940
    // high, 47 pixels give 0.9. The anchor's x stays 0, the middle, because the box's centre is at
    // 341 + 29 = 370, half the window's width. These numbers must change together with windRect.
    // The member needs this-> because the local y already hides it in its own initialiser.
    const float y = 1.0f - 2.0f * static_cast<float>(this->y + 18 + 29) / static_cast<float>(height);
    windAnchor = {0.0f, y, 0.95f, 1.0f};
    const CBattle& battle = GetGameData().battle;
    windDirection = battle_field::GetWindDirection(battle);
    windStrength = battle_field::GetWindLevel(battle);
    if (windStrength != 0) {
        slots->ShowCursorEffect({windAnchor[0], windAnchor[1], windAnchor[2], windAnchor[3]}, ArmyWindVector(windDirection),
                                windStrength);
    }
}

// Hides the old effect first, so a strength of 0 simply leaves it hidden. The new values are
// stored even when nothing is shown, or UpdateWind would see the same change again on the next
// update. The position is the one StartWind last worked out.
void CBattleGunzeiInfoWin::RestartWind(int direction, int strength) {
    ArmyStopWind(true);
    windDirection = direction;
    windStrength = strength;
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (strength != 0 && slots != nullptr) {
        slots->ShowCursorEffect({windAnchor[0], windAnchor[1], windAnchor[2], windAnchor[3]}, ArmyWindVector(direction), strength);
    }
    windSuppressed = 0;
}

void CBattleGunzeiInfoWin::UpdateAllyFlags() {
    const int own = OwnSide();
    const CBattleBase* base = GetCurrentBattleBase();
    allySpirit = base != nullptr && battle_base_field::GetSideMorale(*base, own) != kArmySpiritNone ? 1 : 0;
    allyUnit = 0;
    const CWarField* root = GetWarField();
    if (root == nullptr) return;
    for (const CWarUnit* unit : root->units) {
        // The first null ends the search, so the loop relies on the units standing at the front of
        // the list without gaps.
        if (unit == nullptr) break;
        if (unit->record == nullptr || unit->record->GetTroops() == 0 || unit->side != own) continue;
        // What counts is a unit of the own side that still has troops and is not under the
        // player's control; one is enough.
        if (IsPlayerControlledUnit(unit)) continue;
        allyUnit = 1;
        break;
    }
}

int CBattleGunzeiInfoWin::HelpTextFor(int controlId) const {
    switch (controlId) {
        case kWindId: return 27;
        case kUnitsId: return 1150;
        case kTroopsId:
        case kTroopGaugeId: return 1151;
        // The control answers only while its row is shown; -1 makes UpdateHelpText leave the
        // frame's key guide alone.
        case kAllyId: return IsAllyRowShown() ? 1152 : -1;
        case kOtherId: return 1154;
        case kPlayerId: return 1153;
        default: return -1;
    }
}

void CBattleGunzeiInfoWin::UpdateHelpText() const {
    const CCmnControl* hovered = GetWindowLayers().hovered;
    // Only a control of this window may set the key guide here, so help given by other windows is
    // not overwritten.
    if (hovered == nullptr || hovered->parent != this) return;
    const int text = HelpTextFor(hovered->GetId());
    if (text < 0) return;
    if (CFrame* frame = GetCurrentFrame()) {
        frame->keyGuide = GetSystemText(text);
        frame->keyGuideSet = true;
    }
}

void CBattleGunzeiInfoWin::UpdateWind() {
    const bool covered = IsBattleCovered();
    if (CWarField* root = GetWarField()) root->covered = covered ? 1 : 0;
    const CBattle& battle = GetGameData().battle;
    const int direction = battle_field::GetWindDirection(battle);
    const int strength = battle_field::GetWindLevel(battle);
    const bool changed = strength != windStrength || direction != windDirection;
    // Hides the effect once, when the battle becomes covered; the flag then keeps later updates
    // from stopping it again.
    if (covered && windSuppressed == 0) {
        ArmyStopWind(true);
        windSuppressed = 1;
    }
    // Uncovering restarts even an unchanged wind, since its effect was hidden, and RestartWind
    // clears the flag.
    if (changed || (windSuppressed != 0 && !covered)) RestartWind(direction, strength);
}

void CBattleGunzeiInfoWin::UpdateValues() {
    const CWarField* root = GetWarField();
    const int frame = root != nullptr ? root->frameCount : 0;
    // Open sets all three counters to -1, so they take the same start from the frame count and run
    // in step. The second modulo keeps the result within 0-39 even for a negative count: -3
    // becomes 37.
    for (CBattleToushiGaugeWin* g : {&playerGauge, &otherGauge, &allyGauge}) {
        if (g->counter == -1) g->counter = ((frame % kArmyBlinkPeriod) + kArmyBlinkPeriod) % kArmyBlinkPeriod;
    }
    const int own = OwnSide();
    const int other = 1 - own;
    // Without battle data the spirit gauges keep their last values, while the unit and troop
    // figures below are still refreshed.
    if (const CBattleBase* base = GetCurrentBattleBase()) {
        playerGauge.value = ArmySpirit(battle_base_field::GetPlayerMorale(*base));
        otherGauge.value = ArmySpirit(battle_base_field::GetSideMorale(*base, other));
        allyGauge.value = ArmySpirit(battle_base_field::GetSideMorale(*base, own));
        playerGauge.tactic = value;
    }
    const int sides[2] = {own, other};
    for (std::size_t k = 0; k < 2; ++k) {
        unitCounters[k].number = CountSideUnitsWithTroops(sides[k]);
        troopCounters[k].number = SumSideTroops(sides[k]);
        // The gauge takes the counter's total, so the bar and the number beside it agree and the
        // side is summed only once.
        troopGauges[k].troops = troopCounters[k].number;
        troopGauges[k].maximum = static_cast<float>(GetBattleBaseSideValue(sides[k]));
        troopGauges[k].side = sides[k];
    }
}

void CBattleGunzeiInfoWin::Update() {
    const CWarUnit* player = FindPlayerWarUnit();
    playerSide = player != nullptr ? player->side : -1;
    // Has to run after playerSide is set, which OwnSide reads, and before UpdateHelpText, which
    // reads these flags through IsAllyRowShown.
    UpdateAllyFlags();
    UpdateHelpText();
    UpdateWind();
    UpdateValues();
}

void CBattleGunzeiInfoWin::SetVisibleParts(bool on) {
    SetVisible(on);
    windRect.SetVisible(on);
    // This switches the ally gauge on as well, so Draw has to set that gauge's visibility again
    // afterwards.
    for (CBattleToushiGaugeWin* g : {&playerGauge, &otherGauge, &allyGauge}) g->SetVisible(on);
    for (CBattleGunzeiInfoButai& c : unitCounters) c.SetVisible(on);
    for (CBattleGunzeiInfoHeiryoku& c : troopCounters) c.SetVisible(on);
    for (CBattleGunzeiInfoHeiryokuGauge& g : troopGauges) g.SetVisible(on);
}

void CBattleGunzeiInfoWin::DrawSide(int side, bool own) {
    const SPrimPoint at = ControlOrigin(*this);
    const std::size_t k = own ? 0 : 1;
    CPrimSprt& portrait = prims.portraits[k];
    CPrimFont& name = prims.names[k];
    const int commander = GetBattleSideCommander(side);
    // Valid commanders are 0 to 1299. For any other id the picture, the glyphs and the stored name
    // are all cleared, so an earlier commander does not linger.
    if (commander < 0 || commander >= kNoCommander) {
        portrait.SetHidden(true);
        name.count = 0;
        names[k][0] = '\0';
        return;
    }
    // The halves mirror each other: the left face starts 36 from the left edge, and the right one
    // ends at 632 + 72 = 704, 36 short of 740. The names match, with 113 on the left and 627 on
    // the right, where the text is anchored by its right end.
    const SPrimPoint face{at.x + (own ? 36.0f : 632.0f), at.y};
    const int faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(commander), 0);
    portrait.SetHidden(!DrawBushouFaceSmall(&portrait, faceId, face, {72.0f, 72.0f}, own ? kArmyFaceOwnSlot : kArmyFaceOtherSlot, false));
    CopyGunzeiCommanderName(names[k], GetBushouName(commander));
    if (own) {
        ArmyText(&name, names[k].data(), at.x + 113.0f, at.y + 27.0f, {kArmyNameGlyph, kArmyNameGlyph}, kAnchorTopLeft);
    } else {
        ArmyText(&name, names[k].data(), at.x + 547.0f + 80.0f, at.y + 27.0f, {kArmyNameGlyph, kArmyNameGlyph}, kAnchorTopRight);
    }
}

void CBattleGunzeiInfoWin::Draw() {
    const CBattleBase* base = GetCurrentBattleBase();
    // A base id of 500 or more is treated like a missing base: everything is hidden, and the wind
    // is stopped separately because visibility does not reach it.
    if (base == nullptr || battle_field::GetBattleBaseId(GetGameData().battle) >= kArmyNoBattleBase) {
        SetVisibleParts(false);
        ArmyStopWind(false);
        return;
    }
    SetVisibleParts(true);
    StartWind();
    const CWarUnit* player = FindPlayerWarUnit();
    playerSide = player != nullptr ? player->side : -1;
    const SPrimPoint at = ControlOrigin(*this);
    DrawBattleGunzeiHeaderPlate(&prims.plate, at);
    const int own = OwnSide();
    DrawSide(own, true);
    DrawSide(1 - own, false);
    const bool ally = IsAllyRowShown();
    allyGauge.SetVisible(ally);
    if (ally) {
        SetBattleSprite(&prims.allyIcon, {at.x + 113.0f, at.y + 76.0f}, 1648);
        SetBattleGunzeiPlate(&prims.allyPlate, {at.x + 93.0f, at.y + 72.0f}, 260.0f);
    } else {
        // The whole prims structure is queued below even without an ally row, so each of the row's
        // prims has to be hidden here.
        prims.allyIcon.SetHidden(true);
        prims.allyPlate.first.SetHidden(true);
        prims.allyPlate.second.SetHidden(true);
        prims.allyPlate.plate.SetHidden(true);
    }
    SetBattleSprite(&prims.otherIcon, {at.x + 608.0f, at.y + 54.0f}, 1647);
    SetBattleSprite(&prims.playerIcon, {at.x + 113.0f, at.y + 54.0f}, 1645);
    QueueControlPrims(&prims);
}
